// Compare and the check against the module end to end over JACK (run by
// tests/e2e/compare_check_e2e.sh, which starts a JACK server and xv-module): the window
// program, offscreen, on xv-module's ports, a patch chosen and received, A marked, tone 1's
// cutoff moved. jack_midi_dump, an independent program, records the program's output while
// Compare plays A and returns to B: only the cutoff's byte may go out. Then a byte of the
// module's resonance is changed behind the editor's back with a data set framed by
// `quillon-cli dt1`; the check must find it, and "Send editor's values" must mend it.
//   compare_check_e2e <xv-module client> <quillon-cli>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <iostream>

#include "app/application.h"
#include "device/image.h"
#include "device/memory_map.h"
#include "device/requests.h"
#include "tests/gui/e2e_driver.h"
#include "windows/banks/bn_patch.h"
#include "windows/edit/check_window.h"
#include "windows/edit/edit_commands.h"
#include "windows/framework/editor_window.h"
#include "windows/main/amain.h"
#include "windows/patch/f_patch.h"

using namespace quillon;
using e2e::waitFor;

namespace {

int fail(const std::string& why) {
  std::cerr << "compare_check_e2e: " << why << std::endl;
  return 1;
}

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10000)) return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The exclusive messages in jack_midi_dump's output ("<time>: 0xf0 0x41 ..." a line).
std::vector<std::vector<Byte>> messagesIn(const QString& dump) {
  std::vector<Byte> stream;
  static const QRegularExpression hex(QStringLiteral("(?:0x)?([0-9a-fA-F]{2})\\b"));
  for (const QString& line : dump.split(QLatin1Char('\n'))) {
    const auto colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    auto it = hex.globalMatch(line.mid(colon + 1));
    while (it.hasNext())
      stream.push_back(static_cast<Byte>(it.next().captured(1).toInt(nullptr, 16)));
  }
  std::vector<std::vector<Byte>> out;
  std::optional<std::vector<Byte>> current;
  for (Byte b : stream) {
    if (b == 0xF0) {
      current = std::vector<Byte>{b};
    } else if (current) {
      current->push_back(b);
      if (b == 0xF7) {
        out.push_back(*current);
        current.reset();
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  if (argc < 3) return fail("usage: compare_check_e2e <xv-module client> <quillon-cli>");
  const std::string client = argv[1];
  const QString cli = QString::fromLocal8Bit(argv[2]);
  QTemporaryDir dir;
  std::string error;
  const auto started = e2e::startOnModule(client, dir.path().toStdString(), error);
  if (!started) return fail(error);
  Application& app = *started;
  auto idle = [&] { return e2e::idle(app); };
  AMAIN& main = *app.mainWindow();
  EditCommands& edit = *main.editCommands();
  main.viewSwitch(2);
  if (!idle()) return fail("the patch view's requests got no answer");
  auto* banks = dynamic_cast<Bn_PATCH*>(main.panel(WindowId::Bn_PATCH));
  auto* patch = dynamic_cast<F_Patch*>(main.panel(WindowId::F_Patch));
  if (banks == nullptr || patch == nullptr) return fail("no patch windows");
  banks->showBank(1);
  banks->PCGrid()->setCurrentCell(3, 2);
  if (!idle()) return fail("the chosen patch was not received");
  patch->selectSwitch();
  // The whole patch received, so the editor holds every block the check compares.
  app.engine.RPQ.SendDatas("RAPTCM", 0);
  if (!idle()) return fail("the whole patch was not received");
  main.patchToolSwitch(41);
  auto* tvf = dynamic_cast<EditorWindow*>(main.toolWindow(WindowId::E_TVF));
  if (tvf == nullptr || !idle()) return fail("no TVF envelope window");
  const BlockRef tone = tvf->ref();

  // A, then the cutoff moved: B.
  edit.compare();
  const int a = app.params.valueAt(tone, 73);
  const int b = (a + 37) % 128;
  tvf->slider(73)->setValue(b);
  if (!idle()) return fail("the edit did not leave");

  // The recorder on the program's output while Compare goes to A and back to B.
  QProcess dump;
  dump.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("jack_midi_dump"),
                                        QStringLiteral("-a"), QStringLiteral("undo-recorder")});
  if (!waitFor([&] { return run(QStringLiteral("jack_lsp"), {}).contains("undo-recorder:"); },
               10000)) {
    return fail("no recorder");
  }
  const QStringList ports = run(QStringLiteral("jack_lsp"), {}).split(QLatin1Char('\n'));
  QString output;
  for (const QString& p : ports) {
    if (p.startsWith(QStringLiteral("Quillon")) && p.contains(QStringLiteral("out"))) output = p;
  }
  if (output.isEmpty()) return fail("no output port of the program");
  run(QStringLiteral("jack_connect"), {output, QStringLiteral("undo-recorder:input")});
  QThread::msleep(200);
  edit.compare();  // A
  if (!idle()) return fail("A did not leave");
  if (app.params.valueAt(tone, 73) != a) return fail("the window does not show A");
  edit.compare();  // B
  if (!idle()) return fail("B did not leave");
  waitFor([] { return false; }, 500);  // the last events reach the recorder
  dump.terminate();
  dump.waitForFinished(5000);
  const auto address = *parameterAddress(tone, 73);
  std::size_t dataSets = 0;
  for (const auto& m : messagesIn(QString::fromLocal8Bit(dump.readAllStandardOutput()))) {
    if (m.size() < 12 || m[5] != 0x12) continue;
    ++dataSets;
    const std::vector<Byte> at(m.begin() + 6, m.begin() + 10);
    const std::vector<Byte> body(m.begin() + 10, m.end() - 2);
    std::cout << "compare sent " << toHex(Address{{at[0], at[1], at[2], at[3]}}) << " with "
              << body.size() << " byte(s)" << std::endl;
    if (!(Address{{at[0], at[1], at[2], at[3]}} == address) || body.size() != 1 ||
        (body[0] != a && body[0] != b)) {
      return fail("compare sent more than the cutoff's byte");
    }
  }
  if (dataSets == 0 || dataSets > 2) {
    return fail("compare sent " + std::to_string(dataSets) + " data sets, not 2");
  }
  std::cout << "compare: " << dataSets << " data set(s) of one byte on the wire" << std::endl;

  // The resonance changed on the module behind the editor's back.
  const int resonance = app.params.valueAt(tone, 77);
  const int changed = (resonance + 50) % 128;
  const auto resonanceAt = *parameterAddress(tone, 77);
  const QString framed =
      run(cli, {QStringLiteral("dt1"), QString::fromStdString(toHex(resonanceAt)).remove(' '),
                QString::number(changed, 16)});
  std::vector<Byte> message;
  for (const QString& h :
       framed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    message.push_back(static_cast<Byte>(h.toInt(nullptr, 16)));
  }
  if (message.size() < 12 || message.front() != 0xF0) {
    return fail("quillon-cli dt1 printed " + framed.toStdString());
  }
  app.out.send(message);
  waitFor([] { return false; }, 300);

  edit.checkAgainstModule();
  if (!waitFor([&] { return app.params.moduleCheck().state() == CheckState::kDone; }, 30000)) {
    return fail("the check did not end");
  }
  const auto& found = app.params.moduleCheck().differences();
  for (const CheckDifference& d : found) {
    std::cout << "check: " << d.name << " editor " << d.editor << " module " << d.module
              << std::endl;
  }
  if (found.size() != 1 || found.front().field.offset != 77) {
    return fail("the check did not find the resonance alone");
  }
  edit.checkWindow()->table()->selectAll();
  edit.checkWindow()->sendButton()->click();
  if (!idle()) return fail("the editor's values did not leave");

  // The module's block read back: its resonance is the editor's again.
  const int forgotten = (resonance + 64) % 128;
  writeBlock(app.session.images, tone, 77, std::vector<Byte>{static_cast<Byte>(forgotten)});
  const BlockDef* block = findBlock(itemDef(tone.kind).layout, tone.block);
  bool back = false;
  for (int ask = 0; ask < 5 && !back; ++ask) {
    app.engine.exchange.ask(blockRequest(tone.kind, tone.index, block->code, tone.repeat));
    back = waitFor([&] { return app.params.valueAt(tone, 77) != forgotten; }, 2000);
  }
  std::cout << "the module's resonance: " << app.params.valueAt(tone, 77) << " (editor "
            << resonance << ")" << std::endl;
  main.close();
  if (!back) return fail("the module did not answer the request for the tone");
  return app.params.valueAt(tone, 77) == resonance ? 0 : fail("the check did not mend the module");
}
