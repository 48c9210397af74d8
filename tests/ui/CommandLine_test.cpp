// The command-line rule: options are skipped, paths (absolute ones too) are opened.
#include <gtest/gtest.h>

#include "ui/CommandLine.h"

namespace ravo {
namespace {

TEST(CommandLineTest, OptionsAreSkippedAndPathsOpened) {
  const struct {
    const char* argument;
    bool opened;
  } cases[] = {
      {"/p", false},        {"/automation", false},        {"", false},    {"birds.the", true},
      {"data/birds", true}, {"/home/ann/birds.the", true}, {"/tmp", true},  // a single name that
                                                                            // exists is a path
  };
  for (const auto& c : cases) EXPECT_EQ(IsThesaurusArgument(c.argument), c.opened) << c.argument;
}

}  // namespace
}  // namespace ravo
