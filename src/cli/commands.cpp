/*
 * Implements the stand-alone commands: listing MIDI ports, printing RQ1 and DT1 messages as hex, a
 * demo that receives the temporary patch from the virtual module over a modelled cable, and
 * listing a bank's names with their bank select and program numbers. Each command copies its
 * arguments so options can be taken out of the copy, writes results to `out`, and writes usage
 * errors to `err` with exit code 2. demo calls ports() for its listing first, then builds an event
 * loop, a virtual link, a session, a paced output and an engine, and sets the session's output
 * before the engine is built.
 */
#include "cli/commands.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <iostream>

#include "banks/bank_catalogue.h"
#include "cli/connection.h"
#include "cli/event_loop.h"
#include "device/engine.h"
#include "device/memory_map.h"
#include "device/requests.h"
#include "device/session.h"
#include "device/transmit.h"
#include "emulator/virtual_link.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "files/image_files.h"
#include "files/settings_file.h"
#include "files/sysex_file.h"
#include "midi/midi_systems.h"
#include "midi/paced_output.h"
#include "midi/rtmidi_port.h"

namespace quillon::cli {
namespace {

// Parses an address or size: "1F000000", "1F 00 00 00" (one or four arguments).
std::optional<Quad7> parseQuad(const std::string& text) {
  // Exactly four bytes are required, so three or five bytes give nothing and the caller reports a
  // usage error.
  const auto bytes = parseHexBytes(text);
  if (!bytes || bytes->size() != 4) return std::nullopt;
  return Quad7::of((*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]);
}

// Appends a space after each argument so several arguments parse as one text; it stops at the end
// of `args`. For example {"1F","00","00","00","7F"} with from 0 and count 4 gives "1F 00 00 00 ".
std::string joinFrom(const Args& args, std::size_t from, std::size_t count) {
  std::string text;
  for (std::size_t i = from; i < from + count && i < args.size(); ++i) text += args[i] + " ";
  return text;
}

}  // namespace

// Lists both port directions with their indexes, and the virtual module last in each list at the
// index one past the system ports. A missing MIDI system is only a warning: the listing still goes
// out and 0 is returned. Only a bad --api gives 2.
int ports(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  const auto api = parseMidiApi(takeOption(args, "--api", "default"));
  if (!api) {
    err << "quillon-cli: --api takes jack or alsa\n";
    return 2;
  }
  const std::string missing = missingMidiSystems(*api, probeMidiSystems(*api));
  if (!missing.empty())
    err << "quillon-cli: " << missing << ": only the virtual module is at hand\n";
  RtMidiPort in(MidiPort::Direction::kInput, *api, "quillon-cli");
  RtMidiPort outPort(MidiPort::Direction::kOutput, *api, "quillon-cli");
  out << "MIDI inputs (" << in.backendName() << "):\n";
  int i = 0;
  for (const auto& name : in.portNames()) out << "  " << i++ << ": " << name << "\n";
  out << "  " << i << ": " << kVirtualModuleName << "\n";
  out << "MIDI outputs (" << outPort.backendName() << "):\n";
  i = 0;
  for (const auto& name : outPort.portNames()) out << "  " << i++ << ": " << name << "\n";
  out << "  " << i << ": " << kVirtualModuleName << "\n";
  // The backend error is printed only when no MIDI system was reported missing, so one cause is
  // not told twice.
  if (missing.empty() && !in.backendError().empty()) out << "(" << in.backendError() << ")\n";
  return 0;
}

int rq1(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  // takeDeviceId gives a negative value when --device-id cannot be read; when the option is absent
  // it gives kDefaultDeviceId.
  const int id = takeDeviceId(args, kDefaultDeviceId);
  if (id < 0) {
    err << "quillon-cli: --device-id takes 17-32 or 0x10-0x1F\n";
    return 2;
  }
  // Either two 8-digit arguments or eight single bytes.
  std::optional<Quad7> address, size;
  // Any other argument count leaves both values empty, so the usage error below is given.
  if (args.size() == 2) {
    address = parseQuad(args[0]);
    size = parseQuad(args[1]);
  } else if (args.size() == 8) {
    address = parseQuad(joinFrom(args, 0, 4));
    size = parseQuad(joinFrom(args, 4, 4));
  }
  if (!address || !size) {
    err << "quillon-cli: rq1 takes an address and a size of four 7-bit hex bytes each\n";
    return 2;
  }
  out << hexBytes(frameRQ1(makeSyxHeader(static_cast<Byte>(id)), *address, *size)) << "\n";
  return 0;
}

int dt1(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  const int id = takeDeviceId(args, kDefaultDeviceId);
  if (id < 0) {
    err << "quillon-cli: --device-id takes 17-32 or 0x10-0x1F\n";
    return 2;
  }
  if (args.size() < 2) {
    err << "quillon-cli: dt1 takes an address and at least one data byte\n";
    return 2;
  }
  // The address is first tried as one argument, in which case the data starts at the second
  // argument.
  auto address = parseQuad(args[0]);
  std::size_t first = 1;
  // Example: "1F 00 00 00 7F" as five arguments: "1F" alone is one byte, not four, so parseQuad
  // fails; the first four arguments are joined into the address and the data starts at "7F". With
  // two to four arguments and no one-argument address, the address stays empty.
  if (!address && args.size() >= 5) {
    address = parseQuad(joinFrom(args, 0, 4));
    first = 4;
  }
  const auto data = parseHexBytes(joinFrom(args, first, args.size() - first));
  // Data must be present and 7-bit, since DT1 data bytes run 00-7F.
  if (!address || !data || data->empty() ||
      std::any_of(data->begin(), data->end(), [](Byte b) { return b > 127; })) {
    err << "quillon-cli: dt1 takes a 4-byte address and data bytes 00-7F in hex\n";
    return 2;
  }
  out << hexBytes(frameDT1(makeSyxHeader(static_cast<Byte>(id)), *address, *data)) << "\n";
  return 0;
}

namespace {

// Prints what the windows would show.
class ConsoleViews final : public Views {
 public:
  explicit ConsoleViews(std::ostream& out) : out_(out) {}
  // Sent-label updates and empty texts are not printed; every other target is tagged, and any
  // target other than connection or setup is tagged as status.
  void statusText(StatusTarget target, std::string_view text) override {
    if (target == StatusTarget::kSentLabel || text.empty()) return;
    out_ << "  ["
         << (target == StatusTarget::kConnection     ? "connection"
             : target == StatusTarget::kSetupCaption ? "setup"
                                                     : "status")
         << "] " << text << "\n";
  }
  // Only operation-window actions are passed on, and only while demo has set the handler.
  void windowAction(const WindowAction& action) override {
    if (std::holds_alternative<action::OperationWindow>(action) && onOperationWindow) {
      onOperationWindow();
    }
  }
  // Called for every operation-window action while it is set.
  std::function<void()> onOperationWindow;

 private:
  std::ostream& out_;
};

}  // namespace

int demo(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  if (ports(args, out, err) != 0) return 2;

  out << "\nTalking to the virtual module over a modelled MIDI cable (31,250 baud, 5 ms):\n";
  EventLoop loop;
  VirtualModule module;
  // The module's sounds are initialised before the link is built on it.
  module.initialiseSounds();
  VirtualLink link(loop, module, LinkModel::din());
  drainOn(loop, link.input());
  ConsoleViews views(out);
  Session session(views);
  PacedOutput paced(loop, link.output());
  session.setOutput(&paced);
  Engine engine(session, loop);
  engine.listenTo(link.input());

  // The 300 ms timer stops the loop long before the 2 s limit, so the identity reply has about 300
  // ms to arrive.
  engine.identity.Test();
  loop.after(std::chrono::milliseconds(300), [&] { loop.stop(); });
  loop.run(std::chrono::seconds(2));
  if (!engine.identity.online()) {
    out << "No answer to the identity request.\n";
    return 1;
  }

  // Receive the temporary patch as the patch window's receive button does.
  bool started = false;
  // Once the operation window has been seen visible, `started` stays true, and the first action
  // after that with the window hidden stops the loop. This ends the receive before the 10 s limit.
  views.onOperationWindow = [&] {
    if (engine.RPQ.window().visible) started = true;
    if (started && !engine.RPQ.window().visible) loop.stop();
  };
  const Micros begin = loop.now();
  engine.RPQ.SendDatas("RAPTCM", 0);
  // The stop from the identity phase is still set; without restart() the run below would return at
  // once.
  loop.restart();
  loop.run(std::chrono::seconds(10));
  // The first 12 bytes of the temporary patch's common block are passed to itemName for the
  // patch's name.
  const auto name =
      readBlock(session.images, {ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0}, 0, 12);
  out << "Received the temporary patch \"" << itemName(name) << "\": " << session.SentLog.size()
      << " messages sent, " << (loop.now() - begin).count() / 1000 << " ms.\n";
  // The exit code is 0 only when everything queued has left, no transfer is running and the
  // operation window is closed; otherwise it is 1.
  const bool drained = drainBeforeExit(loop, paced, out);
  return drained && session.TransferState == transfer::kNone && !engine.RPQ.window().visible ? 0
                                                                                             : 1;
}

namespace {

// The columns a bank name on the command line stands for: one bank-list column, or both GM
// columns for "GM2".
std::vector<int> namesColumns(std::string bank, const std::string& kind) {
  // Converting through unsigned char keeps toupper defined for negative char values.
  for (char& c : bank) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (bank == "U") bank = "USER";
  if (kind == "perf") {
    if (bank == "USER") return {0};
    if (bank == "PR" || bank == "PRESET") return {1};
    const auto card = bankColumn(bank);
    // Only card columns from kCardA up to, but not including, kXpA are performance columns, so
    // kCardA gives column 2 and the next card column gives 3. Any other name gives no columns and
    // so a usage error.
    if (card && *card >= bank::kCardA && *card < bank::kXpA) return {*card - bank::kCardA + 2};
    return {};
  }
  // For rhythm, "GM2" gives only the kGm1 column; for patches it gives both GM columns in turn.
  if (bank == "GM2")
    return kind == "rhythm" ? std::vector<int>{bank::kGm1}
                            : std::vector<int>{bank::kGm1, bank::kGm2};
  const auto column = bankColumn(bank);
  return column ? std::vector<int>{*column} : std::vector<int>{};
}

}  // namespace

int names(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  // --data-dir is taken out first, so it may stand anywhere on the line; the remaining arguments
  // are the bank and an optional kind, which defaults to patch.
  const std::string dataDir = takeOption(args, "--data-dir", "");
  const std::string kind = args.size() == 2 ? args[1] : "patch";
  // An empty column list doubles as the flag for an unknown bank in the check below; the kind is
  // checked there too, after the columns are worked out.
  const auto columns = args.empty() ? std::vector<int>{} : namesColumns(args[0], kind);
  if (args.empty() || args.size() > 2 || columns.empty() ||
      (kind != "patch" && kind != "rhythm" && kind != "perf")) {
    err << "quillon-cli: names takes a bank (USER or U, PR-A ... PR-G, GM-1, GM-2, GM2, CD-A "
           "... CD-H, XP-A ... XP-H, SR-A ... SR-H; for perf: USER, PR, CD-A ... CD-H) and "
           "patch, rhythm or perf\n";
    return 2;
  }
  // The user images, the expansion slots and ExtCards come from the data folder when one is
  // given; without one the user columns are empty and the card and board columns hold their
  // placeholders. Nothing is written there.
  Images images;
  BankCatalogue::Slots slots{};
  if (!dataDir.empty()) {
    (void)readImageFiles(images, dataDir);
    const auto settings = readWholeFile((std::filesystem::path(dataDir) / kSettingsFile).string(),
                                        kSettingsFileLimit);
    // Without a readable settings file the slots keep their value-initialised state.
    if (settings.bytes) slots = parseSettings(*settings.bytes).slots;
  }
  UserNames user;
  BankCatalogue catalogue(user, dataDir, slots);
  catalogue.BuildCatalogue(images);
  // For perf there is exactly one column, and card performance names are read only for card
  // columns (2 and up).
  if (kind == "perf" && columns[0] >= 2) catalogue.ReadCardPerfNames(columns[0]);

  int number = 0;
  const int rows = kind == "perf" ? kPerfRows : kBankRows;
  for (int column : columns) {
    for (int row = 0; row < rows; ++row) {
      // The number is counted before the empty-row skip, so it keeps running across rows without a
      // select and across columns. With both GM columns, the second column's first row is
      // kBankRows + 1.
      ++number;
      const auto select = kind == "patch"    ? catalogue.patchSelect(row, column)
                          : kind == "rhythm" ? catalogue.rhythmSelect(row, column)
                                             : catalogue.perfSelect(row, column);
      if (!select) continue;
      const std::string& name = kind == "patch"    ? catalogue.patchName(row, column)
                                : kind == "rhythm" ? catalogue.rhythmName(row, column)
                                                   : catalogue.perfName(row, column);
      // snprintf truncates rather than overruns the 48 bytes; the number is zero-padded to three
      // digits and the select values are right-aligned to width three.
      char line[48];
      std::snprintf(line, sizeof line, "%03d  %3d %3d %3d  ", number, select->msb, select->lsb,
                    select->program);
      out << line << name;
      if (kind == "patch") {
        // Pads names shorter than 13 characters out to 13 so the categories line up; a longer name
        // gets a single space.
        out << std::string(name.size() < 13 ? 13 - name.size() : 1, ' ')
            << categoryName(catalogue.patchCategory(row, column));
      }
      out << "\n";
    }
  }
  return 0;
}

}  // namespace quillon::cli
