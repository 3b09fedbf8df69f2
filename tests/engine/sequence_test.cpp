// Chains of waits and steps: timing, repeats, waiting on a condition, and the routine rules they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

class SequenceTest : public test::GameTest {
 protected:
  SequenceTest() : owner(*world().CreateObject("owner")->AddComponent<Component>()) {}
  /// A step that notes its name and the game time it ran at.
  std::function<void()> Note(const std::string& name) {
    return [this, name] { log.push_back(name + "@" + std::to_string(static_cast<int>(Time::time() * 10 + 0.5))); };
  }
  Component& owner;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, StepsWaitRepeatAndChainInOrder) {
  // A wheel: three turns 0.5 s apart, two ticks a second apart, then the prize.
  Sequence(owner)
      .Then(Note("turn"))
      .Wait(0.5f)
      .Repeat(3)
      .Then(Note("tick"))
      .Wait(1.0f)
      .Repeat(2)
      .Then(Note("prize"))
      .Start();  // the temporary handle goes; the chain runs on
  Seconds(6);
  EXPECT_EQ(log, (std::vector<std::string>{"turn@0", "turn@5", "turn@10", "tick@15", "tick@25", "prize@35"}));
}

TEST_F(SequenceTest, WaitUntilIsCheckedEveryFrameAndPausedTimeHoldsIt) {
  bool arrived = false;
  Sequence leg(owner);
  leg.WaitUntil([&] { return arrived; }).Then(Note("arrived")).Wait(3.0f).Then(Note("restart"));
  leg.Start();
  Seconds(1);
  EXPECT_TRUE(leg.running());
  arrived = true;
  Frames(2);
  ASSERT_EQ(log.size(), 1u);
  Time::setTimeScale(0.0f);
  Seconds(10);
  EXPECT_EQ(log.size(), 1u);  // a paused game holds the three seconds
  Time::setTimeScale(1.0f);
  Seconds(3.1);
  EXPECT_EQ(log.back(), "restart@40");
  EXPECT_FALSE(leg.running());
}

TEST_F(SequenceTest, StopRestartAndDeactivationEndTheChain) {
  Sequence chain(owner);
  chain.Wait(1.0f).Then(Note("done"));
  chain.Start();
  Seconds(0.5);
  chain.Stop();
  Seconds(1);
  EXPECT_TRUE(log.empty());

  chain.Start();
  Seconds(0.5);
  chain.Start();  // starts over: the first wait does not finish it
  Seconds(0.7);
  EXPECT_TRUE(log.empty());
  Seconds(0.4);
  EXPECT_EQ(log.size(), 1u);

  chain.Start();
  owner.gameObject().SetActive(false);  // drops the owner's routines, and so the chain
  EXPECT_FALSE(chain.running());
  owner.gameObject().SetActive(true);
  Seconds(2);
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace kf
