/*
 * Puts the system's ports and one extra port behind a single port. The handlers set on both inner
 * ports at construction route their input, errors and wake-ups through this object, and active_
 * records which port open() last opened successfully. The functions below keep the remembered
 * names as three lines of one file in the data directory and use them to pick an index.
 */
#include "midi/port_choice.h"

#include "files/file_io.h"
#include "files/text_lines.h"

namespace quillon {

PortChoice::PortChoice(Scheduler& scheduler, MidiPort& system, MidiPort& extra,
                       std::string extraName)
    : MidiPort(system.direction()),
      scheduler_(scheduler),
      system_(system),
      extra_(extra),
      extraName_(std::move(extraName)) {
  attach(system_);
  attach(extra_);
}

// Clears the handlers attach() set on both ports, because each of them captures this.
PortChoice::~PortChoice() {
  for (MidiPort* p : {&system_, &extra_}) {
    p->setWakeHandler({});
    p->setInputHandler({});
    p->setErrorHandler({});
  }
}

void PortChoice::attach(MidiPort& inner) {
  // Only the chosen port's input counts; the other may still deliver what it had queued.
  inner.setInputHandler([this, &inner](std::span<const std::uint8_t> m) {
    if (active_ == &inner) post({m.begin(), m.end()});
  });
  inner.setErrorHandler([this](std::string_view text) { reportError(text); });
  // Even a zero delay runs later on the scheduler's loop, so the inner port drains outside the
  // wake call.
  inner.setWakeHandler(
      [this, &inner] { scheduler_.after(Micros{0}, [&inner] { inner.drain(); }); });
}

std::vector<std::string> PortChoice::portNames() {
  std::vector<std::string> names = system_.portNames();
  names.push_back(extraName_);
  return names;
}

PortResult PortChoice::open(int index) {
  // Closing first means a failed open leaves active_ null and nothing open.
  close();
  const int systemCount = static_cast<int>(system_.portNames().size());
  // Example: with three system ports, index 3 opens the extra port at its own index 0. An output's
  // -1 opens the extra port only when the system lists no ports; otherwise -1 goes to the system
  // port.
  const bool wantsExtra = index == systemCount ||
                          (index == -1 && direction() == Direction::kOutput && systemCount == 0);
  MidiPort& port = wantsExtra ? extra_ : system_;
  const PortResult result = port.open(wantsExtra ? 0 : index);
  if (result.ok) active_ = &port;
  return result;
}

void PortChoice::close() {
  if (active_ != nullptr) active_->close();
  active_ = nullptr;
}

bool PortChoice::isOpen() const {
  return active_ != nullptr && active_->isOpen();
}

std::string PortChoice::openName() const {
  if (active_ == nullptr) return {};
  // The extra port's name comes from this object, not from the port, and only while that port is
  // open.
  return active_ == &extra_ ? (extra_.isOpen() ? extraName_ : std::string()) : system_.openName();
}

void PortChoice::sendNow(std::span<const std::uint8_t> message) {
  if (active_ != nullptr) active_->send(message);
}

RememberedPorts readRememberedPorts(const std::string& dataDir) {
  RememberedPorts ports;
  const ReadResult r = readWholeFile(dataDir + "/" + kPortNamesFile, 64 * 1024);
  // With no bytes read, all three names stay empty; a file with fewer lines leaves the later names
  // empty.
  if (!r.bytes) return ports;
  const auto lines = splitLines(*r.bytes);
  if (lines.size() > 0) ports.in = lines[0];
  if (lines.size() > 1) ports.out = lines[1];
  if (lines.size() > 2) ports.keyboard = lines[2];
  return ports;
}

bool writeRememberedPorts(const std::string& dataDir, const RememberedPorts& ports) {
  std::vector<std::string> lines;
  for (const std::string* s : {&ports.in, &ports.out, &ports.keyboard}) {
    std::string line;
    for (const char c : *s) {
      if (c != '\r' && c != '\n') line += c;
    }
    lines.push_back(std::move(line));
  }
  return writeFileAtomic(dataDir + "/" + kPortNamesFile, joinLines(lines)).ok;
}

int preferRemembered(const std::vector<std::string>& names, int savedIndex,
                     const std::string& remembered) {
  // Example: names {"A","B"}, saved index 0, remembered "B" gives 1. Remembered "C" is not listed,
  // so 0 is returned.
  if (remembered.empty()) return savedIndex;
  if (savedIndex >= 0 && savedIndex < static_cast<int>(names.size()) &&
      names[static_cast<std::size_t>(savedIndex)] == remembered) {
    return savedIndex;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == remembered) return static_cast<int>(i);
  }
  return savedIndex;
}

}  // namespace quillon
