#include <gtest/gtest.h>

#include "pensirolib.h"

namespace {

TEST(ProcessorChecks, CoprocessorPresentAndNoDivisionFault) {
  EXPECT_EQ(NumericalChip(), 1);
  EXPECT_EQ(CrippleChip(), 0);
}

// Initialising the unit to read it must leave the caller's x87 state (long double) intact.
TEST(ProcessorChecks, LongDoubleWorkAroundTheCheckIsUndisturbed) {
  volatile long double third = 1.0L / 3;
  NumericalChip();
  long double again = 1.0L / 3;
  EXPECT_EQ(third, again);
  EXPECT_EQ(third * 3, 1.0L);
}

}  // namespace
