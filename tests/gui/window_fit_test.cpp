// The main window on screens of a fixed size (offscreen): at the first start it opens at a size
// that shows the patch panel whole, within the screen; the bank window takes the height it is
// given; a window moved and resized (or maximised) comes back so at the next start, and never
// larger than the screen it comes back to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/application.h"
#include "tests/support/temp_dir.h"
#include "windows/banks/bn_patch.h"
#include "windows/framework/look.h"
#include "windows/framework/show_message.h"
#include "windows/main/amain.h"

namespace quillon {
namespace {

// Two screens side by side: a full-HD one (the primary) and a small laptop one.
constexpr QRect kLarge(0, 0, 1920, 1080);
constexpr QRect kSmall(1920, 0, 1366, 768);

class WindowFit : public ::testing::Test {
 protected:
  void TearDown() override { app.reset(); }
  void start() {
    AppOptions o;
    o.dataDir = dir.path().string();
    o.systemMidi = false;
    o.splashMs = 0;
    app = std::make_unique<Application>(o);
    app->link.setModel(LinkModel{});
    ASSERT_TRUE(app->start());
    app->startupRoutine();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->engine.identity.online(); }, 10000));
    QTest::qWait(50);
  }
  void stop() {
    app->mainWindow()->close();
    app.reset();
  }
  AMAIN& main() { return *app->mainWindow(); }
  test::TempDir dir;
  std::unique_ptr<Application> app;
};

// Whether every pixel of a panel can be seen: nothing of it is clipped by the frame around it.
bool whole(QWidget* w) {
  return w != nullptr && w->isVisible() && w->visibleRegion().boundingRect() == w->rect();
}

TEST_F(WindowFit, AtTheFirstStartThePatchPanelIsWholeAndTheBankWindowTakesTheHeight) {
  start();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(available.contains(main().frameGeometry()))
      << main().width() << " x " << main().height();
  main().viewSwitch(2);
  QTest::qWait(50);
  QWidget* patch = main().panel(WindowId::F_Patch);
  QWidget* bank = main().panel(WindowId::Bn_PATCH);
  EXPECT_TRUE(whole(patch)) << patch->height();
  EXPECT_TRUE(whole(bank));
  // The bank window reaches the bottom of the frame, in a window larger than the panels too.
  QWidget* frame = main().findChild<QWidget*>(QStringLiteral("Frame"));
  EXPECT_GE(bank->geometry().bottom(), frame->height() - 1);
  main().resize(1600, 1000);
  QTest::qWait(50);
  EXPECT_GE(bank->geometry().bottom(), frame->height() - 1);
  auto* grid = dynamic_cast<Bn_PATCH*>(bank)->PCGrid();
  EXPECT_GT(grid->height(), 600);
}

TEST_F(WindowFit, AMovedAndResizedWindowComesBackWhereItWasWithinItsScreen) {
  start();
  const QRect placed(160, 90, 1500, 820);
  main().setGeometry(placed);
  main().patchToolSwitch(0);  // "Patch Common Output"
  QWidget* tool = main().toolWindow(WindowId::F_ComOut);
  ASSERT_NE(tool, nullptr);
  tool->move(1200, 240);
  QTest::qWait(20);
  stop();

  start();
  EXPECT_EQ(main().geometry(), placed);
  EXPECT_FALSE(main().isMaximized());
  main().patchToolSwitch(0);
  QTest::qWait(20);
  EXPECT_TRUE(main().toolWindow(WindowId::F_ComOut)->isVisible());
  EXPECT_EQ(main().toolWindow(WindowId::F_ComOut)->pos(), QPoint(1200, 240));
  // Maximised, it comes back maximised, and back to normal at the place it had.
  main().showMaximized();
  QTest::qWait(20);
  stop();
  start();
  EXPECT_TRUE(main().isMaximized());
  main().showNormal();
  QTest::qWait(20);
  EXPECT_EQ(main().geometry(), placed);
  stop();

  // A place on the small screen larger than it comes back no larger than that screen.
  Settings s = readSettings(dir.path()).settings;
  s.windows = {{"AMAIN", static_cast<std::int16_t>(kSmall.x() + 40), 20, 1800, 1000, false}};
  ASSERT_TRUE(writeSettings(dir.path(), s).ok);
  start();
  const QRect small = main().screen()->availableGeometry();
  EXPECT_EQ(small, kSmall);
  EXPECT_TRUE(small.contains(main().frameGeometry()))
      << main().frameGeometry().x() << "," << main().frameGeometry().y() << " "
      << main().frameGeometry().width() << "x" << main().frameGeometry().height();
}

}  // namespace
}  // namespace quillon

// The screens come from an offscreen configuration written before the application starts.
int main(int argc, char* argv[]) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() /
      ("quillon-screens-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
  {
    std::ofstream out(config);
    auto screen = [](const char* name, const QRect& r) {
      return std::string("{\"name\":\"") + name + "\",\"x\":" + std::to_string(r.x()) +
             ",\"y\":" + std::to_string(r.y()) + ",\"width\":" + std::to_string(r.width()) +
             ",\"height\":" + std::to_string(r.height()) +
             ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}";
    };
    out << "{\"screens\":[" << screen("Large", quillon::kLarge) << ","
        << screen("Small", quillon::kSmall) << "]}";
  }
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
  QApplication app(argc, argv);
  quillon::applyLook();
  quillon::setMessagesToStream(true);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove(config);
  return result;
}
