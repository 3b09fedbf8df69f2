#pragma once
// A text that shows its key's text in the chosen language when it starts. On a button it sets the
// button's label (a button draws its own). RichTextTranslator does the same for a text that reads
// its tags (<b>, <color=...>), which the language's text may carry.
#include <string>

#include "engine/scene/Component.h"

namespace kf {

class TextTranslator : public Component {
 public:
  /// The localisation key of the text.
  std::string key;

  void Start() override;

 protected:
  /// Puts `text` on the widget of this object; false when there is none of the kind.
  virtual bool Show(const std::string& text);
};

class RichTextTranslator : public TextTranslator {
 protected:
  bool Show(const std::string& text) override;
};

}  // namespace kf
