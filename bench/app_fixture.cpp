/*
 * Runs the whole program for a benchmark. The constructor forces the offscreen platform before the
 * QApplication exists. start() builds the Application over the temporary folder and waits for it
 * to settle. countOutput() diverts the session's output to port_, which slide() reads to count
 * what each key event sent.
 */
#include "bench/app_fixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSlider>
#include <QThread>

#include "windows/framework/show_message.h"
#include "windows/main/amain.h"

namespace quillon::bench {
namespace {

// Offscreen unless the caller named a platform; before the QApplication is built.
int& offscreen(int& argc) {
  // Runs inside the member initializer, so the variable is set before qapp_ is built; a platform
  // already named is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}

}  // namespace

AppFixture::AppFixture(int& argc, char** argv) : qapp_(offscreen(argc), argv) {
  setMessagesToStream(true);
}

AppFixture::~AppFixture() {
  if (!app_) return;
  if (counting_) app_->session.setOutput(&app_->paced);
  if (AMAIN* window = app_->mainWindow()) window->close();
}

bool AppFixture::start() {
  AppOptions o;
  o.dataDir = dir_.path().toStdString();
  o.systemMidi = false;
  o.splashMs = 0;
  app_ = std::make_unique<Application>(o);
  if (!app_->start()) return false;
  app_->startupRoutine();
  return settle();
}

bool AppFixture::settle() {
  QElapsedTimer waited;
  waited.start();
  auto atRest = [this] {
    return app_->engine.identity.online() && app_->session.TransferState == transfer::kNone &&
           app_->paced.pending() == 0;
  };
  while (!atRest()) {
    // Ten seconds of wall time; each pass handles events for up to 10 ms, then sleeps 2 ms.
    if (waited.elapsed() > 10'000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  // The last answers' refresh.
  QApplication::processEvents();
  return true;
}

AMAIN& AppFixture::main() {
  return *app_->mainWindow();
}

void AppFixture::countOutput() {
  counting_ = true;
  app_->session.setOutput(&port_);
}

SliderEvents AppFixture::slide(QSlider* slider, int count) {
  const std::size_t before = port_.messages;
  const double cpu0 = cpuSeconds();
  for (int i = 0; i < count; ++i) {
    // i / 20 flips the direction every twenty keys: i = 0 to 19 go Right, 20 to 39 go Left, and 40
    // goes Right again.
    QKeyEvent key(QEvent::KeyPress, (i / 20) % 2 == 0 ? Qt::Key_Right : Qt::Key_Left,
                  Qt::NoModifier);
    QApplication::sendEvent(slider, &key);
  }
  const double cpu = cpuSeconds() - cpu0;
  // For example, 0.4 s of CPU over 20,000 keys gives 0.02 ms; a count of zero gives 0 rather than
  // dividing by zero.
  return {count > 0 ? cpu * 1000.0 / count : 0.0, port_.messages - before};
}

}  // namespace quillon::bench
