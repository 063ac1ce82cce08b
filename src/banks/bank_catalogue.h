// The bank catalogue: every bank the module offers (user, preset, GM2, memory cards,
// expansion boards) with the names and categories of its items, and the bank-select numbers
// by which the module selects them.
//
// Names come from four places: the module's own preset lists compiled into the program, the
// user image, name files in the data folder's ExtCards folder, and placeholders made up where
// a file is missing. A missing or unreadable name file never stops anything: its placeholders
// take its place, silently.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/image.h"
#include "device/session.h"
#include "files/settings_file.h"
#include "params/sound_catalogue.h"

namespace quillon {

inline constexpr int kBankColumns = 34;  // the bank list; a bank's index is its name column
inline constexpr int kBankRows = 128;
inline constexpr int kPerfColumns = 10;  // 0 user, 1 preset, 2-9 memory cards 1-8
inline constexpr int kPerfRows = 64;
inline constexpr int kCategoryCount = 39;

// Name columns of the bank list.
namespace bank {
inline constexpr int kUser = 0;
inline constexpr int kPresetA = 1;  // PR-A to PR-G: 1-7
inline constexpr int kGm1 = 8;      // GM2 sounds 1-128 (and the GM2 rhythm sets)
inline constexpr int kGm2 = 9;      // GM2 sounds 129-256
inline constexpr int kCardA = 10;   // CD-A to CD-H: 10-17
inline constexpr int kXpA = 18;     // XP-A: slot 0's first column; expansion columns 18-33
inline constexpr int kSrA = 26;     // SR-A: slot 4's first column
}  // namespace bank

// The 34 short bank names, "USER", "PR-A" ... "SR-H" (the string tables' BankNames).
std::span<const std::string> BankList();
// The column of a bank name, exactly as the list has it.
std::optional<int> bankColumn(std::string_view name);
// The 39 category texts by code, "--No Assign--" ... "Combination" (the string tables'
// CategoryNames).
std::span<const std::string> CategoryNames();
// A category code's text; empty for a code outside 0-38.
std::string_view categoryName(int code);
// The code of a category text; 0 ("--No Assign--") for a text that is none of them.
int categoryCode(std::string_view text);
// "001" to "128" (the string tables' NumberLabels).
std::span<const std::string> NumberLabels();

// The GM2 map (Gm2Entry, Gm2Index) is in params/sound_catalogue.h.

// What the module receives to select an item: bank select MSB and LSB, program number.
struct BankSelect {
  int msb = 0;
  int lsb = 0;
  int program = 0;
  friend bool operator==(const BankSelect&, const BankSelect&) = default;
};

// The expansion boards' wave lists (read by ReadWaveLists): the lines of a slot's file, and
// the highest wave index (lines less one; -1 when there are none).
struct ExpansionWaves {
  std::vector<std::string> names;
  int highest = -1;
};

// The parts of a slot's names that ReadSlotNames rereads.
enum class SlotHalf { kPatches, kRhythms, kBoth };

// It is also the sound catalogue the part set operations name a part's sound from.
class BankCatalogue final : public SoundCatalogue {
 public:
  using Slots = std::array<ExpansionSlotSetting, kExpansionSlots>;

  // `userNames` holds the user columns (the session's, kept up to date as user items
  // arrive); `dataDir` holds the ExtCards folder (empty: there is none, every card and board
  // column holds placeholders); `slots` are ExpSlots as the settings file gave them.
  BankCatalogue(UserNames& userNames, std::filesystem::path dataDir, const Slots& slots = {});

  // Fills every table: the user columns from XV_UserData, the preset and GM2 columns, the
  // memory-card and expansion columns from their files, and the expansion wave lists. Once
  // per run: later calls do nothing.
  void BuildCatalogue(const Images& images);
  bool built() const { return built_; }

  // The user columns anew from XV_UserData: the 128 patch names and categories, the 4 rhythm
  // set names and the 64 performance names.
  void ReadUserNames(const Images& images);
  // Rereads a slot's (0-7) patch and/or rhythm names from its text file, or makes its
  // placeholders when it has no board or its file can't be read.
  void ReadSlotNames(int slot, SlotHalf half = SlotHalf::kBoth);
  // Rereads every slot's wave list.
  void ReadWaveLists();
  // Reads the performance names of memory card column v (2-9), or makes them empty.
  void ReadCardPerfNames(int column);

  // Bank select of the v-th expansion column (v = 0 for "XP-A" ... 15 for "SR-H"): the slot's
  // MSB and LSB; for slots 4-7 the second column of a board selects LSB + 1.
  std::pair<int, int> ExpPatchBank(int v) const;
  std::pair<int, int> ExpRhythmBank(int v) const;

  // The tables: PatchNames, PatchCategories, RhythmNames (row 0-127, column 0-33) and
  // PerfNames (row 0-63, column 0-9). Empty text and category 0 outside them.
  const std::string& patchName(int row, int column) const;
  int patchCategory(int row, int column) const override;
  const std::string& rhythmName(int row, int column) const;
  const std::string& perfName(int row, int column) const;
  // A memory-card name fetch stores what arrives here (columns 10-17; performances 2-9).
  void setPatchName(int row, int column, std::string name, int category);
  // A patch's category as the module reported it (any column, the user column included).
  void setPatchCategory(int row, int column, int category) override;
  void setRhythmName(int row, int column, std::string name);
  void setPerfName(int row, int column, std::string name);

  // What selects row `row` of a column, or nothing for a row or column without an item
  // (rhythm sets: USER rows 0-3, preset rows 0-1, GM2 rows 0-8, cards and boards 0-127).
  std::optional<BankSelect> patchSelect(int row, int column) const;
  std::optional<BankSelect> rhythmSelect(int row, int column) const;
  std::optional<BankSelect> perfSelect(int row, int column) const;
  // The column and row of the patch a bank select chooses (the first match, user bank
  // first; a GM2 sound by its index), or nothing when no bank of the catalogue has it.
  struct Place {
    int column = 0;
    int row = 0;
  };
  std::optional<Place> patchPlace(const BankSelect& select) const;
  // The same for a rhythm set.
  std::optional<Place> rhythmPlace(const BankSelect& select) const;

  // SoundCatalogue: the first LSB of a slot's board (-1 without one), and a patch's or rhythm
  // set's name by row and bank column.
  int expansionLsb(int slot, bool rhythm) const override;
  std::string soundName(int row, int column, bool rhythm) const override;

  Slots ExpSlots;
  std::array<ExpansionWaves, kExpansionSlots> waveLists;
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  void readPresets();
  std::pair<int, int> expansionBank(int v, bool rhythm) const;
  void readCardNames(int card);
  std::string slotFile(int slot, char kind) const;
  // A whole file of the data folder, or nothing (no folder, no file, too large).
  std::optional<std::vector<Byte>> readDataFile(const std::string& name) const;

  using Column = std::array<std::string, kBankRows>;
  UserNames& user_;
  std::filesystem::path dataDir_;
  std::array<Column, kBankColumns> patchNames_{};
  std::array<std::array<Byte, kBankRows>, kBankColumns> patchCategories_{};
  std::array<Column, kBankColumns> rhythmNames_{};
  std::array<std::array<std::string, kPerfRows>, kPerfColumns> perfNames_{};
  bool built_ = false;
};

}  // namespace quillon
