// What "Find a Sound" costs with a large collection: 100 patch library files of 128 patches
// each (made here, listed in the patch librarian's list) plus the user banks and the bank
// catalogue. Figures: the time to build the index when the window opens, and the time from a
// keystroke in the box to the hits shown (the index asked, the grid filled and painted), for
// queries that find many, few and no sounds. Figures only; nothing here passes or fails. Runs
// offscreen against the virtual module.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/app_fixture.h"
#include "files/file_io.h"
#include "windows/library/search_window.h"
#include "windows/main/amain.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr int kFiles = 100;
constexpr int kPatches = 128;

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
  AppFixture fixture(argc, argv);
  std::string list;
  for (int f = 0; f < kFiles; ++f) {
    const std::string path = fixture.path(QStringLiteral("Library %1.xpl").arg(f));
    if (!writeFileAtomic(path, libraryFile(f)).ok) return 1;
    list += path + "\r\n";
  }
  if (!writeFileAtomic(fixture.path(QStringLiteral("pch_lib.ini")),
                       std::vector<Byte>(list.begin(), list.end()))
           .ok) {
    return 1;
  }
  if (!fixture.start()) return 1;
  Application& app = fixture.app();
  QApplication::processEvents();

  SearchWindow search(app.context(), fixture.dir().path().toStdString());
  std::vector<double> opens;
  for (int i = 0; i < 5; ++i) {
    search.hide();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    search.show();
    search.repaint();
    opens.push_back(wallMs(start));
  }
  const Figures open = summary(opens);
  std::printf(
      "index of %zu sounds (%d library files of %d patches, user banks, catalogue) "
      "built on opening: median %.1f ms, worst %.1f ms\n",
      search.index().size(), kFiles, kPatches, open.median, open.worst);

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
    const Figures typed = summary(ms);
    std::printf(
        "keystroke to shown hits, typing \"%s\" (%s: %zu shown): median %.2f ms, "
        "worst %.2f ms (%zu keystrokes)\n",
        q.text, q.what, hits, typed.median, typed.worst, ms.size());
  }
  return 0;
}
