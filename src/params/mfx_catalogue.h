// The multi-effect catalogue: the 91 types, each type's parameters (label, maximum, display
// rule, window slot, default) and group captions, and its control destinations.
//
// The parameter lists are data: data/mfx-catalogue.tsv is compiled in, and a corrected copy
// placed in the data folder is read over it. Most rows are marked unverified, because the
// maker's list of every type's parameters was not at hand when they were written; a label
// may be wrong, but whatever the labels say, each parameter is stored and sent as its
// four-byte value at 17 + 4p, so a wrong label never changes what reaches the module.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/layout.h"
#include "params/effect_block.h"
#include "params/effect_text.h"

namespace quillon {

inline constexpr int kMfxTypeCount = 91;  // 0 "   THROUGH" and 1-90
inline constexpr int kMfxSlotCount = 31;  // window slots: 0-15 the first column, 16-30 the second
inline constexpr int kMfxFirstColumnSlots = 16;

// The type names by type byte, as the window's type list shows them (MfxTypeTexts).
std::span<const std::string_view> MfxTypeTexts();
// A type's control destinations (MfxDestTexts): entry 0 "OFF", then the type's own; only
// "OFF" for type 0 and for any value outside 0-90.
std::span<const std::string_view> MfxDestTexts(int type);
// The text of a control source value: 0 "OFF", 1-95 the controller numbers ("CC 01" ...
// "CC 95", 32 empty), 96 "Bend", 97 "Aftertouch", 98-101 "System 1" to "System 4".
std::string mfxSourceText(int v);

struct MfxParam {
  int p = 0;     // the parameter index: its four bytes are at 17 + 4p in the block
  int slot = 0;  // the window slot showing it, 0-30
  std::string label;
  int max = 0;  // the lowest value is always 0
  EffectDisplay rule;
  int defaultValue = 0;   // what a newly chosen type gets (presetmfx.dat)
  bool verified = false;  // label, range and rule checked against the maker's list
  std::size_t line = 0;   // where the row came from (1-based), for reports
};

struct MfxGroup {
  std::string caption;
  int slot = 0;  // the caption stands above this slot's row
  bool verified = false;
};

struct MfxType {
  std::vector<MfxParam> params;  // by p, ascending
  std::vector<MfxGroup> groups;  // by slot, ascending
};

// A catalogue row that was not taken, and why.
// A row of catalogue cells and the line it was read from.
struct CatalogueRow {
  std::size_t line = 0;
  std::vector<std::string_view> cells;
};

struct CatalogueProblem {
  std::string source;  // "built-in catalogue" or the corrected file's path
  std::size_t line = 0;
  std::string text;
};

inline constexpr std::string_view kMfxCatalogueFile = "mfx-catalogue.tsv";
inline constexpr std::size_t kMfxCatalogueLimit = 1u << 20;  // a larger file is not read

class MfxCatalogue {
 public:
  MfxCatalogue() = default;  // no types at all
  // The catalogue compiled into the program. Built once; its problems (none, the tests see
  // to it) are in builtInProblems().
  static const MfxCatalogue& builtIn();
  static std::span<const CatalogueProblem> builtInProblems();

  // Reads catalogue rows (tab-separated, the header row first) over this catalogue: a row
  // replaces the parameter of the same type and p, or adds it; group rows replace the
  // type's captions. Blank lines and lines starting with '#' are skipped. A row that can't
  // be taken is reported with its line and skipped; the rest still apply.
  void readOver(std::string_view text, const std::string& source,
                std::vector<CatalogueProblem>& problems);

  const MfxType& type(int t) const;
  const MfxParam* param(int t, int p) const;
  const MfxParam* paramAtSlot(int t, int slot) const;
  // The parameter bytes (block offsets 17-144) a newly chosen type gets: each parameter's
  // default in the four-byte encoding, zero-value bytes (08 00 00 00) for the others.
  std::array<Byte, 128> defaults(int t) const;
  bool allVerified(int t) const;

  // readOver on rows already split into cells (the header row first).
  void readRows(std::span<const CatalogueRow> rows, const std::string& source,
                std::vector<CatalogueProblem>& problems);

 private:
  std::array<MfxType, kMfxTypeCount> types_{};
};

// The built-in catalogue with the data folder's corrected file read over it, when there is
// one. Problems of the corrected file are added to `problems`.
MfxCatalogue loadMfxCatalogue(const std::filesystem::path& dataDir,
                              std::vector<CatalogueProblem>& problems);

// The problems of the catalogue corrections as one message for the user: what was read, then a
// line per problem ("line 7: ...") up to `shown` of them, then how many more. Empty when there
// are none.
std::string catalogueProblemsText(std::span<const CatalogueProblem> problems,
                                  std::size_t shown = 12);

// The text of MFX parameter p's value under type t; empty for a parameter the catalogue
// lacks (its bytes are stored and sent all the same).
std::string mfxParamText(const MfxCatalogue& catalogue, int t, int p, int v);

// What an edit of parameter p writes: the value after the rule's own change (a rule may
// make 0 into 1), its bytes and block offset, its text and the slot that shows it (-1
// when the catalogue has none). Nothing for p outside 0-31.
struct MfxParamEdit {
  std::size_t offset = 0;
  std::array<Byte, 4> bytes{};
  int value = 0;
  std::string text;
  int slot = -1;
};
std::optional<MfxParamEdit> mfxParamEdit(const MfxCatalogue& catalogue, int t, int p, int v);

// The MFX window laid out for a type (the data of SetupMfxWindow). Rows are counted per
// column from the top: a slot's row is its place among the used slots of its column, after
// the group captions above it.
inline constexpr std::string_view kUnverifiedMark = " *";
inline constexpr std::string_view kUnverifiedTip =
    "Unverified: this label was not checked against the maker's list. The value is sent "
    "to the module exactly as set.";
struct MfxSlotLayout {
  bool visible = false;
  std::string label;    // the caption, with kUnverifiedMark when the row is unverified
  std::string toolTip;  // kUnverifiedTip for an unverified row
  int max = 0;
  int column = 0;  // 0 first, 1 second
  int row = 0;
};
struct MfxGroupLayout {
  std::string caption;
  int column = 0;
  int row = 0;
};
struct MfxWindowLayout {
  std::string typePanel;                     // the type name followed by a blank
  std::array<int, kMfxSlotCount> SlotParam;  // p edited by each slot, -1 for none
  std::array<MfxSlotLayout, kMfxSlotCount> slots{};
  std::vector<MfxGroupLayout> groups;
};
MfxWindowLayout SetupMfxWindow(const MfxCatalogue& catalogue, int t);

// MfxDefaults: for each type the 128 parameter bytes a newly chosen type gets, read from
// presetmfx.dat beside the program: 91 records of 129 bytes, record t for type t, whose
// first byte is not used as data. A missing or short file leaves the entries it lacks empty;
// choosing such a type then stores and sends no parameter bytes.
inline constexpr std::string_view kPresetMfxFile = "presetmfx.dat";
inline constexpr std::size_t kPresetMfxRecord = 129;
inline constexpr std::size_t kPresetMfxSize = kPresetMfxRecord * kMfxTypeCount;
using MfxDefaults = std::array<std::optional<std::array<Byte, 128>>, kMfxTypeCount>;
MfxDefaults parsePresetMfx(std::span<const Byte> file);
MfxDefaults readPresetMfx(const std::filesystem::path& programDir);
// The file as this program ships it, from the catalogue's defaults. The first byte of each
// record says where its defaults come from: 1 when every row of the type is verified, 0 when
// any is not (type 0 has no parameters and counts as verified). The default values themselves
// are the program's choice for every type.
std::vector<Byte> buildPresetMfx(const MfxCatalogue& catalogue);

}  // namespace quillon
