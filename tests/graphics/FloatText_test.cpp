// FloatToStr: fixed and scientific forms, rounding to 15 digits, signs.
#include "graphics/FloatText.h"

#include <gtest/gtest.h>

namespace ravo::testing {
namespace {

TEST(FloatToStrTest, Table) {
  const std::pair<double, const char*> cases[] = {
      {1.0 / 86400, "1.15740740740741E-5"},  // one second in days
      {0, "0"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {1e-4, "0.0001"},
      {1.5e-5, "1.5E-5"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {-2.5e20, "-2.5E20"},
      {42, "42"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value), text) << value;
}

}  // namespace
}  // namespace ravo::testing
