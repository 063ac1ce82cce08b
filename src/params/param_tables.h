// The catalogue of the patch, rhythm-set and performance parameters: for every block a table
// with one row per parameter, saying where it lies, how it is encoded, how its value reads and
// which editor window edits it with which control. The set operations, the value texts and the
// editor windows all look a parameter up here by its block offset; nothing else knows offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "device/layout.h"
#include "device/window_id.h"
#include "params/value_text.h"

namespace quillon {

// How a value is laid out in the image and in a data set.
enum class Encoding : std::uint8_t {
  kByte,               // one byte, 0-127
  kTwoNibbles,         // value div 16, value mod 16
  kFourNibbles,        // the four hexadecimal digits of the value, most significant first
  kOffsetFourNibbles,  // the four nibbles of value + 32768
  kProgramSelect,      // bank select MSB, LSB and program number, sent as one message
  kName,               // 12 characters, padded with blanks
};

constexpr int encodedSize(Encoding e) {
  switch (e) {
    case Encoding::kByte:
      return 1;
    case Encoding::kTwoNibbles:
      return 2;
    case Encoding::kFourNibbles:
    case Encoding::kOffsetFourNibbles:
      return 4;
    case Encoding::kProgramSelect:
      return 3;
    case Encoding::kName:
      return 12;
  }
  return 1;
}

// The kind of control that edits a parameter in its window.
enum class Control : std::uint8_t {
  kNone,      // no control of its own (a second byte, a wave field edited by the wave selection)
  kSlider,    // caption label, value label and horizontal slider: <family>l/v/s(index)
  kVSlider,   // the same with a vertical slider: <family>h(index)
  kLabel,     // caption and value label only
  kMenu,      // value label whose click opens the popup list `menu`
  kPicture,   // an on/off picture <family>i(index) from the row's picture set
  kKeyBound,  // a key-range marker dragged on a keyboard picture; index = bound number
  kVelBound,  // a velocity-range marker dragged on a velocity scale; index = bound number
  kCell,      // a grid cell; index = the grid column
  kNameBox,   // the item's name, edited in a rename box
  kWave,      // a wave label that opens the wave selector
};

// The four pairs of on/off pictures.
enum class Pictures : std::uint8_t { kNone, kA, kB, kC, kD };

struct ParamRow {
  std::uint16_t offset = 0;
  std::string_view name;     // the parameter's name ("Level", "LFO1 Rate", ...)
  std::string_view caption;  // the owning window's caption label; empty: the name
  int min = 0;
  int max = 127;
  Encoding encoding = Encoding::kByte;
  DisplayRule rule{};
  WindowId window = WindowId::kNone;  // the editor window that edits it (E_TVF, D_Part, ...)
  Control control = Control::kSlider;
  std::string_view family;  // control array prefix: "TP", "PC_Cm", "TMTF", "PF_Cm", ...
  std::int16_t index = 0;   // control array index: the offset unless noted
  Pictures pictures = Pictures::kNone;
  std::string_view menu;  // popup list of a kMenu control
  // Whether the set operations write and send it; the wave fields are written by the wave
  // selection.
  bool stored = true;

  constexpr int size() const { return encodedSize(encoding); }
  constexpr std::string_view label() const { return caption.empty() ? name : caption; }

  // Builders for the tables.
  constexpr ParamRow in(WindowId w, std::string_view f, Control c) const {
    ParamRow r = *this;
    r.window = w;
    r.family = f;
    r.control = c;
    return r;
  }
  constexpr ParamRow as(Control c) const {
    ParamRow r = *this;
    r.control = c;
    return r;
  }
  constexpr ParamRow cap(std::string_view c) const {
    ParamRow r = *this;
    r.caption = c;
    return r;
  }
  constexpr ParamRow enc(Encoding e) const {
    ParamRow r = *this;
    r.encoding = e;
    return r;
  }
  constexpr ParamRow pic(Pictures p) const {
    ParamRow r = *this;
    r.pictures = p;
    r.control = Control::kPicture;
    return r;
  }
  constexpr ParamRow popup(std::string_view m) const {
    ParamRow r = *this;
    r.menu = m;
    r.control = Control::kMenu;
    return r;
  }
  constexpr ParamRow at(int i) const {
    ParamRow r = *this;
    r.index = static_cast<std::int16_t>(i);
    return r;
  }
  constexpr ParamRow notStored() const {
    ParamRow r = *this;
    r.stored = false;
    return r;
  }
  constexpr ParamRow moved(int by) const {
    ParamRow r = *this;
    r.offset = static_cast<std::uint16_t>(r.offset + by);
    r.index = static_cast<std::int16_t>(r.index + by);
    return r;
  }
};

// A block's table: the rows in offset order, and the block they describe.
struct ParamTable {
  Layout layout;
  BlockId block;
  std::size_t size;  // bytes of the block
  std::span<const ParamRow> rows;

  // The row whose bytes hold `offset` (its first byte or a later one), or nullptr.
  const ParamRow* rowAt(std::size_t offset) const;
  // The row that starts at `offset`, or nullptr (a later byte of a multi-byte row).
  const ParamRow* rowStarting(std::size_t offset) const;
};

// The tables of the blocks the set operations edit: patch common (with the matrix control),
// tone mix table, tone, split key, rhythm common, rhythm tone (with the wave mix table),
// performance common, MIDI channel and part.
std::span<const ParamTable> paramTables();
// The tables of the system area (setup, system common, system EQ). Their set operations are
// the system data's; paramTable() finds them under Layout::kSystem.
std::span<const ParamTable> systemTables();
const ParamTable* paramTable(Layout layout, BlockId block);
const ParamTable* paramTable(const BlockRef& ref);

// Value encoding: the bytes of a value (clipped to what the encoding can carry) and the value
// of stored bytes. A name's bytes are its characters.
std::vector<Byte> encodeValue(Encoding encoding, int value);
int decodeValue(Encoding encoding, std::span<const Byte> bytes);

// The performance part table by offset: PartParName, PartParMin, PartParMax (offsets 4 to 6,
// the part's sound, have no name).
std::string_view PartParName(int offset);
int PartParMin(int offset);
int PartParMax(int offset);

}  // namespace quillon
