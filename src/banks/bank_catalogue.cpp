/*
 * Keeps the names and category bytes of every bank the module can select, and maps each cell of
 * the bank grids to its bank-select MSB, LSB and program, and back again. BuildCatalogue fills the
 * tables once: user names from the image bytes, presets and GM2 sounds from built-in tables, then
 * card and expansion-board files from the data folder, with placeholder names where a file is
 * missing. Lookups in the user column read the shared UserNames, and other columns read the
 * catalogue's own arrays. patchPlace and rhythmPlace invert the select functions by searching the
 * whole grid.
 */
#include "banks/bank_catalogue.h"

#include <algorithm>
#include <charconv>

#include "data/tsv_table.h"
#include "device/names.h"
#include "files/card_names.h"
#include "files/file_io.h"
#include "files/text_lines.h"
#include "params/string_tables.h"

namespace quillon {
namespace {

// Names the module's documentation spells differently from the published lists: these win.
struct NamedEntry {
  int column;
  int row;
  std::string_view name;
};
// This is applied after both preset tables in readPresets, so it overrides row 0 of preset bank A
// whatever the table holds.
constexpr NamedEntry kDocumentedNames[] = {{bank::kPresetA, 0, "128VoicePno"}};

// A text name file, an ExtCards text file, read whole: a larger one is not a name list.
constexpr std::size_t kNameFileLimit = 1u << 20;

// Returned by reference for any out-of-range lookup, so it needs static lifetime.
const std::string kNoText;

// Accepts only text that is wholly an integer: "12" gives 12, while "12a", " 12" or an empty cell
// give nothing, and that makes readPresets skip the row.
std::optional<int> toInt(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// A missing column reads as empty text, which then fails toInt or matches no bank name.
std::string cell(const data::TsvTable& table, std::size_t row, std::string_view column) {
  const auto c = table.column(column);
  return c ? std::string(table.cell(row, *c)) : std::string();
}

}  // namespace

std::span<const std::string> BankList() {
  return stringTables().BankNames.entries;
}

// The column is the name's position in BankNames; a name that is not in the list gives nothing.
std::optional<int> bankColumn(std::string_view name) {
  const auto banks = BankList();
  const auto at = std::find(banks.begin(), banks.end(), name);
  if (at == banks.end()) return std::nullopt;
  return static_cast<int>(at - banks.begin());
}

std::span<const std::string> CategoryNames() {
  return stringTables().CategoryNames.entries;
}

std::string_view categoryName(int code) {
  return stringTables().CategoryNames.at(code);
}

// Unknown text falls back to code 0, the same code as the first category name.
int categoryCode(std::string_view text) {
  const auto names = CategoryNames();
  const auto at = std::find(names.begin(), names.end(), text);
  return at == names.end() ? 0 : static_cast<int>(at - names.begin());
}

std::span<const std::string> NumberLabels() {
  return stringTables().NumberLabels.entries;
}

// Keeps a reference to userNames, so that object must outlive the catalogue; the user column's
// names are read from it.
BankCatalogue::BankCatalogue(UserNames& userNames, std::filesystem::path dataDir,
                             const Slots& slots)
    : ExpSlots(slots), user_(userNames), dataDir_(std::move(dataDir)) {}

std::optional<std::vector<Byte>> BankCatalogue::readDataFile(const std::string& name) const {
  // With no data folder, every name file counts as missing, so callers use their placeholders.
  if (dataDir_.empty()) return std::nullopt;
  return readWholeFile((dataDir_ / name).string(), kNameFileLimit).bytes;
}

void BankCatalogue::BuildCatalogue(const Images& images) {
  // Runs only once: later calls return at once, even when they pass other images.
  if (built_) return;
  built_ = true;
  ReadUserNames(images);
  readPresets();
  for (int card = 0; card < 8; ++card) readCardNames(card);
  for (int slot = 0; slot < static_cast<int>(kExpansionSlots); ++slot)
    ReadSlotNames(slot, SlotHalf::kBoth);
  ReadWaveLists();
}

void BankCatalogue::ReadUserNames(const Images& images) {
  for (int r = 0; r < kBankRows; ++r) {
    // The common block is read 13 bytes long: the name comes from these bytes and byte 12 is the
    // category; a shorter read leaves the category at 0.
    const auto bytes = readBlock(images, {ItemKind::kUserPatch, r, BlockId::kCommon, 0}, 0, 13);
    user_.patch[static_cast<std::size_t>(r)] = itemName(bytes);
    user_.patchCategory[static_cast<std::size_t>(r)] = bytes.size() > 12 ? bytes[12] : Byte{0};
  }
  for (int r = 0; r < 4; ++r) {
    user_.rhythm[static_cast<std::size_t>(r)] =
        itemName(readBlock(images, {ItemKind::kUserRhythm, r, BlockId::kCommon, 0}, 0, 12));
  }
  for (int r = 0; r < kPerfRows; ++r) {
    user_.performance[static_cast<std::size_t>(r)] =
        itemName(readBlock(images, {ItemKind::kUserPerformance, r, BlockId::kCommon, 0}, 0, 12));
  }
}

void BankCatalogue::readPresets() {
  const data::TsvTable& presets = data::kPresetPatches;
  for (std::size_t r = 0; r < presets.rows(); ++r) {
    const auto column = bankColumn(cell(presets, r, "bank"));
    const auto number = toInt(cell(presets, r, "number"));
    // Rows outside the preset columns kPresetA to 7, or with a number outside 1 to kBankRows, are
    // skipped; number n fills row n - 1.
    if (!column || *column < bank::kPresetA || *column > 7 || !number || *number < 1 ||
        *number > kBankRows)
      continue;
    const auto c = static_cast<std::size_t>(*column);
    const auto row = static_cast<std::size_t>(*number - 1);
    patchNames_[c][row] = cell(presets, r, "name");
    patchCategories_[c][row] = static_cast<Byte>(categoryCode(cell(presets, r, "category")));
  }
  const data::TsvTable& gm2 = data::kGm2Patches;
  for (std::size_t r = 0; r < gm2.rows(); ++r) {
    const auto index = toInt(cell(gm2, r, "index"));
    if (!index || *index < 0 || *index >= kGm2Sounds) continue;
    // The GM2 list spans consecutive columns from kGm1. With 128 rows, index 300 lands in column
    // kGm1 + 2, row 44.
    const auto c = static_cast<std::size_t>(bank::kGm1 + *index / kBankRows);
    const auto row = static_cast<std::size_t>(*index % kBankRows);
    patchNames_[c][row] = cell(gm2, r, "name");
    patchCategories_[c][row] = static_cast<Byte>(categoryCode(cell(gm2, r, "category")));
  }
  for (const NamedEntry& e : kDocumentedNames) {
    patchNames_[static_cast<std::size_t>(e.column)][static_cast<std::size_t>(e.row)] = e.name;
  }
  const data::TsvTable& rhythms = data::kPresetRhythms;
  for (std::size_t r = 0; r < rhythms.rows(); ++r) {
    const std::string bankName = cell(rhythms, r, "bank");
    const auto number = toInt(cell(rhythms, r, "number"));
    // Rhythms of bank "GM2" are placed in the kGm1 column; other bank names are looked up in
    // BankList.
    const auto column = bankName == "GM2" ? std::optional<int>(bank::kGm1) : bankColumn(bankName);
    if (!column || !number || *number < 1 || *number > kBankRows) continue;
    rhythmNames_[static_cast<std::size_t>(*column)][static_cast<std::size_t>(*number - 1)] =
        cell(rhythms, r, "name");
  }
  const data::TsvTable& perfs = data::kPresetPerformances;
  for (std::size_t r = 0; r < perfs.rows(); ++r) {
    const auto number = toInt(cell(perfs, r, "number"));
    if (!number || *number < 1 || *number > kPerfRows) continue;
    perfNames_[1][static_cast<std::size_t>(*number - 1)] = cell(perfs, r, "name");
  }
}

// Card n (0-7, CD-A to CD-H): its patch and rhythm name files, or placeholders.
void BankCatalogue::readCardNames(int card) {
  const auto column = static_cast<std::size_t>(bank::kCardA + card);
  const auto read = [&](CardKind kind) -> std::optional<CardNames> {
    const auto file = readDataFile(cardNameFile(kind, card + 1));
    return file ? decodeCardNames(kind, *file) : std::nullopt;
  };
  // The file number counts from 1 (card + 1), but the placeholder uses the 0-based card: card 2,
  // row 5 becomes "cd 2 5" or "cdR 2 5".
  const std::string number = std::to_string(card) + " ";
  if (const auto patches = read(CardKind::kPatch)) {
    for (std::size_t r = 0; r < kBankRows; ++r) {
      patchNames_[column][r] = itemName(nameBytes(patches->names[r]));
      patchCategories_[column][r] = patches->categories[r];
    }
  } else {
    // Only the names get placeholders; this column's categories keep whatever they held before.
    for (std::size_t r = 0; r < kBankRows; ++r)
      patchNames_[column][r] = "cd " + number + std::to_string(r);
  }
  if (const auto rhythms = read(CardKind::kRhythm)) {
    for (std::size_t r = 0; r < kBankRows; ++r)
      rhythmNames_[column][r] = itemName(nameBytes(rhythms->names[r]));
  } else {
    for (std::size_t r = 0; r < kBankRows; ++r)
      rhythmNames_[column][r] = "cdR " + number + std::to_string(r);
  }
}

// "ExtCards/SRX-3p.txt" for board 3 in slot 0 to 3, "ExtCards/SRJV3p.txt" in slot 4 to 7.
std::string BankCatalogue::slotFile(int slot, char kind) const {
  const int board = ExpSlots[static_cast<std::size_t>(slot)].board;
  return (slot < 4 ? "ExtCards/SRX-" : "ExtCards/SRJV") + std::to_string(board) + kind + ".txt";
}

void BankCatalogue::ReadSlotNames(int slot, SlotHalf half) {
  if (slot < 0 || slot >= static_cast<int>(kExpansionSlots)) return;
  // Each slot owns two adjacent columns, starting at kXpA + 2 * slot.
  const auto first = static_cast<std::size_t>(bank::kXpA + 2 * slot);
  const bool hasBoard = ExpSlots[static_cast<std::size_t>(slot)].board != 0;
  // Lines 1-128 fill the first column, 129-256 the second; further lines are dropped and rows
  // beyond a short file keep what they held.
  auto read = [&](std::array<Column, kBankColumns>& table, char kind,
                  const std::string& placeholder) {
    // A slot without a board reads no file. It, and a board whose file is unreadable, get
    // placeholders numbered by column offset from kXpA: slot 5's patch columns become "sj 10 r"
    // and "sj 11 r".
    const auto file = hasBoard ? readDataFile(slotFile(slot, kind)) : std::nullopt;
    const auto lines = file ? std::optional(splitLines(*file, 2 * kBankRows)) : std::nullopt;
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t r = 0; r < kBankRows; ++r) {
        const std::size_t line = c * kBankRows + r;
        if (lines) {
          if (line < lines->size()) table[first + c][r] = (*lines)[line];
        } else {
          table[first + c][r] =
              placeholder + std::to_string(first + c - bank::kXpA) + " " + std::to_string(r);
        }
      }
    }
  };
  // half chooses which table is refreshed, so the other table's names are left as they are.
  if (half != SlotHalf::kRhythms) read(patchNames_, 'p', slot < 4 ? "sr " : "sj ");
  if (half != SlotHalf::kPatches) read(rhythmNames_, 'r', "srxR ");
}

void BankCatalogue::ReadWaveLists() {
  for (std::size_t slot = 0; slot < kExpansionSlots; ++slot) {
    // The SR-JV80 wave lists are named with a hyphen, unlike their name files.
    const std::string name = (slot < 4 ? "ExtCards/SRX-" : "ExtCards/SRJV-") +
                             std::to_string(ExpSlots[slot].board) + "w.txt";
    ExpansionWaves& waves = waveLists[slot];
    const auto file = readDataFile(name);
    // The file of every slot is tried, including board 0. A missing file leaves no names and
    // highest at -1; a file of 500 lines gives highest 499.
    waves.names = file ? splitLines(*file) : std::vector<std::string>{};
    waves.highest = static_cast<int>(waves.names.size()) - 1;
  }
}

void BankCatalogue::ReadCardPerfNames(int column) {
  // BuildCatalogue does not call this, so a card column's performance names are filled only here.
  // Column 2 reads card file 1, and a missing or undecodable file blanks every row.
  if (column < 2 || column >= kPerfColumns) return;
  auto& names = perfNames_[static_cast<std::size_t>(column)];
  const auto file = readDataFile(cardNameFile(CardKind::kPerformance, column - 1));
  const auto decoded = file ? decodeCardNames(CardKind::kPerformance, *file) : std::nullopt;
  for (std::size_t r = 0; r < kPerfRows; ++r)
    names[r] = decoded ? itemName(nameBytes(decoded->names[r])) : std::string();
}

// Slot v div 2's MSB and LSB; for slots 4-7 the second column of a board is LSB + 1.
std::pair<int, int> BankCatalogue::expansionBank(int v, bool rhythm) const {
  // v is the column offset from kXpA. In slots 0-3 both columns get the same LSB; in slots 4-7 the
  // odd column adds 1. So v = 9 is slot 4 with base + 1, while v = 3 is slot 1 with its plain
  // base.
  const int slot = std::clamp(v / 2, 0, static_cast<int>(kExpansionSlots) - 1);
  const ExpansionSlotSetting& s = ExpSlots[static_cast<std::size_t>(slot)];
  const int second = slot >= 4 ? v - 2 * slot : 0;
  return rhythm ? std::pair<int, int>{s.rhythmMsb, s.rhythmLsbBase + second}
                : std::pair<int, int>{s.patchMsb, s.patchLsbBase + second};
}

std::pair<int, int> BankCatalogue::ExpPatchBank(int v) const {
  return expansionBank(v, false);
}

std::pair<int, int> BankCatalogue::ExpRhythmBank(int v) const {
  return expansionBank(v, true);
}

int BankCatalogue::expansionLsb(int slot, bool rhythm) const {
  // -1 means there is no LSB: either the slot is out of range or it has no board.
  if (slot < 0 || slot >= static_cast<int>(kExpansionSlots)) return -1;
  const ExpansionSlotSetting& s = ExpSlots[static_cast<std::size_t>(slot)];
  // An empty slot keeps LSB 0, which board 1 uses too: it selects nothing.
  if (s.board == 0) return -1;
  return rhythm ? s.rhythmLsbBase : s.patchLsbBase;
}

std::string BankCatalogue::soundName(int row, int column, bool rhythm) const {
  return rhythm ? rhythmName(row, column) : patchName(row, column);
}

const std::string& BankCatalogue::patchName(int row, int column) const {
  if (row < 0 || row >= kBankRows || column < 0 || column >= kBankColumns) return kNoText;
  // The user column comes from the shared UserNames, which ReadUserNames fills from the images.
  if (column == bank::kUser) return user_.patch[static_cast<std::size_t>(row)];
  return patchNames_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

int BankCatalogue::patchCategory(int row, int column) const {
  if (row < 0 || row >= kBankRows || column < 0 || column >= kBankColumns) return 0;
  if (column == bank::kUser) return user_.patchCategory[static_cast<std::size_t>(row)];
  return patchCategories_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

const std::string& BankCatalogue::rhythmName(int row, int column) const {
  if (row < 0 || row >= kBankRows || column < 0 || column >= kBankColumns) return kNoText;
  // Only four user rhythms exist, so rows 4 and above are empty.
  if (column == bank::kUser) return row < 4 ? user_.rhythm[static_cast<std::size_t>(row)] : kNoText;
  return rhythmNames_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

const std::string& BankCatalogue::perfName(int row, int column) const {
  if (row < 0 || row >= kPerfRows || column < 0 || column >= kPerfColumns) return kNoText;
  if (column == bank::kUser) return user_.performance[static_cast<std::size_t>(row)];
  return perfNames_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

void BankCatalogue::setPatchName(int row, int column, std::string name, int category) {
  // The user column, and any column below it, is refused, so the user names in UserNames are never
  // changed here.
  if (row < 0 || row >= kBankRows || column <= bank::kUser || column >= kBankColumns) return;
  patchNames_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = std::move(name);
  patchCategories_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] =
      static_cast<Byte>(category);
}

void BankCatalogue::setPatchCategory(int row, int column, int category) {
  if (row < 0 || row >= kBankRows || column < 0 || column >= kBankColumns) return;
  // A category outside 0 to 127 is stored as 0. Unlike the name setters, this setter also reaches
  // the user column.
  const auto byte = static_cast<Byte>(category < 0 || category > 127 ? 0 : category);
  if (column == bank::kUser) {
    user_.patchCategory[static_cast<std::size_t>(row)] = byte;
  } else {
    patchCategories_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = byte;
  }
}

void BankCatalogue::setRhythmName(int row, int column, std::string name) {
  if (row < 0 || row >= kBankRows || column <= bank::kUser || column >= kBankColumns) return;
  rhythmNames_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = std::move(name);
}

void BankCatalogue::setPerfName(int row, int column, std::string name) {
  if (row < 0 || row >= kPerfRows || column <= bank::kUser || column >= kPerfColumns) return;
  perfNames_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = std::move(name);
}

std::optional<BankSelect> BankCatalogue::patchSelect(int row, int column) const {
  if (row < 0 || row >= kBankRows) return std::nullopt;
  // User patches are MSB 87, LSB 0. Preset columns take LSB 63 + column, so column 7 gives LSB 70.
  // Card columns take LSB column + 22.
  if (column == bank::kUser) return BankSelect{87, 0, row};
  if (column >= bank::kPresetA && column <= 7) return BankSelect{87, 63 + column, row};
  if (column == bank::kGm1 || column == bank::kGm2) {
    // GM sounds use MSB 121 with the LSB and program of the GM2 entry at index (column - kGm1) *
    // kBankRows + row.
    const auto sound = Gm2Entry((column - bank::kGm1) * kBankRows + row);
    return BankSelect{121, sound->lsb, sound->program};
  }
  if (column >= bank::kCardA && column < bank::kXpA) return BankSelect{87, column + 22, row};
  if (column >= bank::kXpA && column < kBankColumns) {
    const auto [msb, lsb] = ExpPatchBank(column - bank::kXpA);
    return BankSelect{msb, lsb, row};
  }
  return std::nullopt;
}

std::optional<BankSelect> BankCatalogue::rhythmSelect(int row, int column) const {
  if (row < 0 || row >= kBankRows) return std::nullopt;
  // Rhythm selects exist only for four user rows and for two rows per preset bank; any other row
  // gives nothing.
  if (column == bank::kUser) return row < 4 ? std::optional(BankSelect{86, 0, row}) : std::nullopt;
  if (column >= bank::kPresetA && column <= 7)
    return row < 2 ? std::optional(BankSelect{86, 63 + column, row}) : std::nullopt;
  if (column == bank::kGm1) {
    if (row >= static_cast<int>(kGm2RhythmPrograms.size())) return std::nullopt;
    // GM rhythm row r selects MSB 120, LSB 0 and entry r of kGm2RhythmPrograms; rows past the end
    // of that list give nothing.
    return BankSelect{120, 0, kGm2RhythmPrograms[static_cast<std::size_t>(row)]};
  }
  if (column >= bank::kCardA && column < bank::kXpA) return BankSelect{86, column + 22, row};
  if (column >= bank::kXpA && column < kBankColumns) {
    const auto [msb, lsb] = ExpRhythmBank(column - bank::kXpA);
    return BankSelect{msb, lsb, row};
  }
  return std::nullopt;
}

std::optional<BankSelect> BankCatalogue::perfSelect(int row, int column) const {
  if (row < 0 || row >= kPerfRows) return std::nullopt;
  if (column == bank::kUser) return BankSelect{85, 0, row};
  // Preset performances span two LSBs of 32 rows each: row 40 becomes MSB 85, LSB 65, program 8.
  // Card columns use LSB 30 + column.
  if (column == 1) return row < 32 ? BankSelect{85, 64, row} : BankSelect{85, 65, row - 32};
  if (column >= 2 && column < kPerfColumns) return BankSelect{85, 30 + column, row};
  return std::nullopt;
}

std::optional<BankCatalogue::Place> BankCatalogue::patchPlace(const BankSelect& select) const {
  // Searches every cell in column order and returns the first match. Where two columns share a
  // select, as both columns of slots 0-3 do, the lower column wins; if no cell matches, it returns
  // nothing.
  for (int column = 0; column < kBankColumns; ++column) {
    for (int row = 0; row < kBankRows; ++row) {
      if (patchSelect(row, column) == select) return Place{column, row};
    }
  }
  return std::nullopt;
}

std::optional<BankCatalogue::Place> BankCatalogue::rhythmPlace(const BankSelect& select) const {
  // Same search over rhythmSelect; rows that have no rhythm select never match.
  for (int column = 0; column < kBankColumns; ++column) {
    for (int row = 0; row < kBankRows; ++row) {
      if (rhythmSelect(row, column) == select) return Place{column, row};
    }
  }
  return std::nullopt;
}

}  // namespace quillon
