/*
 * Implements the command line's connection to a module. CliViews keeps what the core reports: the
 * status, the progress, the part count and the start addresses of arrived blocks. drainBeforeExit
 * lets the paced output empty before the program ends. Connection opens the RtMidi ports, builds
 * the paced output and the engine on them, and drives the event loop in short slices until a
 * condition holds. identify uses the engine, so it needs a successful open(); it waits for the
 * identity reply, then for the part count, then for the exchange to finish.
 */
#include "cli/connection.h"

#include <iostream>

#include "device/transmit.h"
#include "files/file_io.h"
#include "files/settings_file.h"
#include "midi/midi_systems.h"

namespace quillon::cli {
namespace {

// The first port whose name contains `part`.
int findPort(MidiPort& port, const std::string& part) {
  // The match is a case-sensitive substring test and the first match wins; -1 when no name
  // contains `part`, which open() then rejects as out of range.
  const auto names = port.portNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].find(part) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

std::optional<int> parseIndex(const std::string& text) {
  // Only one to four decimal digits are taken, so the value cannot overflow, and any text with
  // another character is matched as a name instead: "2" gives 2, "xv2" gives nothing.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

void CliViews::statusText(StatusTarget target, std::string_view text) {
  // Both targets write the same `status` field, so the last text of either wins; `changed` fires
  // after each one.
  if (target == StatusTarget::kStatus || target == StatusTarget::kBulkDialog) {
    status = std::string(text);
    if (changed) changed();
  }
}

void CliViews::windowAction(const WindowAction& action) {
  if (const auto* p = std::get_if<action::BulkProgress>(&action)) {
    progress = p->value;
    progressMax = p->maximum;
    if (changed) changed();
  } else if (const auto* parts = std::get_if<action::PartCount>(&action)) {
    partCount = parts->parts;
  }
}

void CliViews::blockArrived(const BlockRef& ref, Refresh) {
  // A ref with no address is not recorded, and arrived() answers false for it.
  if (const auto address = blockAddress(ref)) arrived_.insert(address->number());
}

bool CliViews::arrived(const BlockRef& ref) const {
  const auto address = blockAddress(ref);
  return address && arrived_.count(address->number()) > 0;
}

bool drainBeforeExit(EventLoop& loop, PacedOutput& output, std::ostream& out, Micros limit) {
  const auto state = output.queued();
  // When nothing is queued, nothing is printed and the call returns true at once.
  if (state.messages == 0) return true;
  out << "Sending what is still queued: " << state.messages << " messages, about "
      << (state.estimated.count() + 999'999) / 1'000'000 << " s (Ctrl+C drops them).\n";
  // Clears the Ctrl+C that ended the command, so only a further Ctrl+C stops the draining.
  EventLoop::clearStop();
  const Micros end = loop.now() + limit;
  while (output.queued().messages > 0 && loop.now() < end && !EventLoop::stopWasRequested()) {
    // restart() is needed because an earlier stop() may still be set, which would make run()
    // return at once.
    loop.restart();
    loop.run(std::chrono::milliseconds(200));
  }
  // Whatever is still queued at the limit or on Ctrl+C is discarded and named, and false is
  // returned.
  const auto dropped = output.discardQueued();
  if (dropped.empty()) return true;
  out << unsentText(dropped) << "\n";
  return false;
}

Connection::Connection() = default;

Connection::~Connection() {
  // The engine goes before the ports it talks through.
  engine.reset();
  // The session's output is cleared before the paced output is destroyed, so the session is never
  // left pointing at a freed object.
  session.setOutput(nullptr);
  paced.reset();
}

bool Connection::open(const ConnectOptions& options, std::ostream& err) {
  if (const std::string missing = missingMidiSystems(options.api, probeMidiSystems(options.api));
      !missing.empty()) {
    err << "quillon-cli: " << missing
        << ": no module can be reached (quillon-cli demo talks to the virtual module)\n";
    return false;
  }
  in = std::make_unique<RtMidiPort>(MidiPort::Direction::kInput, options.api, "quillon-cli");
  out = std::make_unique<RtMidiPort>(MidiPort::Direction::kOutput, options.api, "quillon-cli");
  if (!in->backendError().empty()) {
    err << "quillon-cli: no MIDI system: " << in->backendError() << "\n";
    return false;
  }
  int inIndex = -1, outIndex = -1;
  std::string wanted;
  if (options.port) {
    // A number picks the same index in both lists; a name part is searched in each list
    // separately, so the two indexes may differ.
    if (const auto index = parseIndex(*options.port)) {
      inIndex = outIndex = *index;
    } else {
      inIndex = findPort(*in, *options.port);
      outIndex = findPort(*out, *options.port);
    }
    wanted = "'" + *options.port + "'";
  } else {
    // The ports the program remembers (its settings file), read without changing it.
    const auto file = readWholeFile(
        (std::filesystem::path(options.dataDir) / std::string(kSettingsFile)).string(),
        kSettingsFileLimit);
    if (!file.bytes) {
      err << "quillon-cli: no remembered MIDI ports (" << file.error << "); name one with --port\n";
      return false;
    }
    // A settings file that is readable but unparsable still gives whatever indexes parseSettings
    // returns; the range check below rejects any that do not fit.
    const Settings settings = parseSettings(*file.bytes);
    inIndex = settings.inPort;
    outIndex = settings.outPort;
    wanted = "the remembered ports";
  }
  const auto inNames = in->portNames();
  const auto outNames = out->portNames();
  // This also rejects the -1 that findPort gives when no name matched.
  if (inIndex < 0 || inIndex >= static_cast<int>(inNames.size()) || outIndex < 0 ||
      outIndex >= static_cast<int>(outNames.size())) {
    err << "quillon-cli: no MIDI input and output for " << wanted << " (see quillon-cli ports)\n";
    return false;
  }
  if (auto r = in->open(inIndex); !r.ok) {
    err << "quillon-cli: " << inNames[static_cast<std::size_t>(inIndex)] << ": " << r.error << "\n";
    return false;
  }
  if (auto r = out->open(outIndex); !r.ok) {
    err << "quillon-cli: " << outNames[static_cast<std::size_t>(outIndex)] << ": " << r.error
        << "\n";
    return false;
  }
  // The wake handler may run on the MIDI thread; after() may be called from any thread, so it
  // moves drain() onto the thread that runs the loop.
  in->setWakeHandler([this] { loop.after(Micros{0}, [this] { in->drain(); }); });
  // The handlers keep a reference to `err`, so that stream must outlive the input port and the
  // paced output.
  auto report = [&err](std::string_view text) { err << "quillon-cli: " << text << "\n"; };
  in->setErrorHandler(report);
  paced = std::make_unique<PacedOutput>(loop, *out, options.pacing);
  paced->setErrorHandler(report);
  session.setOutput(paced.get());
  engine = std::make_unique<Engine>(session, loop, options.exchange);
  engine->listenTo(*in);
  engine->identity.setPartCountSetting(options.partsSetting);
  return true;
}

bool Connection::identify() {
  // The identity exchange asks again with growing pauses until it gives up.
  engine->identity.Test();
  runUntil([&] { return engine->identity.online() || engine->identity.gaveUp(); },
           kIdentityPatience + std::chrono::seconds(5));
  if (!engine->identity.online()) return false;
  // The part count is learnt from the module (part 17 is asked twice at most, each with a short
  // time-out), or set.
  runUntil([&] { return views.partCount.has_value(); }, std::chrono::seconds(5));
  // The setup block asked after the reply.
  runUntil([&] { return !engine->exchange.waiting(); }, std::chrono::seconds(6));
  return true;
}

bool Connection::runUntil(const std::function<bool()>& done, Micros limit) {
  // `done` is tested before each slice, so a condition that is already true returns at once
  // without running the loop.
  const Micros end = loop.now() + limit;
  while (!done()) {
    if (loop.now() >= end || EventLoop::stopWasRequested()) return false;
    loop.restart();
    // Each slice is ended by a 20 ms timer, with 50 ms as the cap, so `done`, the limit and Ctrl+C
    // are checked about every 20 ms.
    loop.after(std::chrono::milliseconds(20), [this] { loop.stop(); });
    loop.run(std::chrono::milliseconds(50));
  }
  return true;
}

bool Connection::drain(std::ostream& o) {
  // With no paced output (open() never got that far) there is nothing to drain, and the call
  // succeeds.
  return paced == nullptr || drainBeforeExit(loop, *paced, o);
}

}  // namespace quillon::cli
