/*
 * Connects the program's MIDI ports to a JACK server. Ports opened under one client name share a
 * JackMidiClient, whose process callback runs on JACK's thread and, under the client's mutex,
 * serves each registered port's State. An input State joins exclusive messages split across events
 * and hands each finished message to its Received callback. An output State moves messages that
 * send queued in a ring buffer, as a 32-bit length and then the bytes, into the cycle's buffer. A
 * port is served only between open (or connect) and close.
 */
#include "midi/jack_midi.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>

namespace quillon {
namespace {

// Size of the output ring buffer, 65,536 bytes, shared by each queued message's four-byte length
// and its bytes.
constexpr std::size_t kQueueBytes = std::size_t{1} << 16;  // output waiting for its cycle
// A pending exclusive message that grows past this many bytes (1,048,576) is dropped.
constexpr std::size_t kLongestMessage = std::size_t{1} << 20;

}  // namespace

// The part of a port that the process callback touches, shared between the port and the client's
// list.
struct JackMidiPort::State {
  bool input = false;
  jack_port_t* port = nullptr;  // set while the cycle serves it
  jack_ringbuffer_t* queue = nullptr;
  std::vector<std::uint8_t> partial;  // an exclusive message not yet ended
  Received received;
  Failed failed;

  void cycleIn(jack_nframes_t frames);
  void cycleOut(jack_nframes_t frames);
};

// The program's client: opened by the first port under a name, closed with the last.
class JackMidiClient {
 public:
  static std::shared_ptr<JackMidiClient> acquire(const std::string& name, std::string& error);
  explicit JackMidiClient(jack_client_t* client) : client_(client) {}
  // Deactivating first stops the process callback before the client is closed.
  ~JackMidiClient() {
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  JackMidiClient(const JackMidiClient&) = delete;
  JackMidiClient& operator=(const JackMidiClient&) = delete;

  jack_client_t* client() const { return client_; }
  std::uint64_t cycles() const { return cycles_.load(std::memory_order_relaxed); }

  void add(const std::shared_ptr<JackMidiPort::State>& state) {
    std::lock_guard lock(mutex_);
    ports_.push_back(state);
  }
  // After this the cycle no longer touches the port.
  void remove(const std::shared_ptr<JackMidiPort::State>& state) {
    std::lock_guard lock(mutex_);
    std::erase(ports_, state);
  }

 private:
  // JACK's process callback: it counts the cycle, then serves each port; holding the mutex makes
  // add and remove wait until the cycle ends.
  static int cycle(jack_nframes_t frames, void* self) {
    auto& c = *static_cast<JackMidiClient*>(self);
    c.cycles_.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(c.mutex_);
    for (const auto& p : c.ports_) {
      if (p->input) {
        p->cycleIn(frames);
      } else {
        p->cycleOut(frames);
      }
    }
    return 0;
  }
  // Called when the server drops the client; each port with a Failed callback is told, with the
  // server's reason when it gives one.
  static void shutdown(jack_status_t, const char* reason, void* self) {
    auto& c = *static_cast<JackMidiClient*>(self);
    const std::string text =
        std::string("The JACK server has stopped this program's ports") +
        (reason != nullptr && *reason != '\0' ? std::string(" (") + reason + ")" : "") + ".";
    std::lock_guard lock(c.mutex_);
    for (const auto& p : c.ports_) {
      if (p->failed) p->failed(text);
    }
  }

  jack_client_t* client_;
  std::mutex mutex_;  // the ports the cycle serves
  std::vector<std::shared_ptr<JackMidiPort::State>> ports_;
  std::atomic<std::uint64_t> cycles_{0};
};

std::shared_ptr<JackMidiClient> JackMidiClient::acquire(const std::string& name,
                                                        std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<JackMidiClient>> clients;
  std::lock_guard lock(mutex);
  // The map holds weak pointers, so a client lives only while some port holds it; after the last
  // one lets go, the next acquire of that name opens a new client.
  if (auto existing = clients[name].lock()) return existing;
  jack_status_t status{};
  jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
  if (client == nullptr) {
    error = "The JACK server is not running (or refused the client " + name + ").";
    return nullptr;
  }
  auto made = std::make_shared<JackMidiClient>(client);
  jack_set_process_callback(client, &JackMidiClient::cycle, made.get());
  jack_on_info_shutdown(client, &JackMidiClient::shutdown, made.get());
  if (jack_activate(client) != 0) {
    error = "The JACK server would not run the client " + name + ".";
    return nullptr;
  }
  clients[name] = made;
  return made;
}

void JackMidiPort::State::cycleIn(jack_nframes_t frames) {
  void* buffer = jack_port_get_buffer(port, frames);
  const jack_nframes_t count = jack_midi_get_event_count(buffer);
  for (jack_nframes_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
    const std::span<const std::uint8_t> bytes(event.buffer, event.size);
    const std::uint8_t first = bytes.front();
    if (!partial.empty()) {
      // The rest of an exclusive message; any other status byte ends it unfinished.
      if (first < 0x80 || first == 0xF7) {
        partial.insert(partial.end(), bytes.begin(), bytes.end());
        // The message ends with the event whose last byte is F7: F0 41 10 in one event and 00 ...
        // F7 in the next leave as one message.
        if (bytes.back() == 0xF7) {
          received(std::move(partial));
          // Clearing puts the moved-from vector in a known empty state, and an empty partial means
          // nothing is pending.
          partial.clear();
        } else if (partial.size() > kLongestMessage) {
          // Past the limit the pending bytes are dropped, and later events of that message reach
          // received on their own.
          partial.clear();
        }
        continue;
      }
      // Another status byte drops the pending message without reporting it, and the event is then
      // handled as a new one.
      partial.clear();
    }
    // An F0 event that does not end in F7 starts a pending message; one that does is passed on
    // whole below.
    if (first == 0xF0 && bytes.back() != 0xF7) {
      partial.assign(bytes.begin(), bytes.end());
      continue;
    }
    // Timing clock, active sensing and time code quarter frames are dropped at the source.
    if (first == 0xF8 || first == 0xFE || first == 0xF1) continue;
    received(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
}

void JackMidiPort::State::cycleOut(jack_nframes_t frames) {
  void* buffer = jack_port_get_buffer(port, frames);
  // JACK needs the output buffer cleared every cycle, even when nothing is queued.
  jack_midi_clear_buffer(buffer);
  const std::size_t room = jack_midi_max_event_size(buffer);
  for (;;) {
    std::uint32_t size = 0;
    // Stops unless a whole entry, its length and all its bytes, can be read, so a message that
    // send is still writing waits for a later cycle.
    if (jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&size), sizeof size) < sizeof size ||
        jack_ringbuffer_read_space(queue) < sizeof size + size) {
      return;
    }
    // Empty or oversized entries are skipped whole, so the queue stays lined up on the next
    // length.
    if (size == 0 || size > room) {
      jack_ringbuffer_read_advance(queue, sizeof size + size);
      if (size > 0 && failed) {
        failed("A message of " + std::to_string(size) +
               " bytes is longer than a JACK port carries: it was not sent.");
      }
      continue;
    }
    jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, size);
    if (data == nullptr) return;  // this cycle is full: the rest leaves in the next one
    // The length is consumed only after space is reserved, so a full cycle leaves the entry intact
    // for the next one.
    jack_ringbuffer_read_advance(queue, sizeof size);
    jack_ringbuffer_read(queue, reinterpret_cast<char*>(data), size);
  }
}

JackMidiPort::JackMidiPort(bool input, const std::string& clientName, Received received,
                           Failed failed)
    : client_(JackMidiClient::acquire(clientName, error_)), state_(std::make_shared<State>()) {
  state_->input = input;
  state_->received = std::move(received);
  state_->failed = std::move(failed);
  if (!input) state_->queue = jack_ringbuffer_create(kQueueBytes);
}

JackMidiPort::~JackMidiPort() {
  close();
  if (state_->queue != nullptr) jack_ringbuffer_free(state_->queue);
}

std::vector<std::string> JackMidiPort::peerNames() {
  std::vector<std::string> names;
  if (!client_) return names;
  // Lists the other direction: an input port looks for JACK output ports to read from, and an
  // output port for input ports.
  const char** ports = jack_get_ports(client_->client(), nullptr, JACK_DEFAULT_MIDI_TYPE,
                                      state_->input ? JackPortIsOutput : JackPortIsInput);
  if (ports == nullptr) return names;
  for (const char** p = ports; *p != nullptr; ++p) names.emplace_back(*p);
  jack_free(static_cast<void*>(ports));
  return names;
}

std::string JackMidiPort::open(const std::string& name) {
  if (!client_) return error_;
  close();
  const unsigned long flags = state_->input ? JackPortIsInput : JackPortIsOutput;
  jack_port_t* port = nullptr;
  // If the name is taken, tries "name 2" up to "name 16".
  for (int n = 1; port == nullptr && n <= 16; ++n) {
    const std::string tried = n == 1 ? name : name + " " + std::to_string(n);
    port = jack_port_register(client_->client(), tried.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
  }
  if (port == nullptr) return "JACK could not create the port " + name + ".";
  port_ = port;
  state_->port = port;
  // state_->port is set before the state joins the cycle, so the cycle never serves a null port.
  client_->add(state_);
  return {};
}

std::string JackMidiPort::connect(const std::string& peer, const std::string& name) {
  if (auto failure = open(name); !failure.empty()) return failure;
  const std::string ours = fullName();
  // jack_connect takes the source first and then the destination, so the order depends on the
  // direction; EEXIST means the two are already connected and counts as success.
  const int r = state_->input ? jack_connect(client_->client(), peer.c_str(), ours.c_str())
                              : jack_connect(client_->client(), ours.c_str(), peer.c_str());
  if (r != 0 && r != EEXIST) {
    close();
    return "JACK could not connect to " + peer + ".";
  }
  return {};
}

void JackMidiPort::close() {
  if (port_ == nullptr) return;
  // The state leaves the cycle first, so once remove returns no cycle is reading the port being
  // unregistered.
  client_->remove(state_);
  jack_port_unregister(client_->client(), static_cast<jack_port_t*>(port_));
  port_ = nullptr;
  state_->port = nullptr;
  state_->partial.clear();
  // Reset drops the messages still queued for the closed port.
  if (state_->queue != nullptr) jack_ringbuffer_reset(state_->queue);
}

std::string JackMidiPort::fullName() const {
  return port_ != nullptr ? jack_port_name(static_cast<jack_port_t*>(port_)) : "";
}

std::string JackMidiPort::send(std::span<const std::uint8_t> message) {
  if (port_ == nullptr || state_->queue == nullptr) {
    return "The output port is closed: the message was not sent.";
  }
  if (message.empty()) return {};
  const auto size = static_cast<std::uint32_t>(message.size());
  // Room for the length and the bytes together is checked first, so an entry is never half
  // written.
  if (jack_ringbuffer_write_space(state_->queue) < sizeof size + size) {
    return "JACK is not taking what this program sends (" + std::to_string(cycles()) +
           " cycles run): the message was not sent.";
  }
  jack_ringbuffer_write(state_->queue, reinterpret_cast<const char*>(&size), sizeof size);
  jack_ringbuffer_write(state_->queue, reinterpret_cast<const char*>(message.data()), size);
  return {};
}

std::uint64_t JackMidiPort::cycles() const {
  return client_ ? client_->cycles() : 0;
}

}  // namespace quillon
