// A reference table compiled into the program: the cells of a tab-separated file, row by
// row, the first row naming the columns. The tables are generated at build time from the
// files in data/reference/ (see cmake/embed.cmake).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quillon::data {

struct TsvTable {
  std::span<const std::string_view> cells;  // header row first
  std::size_t columns = 0;

  // Data rows, not counting the header.
  std::size_t rows() const { return columns == 0 ? 0 : cells.size() / columns - 1; }
  std::string_view header(std::size_t column) const { return cells[column]; }
  // The index of the column with this header.
  std::optional<std::size_t> column(std::string_view name) const {
    for (std::size_t c = 0; c < columns; ++c) {
      if (cells[c] == name) return c;
    }
    return std::nullopt;
  }
  // Data row `row` (0 = the first row after the header); empty outside the table.
  std::string_view cell(std::size_t row, std::size_t column) const {
    if (column >= columns || row >= rows()) return {};
    return cells[(row + 1) * columns + column];
  }
};

// The module's reference lists.
extern const TsvTable kIntWaves;            // index, number, name: the 1,083 internal waves
extern const TsvTable kPresetPatches;       // bank, number, name, category, ...
extern const TsvTable kGm2Patches;          // index, msb, lsb, pc, name, category, ...
extern const TsvTable kPresetPerformances;  // number, name, msb, lsb, pc, ...
extern const TsvTable kPresetRhythms;       // bank, number, name, msb, lsb, pc, ...
extern const TsvTable kMfxParams;           // type, type_name, p, label, min, max, display, ...
extern const TsvTable kAddressMap;          // block, offset_hex, offset, name, min, max, ...

// The program's own effect catalogue (data/mfx-catalogue.tsv).
extern const TsvTable kMfxCatalogue;  // type, p, slot, label, max, rule, default, verified

}  // namespace quillon::data
