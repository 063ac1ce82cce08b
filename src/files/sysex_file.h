// Standard exclusive files: .syx (the messages one after another, as sent on the cable) and
// Standard MIDI Files (.mid) whose tracks carry exclusive events. Every other tool for this
// module reads and writes them, so the editor imports and exports its data in both.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/address.h"
#include "device/sysex.h"
#include "files/data_file.h"
#include "files/problem_list.h"

namespace quillon {

class Engine;

struct SplitMessages {
  std::vector<Message> messages;  // whole F0 ... F7 messages, in file order
  ProblemList problems;           // what was skipped and why
  // Messages cut short that are long enough to name the address they were for (the first
  // thousand), so a report can say which items they leave incomplete.
  std::vector<Message> truncated;
  // Problems that lost data (messages cut short, a MIDI file not well formed); stray bytes
  // between messages are problems but lose nothing.
  std::size_t damage = 0;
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

// What a message of a file is to this module.
enum class SetFate {
  kData,        // a data set of this module: imported
  kSkipped,     // meant for someone else (another maker or model, a universal message) or a
                // request: passed over, no harm
  kDamaged,     // truncated, bad checksum, a byte above 127, no data, or running past its
                // block (then what fits is still imported)
  kOutsideMap,  // a data set for an address the module does not have
};
struct DataSetCheck {
  SetFate fate = SetFate::kSkipped;
  std::string why;            // empty for good data
  std::optional<Located> at;  // where it goes, when its address can be read
};
DataSetCheck checkDataSet(std::span<const Byte> message);

// A block of an item that data sets of a file reached; whole when every byte of it arrived.
struct ReceivedBlock {
  BlockId block;
  int repeat;
  bool whole;
  friend bool operator==(const ReceivedBlock&, const ReceivedBlock&) = default;
};
// An item that data sets of a file reached, and its blocks in the order of its layout.
struct ReceivedItem {
  SliceItem item;
  std::vector<ReceivedBlock> blocks;
  // Whether the block (repeat) arrived whole.
  bool hasWhole(BlockId block, int repeat = 0) const;
};

struct ImportReport {
  std::size_t imported = 0;            // data sets that reached the images
  std::size_t refused = 0;             // damaged or outside the map, not imported
  std::vector<SliceItem> touched;      // the items they landed in
  std::vector<ReceivedItem> received;  // the same items, in the order the file first reached them
  std::vector<std::string> items;      // "Patch U:006 'Strings     ' (92 blocks)", ...
  ProblemList skipped;                 // "message 12: a universal message", ...
  ProblemList damaged;                 // "message 12: bad checksum (1F 00 00 00)", ...
  std::vector<SliceItem> incomplete;   // items a damaged data set was meant for
};
// Stores every data set of this module in the images where the module's answer would land,
// whatever its length (clipped to its block, as every write); whole blocks go through the
// receive dispatcher, as if the module had sent them, so the windows and name lists follow.
// Nothing is sent. Messages cut short count as damage.
ImportReport importSysex(Engine& engine, const SplitMessages& read);
ImportReport importSysex(Engine& engine, std::span<const Message> messages);

// A data file's slice as whole-block data sets at the module addresses it belongs to, in the
// order of the module's memory, so that sending the file to the module restores it. A single
// patch or rhythm set goes to the temporary patch or rhythm set.
std::vector<Message> exportSysex(DataKind kind, std::span<const Byte> slice, Byte deviceId);
std::vector<Byte> joinMessages(std::span<const Message> messages);
// Bytes of a kind's slice that have no module address (the system item's bytes past its
// blocks, the images' spare byte): a .syx can't carry them.
std::size_t bytesWithoutAddress(DataKind kind);

// A format-0 Standard MIDI File of one track: a tempo, each message as an exclusive event,
// spaced as the program paces a burst (each message's time on a 31,250-baud cable and then
// `gap`), and the end of the track. Reading it back gives the same messages.
std::vector<Byte> midiFileOf(std::span<const Message> messages,
                             std::chrono::microseconds gap = std::chrono::milliseconds(20));
// ".syx", ".mid", ".midi", ".smf" (case ignored).
bool isSysexPath(std::string_view path);
bool isMidiPath(std::string_view path);
// The bytes of an exclusive file for these messages: joined for .syx, a MIDI file otherwise.
std::vector<Byte> exclusiveFileBytes(std::string_view path, std::span<const Message> messages);

// Exclusive files are read whole up to this length; longer ones are refused.
inline constexpr std::size_t kMaxExclusiveFile = 16 * 1024 * 1024;

std::vector<SliceItem> itemsOf(DataKind kind);
// Places a slice in blank images (the first item at its own place); false for a wrong length.
bool placeSlice(Images& images, DataKind kind, std::span<const Byte> slice);
// The slice of a kind read back from images (singles from the temporary items).
std::vector<Byte> takeSlice(const Images& images, DataKind kind);

}  // namespace quillon
