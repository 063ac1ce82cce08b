#include "cli/commands.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

#include "cli/event_loop.h"
#include "device/memory_map.h"
#include "device/requests.h"
#include "device/session.h"
#include "emulator/virtual_link.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "midi/rtmidi_port.h"

namespace quillon::cli {
namespace {

// Parses an address or size: "1F000000", "1F 00 00 00" (one or four arguments).
std::optional<Quad7> parseQuad(const std::string& text) {
  const auto bytes = parseHexBytes(text);
  if (!bytes || bytes->size() != 4) return std::nullopt;
  return Quad7::of((*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]);
}

std::string joinFrom(const Args& args, std::size_t from, std::size_t count) {
  std::string text;
  for (std::size_t i = from; i < from + count && i < args.size(); ++i) text += args[i] + " ";
  return text;
}

}  // namespace

int ports(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  const auto api = parseMidiApi(takeOption(args, "--api", "default"));
  if (!api) {
    err << "quillon-cli: --api takes jack or alsa\n";
    return 2;
  }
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
  if (!in.backendError().empty()) out << "(" << in.backendError() << ")\n";
  return 0;
}

int rq1(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  const int id = takeDeviceId(args, kDefaultDeviceId);
  if (id < 0) {
    err << "quillon-cli: --device-id takes 17-32 or 0x10-0x1F\n";
    return 2;
  }
  // Either two 8-digit arguments or eight single bytes.
  std::optional<Quad7> address, size;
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
  auto address = parseQuad(args[0]);
  std::size_t first = 1;
  if (!address && args.size() >= 5) {
    address = parseQuad(joinFrom(args, 0, 4));
    first = 4;
  }
  const auto data = parseHexBytes(joinFrom(args, first, args.size() - first));
  if (!address || !data || data->empty() ||
      std::any_of(data->begin(), data->end(), [](Byte b) { return b > 127; })) {
    err << "quillon-cli: dt1 takes a 4-byte address and data bytes 00-7F in hex\n";
    return 2;
  }
  out << hexBytes(frameDT1(makeSyxHeader(static_cast<Byte>(id)), *address, *data)) << "\n";
  return 0;
}

int info(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "quillon-cli: info takes one file\n";
    return 2;
  }
  const auto length = fileLength(args[0]);
  if (!length) {
    err << "quillon-cli: " << args[0] << ": not found\n";
    return 1;
  }
  const auto kind = kindByLength(*length);
  if (!kind) {
    out << args[0] << ": " << *length << " bytes: not a data file of this module\n";
    return 1;
  }
  const auto read = readWholeFile(args[0], *length);
  if (!read.bytes) {
    err << "quillon-cli: " << args[0] << ": " << read.error << "\n";
    return 1;
  }
  const DataKindDef& def = dataKindDef(*kind);
  out << args[0] << ": " << def.description << " (." << def.extension << ", " << def.length
      << " bytes)\n";
  for (const auto& item : namesIn(*kind, *read.bytes)) {
    out << "  " << std::left << std::setw(22) << item.label << " " << item.name << "\n";
  }
  return 0;
}

int demo(const Args& given, std::ostream& out, std::ostream& err) {
  Args args = given;
  if (ports(args, out, err) != 0) return 2;

  out << "\nTalking to the virtual module over a modelled MIDI cable (31,250 baud, 5 ms):\n";
  EventLoop loop;
  VirtualModule module;
  module.initialiseNames();
  VirtualLink link(loop, module, LinkModel::din());
  drainOn(loop, link.input());
  Session session;
  session.setOutput(&link.output());

  int answers = 0;
  link.input().setInputHandler([&](std::span<const Byte> m) {
    ++answers;
    out << "  received " << m.size() << " bytes at "
        << static_cast<double>(loop.now().count()) / 1000.0
        << " ms: " << hexBytes(m.first(std::min<std::size_t>(m.size(), 16)))
        << (m.size() > 16 ? " ..." : "") << "\n";
    const Parsed p = parseExclusive(m);
    if (p.message && p.message->command == kCommandDT1) {
      if (const auto stored = writeAtAddress(session.images, p.message->address, p.message->body)) {
        out << "  stored as " << describe(stored->at.ref) << ": \""
            << itemName(readBlock(session.images, stored->at.ref, 0, 12)) << "\"\n";
      }
    }
    if (answers == 2) loop.stop();
  });

  const Message identity{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  out << "  sent identity request: " << hexBytes(identity) << "\n";
  link.output().send(identity);
  requestTemporaryPatchBlock(session, 0x00, 0);
  out << "  sent: " << hexBytes(session.SentLog[0]) << "\n";
  loop.run(2s);
  out << (answers == 2 ? "The virtual module answered both.\n" : "No answer.\n");
  return answers == 2 ? 0 : 1;
}

}  // namespace quillon::cli
