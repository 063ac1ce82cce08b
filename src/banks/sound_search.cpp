/*
 * Builds a searchable list of sounds from library files and the bank catalogue, and matches
 * queries against it. Each added entry gets a lower-case search text (its name, plus its
 * category's name for codes above 0) kept in folded_ at the same index as the entry in entries_,
 * so the indices find returns address entry(). matchingItems runs the same word test straight over
 * a library's items without building an index. A text matches when it holds every query word as a
 * substring.
 */
#include "banks/sound_search.h"

#include <algorithm>
#include <cctype>

#include "banks/bank_catalogue.h"

namespace quillon {
namespace {

// 64 << 20 bytes is 64 MiB; addLibraryFile skips larger files.
constexpr std::size_t kLibraryFileLimit = 64u << 20;

std::string folded(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    // The char is cast to unsigned char first, because std::tolower on a negative value is
    // undefined.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return out;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string number(int n) {
  std::string s = std::to_string(n);
  // Pads with zeros to three digits: 7 gives "007", while 1234 stays "1234".
  return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// A library item's name (trailing blanks removed) and, for a patch, its category (byte 12).
std::string libraryItemName(const LibraryKindDef& def, const LibraryItem& item) {
  // The name is the first LibRenSize bytes, or the whole item when it is shorter.
  const std::size_t length = std::min(def.LibRenSize, item.size());
  return trimmed(std::string(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(length)));
}

int libraryItemCategory(LibraryKind kind, const LibraryItem& item) {
  // -1 means no category: every kind other than patches, and any patch item of 12 bytes or fewer.
  return kind == LibraryKind::kPatch && item.size() > 12 ? item[12] : -1;
}

}  // namespace

std::vector<std::string> queryWords(std::string_view query) {
  std::vector<std::string> words;
  const std::string q = folded(query);
  for (std::size_t at = 0; at < q.size();) {
    // find gives npos when no blank follows, and min clamps it to the end so the last word closes
    // the loop. Runs of blanks make empty pieces that are skipped: "  a  b" gives {"a", "b"}.
    const std::size_t end = std::min(q.find(' ', at), q.size());
    if (end > at) words.push_back(q.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string searchText(std::string_view name, int category) {
  std::string text = folded(name);
  // Words never hold a newline, since queries split only at blanks, so no word can match across
  // the join of name and category. Category 0 adds nothing.
  if (category > 0) text += "\n" + folded(categoryName(category));
  return text;
}

bool holdsWords(std::string_view text, std::span<const std::string> words) {
  // all_of is true for an empty range, so the explicit check is what makes an empty word list
  // match nothing.
  return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
    return text.find(w) != std::string_view::npos;
  });
}

std::vector<std::size_t> matchingItems(LibraryKind kind, std::span<const LibraryItem> items,
                                       std::string_view query) {
  const std::vector<std::string> words = queryWords(query);
  const LibraryKindDef& def = libraryKindDef(kind);
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < items.size(); ++r) {
    // A query without words keeps every row here, whereas SoundIndex::find returns nothing for it.
    if (words.empty() ||
        holdsWords(searchText(libraryItemName(def, items[r]), libraryItemCategory(kind, items[r])),
                   words)) {
      rows.push_back(r);
    }
  }
  return rows;
}

std::string SoundEntry::place() const {
  if (source == Source::kLibrary) {
    const auto slash = file.find_last_of('/');
    // Shows the text after the last '/' and a 1-based item number: item 2 of "lib/Pianos.xpl"
    // gives "Pianos.xpl 003".
    return (slash == std::string::npos ? file : file.substr(slash + 1)) + " " + number(item + 1);
  }
  const auto banks = BankList();
  // A column outside the bank list shows as "?".
  const std::string bank = column >= 0 && static_cast<std::size_t>(column) < banks.size()
                               ? banks[static_cast<std::size_t>(column)]
                               : std::string("?");
  // GM2's second column holds sounds 129-256.
  return bank + " " + number(column == bank::kGm2 ? 128 + row + 1 : row + 1);
}

void SoundIndex::add(SoundEntry entry) {
  // Both vectors grow together, so folded_[i] is always the search text of entries_[i].
  folded_.push_back(searchText(entry.name, entry.category));
  entries_.push_back(std::move(entry));
}

void SoundIndex::addLibraryFile(LibraryKind kind, const std::string& path) {
  const auto length = fileLength(path);
  // A missing file, a length that is not a whole number of items, or one over the limit adds
  // nothing.
  if (!length || *length % libraryKindDef(kind).LibItemSize != 0 || *length > kLibraryFileLimit)
    return;
  const ReadResult read = readWholeFile(path, *length);
  if (!read.bytes) return;
  // A failed read, or a split that yields nothing, also adds nothing.
  if (const auto items = splitLibrary(kind, *read.bytes)) addLibrary(kind, path, *items);
}

void SoundIndex::addLibrary(LibraryKind kind, const std::string& path,
                            std::span<const LibraryItem> items) {
  const LibraryKindDef& def = libraryKindDef(kind);
  int n = 0;
  for (const LibraryItem& item : items) {
    SoundEntry e;
    e.source = SoundEntry::Source::kLibrary;
    e.kind = kind;
    e.file = path;
    // Items are numbered from 0 in the order given; place() shows them from 1.
    e.item = n++;
    e.name = libraryItemName(def, item);
    e.category = libraryItemCategory(kind, item);
    add(std::move(e));
  }
}

void SoundIndex::addCatalogue(const BankCatalogue& catalogue) {
  // All patches of every column come before all rhythm sets, which is the order find reports them
  // in.
  for (const bool rhythm : {false, true}) {
    for (int column = 0; column < kBankColumns; ++column) {
      for (int row = 0; row < kBankRows; ++row) {
        SoundEntry e;
        e.column = column;
        e.row = row;
        e.rhythm = rhythm;
        e.name =
            trimmed(rhythm ? catalogue.rhythmName(row, column) : catalogue.patchName(row, column));
        // Rows whose name is empty after trimming are left out, so blank slots never show in
        // results.
        if (e.name.empty()) continue;
        // Rhythm entries keep category -1 and so match by name only.
        if (!rhythm) e.category = catalogue.patchCategory(row, column);
        add(std::move(e));
      }
    }
  }
}

std::vector<std::size_t> SoundIndex::find(std::string_view query, std::size_t limit) const {
  const std::vector<std::string> words = queryWords(query);
  std::vector<std::size_t> hits;
  if (words.empty()) return hits;
  // Scanning stops once `limit` hits are found; a limit of 0 finds nothing.
  for (std::size_t i = 0; i < folded_.size() && hits.size() < limit; ++i) {
    if (holdsWords(folded_[i], words)) hits.push_back(i);
  }
  return hits;
}

}  // namespace quillon
