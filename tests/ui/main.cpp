// The window tests' entry point: the program's application object on the offscreen platform.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "ui/RavoApplication.h"

int main(int argc, char** argv) {
  // CTest sets the platform for the runs, but test discovery and a run by hand may have no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  ravo::TRavoApplication app(argc, argv);
  // A box nobody answers would wait forever for a click; it fails the test instead.
  ravo::FailTestOnUnansweredBox();
  return RUN_ALL_TESTS();
}
