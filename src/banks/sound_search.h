// Finding a sound by a part of its name or by its category, across the library files, the user
// banks and the bank catalogue (presets, GM2, memory cards, expansion boards). The index is
// built once (reading each library file) and asked at every keystroke; a query is words that
// must all appear, in any order and any case, in the sound's name or its category's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/librarian.h"

namespace quillon {

class BankCatalogue;

// The words of a query: split at blanks, in lower case.
std::vector<std::string> queryWords(std::string_view query);
// The text a query's words are looked for in: a sound's name and, for a category code above 0,
// the category's name, in lower case.
std::string searchText(std::string_view name, int category);
// Whether the text holds every word (an empty list of words is held by nothing).
bool holdsWords(std::string_view text, std::span<const std::string> words);
// The rows (from 0) of a library's items whose name, or for patches whose category, holds
// every word of the query, in order; every row for a query without words.
std::vector<std::size_t> matchingItems(LibraryKind kind, std::span<const LibraryItem> items,
                                       std::string_view query);

struct SoundEntry {
  enum class Source : std::uint8_t { kLibrary, kBank };
  Source source = Source::kBank;
  std::string name;   // trailing blanks removed
  int category = -1;  // a patch's category code (0-38); -1 for other sounds
  // A library item: its kind, file and item number (from 0).
  LibraryKind kind = LibraryKind::kPatch;
  std::string file;
  int item = 0;
  // A bank sound: the catalogue's column and row, and whether it is a rhythm set.
  int column = 0;
  int row = 0;
  bool rhythm = false;
  // Where it lives: "Pianos.xpl 003", "PR-A 004", "USER 012".
  std::string place() const;
};

class SoundIndex {
 public:
  // The items of a library file (the file is read; one of the wrong length adds nothing).
  void addLibraryFile(LibraryKind kind, const std::string& path);
  void addLibrary(LibraryKind kind, const std::string& path, std::span<const LibraryItem> items);
  // Every patch and rhythm set the catalogue names, the user banks included.
  void addCatalogue(const BankCatalogue& catalogue);

  std::size_t size() const { return entries_.size(); }
  const SoundEntry& entry(std::size_t i) const { return entries_[i]; }
  // The entries that hold every word of the query, in the order they were added, at most
  // `limit`. An empty query finds nothing.
  std::vector<std::size_t> find(std::string_view query, std::size_t limit = 1000) const;

 private:
  void add(SoundEntry entry);
  std::vector<SoundEntry> entries_;
  std::vector<std::string> folded_;  // lower-case name and category name, for matching
};

}  // namespace quillon
