#include <gtest/gtest.h>

#include "engine/scene/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kf::Log::SetEcho(false);  // tests read the log through Log::Lines()
  return RUN_ALL_TESTS();
}
