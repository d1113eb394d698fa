// gtest_discover_tests runs the binaries at build time without ctest's environment, so the
// offscreen platform is set here when nothing else chose one.
#include "TestMain.h"

#include <QApplication>
#include <gtest/gtest.h>

int RunAllTests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
