/*
 * Looks up the key once at start and hands the text to the virtual Show(), through which each
 * class picks the widgets it accepts.
 */
#include "settings/TextTranslator.h"

#include "engine/scene/Log.h"
#include "engine/ui/UI.h"
#include "settings/Localization.h"

namespace kf {

void TextTranslator::Start() {
  if (!Show(Localization::Text(key)))
    Log::Warning(Str(gameObject().name, ": no text to translate for \"", key, "\""));
}

bool TextTranslator::Show(const std::string& text) {
  // A rich text is passed over here, and the button is tried next.
  if (auto* plain = GetComponent<Text>(); plain && !plain->richText) {
    plain->text = text;
    return true;
  }
  if (auto* button = GetComponent<Button>()) {
    button->label = text;
    return true;
  }
  return false;
}

bool RichTextTranslator::Show(const std::string& text) {
  auto* rich = GetComponent<Text>();
  if (!rich || !rich->richText) return false;
  rich->text = text;
  return true;
}

}  // namespace kf
