// Test main: the trace starts silenced; tests that check it capture it.
#include <gtest/gtest.h>

#include "plataforma/traza.h"

int main(int argc, char** argv) {
  SetSumideroTraza(SumideroTraza());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
