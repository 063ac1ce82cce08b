// The window tests run with one QApplication, offscreen unless a platform is chosen.
#include <gtest/gtest.h>

#include <QApplication>

#include "windows/framework/look.h"
#include "windows/framework/show_message.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quillon::applyLook();
  // No one answers message boxes here: their texts are kept for the tests to read.
  quillon::setMessagesToStream(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
