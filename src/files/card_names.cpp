/*
 * Reads the name of every item on one memory card by selecting each item in turn and asking for
 * its name, then keeps the names in a file of fixed-size records. start loads any existing file
 * first, so rows that are not reached keep their old names, and then calls fetch for program 0.
 * Each name arrives through the exchange's card-name callback into nameArrived, which stores it
 * and then either fetches the next program or calls finish. finish writes the file, sets the
 * receive status and ends the exchange operation. The encode and decode helpers fix the record
 * layout that both sides share.
 */
#include "files/card_names.h"

#include <filesystem>

namespace quillon {
namespace {

// A rhythm name equal to this ends the fetch early, before all 128 items have been asked for.
constexpr std::string_view kNoMedia = "<<No media>>";

const char* kindWord(CardKind kind) {
  switch (kind) {
    case CardKind::kPerformance:
      return "Performance";
    case CardKind::kRhythm:
      return "Rhythm";
    case CardKind::kPatch:
      break;
  }
  return "Patch";
}

// Gives the bytes per record: 12 name bytes, plus one category byte for patches. A patch file is
// therefore 128 × 13 = 1664 bytes, a rhythm file 128 × 12 = 1536 bytes and a performance file 64 ×
// 12 = 768 bytes.
std::size_t recordSize(CardKind kind) {
  return kind == CardKind::kPatch ? 13 : 12;
}

}  // namespace

std::string cardNameFile(CardKind kind, int card) {
  const char* suffix = kind == CardKind::kPatch ? "Pch" : kind == CardKind::kRhythm ? "Rhm" : "Prf";
  return "ExtCards/Card" + std::to_string(card) + suffix + ".nam";
}

std::size_t cardItems(CardKind kind) {
  return kind == CardKind::kPerformance ? 64 : 128;
}

CardNames emptyCardNames(CardKind kind) {
  CardNames n;
  n.names.assign(cardItems(kind), std::string(12, ' '));
  if (kind == CardKind::kPatch) n.categories.assign(cardItems(kind), 0);
  return n;
}

std::vector<Byte> encodeCardNames(CardKind kind, const CardNames& names) {
  std::vector<Byte> out;
  out.reserve(cardItems(kind) * recordSize(kind));
  for (std::size_t i = 0; i < cardItems(kind); ++i) {
    // Missing rows become blank names and missing categories become 0, so the output always has
    // the full file length whatever the vectors hold.
    std::string name = i < names.names.size() ? names.names[i] : std::string();
    name.resize(12, ' ');
    out.insert(out.end(), name.begin(), name.end());
    if (kind == CardKind::kPatch)
      out.push_back(i < names.categories.size() ? names.categories[i] : 0);
  }
  return out;
}

std::optional<CardNames> decodeCardNames(CardKind kind, std::span<const Byte> bytes) {
  const std::size_t record = recordSize(kind);
  // Any other length, such as a truncated file, gives nothing, and start then falls back to blank
  // names.
  if (bytes.size() != cardItems(kind) * record) return std::nullopt;
  CardNames n;
  for (std::size_t i = 0; i < cardItems(kind); ++i) {
    const auto r = bytes.subspan(i * record, record);
    n.names.emplace_back(r.begin(), r.begin() + 12);
    if (kind == CardKind::kPatch) n.categories.push_back(r[12]);
  }
  return n;
}

CardNameFetch::CardNameFetch(Session& session, Exchange& exchange, std::string dataDir)
    : session_(session), exchange_(exchange), dataDir_(std::move(dataDir)) {
  exchange_.observe(ExchangeRole::kCardNames, this);
}

CardNameFetch::~CardNameFetch() {
  exchange_.forget(ExchangeRole::kCardNames, this);
}

void CardNameFetch::start(CardKind kind, int card) {
  // Cards outside 1-8 are ignored, and running() keeps its previous value.
  if (card < 1 || card > 8) return;
  kind_ = kind;
  card_ = card;
  // Rows not fetched keep the names the file had.
  const std::string path = dataDir_ + "/" + cardNameFile(kind, card);
  const auto old = readWholeFile(path, cardItems(kind) * recordSize(kind));
  const auto decoded = old.bytes ? decodeCardNames(kind, *old.bytes) : std::nullopt;
  names_ = decoded ? *decoded : emptyCardNames(kind);
  running_ = true;
  fetch(0);
}

void CardNameFetch::fetch(int program) {
  program_ = program;
  const Byte lsb = static_cast<Byte>(card_ + 31);  // the card's bank: LSB 32 (CD-A) to 39 (CD-H)
  const Byte p = static_cast<Byte>(program);
  // Selecting the item loads it into the module's temporary area ...
  switch (kind_) {
    case CardKind::kPatch: {
      const Byte select[] = {87, lsb, p};
      session_.SendDT1(Address{{0x01, 0, 0, 0x07}}, select);
      break;
    }
    case CardKind::kRhythm: {
      const Byte select[] = {86, lsb, p};
      session_.SendDT1(Address{{0x01, 0, 0, 0x07}}, select);
      break;
    }
    case CardKind::kPerformance: {
      const Byte select[] = {85, lsb, p};
      session_.SendDT1(Address{{0x01, 0, 0, 0x04}}, select);
      break;
    }
  }
  // ... from where its name is read.
  exchange_.startOperation(transfer::kCardNames);
  switch (kind_) {
    case CardKind::kPatch:
      exchange_.ask(Request{Address{{0x1F, 0x00, 0, 0}}, sizeField(14)});
      break;
    case CardKind::kRhythm:
      exchange_.ask(Request{Address{{0x1F, 0x10, 0, 0}}, sizeField(13)});
      break;
    case CardKind::kPerformance:
      exchange_.ask(Request{Address{{0x10, 0x00, 0, 0}}, sizeField(12)});
      break;
  }
}

void CardNameFetch::nameArrived(ItemKind, std::span<const Byte> data) {
  if (!running_) {
    exchange_.endOperation();
    return;
  }
  session_.ReceiveStatus =
      std::string(kindWord(kind_)) + " Card Name " + std::to_string(program_) + " Received";
  std::string name;
  // At most 12 bytes are taken, and shorter data is padded with spaces, so each name fits one
  // record.
  for (std::size_t i = 0; i < 12 && i < data.size(); ++i) name += static_cast<char>(data[i]);
  name.resize(12, ' ');
  const auto row = static_cast<std::size_t>(program_);
  names_.names[row] = name;
  // A patch category comes from the 13th byte when the reply has one, and is 0 otherwise.
  if (kind_ == CardKind::kPatch) names_.categories[row] = data.size() > 12 ? data[12] : 0;
  if (rowArrived) rowArrived(kind_, program_);

  // Stops after the last row (127, or 63 for performances) or at a rhythm row named kNoMedia. For
  // performance row 63, 64 < 64 is false, so finish runs.
  const bool more = program_ + 1 < static_cast<int>(cardItems(kind_)) &&
                    !(kind_ == CardKind::kRhythm && name == kNoMedia);
  if (more) {
    fetch(program_ + 1);
  } else {
    finish();
  }
}

void CardNameFetch::finish() {
  running_ = false;
  std::error_code ignored;
  // An error creating ExtCards is ignored here. A failure then shows up in written_ from
  // writeFileAtomic and is added to the status.
  std::filesystem::create_directories(dataDir_ + "/ExtCards", ignored);
  written_ =
      writeFileAtomic(dataDir_ + "/" + cardNameFile(kind_, card_), encodeCardNames(kind_, names_));
  session_.ReceiveStatus = std::string("All ") + kindWord(kind_) + " Card Names Received";
  if (!written_.ok) session_.ReceiveStatus += " (name file not written: " + written_.error + ")";
  exchange_.endOperation();
  if (finished) finished(kind_);
}

}  // namespace quillon
