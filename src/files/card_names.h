// Names of the sounds on a memory card in the module. The module has no way to list them, so
// each card item is selected in turn (a DT1 to the setup's bank select), which loads it into
// the temporary area, and the first bytes of its common block are read back. The names are
// kept in ExtCards/Card<n>Pch.nam, ...Rhm.nam and ...Prf.nam of the data folder.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/exchange.h"
#include "files/file_io.h"

namespace quillon {

enum class CardKind { kPerformance = 1, kPatch = 2, kRhythm = 3 };

// 128 patch or rhythm-set names (with a category for patches) or 64 performance names.
struct CardNames {
  std::vector<std::string> names;
  std::vector<Byte> categories;  // patches only
};

// "ExtCards/Card3Pch.nam" for the patches of card 3 (CD-C).
std::string cardNameFile(CardKind kind, int card);
std::size_t cardItems(CardKind kind);
// Records of 12 name bytes (padded or cut) and, for patches, one category byte.
std::vector<Byte> encodeCardNames(CardKind kind, const CardNames& names);
// Nothing unless the bytes are exactly one file of this kind.
std::optional<CardNames> decodeCardNames(CardKind kind, std::span<const Byte> bytes);
CardNames emptyCardNames(CardKind kind);

class CardNameFetch : private ExchangeObserver {
 public:
  CardNameFetch(Session& session, Exchange& exchange, std::string dataDir);
  ~CardNameFetch();
  CardNameFetch(const CardNameFetch&) = delete;
  CardNameFetch& operator=(const CardNameFetch&) = delete;

  // Fetches every name of card `card` (1-8, CD-A to CD-H), starting with program 0.
  void start(CardKind kind, int card);
  bool running() const { return running_; }
  int program() const { return program_; }
  const CardNames& names() const { return names_; }
  // The result of writing the name file when the fetch ended.
  const WriteResult& written() const { return written_; }

  // A name arrived for the bank window's row.
  std::function<void(CardKind kind, int row)> rowArrived;
  // The last name arrived and the name file was written (see written()).
  std::function<void(CardKind kind)> finished;

 private:
  void fetch(int program);
  void nameArrived(ItemKind kind, std::span<const Byte> data);
  bool cardName(ItemKind kind, std::span<const Byte> name) override {
    nameArrived(kind, name);
    return true;
  }
  void finish();
  Session& session_;
  Exchange& exchange_;
  std::string dataDir_;
  CardKind kind_ = CardKind::kPatch;
  int card_ = 1;
  int program_ = 0;
  bool running_ = false;
  CardNames names_;
  WriteResult written_;
};

}  // namespace quillon
