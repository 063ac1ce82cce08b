// The commands that talk to a module on system MIDI ports: identify and backup. They run the
// program's own operations (the same chains, time-outs and retries) through a Connection.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/connection.h"
#include "cli/module_jobs.h"
#include "device/bulk.h"
#include "device/names.h"
#include "files/data_dir.h"
#include "files/file_io.h"
#include "files/sysex_file.h"

namespace quillon::cli {
namespace {

// --port, --api, --window, --parts and --data-dir, shared by the module commands.
std::optional<ConnectOptions> takeConnectOptions(Args& args, std::ostream& err) {
  ConnectOptions o;
  const auto api = parseMidiApi(takeOption(args, "--api", "default"));
  if (!api) {
    err << "quillon-cli: --api takes jack or alsa\n";
    return std::nullopt;
  }
  o.api = *api;
  const std::string port = takeOption(args, "--port", "");
  if (!port.empty()) o.port = port;
  const std::string window = takeOption(args, "--window", "1");
  const std::string parts = takeOption(args, "--parts", "");
  if (window.size() != 1 || window[0] < '1' || window[0] > '8') {
    err << "quillon-cli: --window takes 1 to 8\n";
    return std::nullopt;
  }
  o.exchange.window = window[0] - '0';
  if (!parts.empty() && parts != "16" && parts != "32") {
    err << "quillon-cli: --parts takes 16 or 32\n";
    return std::nullopt;
  }
  o.partsSetting = parts.empty() ? 0 : std::stoi(parts);
  const std::string dataDir = takeOption(args, "--data-dir", "");
  const auto dir =
      resolveDataDir(programFolder(), dataDir.empty() ? std::nullopt : std::optional(dataDir));
  o.dataDir = dir.value_or(".");
  return o;
}

std::string clock(Micros t) {
  const long long s = std::max<long long>(0, t.count() / 1'000'000);
  const long long seconds = s % 60;
  return std::to_string(s / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

// A line that says how a job goes: on a terminal one line rewritten in place, else a plain
// line per change of item.
class ProgressLine {
 public:
  ProgressLine(std::ostream& out, bool quiet, bool terminal)
      : out_(out), quiet_(quiet), terminal_(terminal) {}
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
      const int percent = 100 * v.progress / v.progressMax;
      line += " " + std::to_string(percent) + "%";
      if (v.progress > 0) {
        const auto left = elapsed * (v.progressMax - v.progress) / v.progress;
        line += ", about " + clock(left) + " left";
      }
    }
    line += " (" + clock(elapsed) + ")" + (v.status.empty() ? "" : ": " + v.status);
    if (terminal_) {
      out_ << "\r" << line << "\033[K" << std::flush;
    } else if (v.progress != lastProgress_) {
      out_ << line << "\n";  // a line per item
    }
    lastProgress_ = v.progress;
  }
  void end() {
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

int identify(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  auto options = takeConnectOptions(args, err);
  if (!options || !args.empty()) {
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
  auto at = [&](std::size_t i) -> int { return i < r.size() ? r[i] : 0; };
  char family[16], version[16];
  std::snprintf(family, sizeof family, "%02X %02X", at(6), at(7));
  std::snprintf(version, sizeof version, "%d%d.%d%d", at(10), at(11), at(12), at(13));
  out << "maker: " << (at(5) == 0x41 ? "Roland" : "other (" + std::to_string(at(5)) + ")") << "\n"
      << "family: " << family << (at(6) == 0x10 && at(7) == 0x01 ? " (XV-5050/XV-5080)" : "")
      << "\nsoftware: " << version << "\ndevice id: " << at(2) + 1
      << "\nparts: " << c.session.partCount() << "\n";
  return 0;
}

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

  Connection c;
  if (!c.open(*options, err)) return 1;
  if (!c.identify()) {
    err << "quillon-cli: no answer from the module to the identity request\n";
    return 1;
  }
  if (!quiet) {
    out << c.engine->identity.caption().substr(10) << ", " << c.session.partCount() << " parts\n";
  }
  ProgressLine progress(out, quiet, isatty(STDOUT_FILENO) == 1 && &out == &std::cout);
  c.views.changed = [&] { progress.show(c.views, c.loop.now()); };
  const Micros started = c.loop.now();
  std::vector<std::string> failed;
  for (const ReceiveJob job : jobsFor(*what)) {
    c.views.status.clear();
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

  if (!failed.empty() && !partial) {
    err << "quillon-cli: nothing written (--partial writes what arrived)\n";
    return 1;
  }
  const auto bytes = backupBytes(*what, path, c.session.images, c.session.partCount());
  const auto written = writeFileAtomic(path, bytes);
  if (!written.ok) {
    err << "quillon-cli: " << path << ": " << written.error << "\n";
    return 1;
  }
  if (!quiet) {
    out << path << ": " << groupedNumber(bytes.size()) << " bytes in "
        << clock(c.loop.now() - started) << (failed.empty() ? "" : " (incomplete)") << "\n";
  }
  return failed.empty() ? 0 : 1;
}

int restore(const Args&, std::ostream&, std::ostream& err) {
  err << "quillon-cli: restore is not built yet\n";
  return 2;
}

}  // namespace quillon::cli
