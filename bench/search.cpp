// What "Find a Sound" costs with a large collection: 100 patch library files of 128 patches
// each (made here, listed in the patch librarian's list) plus the user banks and the bank
// catalogue. Figures: the time to build the index when the window opens, and the time from a
// keystroke in the box to the hits shown (the index asked, the grid filled and painted), for
// queries that find many, few and no sounds. Figures only; nothing here passes or fails. Runs
// offscreen against the virtual module.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "files/file_io.h"
#include "windows/framework/show_message.h"
#include "windows/library/search_window.h"
#include "windows/main/amain.h"

using namespace quillon;

namespace {

constexpr int kFiles = 100;
constexpr int kPatches = 128;

double wallMs(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Library file f: patches named from a small vocabulary, so that queries find some and not all.
std::vector<Byte> libraryFile(int f) {
  static const char* const kWords[] = {"Pad",   "Bass", "Lead", "Keys",
                                       "Brass", "Str",  "Bell", "Organ"};
  std::vector<Byte> bytes;
  bytes.reserve(static_cast<std::size_t>(kPatches) * 2004);
  for (int p = 0; p < kPatches; ++p) {
    std::string name =
        std::string(kWords[(f + p) % 8]) + " " + std::to_string(f) + "-" + std::to_string(p);
    name.resize(12, ' ');
    std::vector<Byte> item(2004, 0);
    std::copy(name.begin(), name.end(), item.begin());
    item[12] = static_cast<Byte>(1 + (f * 7 + p) % 38);
    bytes.insert(bytes.end(), item.begin(), item.end());
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  setMessagesToStream(true);
  QTemporaryDir dir;
  std::string list;
  for (int f = 0; f < kFiles; ++f) {
    const std::string path = dir.filePath(QStringLiteral("Library %1.xpl").arg(f)).toStdString();
    if (!writeFileAtomic(path, libraryFile(f)).ok) return 1;
    list += path + "\r\n";
  }
  if (!writeFileAtomic(dir.filePath(QStringLiteral("pch_lib.ini")).toStdString(),
                       std::vector<Byte>(list.begin(), list.end()))
           .ok) {
    return 1;
  }
  AppOptions o;
  o.dataDir = dir.path().toStdString();
  o.systemMidi = false;
  o.splashMs = 0;
  Application app(o);
  if (!app.start()) return 1;
  app.startupRoutine();
  QApplication::processEvents();

  SearchWindow search(app.context(), dir.path().toStdString());
  std::vector<double> opens;
  for (int i = 0; i < 5; ++i) {
    search.hide();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    search.show();
    search.repaint();
    opens.push_back(wallMs(start));
  }
  std::sort(opens.begin(), opens.end());
  std::printf(
      "index of %zu sounds (%d library files of %d patches, user banks, catalogue) "
      "built on opening: median %.1f ms, worst %.1f ms\n",
      search.index().size(), kFiles, kPatches, opens[opens.size() / 2], opens.back());

  // Keystrokes: each typed into the box, to the hits painted.
  struct Query {
    const char* text;
    const char* what;
  };
  for (const Query q : {Query{"p", "many hits"}, Query{"pad 4", "some hundreds"},
                        Query{"bass 17-1", "a few"}, Query{"zq", "none"}}) {
    std::vector<double> ms;
    std::size_t hits = 0;
    for (int round = 0; round < 20; ++round) {
      search.Find()->clear();
      QApplication::processEvents();
      for (const char* c = q.text; *c != '\0'; ++c) {
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(*c)));
        QApplication::sendEvent(search.Find(), &key);
        search.repaint();
        ms.push_back(wallMs(start));
      }
      hits = static_cast<std::size_t>(search.Hits()->grid()->rowCount());
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "keystroke to shown hits, typing \"%s\" (%s: %zu shown): median %.2f ms, "
        "worst %.2f ms (%zu keystrokes)\n",
        q.text, q.what, hits, ms[ms.size() / 2], ms.back(), ms.size());
  }
  app.mainWindow()->close();
  return 0;
}
