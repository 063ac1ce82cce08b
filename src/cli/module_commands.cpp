// The commands that talk to a module on system MIDI ports: identify and backup. They run the
// program's own operations (the same chains, time-outs and retries) through a Connection.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>

#include "cli/commands.h"
#include "cli/connection.h"
#include "cli/module_jobs.h"
#include "device/bulk.h"
#include "device/names.h"
#include "device/verify.h"
#include "files/data_dir.h"
#include "files/file_io.h"
#include "files/sysex_file.h"

namespace quillon::cli {
namespace {

// --port, --api, --window, --parts and --data-dir, shared by the module commands.
std::optional<ConnectOptions> takeConnectOptions(Args& args, std::ostream& err) {
  // Each takeOption call removes its option from args, with the given default when it is absent,
  // so callers treat whatever is left as operands or misuse.
  ConnectOptions o;
  // The text "default" stands for no --api given; a value parseMidiApi does not accept gives no
  // API and stops the command.
  const auto api = parseMidiApi(takeOption(args, "--api", "default"));
  if (!api) {
    err << "quillon-cli: --api takes jack or alsa\n";
    return std::nullopt;
  }
  o.api = *api;
  const std::string port = takeOption(args, "--port", "");
  if (!port.empty()) o.port = port;
  const std::string window = takeOption(args, "--window", "1");
  const std::string timeout = takeOption(args, "--timeout", "1500");
  const std::string retries = takeOption(args, "--retries", "2");
  try {
    // std::stoi throws on text with no leading digits, and bounds outside the stated range are
    // thrown on purpose, so one catch reports both; for example, --timeout 20 gives t = 20 < 50
    // and fails.
    const int t = std::stoi(timeout), r = std::stoi(retries);
    if (t < 50 || t > 60'000 || r < 0 || r > 20) throw std::out_of_range("exchange");
    o.exchange.answerTimeout = std::chrono::milliseconds(t);
    o.exchange.retries = r;
  } catch (...) {
    err << "quillon-cli: --timeout takes 50 to 60000 (ms), --retries 0 to 20\n";
    return std::nullopt;
  }
  const std::string parts = takeOption(args, "--parts", "");
  // --window must be one character from 1 to 8: "10" fails on its size and "0" on its range, so
  // window[0] - '0' is always 1 to 8.
  if (window.size() != 1 || window[0] < '1' || window[0] > '8') {
    err << "quillon-cli: --window takes 1 to 8\n";
    return std::nullopt;
  }
  o.exchange.window = window[0] - '0';
  if (!parts.empty() && parts != "16" && parts != "32") {
    err << "quillon-cli: --parts takes 16 or 32\n";
    return std::nullopt;
  }
  // --parts is checked against "16" and "32" before std::stoi, so this call cannot throw; 0 means
  // that no --parts was given.
  o.partsSetting = parts.empty() ? 0 : std::stoi(parts);
  // Pacing: the gap after each data set of a burst and the cable's speed. A module on a MIDI
  // cable needs 20 ms and 31,250 baud; a software module on a virtual port needs less.
  const std::string gap = takeOption(args, "--gap", "20");
  const std::string baud = takeOption(args, "--baud", "31250");
  try {
    const int g = std::stoi(gap), b = std::stoi(baud);
    // The range admits --gap 0 and --baud 0, which the usage reserves for a software module on a
    // virtual port.
    if (g < 0 || g > 1000 || b < 0 || b > 10'000'000) throw std::out_of_range("pacing");
    o.pacing.burstGap = std::chrono::milliseconds(g);
    o.pacing.assumedBaud = b;
  } catch (...) {
    err << "quillon-cli: --gap takes 0 to 1000 (ms), --baud 0 to 10000000\n";
    return std::nullopt;
  }
  // The data folder holds the remembered ports and the undo backups of a restore. One that
  // can't be used stops the command: never the current folder or another shared place.
  const bool dataDirGiven = std::find(args.begin(), args.end(), "--data-dir") != args.end();
  // Presence is tested before takeOption removes the option, so "--data-dir" with an empty value
  // is told apart from no option at all.
  const std::string dataDir = takeOption(args, "--data-dir", "");
  const DataDirChoice dir =
      resolveDataDir(programFolder(), dataDirGiven ? std::optional(dataDir) : std::nullopt);
  if (!dir.folder) {
    err << "quillon-cli: " << dir.error << "\n";
    return std::nullopt;
  }
  o.dataDir = *dir.folder;
  return o;
}

// Formats a duration as minutes:seconds and clamps negative values to zero; for example,
// 125,000,000 µs gives s = 125, which prints as "2:05".
std::string clock(Micros t) {
  const long long s = std::max<long long>(0, t.count() / 1'000'000);
  const long long seconds = s % 60;
  return std::to_string(s / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

// A whole number written in digits only ("3x" and "" are none).
std::optional<int> wholeNumber(const std::string& text) {
  // At most six digits keeps v at 999,999 or less, so the int never overflows; a sign is not a
  // digit, so negative text is rejected, and "007" gives 7.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int v = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  return v;
}

// "Not sent: 6,612 messages (503,077 bytes) for User Performance: 12-64, System."
std::string notSentText(const std::vector<std::vector<std::uint8_t>>& dropped) {
  // Every dropped message counts toward the bytes. An item is named only for a message that parses
  // and whose address decodes, and the set keeps each item once, in the order first seen.
  std::size_t bytes = 0;
  ItemList items;
  std::set<std::pair<ItemKind, int>> seen;
  for (const auto& m : dropped) {
    bytes += m.size();
    const Parsed p = parseExclusive(m);
    if (!p.message) continue;
    const auto at = decodeAddress(p.message->address);
    if (at && seen.emplace(at->ref.kind, at->ref.index).second) {
      items.emplace_back(at->ref.kind, at->ref.index);
    }
  }
  return "Not sent: " + groupedNumber(dropped.size()) +
         (dropped.size() == 1 ? " message (" : " messages (") + groupedNumber(bytes) + " bytes)" +
         (items.empty() ? "" : " for " + describeItems(items)) + ".";
}

// Sending that takes longer than this is confirmed first (--yes, or on the terminal).
constexpr Micros kConfirmAbove = std::chrono::minutes(5);

std::string minutesText(Micros t) {
  // Rounds up to whole minutes: 60,000,001 µs gives 2 minutes, and exactly 5 minutes gives 5.
  const long long minutes = (t.count() + 59'999'999) / 60'000'000;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// A line that says how a job goes: on a terminal one line rewritten in place, else a plain
// line per change of item.
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, bool quiet, bool terminal)
      : out_(out), quiet_(quiet), terminal_(terminal) {}
  // Resetting lastProgress_ to -1 makes the first show of each job print, even off a terminal.
  void begin(const std::string& job, Micros now) {
    job_ = job;
    start_ = now;
    lastProgress_ = -1;
  }
  void show(const CliViews& v, Micros now) {
    if (quiet_) return;
    const Micros elapsed = now - start_;
    std::string line = job_;
    if (v.progressMax > 0) {
      // Integer division: progress 3 of 8 gives 37%.
      const int percent = 100 * v.progress / v.progressMax;
      line += " " + std::to_string(percent) + "%";
      if (v.progress > 0) {
        // The time left assumes the rate so far holds: with 40 s elapsed and 2 of 10 done, 40 × 8
        // / 2 = 160 s, shown as "2:40". It is only computed once progress is above zero, so there
        // is no division by zero.
        const auto left = elapsed * (v.progressMax - v.progress) / v.progress;
        line += ", about " + clock(left) + " left";
      }
    }
    line += " (" + clock(elapsed) + ")" + (v.status.empty() ? "" : ": " + v.status);
    // On a terminal the line is rewritten; elsewhere a line every five per cent.
    const int step = v.progressMax > 0 ? 20 * v.progress / v.progressMax : 0;
    if (terminal_) {
      // "\r" returns to the start of the line, and "\033[K" erases what is left of a longer
      // earlier line.
      out_ << "\r" << line << "\033[K" << std::flush;
    } else if (step != lastProgress_) {
      out_ << line << std::endl;  // a log that is watched sees each line as it comes
    }
    lastProgress_ = step;
  }
  void end() {
    // On a terminal, end moves to a new line so later output does not overwrite the rewritten
    // line.
    if (!quiet_ && terminal_) out_ << "\n";
  }

 private:
  std::ostream& out_;
  bool quiet_;
  bool terminal_;
  std::string job_;
  int lastProgress_ = -1;
  Micros start_{0};
};

}  // namespace

// Takes only the connection options; exits 2 on misuse and 1 when the ports cannot be opened or no
// identity reply comes.
int identify(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  auto options = takeConnectOptions(args, err);
  if (!options || !args.empty()) {
    // When takeConnectOptions failed, it has already printed its reason, so only leftover
    // arguments get this line.
    if (options) err << "quillon-cli: identify takes --port, --api, --parts, --data-dir\n";
    return 2;
  }
  Connection c;
  if (!c.open(*options, err)) return 1;
  if (!c.identify()) {
    out << "no answer\n";
    return 1;
  }
  const Message& r = c.engine->identity.reply();
  // at gives 0 for a byte beyond the end of the reply, so a short reply prints zeros instead of
  // reading past its end.
  auto at = [&](std::size_t i) -> int { return i < r.size() ? r[i] : 0; };
  char family[16], version[16];
  std::snprintf(family, sizeof family, "%02X %02X", at(6), at(7));
  // Each of the four bytes is printed in decimal: bytes 0, 1, 0, 2 give "01.02".
  std::snprintf(version, sizeof version, "%d%d.%d%d", at(10), at(11), at(12), at(13));
  // The device id shown is the byte plus one, so byte 0x10 prints as 17, matching the 17 to 32
  // range in the usage.
  out << "maker: " << (at(5) == 0x41 ? "Roland" : "other (" + std::to_string(at(5)) + ")") << "\n"
      << "family: " << family << (at(6) == 0x10 && at(7) == 0x01 ? " (XV-5050/XV-5080)" : "")
      << "\nsoftware: " << version << "\ndevice id: " << at(2) + 1
      << "\nparts: " << c.session.partCount() << "\n";
  return 0;
}

// All arguments, the format and --partial are checked before any port is opened, so misuse exits 2
// without contacting the module.
int backup(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  auto options = takeConnectOptions(args, err);
  if (!options) return 2;
  const std::string whatText = takeOption(args, "--what", "");
  const std::string path = takeOption(args, "--out", "");
  const bool quiet = takeFlag(args, "--quiet");
  const bool partial = takeFlag(args, "--partial");
  const auto what = parseBackupWhat(whatText);
  if (!what || path.empty() || !args.empty()) {
    err << "quillon-cli: backup --what user|performances|patches|rhythms|temporary|system|all "
           "--out FILE [--port NAME|INDEX] [--api jack|alsa] [--window N] [--partial] [--quiet]\n";
    return 2;
  }
  const auto format = backupFormat(*what, path);
  if (!format.ok) {
    err << "quillon-cli: " << format.error << "\n";
    return 2;
  }
  if (partial && !isSysexPath(path)) {
    err << "quillon-cli: --partial goes with a .syx or .mid file: a data file holds whole banks, "
           "so it cannot hold a backup that was cut short\n";
    return 2;
  }

  Connection c;
  if (!c.open(*options, err)) return 1;
  if (!c.identify()) {
    err << "quillon-cli: no answer from the module to the identity request\n";
    return 1;
  }
  if (!quiet) {
    out << c.engine->identity.caption().substr(10) << ", " << c.session.partCount() << " parts\n";
  }
  // The line is rewritten in place only when standard output is a terminal and out is std::cout
  // itself; any other stream gets plain lines.
  ProgressLine progress(out, quiet, isatty(STDOUT_FILENO) == 1 && &out == &std::cout);
  // Redraws the progress line on each change of the views; it is cleared after the jobs so no
  // later change calls into the progress line.
  c.views.changed = [&] { progress.show(c.views, c.loop.now()); };
  const Micros started = c.loop.now();
  std::vector<std::string> failed;
  // Jobs run in order. A failure is recorded and the next job still runs, unless a stop was
  // requested, which ends the loop.
  for (const ReceiveJob job : jobsFor(*what)) {
    c.views.status.clear();
    // The views are reset for each job so that one job's status and progress do not show under the
    // next.
    c.views.progress = c.views.progressMax = 0;
    progress.begin(jobName(job), c.loop.now());
    const JobOutcome result = runReceiveJob(c, job);
    progress.end();
    if (!quiet && result.ok) out << jobName(job) << ": received\n";
    if (!result.ok) {
      failed.push_back(result.failure);
      err << "quillon-cli: " << jobName(job) << " failed:" << result.failure << "\n";
      if (EventLoop::stopWasRequested()) break;
    }
  }
  c.views.changed = {};
  c.drain(out);

  // Without --partial, any failed job means no file is written, and the exit status is 1.
  if (!failed.empty() && !partial) {
    err << "quillon-cli: nothing written (--partial with a .syx or .mid file writes the items "
           "that arrived whole)\n";
    return 1;
  }
  // A backup cut short holds only the items that arrived whole: restoring it never writes an
  // item the module did not send.
  std::function<bool(const BlockRef&)> arrived;
  // arrived is set only when a job failed; when every job succeeded, it stays empty.
  if (!failed.empty()) arrived = [&](const BlockRef& ref) { return c.views.arrived(ref); };
  const auto content = backupContent(*what, path, c.session.images, c.session.partCount(), arrived);
  // Even with --partial, a backup with no whole item is not written.
  if (content.items == 0) {
    err << "quillon-cli: no item arrived whole: nothing written\n";
    return 1;
  }
  const auto written = writeFileAtomic(path, content.bytes);
  if (!written.ok) {
    err << "quillon-cli: " << path << ": " << written.error << "\n";
    return 1;
  }
  // The file is still written and kept; the items that are missing are named, and the exit status
  // is 1 because a job failed.
  if (!content.missing.empty()) {
    err << "quillon-cli: " << path << " holds " << content.items << " items; not in it (they did "
        << "not arrive whole): " << describeItems(content.missing) << "\n";
  }
  if (!quiet) {
    out << path << ": " << groupedNumber(content.bytes.size()) << " bytes in "
        << clock(c.loop.now() - started) << (failed.empty() ? "" : " (incomplete)") << "\n";
  }
  // A partial backup that was written still exits 1, as the usage promises for anything that did
  // not all arrive.
  return failed.empty() ? 0 : 1;
}

namespace {

// Asks on the terminal; nothing when there is no terminal to ask on.
std::optional<bool> askOnTerminal(const std::string& question) {
  // Both standard input and standard output must be terminals; otherwise there is no answer, and
  // restore asks for --yes instead.
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return std::nullopt;
  // Ctrl+C at the question ends the program at once: nothing has been sent.
  const auto previous = std::signal(SIGINT, SIG_DFL);
  std::cout << question << " [y/N] " << std::flush;
  std::string answer;
  const bool read = static_cast<bool>(std::getline(std::cin, answer));
  std::signal(SIGINT, previous);
  // Only "y", "Y" or "yes" agrees; an empty reply or end of input counts as no.
  return read && (answer == "y" || answer == "Y" || answer == "yes");
}

}  // namespace

int restore(const Args& given, std::ostream& out, std::ostream& err) {
  // Uses the terminal question as the confirmation; the four-argument overload takes any Confirm.
  return restore(given, out, err, askOnTerminal);
}

// Parses the arguments and reads the file, previews the plan and confirms a long send, all before
// connecting. It then plans again for the module's parts, keeps an undo backup, sends, reads back,
// repairs, and reports item by item.
int restore(const Args& given, std::ostream& out, std::ostream& err, const Confirm& confirm) {
  Args args = given;
  auto options = takeConnectOptions(args, err);
  if (!options) return 2;
  const std::string toUserText = takeOption(args, "--to-user", "");
  const bool verify = !takeFlag(args, "--no-verify");
  const bool keepBackup = !takeFlag(args, "--no-backup");
  const bool quiet = takeFlag(args, "--quiet");
  const bool yes = takeFlag(args, "--yes");
  // Defaults to 2 rounds; wholeNumber rejects signs, so the accepted range is 0 to 10.
  const auto repairs = wholeNumber(takeOption(args, "--repair", "2"));
  if (!repairs || *repairs > 10) {
    err << "quillon-cli: --repair takes 0 to 10 (rounds of sending again what differs)\n";
    return 2;
  }
  std::optional<int> toUser;
  if (!toUserText.empty()) {
    toUser = wholeNumber(toUserText);
    if (!toUser) {
      err << "quillon-cli: --to-user takes the number of a user location (from 1), not '"
          << toUserText << "'\n";
      return 2;
    }
  }
  if (args.size() != 1) {
    err << "quillon-cli: restore FILE [--to-user N] [--no-verify] [--no-backup] [--repair N] "
           "[--yes] [--quiet] [--port NAME|INDEX] [--api jack|alsa] [--window N]\n";
    return 2;
  }
  const std::string path = args[0];
  // 16u << 20 caps the read at 16 MiB.
  const auto read = readWholeFile(path, 16u << 20);
  if (!read.bytes) {
    err << "quillon-cli: " << path << ": " << read.error << "\n";
    return 1;
  }
  const auto& bytes = *read.bytes;
  // classifyContent gets at most the first four bytes and the total size; a shorter file passes
  // what it has.
  const FileKind kind = classifyContent(
      std::span<const Byte>(bytes).first(std::min<std::size_t>(bytes.size(), 4)), bytes.size());
  if (kind.format == FileFormat::kUnknown) {
    err << "quillon-cli: " << path << ": not a data file, .syx or .mid of this module\n";
    return 1;
  }

  // What the file writes, told before the module is asked anything (for a module of 32 parts:
  // the most a file can write).
  const RestorePlan preview = restorePlan(bytes, kind, toUser, 32);
  // Problems found by the plan count as misuse and exit 2, while a file with nothing to send exits
  // 1.
  if (!preview.error.empty()) {
    err << "quillon-cli: " << preview.error << "\n";
    return 2;
  }
  // Damaged data is reported but does not stop the restore; damagedNote later makes the exit
  // status 1.
  if (!preview.damaged.empty()) {
    err << "quillon-cli: " << path << " has damaged data, which is not sent:\n";
    for (const std::string& line : preview.damaged.lines()) err << "  damaged: " << line << "\n";
  }
  if (preview.blocks.empty()) {
    err << "quillon-cli: " << path << " holds nothing to send to this module\n";
    return 1;
  }
  if (preview.skipped > 0 && !quiet) {
    out << preview.skipped << " messages of " << path
        << " are not this module's data (other makers or models, requests): not sent\n";
  }
  const bool exclusive = kind.format != FileFormat::kDataFile;
  if (exclusive && (preview.writesSystem() || preview.writesTemporary())) {
    out << path << " also writes "
        << (preview.writesSystem() && preview.writesTemporary() ? "the system settings and the "
                                                                  "temporary area"
            : preview.writesSystem()                            ? "the system settings"
                                                                : "the temporary area")
        << ", which no undo backup keeps\n";
  }
  // The estimate comes from the blocks and the pacing, so --gap and --baud decide whether
  // confirmation is needed.
  const Micros sending = sendingTime(preview.blocks, options->pacing);
  if (sending > kConfirmAbove && !yes) {
    const std::string text = path + " takes about " + minutesText(sending) + " to send (" +
                             groupedNumber(preview.blocks.size()) + " data sets)";
    // With no terminal, the answer is empty and the command exits 2 with a hint; a "no" exits 2 as
    // well, and in both cases nothing has been sent.
    const auto answer = confirm(text + ". Send it?");
    if (!answer) {
      err << "quillon-cli: " << text << ": add --yes to send it\n";
      return 2;
    }
    if (!*answer) {
      out << "Nothing sent.\n";
      return 2;
    }
  }

  Connection c;
  if (!c.open(*options, err)) return 1;
  if (!c.identify()) {
    err << "quillon-cli: no answer from the module to the identity request\n";
    return 1;
  }
  const int parts = c.session.partCount();
  // The plan is made again with the module's real part count; missingParts counts the data sets
  // for parts above it.
  const RestorePlan plan = restorePlan(bytes, kind, toUser, parts);
  if (plan.blocks.empty()) {
    err << "quillon-cli: " << path << " holds nothing to send to this module\n";
    return 1;
  }
  if (plan.missingParts > 0 && !quiet) {
    out << plan.missingParts << " data sets of " << path << " are for parts " << parts + 1
        << "-32, which this module does not have: not sent\n";
  }

  // What the restore overwrites in user memory is backed up first, so it can be undone.
  if (keepBackup && !plan.userItems.empty()) {
    if (!quiet) out << "Backing up the " << plan.userItems.size() << " user items it replaces...\n";
    std::string failure;
    // fetchUndo reads the items before anything is sent, so any failure here leaves the module
    // untouched.
    if (!fetchUndo(c, plan, failure)) {
      err << "quillon-cli: the backup before the restore failed:" << failure
          << "\nquillon-cli: nothing was sent (--no-backup restores without one)\n";
      return 1;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    // Local time as year, month, day, hour, minute and second, so the names of the backups sort by
    // time.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const auto folder = std::filesystem::path(options->dataDir) / "backups";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
      err << "quillon-cli: the folder for the undo backup, " << folder.string()
          << ", cannot be used" << (ec ? " (" + ec.message() + ")" : std::string())
          << "\nquillon-cli: nothing was sent (--no-backup restores without one)\n";
      return 1;
    }
    // The undo file is built from the session images that fetchUndo filled, for the module's
    // device id, and the restore is not sent until it is written.
    const auto file = writeNewFile(
        folder, std::string(stamp) + "-" + plan.what,
        joinMessages(undoDataSets(c.session.images, plan, parts, c.session.deviceId())));
    if (!file.error.empty()) {
      err << "quillon-cli: " << file.error
          << "\nquillon-cli: nothing was sent (--no-backup restores without one)\n";
      return 1;
    }
    out << "Backup: " << file.path << " (quillon-cli restore " << file.path
        << " undoes the restore)\n";
  }

  ProgressLine progress(out, quiet, isatty(STDOUT_FILENO) == 1 && &out == &std::cout);
  bool stopped = false;
  // Sends blocks as a paced burst and waits until they have left. A stop (Ctrl+C) lets the data
  // set on its way finish and drops the rest, saying what was not sent.
  auto send = [&](const WritePlan& blocks, const char* what) {
    progress.begin(what, c.loop.now());
    c.engine->transmit.sendPlan(blocks, false);
    // total is taken after sendPlan has queued the burst, so progress is what has left the queue:
    // 500 queued with 120 left shows 380 of 500.
    const std::size_t total = c.paced->queued().messages;
    const bool sent = c.runUntil(
        [&] {
          c.views.progressMax = static_cast<int>(total);
          c.views.progress = static_cast<int>(total - c.paced->queued().messages);
          progress.show(c.views, c.loop.now());
          return c.paced->queued().messages == 0;
        },
        std::chrono::hours(1));
    progress.end();
    // If runUntil does not see the queue empty, the rest is dropped and summarised, and the caller
    // sends or reads nothing more.
    if (sent) return true;
    stopped = true;
    out << "Stopped. " << notSentText(c.paced->discardQueued()) << "\n";
    return false;
  };
  // Reads blocks back and compares them with what the file leaves in them.
  auto readBack = [&](const WritePlan& blocks) {
    progress.begin("Reading back", c.loop.now());
    c.views.progress = 0;
    c.views.progressMax = static_cast<int>(blocks.size());
    // The verifier reports its progress here; the callback is cleared after the read-back so no
    // later verifier work draws on the ended line.
    c.engine->verifier.progress = [&](std::size_t done, std::size_t all) {
      c.views.progress = static_cast<int>(done);
      c.views.progressMax = static_cast<int>(all);
      progress.show(c.views, c.loop.now());
    };
    c.engine->verifier.add(blocks);
    // On a stop, the verifier is halted and its queued requests dropped, and stopped ends the
    // repair rounds.
    if (!c.runUntil([&] { return !c.engine->verifier.running(); }, std::chrono::hours(1))) {
      stopped = true;
      c.engine->verifier.stop();
      c.paced->discardQueued();
    }
    progress.end();
    c.engine->verifier.progress = {};
  };
  auto damagedNote = [&] {
    if (plan.damaged.empty()) return;
    err << "quillon-cli: " << groupedNumber(plan.damaged.total()) << " damaged "
        << (plan.damaged.total() == 1 ? "part" : "parts") << " of " << path
        << " not sent (named above): not everything was restored\n";
  };

  // If the first send is cut short, nothing is read back and the exit status is 1.
  if (!send(plan.blocks, "Sending")) {
    out << "Nothing was read back.\n";
    damagedNote();
    return 1;
  }
  if (!verify) {
    if (!quiet) out << plan.blocks.size() << " data sets sent, not read back (--no-verify)\n";
    damagedNote();
    // With --no-verify, the exit status is 0 unless damaged parts were left out.
    return plan.damaged.empty() ? 0 : 1;
  }
  // A block written more than once must hold what the later data sets leave in it.
  readBack(mergedPlan(plan.blocks));
  // What differs or got no answer is sent again and read back again: a data set damaged on
  // the way is ignored by the module, and sending it once more mends it.
  auto checks = c.engine->verifier.results();
  // The rounds end after --repair rounds, on a stop, when the module stopped answering, or once
  // every item is verified; --repair 0 runs none.
  for (int round = 0; round < *repairs && !stopped && !c.engine->verifier.silentFrom() &&
                      !c.engine->verifier.allVerified();
       ++round) {
    const WritePlan again = c.engine->verifier.failedBlocks();
    if (!quiet) out << "Sending " << again.size() << " blocks again\n";
    if (!send(again, "Sending again")) break;
    readBack(again);
    // The items read back again take the new verdicts.
    for (const ItemCheck& now : c.engine->verifier.results()) {
      for (ItemCheck& before : checks) {
        // Items are matched by kind and index; an item not read again keeps its earlier verdict.
        if (before.kind == now.kind && before.index == now.index) before = now;
      }
    }
  }
  std::size_t good = 0;
  ItemList unchecked;  // named together, in runs
  // Not-checked items are named together on one line; verified items print unless --quiet, and
  // every other verdict always prints.
  for (const ItemCheck& check : checks) {
    if (check.verdict == Verdict::kVerified) ++good;
    if (check.verdict == Verdict::kNotChecked) {
      unchecked.emplace_back(check.kind, check.index);
      continue;
    }
    if (check.verdict == Verdict::kVerified && quiet) continue;
    out << describeCheck(check) << "\n";
  }
  if (!unchecked.empty()) out << "Not checked: " << describeItems(unchecked) << "\n";
  if (const auto& from = c.engine->verifier.silentFrom()) {
    err << "quillon-cli: no answer from the module since " << toHex(*blockAddress(*from)) << " ("
        << describe(*from) << "): the read-back ended\n";
  }
  if (stopped) out << "Stopped: " << unchecked.size() << " items not checked.\n";
  // all holds only if every item was verified; exit 0 also needs no damaged parts.
  const bool all = good == checks.size();
  out << (all ? "All " : "") << good << " of " << checks.size() << " items verified\n";
  damagedNote();
  return all && plan.damaged.empty() ? 0 : 1;
}

}  // namespace quillon::cli
