// quillon: the editor's window program.
#include <QApplication>
#include <QTimer>
#include <iostream>

#include "app/application.h"
#include "app/signals.h"
#include "windows/framework/look.h"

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
  quillon::closeOnSignals(&app, [&app] { app.quitOnSignal(); });
  if (!app.start()) return app.exitCode();
  const int code = QApplication::exec();
  return code != 0 ? code : app.exitCode();
}
