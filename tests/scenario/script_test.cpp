// Scripts in the running game: fingers that reach only what a player could reach, the commands
// that read widgets, walking the walking character, and the command list that --help and the
// README show.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "ProcessSupport.h"
#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Time.h"
#include "engine/scene/WalkingCharacter.h"

namespace kf {
namespace {

// Runs small text scripts against a game world built for each test and checks the exit code, the
// message, the printed lines and what the game saw. Most tests build widgets or a walking field in
// a fixture, then hand a script to Run, which alternates script steps with engine frames until the
// script ends. State such as click counts, key events and walked positions is gathered by
// callbacks and components in the world, and read once Run returns. The last tests leave the
// fixtures aside and hold the README against the command table and the real program.
struct Outcome {
  int exitCode = -1;  // -1: still running when the frames ran out
  std::string message;
  std::vector<std::string> printed;
};

class ScriptTest : public test::GameTest {
 protected:
  /// Runs a script in this process, headless, for at most `maxFrames` frames.
  Outcome Run(const std::string& text, int maxFrames = 3600) {
    Outcome out;
    ScriptRunner script;
    script.SetOutput([&](const std::string& line) { out.printed.push_back(line); });
    // A script that does not load returns here, before any frame has run, so the game is untouched
    // and nothing has been printed.
    if (!script.LoadText(text, "t")) return {script.exitCode(), script.message(), {}};
    // The script steps before each frame, and no frame follows the step that ends it. A script
    // whose last command needs the game to react therefore ends with "frames 1". Half a second of
    // hold takes 30 frames, so the default 3600 frames are one minute of game time.
    int frame = 0;
    while (script.Step(engine) == ScriptStatus::Running && frame++ < maxFrames) engine.AdvanceFrame(Engine::kHeadlessFrame);
    // A script cut off by the frame limit keeps -1, which no test expects, so a hang shows up as a
    // failure instead of blocking the run.
    if (script.status() != ScriptStatus::Running) out.exitCode = script.exitCode();
    out.message = script.message();
    return out;
  }

  // The offset is the widget's corner measured from its parent's corner, not its centre: a 200 x
  // 100 button at (1300, 100) has its centre at (1400, 150).
  template <class T>
  T* Add(Transform* parent, const std::string& name, glm::vec2 offset, glm::vec2 size) {
    return test::AddWidget<T>(world(), parent, name, offset, size);
  }
  // A canvas with a higher order lies over one with a lower order; the pop-ups below use 1 to
  // cover the default 0.
  Canvas* MakeCanvas(const std::string& name, int order = 0) {
    auto* c = world().CreateObject(name)->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  // Each click is counted under the button's name, which the listener keeps as its own copy. Two
  // buttons of the same name would share one count.
  Button* MakeButton(Widget& parent, const std::string& name, glm::vec2 offset) {
    auto* b = Add<Button>(&parent.transform(), name, offset, {200, 100});
    b->AddListener([this, name] { ++clicks[name]; });
    return b;
  }

  std::map<std::string, int> clicks;
};

/// A screen of buttons a finger can and cannot reach, and a dimmed pop-up that starts hidden.
class FingerTest : public ScriptTest {
 protected:
  FingerTest() {
    // The order of creation matters here: on one canvas a later widget lies over an earlier one,
    // and that is how "Card" comes to cover "Behind".
    Canvas* main = MakeCanvas("Main");
    MakeButton(*main, "Free", {100, 100});
    Button* labelled = MakeButton(*main, "Labelled", {700, 100});
    Add<Text>(&labelled->transform(), "Label", {0, 0}, {200, 100})->text = "Go";
    Add<Image>(&labelled->transform(), "Icon", {50, 0}, {100, 100});  // takes touches, passes them on
    MakeButton(*main, "Greyed", {400, 100})->interactable = false;
    MakeButton(*main, "OffScreen", {1300, 100});
    // It spans x from 1150 to 1350 on a screen 1280 wide, so its centre at 1250 can still be
    // touched. That makes it pressable and yet not "onscreen".
    MakeButton(*main, "Straddling", {1150, 300});  // centre on screen, right part off it
    MakeButton(*main, "Behind", {100, 400});
    // Covers x 50 to 450 and y 350 to 550, which takes in the whole of "Behind" at 100 to 300 by
    // 400 to 500.
    Add<Panel>(&main->transform(), "Card", {50, 350}, {400, 200});
    Add<Text>(&main->transform(), "Caption", {600, 600}, {300, 50})->text = "hello";
    Canvas* top = MakeCanvas("Top", 1);
    // The panel itself spans x 800 to 1100 and y 400 to 600, well away from "Free". Only its
    // dimmed background can block that button.
    prompt = Add<Panel>(&top->transform(), "Prompt", {800, 400}, {300, 200});
    prompt->dimBackground = true;
    MakeButton(*prompt, "PromptOk", {50, 50});
    // Hidden at first, so each case has to say whether the pop-up is up.
    prompt->gameObject().SetActive(false);
  }
  Panel* prompt = nullptr;
};

TEST_F(FingerTest, PressReachesOnlyWhatAFingerCouldReach) {
  struct Case {
    const char* button;
    bool promptShown;
    int exitCode;
    const char* says;
  } cases[] = {
      {"Free", false, 0, ""},
      {"Labelled", false, 0, ""},  // its label and icon pass the touch on
      {"Straddling", false, 0, ""},
      {"Free", true, 1, "\"Free\" cannot be pressed: it is covered by the pop-up \"Prompt\""},
      {"PromptOk", true, 0, ""},
      {"Greyed", false, 1, "expected \"Greyed\" to be interactable, found it greyed out"},
      {"OffScreen", false, 1, "\"OffScreen\" cannot be pressed: it lies outside the screen (its centre is at (1400, 150) on a 1280 x 720 screen)"},
      {"Behind", false, 1, "\"Behind\" cannot be pressed: it is covered by \"Card\""},
  };
  // The cases share one world, so the pop-up's state and the click counts are set afresh for each
  // of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    prompt->gameObject().SetActive(c.promptShown);
    clicks.clear();
    const Outcome out = Run(Str("press ", c.button, "\n"));
    EXPECT_EQ(out.exitCode, c.exitCode) << out.message;
    // An empty text is found in any message, so the cases that should succeed pass this check
    // whatever the message is.
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
    EXPECT_EQ(clicks[c.button], c.exitCode == 0 ? 1 : 0);
    // Reading clicks[c.button] just above adds an entry of zero when the button was not clicked,
    // so the map holds exactly one name in refused cases too. A click that landed on another
    // button would make it two.
    EXPECT_EQ(clicks.size(), 1u) << "nothing else was clicked";
  }
}

// Stricter than a press: the whole rectangle must lie inside the screen, so "Straddling" fails
// here although a finger can press it.
TEST_F(FingerTest, OnscreenMeansInsideTheScreenAndUncoveredAtTheCentre) {
  struct Case {
    const char* name;
    bool promptShown;
    const char* says;  // empty: on screen
  } cases[] = {
      {"Free", false, ""},
      {"Caption", false, ""},  // a text on nothing
      {"Labelled", false, ""},
      {"Free", true, "it is covered by the pop-up \"Prompt\""},
      {"Behind", false, "it is covered by \"Card\""},
      {"Straddling", false, "it reaches outside the screen"},
      {"OffScreen", false, "it reaches outside the screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt->gameObject().SetActive(c.promptShown);
    const Outcome out = Run(Str("expect onscreen ", c.name, "\n"));
    // A non-empty text marks a case that must fail, so the expected exit code follows from its
    // first character.
    EXPECT_EQ(out.exitCode, *c.says ? 1 : 0) << out.message;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
  }
}

/// A hold-to-act control that writes down when it is pressed and released.
class HoldTest : public ScriptTest {
 protected:
  // The callback keeps a reference to the caller's list, so the list must outlive every press and
  // release of the control.
  HoldButton* MakeHold(Canvas& canvas, std::vector<std::string>& events) {
    auto* hold = Add<HoldButton>(&canvas.transform(), "Pull", {100, 100}, {200, 200});
    hold->onHold.push_back([&events](bool down) { events.push_back(Str(down ? "down@" : "up@", Time::frameCount())); });
    return hold;
  }
};

TEST_F(HoldTest, HoldPressesForItsSecondsAndIsRefusedUnderAPopUp) {
  std::vector<std::string> events;
  MakeHold(*MakeCanvas("C"), events);
  const long start = Time::frameCount();
  Outcome out = Run("hold Pull 0.5\nframes 1\n");
  ASSERT_EQ(out.exitCode, 0) << out.message;
  // The press happens in the script's first step, before a frame has advanced, and so carries the
  // starting frame number. The release comes 30 frames later: 0.5 seconds at 60 frames a second.
  EXPECT_EQ(events, (std::vector<std::string>{Str("down@", start), Str("up@", start + 30)}));

  // The panel does not overlap "Pull", which ends at x 300; the hold is refused because of the
  // dimmed background alone.
  auto* prompt = Add<Panel>(&MakeCanvas("Top", 1)->transform(), "Prompt", {800, 400}, {300, 200});
  prompt->dimBackground = true;
  events.clear();
  out = Run("hold Pull 0.5\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.message.find("\"Pull\" cannot be held: it is covered by the pop-up \"Prompt\""), std::string::npos)
      << out.message;
  // The refusal comes before the control is touched, so there is not even a press that would need
  // a release.
  EXPECT_TRUE(events.empty());
}

TEST_F(HoldTest, ASceneLoadDuringAHoldEndsItWithoutTouchingTheOldControl) {
  std::vector<std::string> fieldEvents, yardEvents;
  // The first callback records the press, the second asks for the other scene on that same press.
  // The hold's remaining time then runs with its control gone.
  world().RegisterScene("Field", 0, [&](World& w) {
    HoldButton* hold = MakeHold(*MakeCanvas("C"), fieldEvents);
    hold->onHold.push_back([&w](bool down) {
      if (down) w.LoadScene("Yard");
    });
  });
  // The new scene has a control of the same name in the same place, so a script that looked "Pull"
  // up again to release it would be caught by an entry in yardEvents.
  world().RegisterScene("Yard", 1, [&](World&) { MakeHold(*MakeCanvas("C"), yardEvents); });
  world().LoadSceneNow("Field");

  const Outcome out = Run("hold Pull 0.5\nexpect scene Yard\nframes 1\n");
  EXPECT_EQ(out.exitCode, 0) << out.message;
  ASSERT_EQ(fieldEvents.size(), 2u);  // pressed, then let go when the scene went
  // This asks whether the entry starts with "up@". The frame number is left open, since it depends
  // on when the scene change takes place.
  EXPECT_EQ(fieldEvents[1].rfind("up@", 0), 0u);
  EXPECT_TRUE(yardEvents.empty()) << "the new scene's control was never touched";
  EXPECT_TRUE(Log::Contains("\"Pull\" was gone before its hold ended"));
}

TEST_F(ScriptTest, PrintListAndExpectValueReadWhatWidgetsShow) {
  Canvas* canvas = MakeCanvas("C");
  auto* slider = Add<Slider>(&canvas->transform(), "Volume", {0, 0}, {300, 40});
  slider->SetValue(0.25f);
  Add<Image>(&canvas->transform(), "Fill", {0, 50}, {100, 100})->fillAmount = 0.5f;
  Add<Toggle>(&canvas->transform(), "Music", {0, 200}, {100, 50})->SetIsOn(true);
  Add<Text>(&canvas->transform(), "Title", {0, 300}, {400, 50})->text = "Hello";
  Button* go = MakeButton(*canvas, "Go", {500, 0});
  // A button has no text of its own here; "print Go" is expected to show the text of this child.
  Add<Text>(&go->transform(), "GoLabel", {0, 0}, {200, 100})->text = "Start";
  world().CreateObject("Empty");

  // 0.2505 is accepted for a slider at 0.25, while 0.252 is refused further down, so the tolerance
  // lies between 0.0005 and 0.002. A list that finds nothing prints a line saying so and does not
  // fail the script.
  Outcome out = Run(
      "print Volume\nprint Fill\nprint Music\nprint Title\nprint Go\n"
      "expect value Volume 0.2505\nexpect value Fill 0.5\n"
      "list Go\nlist Nothing\n");
  ASSERT_EQ(out.exitCode, 0) << out.message;
  EXPECT_EQ(out.printed, (std::vector<std::string>{"Volume = 0.25", "Fill = 0.5", "Music = on", "Title = Hello",
                                                   "Go = Start", "Go", "GoLabel",
                                                   "(no active object starts with \"Nothing\")"}));

  // Exit code 1 means the game did not show what was expected; 2 means the command itself makes no
  // sense, as with a widget that has no value or a word that is no number.
  struct Case {
    const char* line;
    int exitCode;
    const char* says;
  } failures[] = {
      {"expect value Volume 0.252", 1, "expected \"Volume\" = 0.252, found 0.25"},
      {"expect value Title 1", 2, "\"Title\" has no value"},
      {"expect value Volume much", 2, "\"much\" is not a number"},
      {"print Empty", 2, "\"Empty\" shows no text or value"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.line);
    out = Run(Str(c.line, "\n"));
    EXPECT_EQ(out.exitCode, c.exitCode);
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
  }
}

TEST_F(ScriptTest, ListCountsNamesThatSeveralObjectsShare) {
  Canvas* canvas = MakeCanvas("C");
  for (int i = 0; i < 3; ++i) Add<Text>(&canvas->transform(), "Label", {0, 50.0f * i}, {100, 40});
  // An inactive object must stay out of the list, so "Hidden" is absent from the expected lines.
  Add<Text>(&canvas->transform(), "Hidden", {0, 0}, {10, 10})->gameObject().SetActive(false);
  const Outcome out = Run("list\n");
  EXPECT_EQ(out.printed, (std::vector<std::string>{"C", "Label  (3 objects: name one as PARENT/Label)"}));
}

// The two suggestions cover different slips: a name cut short and a name with a letter missing.
// Mistakes of every kind listed here end with code 2, whether in the command, its arguments or a
// name.
TEST_F(ScriptTest, ScriptErrorsSayWhatWasMeant) {
  Canvas* canvas = MakeCanvas("C");
  MakeButton(*canvas, "PlayFreeModeGame", {0, 0});
  MakeButton(*canvas, "SettingsButton", {0, 200});
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"press PlayFreeMode", "no object is named \"PlayFreeMode\"; did you mean \"PlayFreeModeGame\"?"},
      {"press SetingsButton", "did you mean \"SettingsButton\"?"},
      {"press Zebra", "no object is named \"Zebra\""},
      {"key F33", "no key is named \"F33\""},
      {"key", "usage: key KEY"},
      {"wait", "usage: wait SECONDS"},
      {"list a b", "usage: list [PREFIX]"},
      {"expect onscreen", "usage: expect onscreen NAME"},
      {"expect foo x", "unknown command \"expect foo\" (expect scene, expect active"},
      {"set", "unknown command \"set\" (set profile, set setting)"},
      {"fly away", "unknown command \"fly\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome out = Run(Str(c.line, "\n"));
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
  }
}

/// Writes down the keys the game sees, frame by frame.
class KeyWatcher : public Component {
 public:
  // The order of these checks fixes the order of entries within one frame: a key's release is
  // written before a back press seen in the same frame.
  void Update() override {
    if (Input::GetKeyDown("f3")) seen.push_back(Str("f3 down@", Time::frameCount()));
    if (Input::GetKeyUp("f3")) seen.push_back(Str("f3 up@", Time::frameCount()));
    if (Input::BackPressed()) seen.push_back(Str("back@", Time::frameCount()));
  }
  std::vector<std::string> seen;
};

TEST_F(ScriptTest, KeysReachTheGameByTheirGameNamesForOneFrame) {
  auto* watcher = world().CreateObject("Keys")->AddComponent<KeyWatcher>();
  const long start = Time::frameCount();
  const Outcome out = Run("key F3\nkey escape\nkey back\nframes 1\n");
  ASSERT_EQ(out.exitCode, 0) << out.message;
  // The first frame after the script's step is start + 1, where F3 goes down. Its release falls in
  // start + 2, the frame in which escape is pressed, and "back" follows in start + 3. Both escape
  // and back reach the game as the same back press.
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{Str("f3 down@", start + 1), Str("f3 up@", start + 2),
                                                     Str("back@", start + 2), Str("back@", start + 3)}));
}

TEST_F(ScriptTest, HeadlessNetworkIsReachableUntilAScriptSaysOff) {
  EXPECT_TRUE(Device::IsNetworkReachable()) << "whatever this machine's network";
  // Each Run uses a new ScriptRunner, so the switch has to outlast the script that set it for the
  // next line to hold.
  ASSERT_EQ(Run("net off\n").exitCode, 0);
  EXPECT_FALSE(Device::IsNetworkReachable());
  ASSERT_EQ(Run("net on\n").exitCode, 0);
  EXPECT_TRUE(Device::IsNetworkReachable());
}

/// A stand-in for the player character's controller: walks along the ground as the axes say.
class AxisWalker : public Component {
 public:
  // Metres per second; a test sets it to zero to get a character that ignores the stick.
  float speed = 4.0f;
  // One position per frame, so a test can check the whole route and not just where it ended.
  std::vector<glm::vec3> trail;
  void Update() override {
    glm::vec3 d = world().System<WalkingCharacter>().MoveDirection(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    // Only directions longer than 1 are shortened, so a full diagonal is no faster than a straight
    // walk, a half-pushed stick stays slow, and a zero direction is never normalised.
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    // The walker has no collision of its own and would pass straight through the house, so keeping
    // out of it is left to the path the script steers along.
    transform().Translate(d * speed * Time::deltaTime(), Space::World);
    trail.push_back(transform().position());
  }
};

/// A 40 m field with a house between the walker and the well, and a shed on an island of its own.
class WalkTest : public ScriptTest {
 protected:
  // Only the navigation data is set up here. No walking character is registered, so each test that
  // needs one does that itself, and one test relies on there being none.
  WalkTest() {
    Ground("Field", {0, 0, 0}, 40);
    Ground("Island", {100, 0, 0}, 10);
    GameObject* house = world().CreateObject("House");
    // Centred at z 5 with a depth of 2 and a width of 8, the house fills z 4 to 6 and x -4 to 4,
    // right across the straight line from the origin to the well at z 12.
    house->transform().SetPosition({0, 1.5f, 5});
    house->AddComponent<NavObstacle>()->size = kHouse;
    Marker("Well", {0, 0, 12});
    Marker("Shed", {100, 0, 0});
    // Tagged as the player but never registered as the walking character, to show which of the two
    // the commands go by.
    Marker("Decoy", {-10, 0, -10})->tag = "Player";
    walker = world().CreateObject("Walker")->AddComponent<AxisWalker>();
    // Comes after the grounds and the house have been added, so that the paths take them into
    // account.
    world().System<Navigation>().Rebuild();
  }
  void Ground(const std::string& name, glm::vec3 at, float side) {
    GameObject* g = world().CreateObject(name);
    g->transform().SetPosition(at);
    g->AddComponent<NavWalkable>()->size = {side, 0, side};
  }
  GameObject* Marker(const std::string& name, glm::vec3 at) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  // Height is ignored and the walls themselves count as outside: (0, 0, 5) is in the house, (4, 0,
  // 5) is not. The 5 must match the z at which the constructor puts the house.
  static bool InHouse(glm::vec3 p) { return std::abs(p.x) < kHouse.x / 2 && std::abs(p.z - 5) < kHouse.z / 2; }
  static float GroundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

  static constexpr glm::vec3 kHouse{8, 3, 2};
  AxisWalker* walker = nullptr;
};

TEST_F(WalkTest, WalkToSteersTheAxesAroundTheHouseWhicheverWayTheViewFaces) {
  GameObject* view = world().CreateObject("View");
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    view->transform().SetEulerAngles({20, yaw, 0});  // looking a little down, as a camera does
    // The axes are read relative to the view, so the same route needs different stick values for
    // each yaw. A script that steered in world directions would pass at yaw 0 and go astray at 90.
    world().System<WalkingCharacter>().Set(&walker->gameObject(), view);
    walker->transform().SetPosition({0, 0, 0});
    walker->trail.clear();
    const Outcome out = Run("walk-to Well\n");
    ASSERT_EQ(out.exitCode, 0) << out.message;
    EXPECT_LE(GroundDistance(walker->transform().position(), {0, 0, 12}), ScriptWalk::kReach + 0.01f);
    for (const glm::vec3& p : walker->trail) ASSERT_FALSE(InHouse(p)) << "walked into the house at " << p.x << ", " << p.z;
    // An axis left pushed would keep the character walking after the command has finished.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "the stick is let go on arrival";
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  }
}

TEST_F(WalkTest, WalkToAndTeleportFailWithAClearLine) {
  Outcome out = Run("walk-to Well\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.message.find("walk-to: there is no walking character in this scene"), std::string::npos) << out.message;
  out = Run("teleport Well\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.message.find("teleport: there is no walking character in this scene"), std::string::npos);

  world().System<WalkingCharacter>().Set(&walker->gameObject());
  out = Run("walk-to Shed\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.message.find("walk-to: no path to \"Shed\""), std::string::npos) << out.message;

  // The command must notice this and give up by itself; if it kept trying until the frames ran
  // out, the exit code would be -1 instead of 1.
  walker->speed = 0;  // a character that does not move
  out = Run("walk-to Well\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.message.find("the walking character made no headway"), std::string::npos) << out.message;
}

/// A thing on the ground that is taken away once the walker comes within `within`, or at once
/// after `after` seconds wherever the walker is.
class TakenAway : public Component {
 public:
  // Must be set before the first frame, because Update follows it without a check.
  Ref<GameObject> walker;
  float within = 0.0f;
  // So long a time that only the distance counts, unless a test sets it lower.
  float after = 1e9f;
  void Update() override {
    after -= Time::deltaTime();
    const glm::vec3 d = walker->transform().position() - transform().position();
    // The distance is measured along the ground, leaving height out. With `within` at its default
    // of zero, the walker would have to stand exactly on the spot.
    if (after <= 0.0f || glm::length(glm::vec2(d.x, d.z)) <= within) world().Destroy(&gameObject());
  }
};

// A pickup taken as the walker reaches it ends the walk as arrived; a target taken away far from
// the walker is gone, and the walk fails.
TEST_F(WalkTest, APickupTakenAtTheWalkersFeetIsReachedOneTakenFarOffIsGone) {
  world().System<WalkingCharacter>().Set(&walker->gameObject());
  auto* coin = Marker("Coin", {-6, 0, -4})->AddComponent<TakenAway>();
  coin->walker = &walker->gameObject();
  coin->within = 0.8f;  // farther than the walk's reach: it goes before the walker stops
  EXPECT_EQ(Run("walk-to Coin\n").exitCode, 0);
  // The walker starts from where the coin was, about 19 m away. At 4 m/s it covers some 2 m in the
  // half second before the target goes, so it is still far off.
  auto* mirage = Marker("Mirage", {-6, 0, 15})->AddComponent<TakenAway>();
  mirage->walker = &walker->gameObject();
  mirage->after = 0.5f;
  const Outcome out = Run("walk-to Mirage\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_NE(out.message.find("\"Mirage\" is gone"), std::string::npos) << out.message;
}

TEST_F(WalkTest, TeleportMovesTheWalkingCharacterNotWhateverIsTaggedPlayer) {
  world().System<WalkingCharacter>().Set(&walker->gameObject());
  // The shed stands on the island that walk-to finds no path to; teleport needs none and puts the
  // character exactly on the spot.
  ASSERT_EQ(Run("teleport Shed\n").exitCode, 0);
  EXPECT_EQ(walker->transform().position(), glm::vec3(100, 0, 0));
  EXPECT_EQ(world().Find("Decoy")->transform().position(), glm::vec3(-10, 0, -10));
}

// --- the command list and the README --------------------------------------------------------

std::string ReadReadme() {
  // If the file cannot be opened the result is an empty text, which yields no blocks, and both
  // tests below fail on their first assertion.
  std::ifstream in(std::string(KF_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The bodies of the README's fenced blocks of one kind ("script", "text").
std::vector<std::string> Blocks(const std::string& readme, const std::string& kind) {
  std::vector<std::string> blocks;
  // A dot would not match line breaks, hence [\s\S]. The match is lazy so that it ends at the
  // nearest closing fence; a greedy one would swallow everything up to the last fence in the
  // README.
  const std::regex fence("```" + kind + "\n([\\s\\S]*?)```");
  // Group 1 is the body without its fences, including the final line break. The iterator refers to
  // the regex and the text without copying them, so both must stay alive during the loop.
  for (std::sregex_iterator it(readme.begin(), readme.end(), fence), end; it != end; ++it) blocks.push_back((*it)[1]);
  return blocks;
}

TEST(ScriptCommandList, TheReadmeAndHelpListTheCommandTable) {
  const auto lists = Blocks(ReadReadme(), "text");
  ASSERT_EQ(lists.size(), 1u) << "the README has one command list";
  // Compared character for character, so a change of spacing in the command table also calls for a
  // new list in the README.
  EXPECT_EQ(lists[0], ScriptRunner::CommandHelp()) << "regenerate the README's list from `kitefield --help`";
  // The quotes keep a path with spaces together as one word in the shell.
  const auto help = test::RunCommand(std::string("'") + KF_BINARY + "' --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find(ScriptRunner::CommandHelp()), std::string::npos) << help.output;
  // Written out by hand because the comparisons above would still agree if a command vanished from
  // the table and the README together.
  for (const char* command : {"walk-to NAME", "expect value NAME NUMBER", "expect onscreen NAME", "list [PREFIX]",
                              "print NAME", "--quiet"})
    EXPECT_NE(help.output.find(command), std::string::npos) << command;
}

TEST(ScriptCommandList, EveryScriptInTheReadmeRunsAsWritten) {
  const auto scripts = Blocks(ReadReadme(), "script");
  // Without this, a README with no script blocks would pass, as the loop would have nothing to
  // run.
  ASSERT_FALSE(scripts.empty());
  for (const std::string& body : scripts) {
    SCOPED_TRACE(body);
    // A new directory for each script, so files left by one run are not there for the next.
    test::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the game opens it.
    std::ofstream(dir.file("readme.txt")) << body;
    const auto run = test::RunGameHeadless(dir.path(), dir.file("readme.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

}  // namespace
}  // namespace kf
