// Test doubles that record what the core told them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/sysex.h"
#include "device/views.h"
#include "midi/midi_port.h"

namespace quillon::test {

// Stores, in order of arrival, every window action, every arrived block with its refresh kind,
// every shown parameter and every status text. Tests can then check what the core told the windows
// and in what order.
class RecordingViews final : public Views {
 public:
  void windowAction(const WindowAction& action) override { actions.push_back(action); }
  void blockArrived(const BlockRef& ref, Refresh how) override { arrived.emplace_back(ref, how); }
  void paramShown(const BlockRef& ref, std::size_t offset, int value, std::string_view text,
                  bool moveControl) override {
    // Copies the text into a std::string, because a string_view only refers to the caller's
    // characters.
    shown.push_back({ref, offset, value, std::string(text), moveControl});
  }
  struct Shown {
    BlockRef ref;
    std::size_t offset;
    int value;
    std::string text;
    bool moveControl;
  };
  std::vector<WindowAction> actions;
  std::vector<std::pair<BlockRef, Refresh>> arrived;
  std::vector<Shown> shown;

  void statusText(StatusTarget target, std::string_view text) override {
    texts.emplace_back(target, std::string(text));
  }
  // Returns the latest text for one target, searching from the newest. It gives an empty string if
  // that target was never written, which a test cannot tell apart from an empty text that was
  // written.
  std::string last(StatusTarget target) const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
      if (it->first == target) return it->second;
    }
    return {};
  }
  std::size_t count(StatusTarget target) const {
    std::size_t n = 0;
    // Adds 1 for each match, through the conversion of bool to an integer.
    for (const auto& t : texts) n += t.first == target;
    return n;
  }
  std::vector<std::pair<StatusTarget, std::string>> texts;
};

// An output port that keeps what it was given; an input port fed by the test.
class RecordingPort final : public MidiPort {
 public:
  // Defaults to an output port. Since open_ starts true, the port counts as open before open() is
  // ever called, and sends are recorded at once.
  explicit RecordingPort(Direction direction = Direction::kOutput) : MidiPort(direction) {}
  std::vector<std::string> portNames() override { return {"recorder"}; }
  PortResult open(int) override {
    open_ = true;
    return PortResult::success();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::string openName() const override { return "recorder"; }
  // Passes a message or an error text to MidiPort's post or postError, as if it had come in on the
  // port.
  void feed(Message m) { post(std::move(m)); }
  void feedError(std::string text) { postError(std::move(text)); }
  std::vector<Message> sent;

 protected:
  // Keeps a copy of each outgoing message's bytes in sent, and passes them nowhere else.
  void sendNow(std::span<const std::uint8_t> m) override { sent.emplace_back(m.begin(), m.end()); }

 private:
  bool open_ = true;
};

// A port with a list of names that remembers what it was opened with; input is fed by the
// test.
class ListedPort final : public MidiPort {
 public:
  ListedPort(Direction d, std::vector<std::string> names) : MidiPort(d), names_(std::move(names)) {}
  std::vector<std::string> portNames() override { return names_; }
  PortResult open(int index) override {
    // Output ports accept -1 as well as the indexes 0 to n-1, while input ports accept only 0 to
    // n-1. With two names, an output takes -1, 0 or 1, and 2 fails with "no such port", leaving
    // opened as it was.
    const int lowest = direction() == Direction::kOutput ? -1 : 0;
    if (index < lowest || index >= static_cast<int>(names_.size())) {
      return PortResult::failure("no such port");
    }
    opened = index;
    return PortResult::success();
  }
  void close() override { opened.reset(); }
  bool isOpen() const override { return opened.has_value(); }
  std::string openName() const override { return {}; }
  void feed(Message m) { post(std::move(m)); }
  // Holds the index given to the last successful open(). It is empty when the port is closed or
  // was never opened, and isOpen() reports exactly that.
  std::optional<int> opened;

 protected:
  // Outgoing bytes are discarded.
  void sendNow(std::span<const std::uint8_t>) override {}

 private:
  std::vector<std::string> names_;
};

}  // namespace quillon::test
