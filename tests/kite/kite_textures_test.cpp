// The kite picture and its ribbon tail, as the art kit's kite model wears them.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "kite/KiteTextures.h"
#include "render/ArtKit.h"

namespace kf {
namespace {

// Dresses the art kit's kite model through KiteTextures and checks what it then wears. Dress
// builds the model, hands the component its pictures, face and four tails, and returns it; a test
// then sets the choice in the player record and calls UpdateKiteTexute or shows the model again.
// TailsShown and Picture read the outcome from the scene objects, not from the component's own
// idea of it.
class KiteTexturesTest : public test::GameTest {
 protected:
  KiteTextures& Dress(bool player) {
    GameObject* model = ArtKit::Get().FindTemplate("Kite")(world());
    auto* look = model->AddComponent<KiteTextures>();
    look->isPlayerTex = player;
    for (int i = 0; i < ArtKit::kKiteCount; ++i) look->kiteTextures.push_back(ArtKit::Get().KiteTexture(i));
    look->kiteFace = model->transform().Find("KiteFace")->gameObject().GetComponent<MeshRenderer>();
    look->RedTail = &model->transform().Find("RedTail")->gameObject();
    look->YellowTail = &model->transform().Find("YellowTail")->gameObject();
    look->BlackTail = &model->transform().Find("BlackTail")->gameObject();
    look->BlueTail = &model->transform().Find("BlueTail")->gameObject();
    return *look;
  }
  // Joins the names of all active tails in a fixed order, so that a match with the single word
  // "red" also proves the other three hidden, and "" means that none is shown.
  static std::string TailsShown(const KiteTextures& look) {
    std::string shown;
    const std::pair<const char*, const Ref<GameObject>*> tails[] = {
        {"red", &look.RedTail}, {"yellow", &look.YellowTail}, {"black", &look.BlackTail}, {"blue", &look.BlueTail}};
    for (const auto& [name, tail] : tails)
      if ((*tail)->activeSelf()) shown += shown.empty() ? name : Str(" ", name);
    return shown;
  }
  static TexturePtr Picture(const KiteTextures& look) { return look.kiteFace->sharedMaterial()->mainTexture; }
};

TEST_F(KiteTexturesTest, EachKiteWearsItsPictureAndOneTailOfItsColour) {
  KiteTextures& look = Dress(true);
  // The last kites, 99 and -3, test the range: 99 wears the last picture with a black tail, -3
  // picture 0 with a red one.
  const struct {
    int kite;
    const char* tail;
  } cases[] = {{0, "red"},    {2, "red"},    {14, "red"},   {23, "red"},   {3, "yellow"}, {16, "yellow"},
               {34, "yellow"}, {4, "blue"},  {17, "blue"},  {32, "blue"},  {6, "black"},  {18, "black"},
               {35, "black"}, {99, "black"}, {-3, "red"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kite);
    PlayerDataManager::Record().KiteTexture = c.kite;
    look.UpdateKiteTexute();
    EXPECT_EQ(TailsShown(look), c.tail);
    // The choice is kept unclamped, so -3 stays -3 here, while the picture below is clamped to the
    // list.
    EXPECT_EQ(look.selectedKiteTex, c.kite);
    EXPECT_EQ(Picture(look), ArtKit::Get().KiteTexture(std::clamp(c.kite, 0, ArtKit::kKiteCount - 1)));
  }
  // The record still holds -3, which showed the red tail a moment ago, so the empty result comes
  // from this flag alone.
  PlayerDataManager::Record().KiteTail = true;  // tails switched off
  look.UpdateKiteTexute();
  EXPECT_EQ(TailsShown(look), "");
}

TEST_F(KiteTexturesTest, AnotherKiteRecordsTheChoiceButKeepsItsLook) {
  KiteTextures& look = Dress(false);
  const TexturePtr before = Picture(look);
  const std::string tails = TailsShown(look);
  // On the player's kite 17 brings the blue tail, as in the table above; here only the recorded
  // choice may follow it.
  PlayerDataManager::Record().KiteTexture = 17;
  look.UpdateKiteTexute();
  EXPECT_EQ(look.selectedKiteTex, 17);
  EXPECT_EQ(Picture(look), before);
  EXPECT_EQ(TailsShown(look), tails);
}

TEST_F(KiteTexturesTest, TheKiteDressesAgainWheneverItIsShown) {
  KiteTextures& look = Dress(true);
  look.gameObject().SetActive(false);
  // Changed while the model is hidden and without a call to UpdateKiteTexute, so the new look can
  // only come from the model being shown again.
  PlayerDataManager::Record().KiteTexture = 4;
  look.gameObject().SetActive(true);
  EXPECT_EQ(Picture(look), ArtKit::Get().KiteTexture(4));
  EXPECT_EQ(TailsShown(look), "blue");
}

}  // namespace
}  // namespace kf
