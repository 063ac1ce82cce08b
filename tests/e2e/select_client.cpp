// Chooses sounds on the virtual module on system MIDI ports (xv-module) as an editor or a
// keyboard does, through the RtMidi adapter: the setup's patch and performance select, and bank
// select with program change. After each choice it asks for the temporary item's common block:
// a user sound must have arrived whole under its own name, a factory sound must have named it.
//   select_client --api jack --module CLIENT
#include <iostream>

#include "cli/event_loop.h"
#include "cli/options.h"
#include "device/address.h"
#include "device/names.h"
#include "emulator/virtual_module.h"
#include "midi/rtmidi_port.h"
#include "tests/e2e/module_ports.h"

using namespace quillon;

namespace {

Message setupSet(std::size_t offset, std::vector<Byte> data) {
  const BlockRef setup{ItemKind::kSystem, 0, BlockId::kSetup, 0};
  return frameDT1(makeSyxHeader(kDefaultDeviceId), *parameterAddress(setup, offset), data);
}

}  // namespace

int main(int argc, char** argv) {
  cli::Args args(argv + 1, argv + argc);
  const auto api = parseMidiApi(cli::takeOption(args, "--api", "jack"));
  const std::string module = cli::takeOption(args, "--module", "xv-module");
  if (!api) return 2;

  EventLoop loop;
  RtMidiPort out(MidiPort::Direction::kOutput, *api, "select-client");
  RtMidiPort in(MidiPort::Direction::kInput, *api, "select-client");
  Message answer;
  if (const std::string error = connectToModule(out, in, module, loop, answer); !error.empty()) {
    std::cerr << "select_client: " << error << "\n";
    return 1;
  }

  // The names the module starts with are this program's own start content.
  VirtualModule fresh;
  fresh.initialiseSounds();
  auto userName = [&](ItemKind kind, int index) {
    return itemName(readBlock(fresh.memory(), {kind, index, BlockId::kCommon, 0}, 0, 12));
  };
  struct Case {
    const char* what;
    std::vector<Message> messages;
    ItemKind item;  // the temporary item asked for afterwards
    std::string name;
  };
  const Case cases[] = {
      {"setup select: user patch 3",
       {setupSet(0, {1}), setupSet(7, {87, 0, 2})},
       ItemKind::kPatch,
       userName(ItemKind::kUserPatch, 2)},
      {"bank select and program change: PR-A 002",
       {{0xB0, 0, 87}, {0xB0, 32, 64}, {0xC0, 1}},
       ItemKind::kPatch,
       "Bright Piano"},
      {"setup select: user rhythm set 2",
       {setupSet(7, {86, 0, 1})},
       ItemKind::kRhythm,
       userName(ItemKind::kUserRhythm, 1)},
      {"bank select and program change: preset rhythm set PR-B 1",
       {{0xB0, 0, 86}, {0xB0, 32, 65}, {0xC0, 0}},
       ItemKind::kRhythm,
       "PowerDrumSet"},
      {"setup select: user performance 3",
       {setupSet(4, {85, 0, 2})},
       ItemKind::kPerformance,
       userName(ItemKind::kUserPerformance, 2)},
      {"setup select: preset performance 2",
       {setupSet(4, {85, 64, 1})},
       ItemKind::kPerformance,
       "Seq:Pop"},
  };
  int failures = 0;
  for (const Case& c : cases) {
    for (const Message& m : c.messages) out.send(m);
    const BlockRef common{c.item, c.item == ItemKind::kPerformance ? 0 : kTemporaryIndex,
                          BlockId::kCommon, 0};
    const SizeField size = SizeField::fromNumber(12);
    answer.clear();
    loop.restart();
    out.send(frameRQ1(makeSyxHeader(kDefaultDeviceId), *parameterAddress(common, 0), size));
    loop.run(std::chrono::seconds(5));
    const Parsed p = parseExclusive(answer);
    const std::string got = p.message ? itemName(p.message->body) : "(no answer)";
    const bool ok = got == itemName(nameBytes(c.name));
    std::cout << (ok ? "ok   " : "FAIL ") << c.what << ": \"" << got << "\"\n";
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
