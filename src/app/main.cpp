// quillon: the editor's window program.
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "app/application.h"
#include "app/signals.h"
#include "windows/framework/look.h"
#include "windows/main/amain.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillon"));
  quillon::applyLook();

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::string error;
  auto options = quillon::parseOptions(args, error);
  if (!options) {
    std::cerr << "quillon: " << error << "\n"
              << "usage: quillon [--data-dir FOLDER] [--api alsa|jack] [--smoke] [FILE]\n";
    return 2;
  }
  quillon::Application app(std::move(*options));
  // Watched before the start: a signal during the load is handled once the loop runs.
  quillon::closeOnSignals(&app, [&app] {
    if (auto* main = app.mainWindow()) {
      main->close();
    } else {
      // Still on the splash: start and close at once, so the files are still written.
      app.startupRoutine();
      if (auto* m = app.mainWindow()) m->close();
    }
  });
  if (!app.start()) return app.exitCode();
  const int code = QApplication::exec();
  return code != 0 ? code : app.exitCode();
}
