/*
 * Registers the game's types before any test runs, then returns GoogleTest's result.
 */
#include <gtest/gtest.h>

#include "app/game.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Uvro::RegisterGameTypes();
  return RUN_ALL_TESTS();
}
