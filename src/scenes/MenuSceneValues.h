#pragma once
// The menu scene's values in one place: what the pages hold, where their controls sit (reference
// pixels of the 1280 x 720 screen) and the addresses its buttons open.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "menus/GiftReward.h"
#include "scenes/Backdrop.h"
#include "menus/MainMenu.h"
#include "render/ArtKit.h"
#include "scenes/ShopValues.h"

namespace kf {

struct MenuSceneValues {
  // --- content ---
  int levelPages = 5;                                   // pages of the level select, twenty levels each
  int avatarCount = ArtKit::kAvatarCount;               // avatars to choose from (the art kit's pictures)
  float giftWaitMs = GiftReward::kCollectedWaitMs;      // the gift's wait, also before its first collection
  int timedRewardCoins = 250;                           // what the timed reward button grants
  std::vector<int> otherGameKites{11, 17, 22, 28, 33};  // the kite picture on each other game's button
  ShopValues shop;                                      // what the kite and thread shop sells
  MenuAddresses addresses{"https://kitefield.example/store/kitefield",
                          "https://kitefield.example/store/developer",
                          "https://social.example/kitefield",
                          {"https://kitefield.example/store/sky-racers", "https://kitefield.example/store/farm-town",
                           "https://kitefield.example/store/paper-planes", "https://kitefield.example/store/kite-tales",
                           "https://kitefield.example/store/river-boats"}};

  // The village behind the pages, its kites in the two gaps of sky the pages leave at every window
  // shape from 4:3 to 16:9: between the mode buttons and the gifts, and under the side panel's tab.
  BackdropValues backdrop = [] {
    BackdropValues b;
    b.kiteSpots = {{0.73f, -0.05f, 48.0f}, {-0.7f, -0.3f, 60.0f}};
    return b;
  }();

  // --- layout ---
  float edge = 20;                   // space kept from the screen's edges
  float stripHeight = 84;            // the information strip's boxes
  glm::vec2 modeButton{440, 116};    // level mode and free mode
  glm::vec2 bottomButton{250, 108};  // shop, spin, leaderboard, achievements
  glm::vec2 rewardButton{220, 184};  // the gift and the timed reward, right of the mode buttons
  glm::vec2 sidePanel{250, 444};
  float sidePanelHidden = -250;   // its offset when closed: only the tab shows
  float sidePanelSlide = 0.35f;   // seconds the slide takes
  glm::vec2 levelCard{960, 440};  // one page of the level select
  glm::vec2 levelButton{160, 86};
  glm::vec2 levelGap{24, 18};
  int levelColumns = 5;
  float avatarButton = 84;
  float giftPulse = 0.12f;  // how far the attention pulse swells
  float giftPulseSeconds = 0.8f;

  // --- the prize wheel ---
  int wheelRestSegment = 0;                  // where the wheel rests when the menu opens (a segment)
  int shopKites = ArtKit::kKiteCount;        // the kites and threads its item prizes unlock, in order
  int shopThreads = ArtKit::kThreadCount;
  glm::vec2 wheelCard{1160, 640};            // its pop-up's card
  float wheelSize = 470;                     // the wheel's diameter
  float wheelInset = 50;                     // the wheel and the side column from the card's edges
  float wheelSideWidth = 460;                // the column beside the wheel
};

}  // namespace kf
