// Standard exclusive files: .syx (the messages one after another, as sent on the cable) and
// Standard MIDI Files (.mid) whose tracks carry exclusive events. Every other tool for this
// module reads and writes them, so the editor imports and exports its data in both.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "device/sysex.h"
#include "files/data_file.h"

namespace quillon {

class Engine;

struct SplitMessages {
  std::vector<Message> messages;      // whole F0 ... F7 messages, in file order
  std::vector<std::string> problems;  // what was skipped and why
};
// Cuts a byte stream into exclusive messages. Real-time bytes inside a message are dropped
// (they may come between its bytes on a cable); a message cut short by another status byte
// or by the end is reported, as are bytes outside any message.
SplitMessages splitSysexStream(std::span<const Byte> bytes);

// Whether the bytes are a Standard MIDI File ("MThd").
bool isMidiFile(std::span<const Byte> bytes);
// The exclusive messages of a Standard MIDI File of format 0, 1 or 2, joining F0 events
// continued by F7 packets; tracks of format 1 are merged by time. A file that is not well
// formed gives what could be read and a problem saying where it went wrong.
SplitMessages readMidiFileSysex(std::span<const Byte> bytes);
// .syx or .mid, told by the content.
SplitMessages readSysexFile(std::span<const Byte> bytes);

// The items a data file of this kind holds, and where its slice sits in the images.
struct SliceItem {
  ItemKind kind;
  int index;
  friend bool operator==(const SliceItem&, const SliceItem&) = default;
};

struct ImportReport {
  std::size_t imported = 0;          // data sets that reached the images
  std::vector<SliceItem> touched;    // the items they landed in
  std::vector<std::string> items;    // "Patch U:006 'Strings     ' (92 blocks)", ...
  std::vector<std::string> skipped;  // "message 12: bad checksum (1F 00 00 00)", ...
};
// Hands every data set of this module through the receive dispatcher, as if the module had
// sent it, so each lands in the images where the module's answer would. Queued parameter
// changes are applied before it returns.
ImportReport importSysex(Engine& engine, std::span<const Message> messages);

// A data file's slice as whole-block data sets at the module addresses it belongs to, in the
// order of the module's memory, so that sending the file to the module restores it. A single
// patch or rhythm set goes to the temporary patch or rhythm set.
std::vector<Message> exportSysex(DataKind kind, std::span<const Byte> slice, Byte deviceId);
std::vector<Byte> joinMessages(std::span<const Message> messages);

std::vector<SliceItem> itemsOf(DataKind kind);
// Places a slice in blank images (the first item at its own place); false for a wrong length.
bool placeSlice(Images& images, DataKind kind, std::span<const Byte> slice);
// The slice of a kind read back from images (singles from the temporary items).
std::vector<Byte> takeSlice(const Images& images, DataKind kind);

}  // namespace quillon
