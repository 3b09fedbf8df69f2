/*
 * Checks that the world finds a created object by name.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

TEST(World, Placeholder) {
  kf::Engine engine;
  auto* o = engine.world().CreateObject("a");
  EXPECT_EQ(engine.world().Find("a"), o);
}
