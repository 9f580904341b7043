// The export tests draw with Qt's fonts, which need a QGuiApplication; the offscreen platform
// needs no screen.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int Argc, char** Argv) {
  testing::InitGoogleTest(&Argc, Argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(Argc, Argv);
  return RUN_ALL_TESTS();
}
