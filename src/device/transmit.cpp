/*
 * Sends image data to the module as DT1 messages and writes items into user memory. Every path
 * ends in sendBlock, which turns a block reference and offset into a parameter address and sends
 * it through the session, looped back through the dispatcher or not. The block senders resolve a
 * block code and, for patches and rhythm sets, the target item from the edit mode; the whole-item
 * senders walk an itemPlan inside one Session::Burst. A write to a user location takes two steps:
 * writeToUser asks the exchange for the shown common block, and when the exchange later calls
 * writeItem, finishWrite copies the named item from the images into user memory and sends it.
 */
#include "device/transmit.h"

#include <algorithm>
#include <cstdio>

#include "device/names.h"
#include "device/transmit_plan.h"

namespace quillon {
namespace {

// The shown item of a layout in XV_Buffer.
BlockRef shownCommon(const Session& s, Layout layout) {
  // In performance mode the shown patch or rhythm set is the current part's; in any other mode it
  // is the temporary item. A performance is always item 0.
  const bool part = s.edit.EditMode == Mode::kPerformance;
  switch (layout) {
    case Layout::kPerformance:
      return {ItemKind::kPerformance, 0, BlockId::kCommon, 0};
    case Layout::kRhythm:
      return {ItemKind::kRhythm, part ? s.edit.CurPart : kTemporaryIndex, BlockId::kCommon, 0};
    // Every layout other than performance and rhythm, the patch layout included, resolves to a
    // patch common here.
    default:
      return {ItemKind::kPatch, part ? s.edit.CurPart : kTemporaryIndex, BlockId::kCommon, 0};
  }
}

}  // namespace

// Any layout that is neither performance nor rhythm maps to the user patch kind.
ItemKind userKindOf(Layout layout) {
  switch (layout) {
    case Layout::kPerformance:
      return ItemKind::kUserPerformance;
    case Layout::kRhythm:
      return ItemKind::kUserRhythm;
    default:
      return ItemKind::kUserPatch;
  }
}

// Registering for the user-write role is what routes the exchange's writeItem calls to this
// object; the destructor unregisters it, so no call reaches a destroyed Transmit.
Transmit::Transmit(Session& session, Exchange& exchange) : session_(session), exchange_(exchange) {
  exchange_.observe(ExchangeRole::kUserWrite, this);
}

Transmit::~Transmit() {
  exchange_.forget(ExchangeRole::kUserWrite, this);
}

void Transmit::sendBlock(const BlockRef& ref, std::size_t offset, std::span<const Byte> data,
                         bool loopBack) {
  // An offset inside the block gives the address of that byte, so a partial block goes out
  // starting at its first byte. With no address or no bytes, nothing is sent and no error is
  // reported.
  const auto address = parameterAddress(ref, offset);
  if (!address || data.empty()) return;
  if (loopBack) {
    session_.SendDT1LoopBack(*address, data);
  } else {
    session_.SendDT1(*address, data);
  }
}

std::optional<int> Transmit::editedItem(ItemKind kind) const {
  const Mode mode = session_.edit.EditMode;
  // In performance mode the current part is returned whatever the kind, so a patch and a rhythm
  // set of the same part share one index.
  if (mode == Mode::kPerformance) return session_.edit.CurPart;
  if (kind == ItemKind::kPatch && mode == Mode::kPatch) return kTemporaryIndex;
  if (kind == ItemKind::kRhythm && mode == Mode::kRhythm) return kTemporaryIndex;
  return std::nullopt;
}

std::optional<int> Transmit::targetOf(ItemKind kind, int part) const {
  // Only performance mode uses the caller's part; in patch or rhythm mode the part is ignored and
  // the temporary item is used, or nothing in the other mode.
  if (session_.edit.EditMode == Mode::kPerformance) return part;
  return editedItem(kind);
}

bool Transmit::sendByCode(ItemKind kind, std::optional<int> index, int code, int repeat,
                          std::size_t offset, std::span<const Byte> data, bool loopBack) {
  // The code is looked up in the kind's layout. A false return means nothing was sent: the code is
  // unknown, there is no target item, or locate rejects the block and repeat.
  const BlockDef* b = findBlockByCode(itemDef(kind).layout, code);
  if (b == nullptr || !index) return false;
  const BlockRef ref{kind, *index, b->id, repeat};
  if (!locate(ref)) return false;
  sendBlock(ref, offset, data, loopBack);
  return true;
}

bool Transmit::sendPerformanceBlock(int code, int index, std::size_t offset,
                                    std::span<const Byte> data) {
  // The temporary performance is always item 0, and `index` is the block's repeat, such as which
  // part.
  return sendByCode(ItemKind::kPerformance, 0, code, index, offset, data, true);
}

bool Transmit::sendPatchBlock(int part, int code, int index, std::size_t offset,
                              std::span<const Byte> data) {
  return sendByCode(ItemKind::kPatch, targetOf(ItemKind::kPatch, part), code, index, offset, data,
                    true);
}

bool Transmit::sendRhythmBlock(int part, int code, int key, std::size_t offset,
                               std::span<const Byte> data) {
  // For a rhythm set the repeat is the key, so each key's block is addressed by that key number.
  return sendByCode(ItemKind::kRhythm, targetOf(ItemKind::kRhythm, part), code, key, offset, data,
                    true);
}

bool Transmit::sendUserBlock(ItemKind kind, int n, int code, int index, std::size_t offset,
                             std::span<const Byte> data, bool loopBack) {
  if (!isUserKind(kind)) return false;
  const BlockDef* b = findBlockByCode(itemDef(kind).layout, code);
  if (b == nullptr) return false;
  const BlockRef ref{kind, n, b->id, index};
  if (!locate(ref)) return false;
  // The image is updated before the send, so the user memory copy already holds the new bytes when
  // a looped-back message is dispatched.
  writeBlock(session_.images, ref, offset, data);
  sendBlock(ref, offset, data, loopBack);
  return true;
}

bool Transmit::sendItem(ItemKind kind, int index, std::span<const Byte> item, bool loopBackAll,
                        const Progress& progress) {
  // A wrong length, a missing item base or the system layout gives an empty plan, and this returns
  // false before opening a burst.
  const WritePlan plan = itemPlan(kind, index, item, session_.partCount());
  if (plan.empty()) return false;
  Session::Burst burst(session_);
  for (const PlannedBlock& b : plan) {
    // The common block always loops back, even when loopBackAll is false.
    sendBlock(b.ref, 0, b.data, loopBackAll || b.ref.block == BlockId::kCommon);
    if (!progress) continue;
    // Progress is reported only for repeated blocks, from their repeat number: part repeat 3
    // reports 18 of 50, tone repeat 2 reports 2 of 4.
    const int r = b.ref.repeat;
    switch (b.ref.block) {
      case BlockId::kMidiChannel:
        progress(r, 50);
        break;
      case BlockId::kPart:
        progress(r + 15, 50);
        break;
      case BlockId::kTone:
        progress(r, 4);
        break;
      case BlockId::kSplitKey:
      case BlockId::kRhythmTone:
        progress(r, 90);
        break;
      default:
        break;
    }
  }
  return true;
}

void Transmit::sendPlan(const WritePlan& plan, bool loopBack) {
  Session::Burst burst(session_);
  for (const PlannedBlock& b : plan) sendBlock(b.ref, b.offset, b.data, loopBack);
}

bool Transmit::sendPatch(int part, std::span<const Byte> item) {
  const auto index = targetOf(ItemKind::kPatch, part);
  // With no target item nothing is sent and the result is false.
  return index && sendItem(ItemKind::kPatch, *index, item, true);
}

bool Transmit::sendRhythm(int part, std::span<const Byte> item) {
  const auto index = targetOf(ItemKind::kRhythm, part);
  return index && sendItem(ItemKind::kRhythm, *index, item, true);
}

bool Transmit::writeUserItem(ItemKind userKind, int n, std::span<const Byte> item, bool loopBackAll,
                             const Progress& progress) {
  // The length, the kind and the location are all checked before anything is written, so a
  // rejected item leaves both the image and the module unchanged.
  if (!isUserKind(userKind) || item.size() != itemDef(userKind).size || !itemBase(userKind, n)) {
    return false;
  }
  quillon::writeItem(session_.images, userKind, n, item);
  if (!sendItem(userKind, n, item, loopBackAll, progress)) return false;
  // The plan is rebuilt for the callback from the same item and part count, so it lists the same
  // blocks that were just sent.
  if (written) written(itemPlan(userKind, n, item, session_.partCount()));
  return true;
}

void Transmit::sendAllPerformanceData(const Progress& progress) {
  session_.TransferState = transfer::kNone;
  // One step for the performance's own blocks plus one per part: with 16 parts that is 17 steps,
  // part 0 reports 2 and the last part reports 17.
  const int steps = session_.partCount() + 1;
  if (progress) progress(1, steps);
  Session::Burst burst(session_);
  const auto perf = readItem(session_.images, ItemKind::kPerformance, 0);
  for (const BlockDef& b : blocksOf(Layout::kPerformance)) {
    // Part blocks are held back so that each part can be followed directly by its own sound.
    if (b.id == BlockId::kPart) continue;
    for (int r = 0; r < b.count; ++r) {
      // Each repeat of a block sits right after the previous one in the item: repeat r starts at
      // itemOffset + size × r.
      const std::size_t at = b.itemOffset + std::size_t{b.size} * static_cast<std::size_t>(r);
      sendBlock({ItemKind::kPerformance, 0, b.id, r}, 0,
                std::span<const Byte>(perf).subspan(at, b.size), true);
    }
  }
  const BlockDef* part = findBlock(Layout::kPerformance, BlockId::kPart);
  for (int p = 0; p < session_.partCount(); ++p) {
    const auto bytes =
        readBlock(session_.images, {ItemKind::kPerformance, 0, BlockId::kPart, p}, 0, part->size);
    sendBlock({ItemKind::kPerformance, 0, BlockId::kPart, p}, 0, bytes, true);
    if (progress) progress(p + 2, steps);
    // Byte 4 of the part block decides whether a patch, a rhythm set or nothing follows the part;
    // the part's own item index p is the target.
    switch (partSound(bytes[4])) {
      case PartSound::kPatch:
        sendItem(ItemKind::kPatch, p, readItem(session_.images, ItemKind::kPatch, p), true);
        break;
      case PartSound::kRhythm:
        sendItem(ItemKind::kRhythm, p, readItem(session_.images, ItemKind::kRhythm, p), true);
        break;
      case PartSound::kNone:
        break;
    }
    // The status is refreshed after every part, so the window shows progress during the long send.
    exchange_.showStatus(session_.ReceiveStatus);
  }
  if (progress) progress(steps, steps);
}

void Transmit::writeToUser(ItemKind userKind, int location) {
  if (!isUserKind(userKind) || !itemBase(userKind, location)) return;
  const BlockRef common = shownCommon(session_, itemDef(userKind).layout);
  // The target is kept in the session because the write completes later, in finishWrite, which
  // reads it from there.
  session_.writeTarget = location;
  exchange_.startOperation(transfer::kWriteUser);
  // XV_UserData takes the item only when it is written: a refresh that fails leaves both the
  // module's and the image's user location as they were.
  exchange_.askBlock(common.kind, common.index, 0x00, 0);
}

// The exchange names the item that now holds the module's data; it is mapped to the user kind of
// the same layout.
void Transmit::finishWrite(ItemKind kind, int index) {
  const ItemKind userKind = userKindOf(itemDef(kind).layout);
  // Only the common block loops back here. writeDone is called even when writeUserItem refuses the
  // item.
  writeUserItem(userKind, session_.writeTarget, readItem(session_.images, kind, index), false,
                writeProgress);
  if (writeDone) writeDone();
}

bool Transmit::pasteAndWrite(CopyKind kind, int location) {
  if (kind == CopyKind::kNone) return false;
  const Layout layout = layoutOf(kind);
  const ClipSlot* slot = session_.clips.slot(layout, std::nullopt);
  // Only the first item of the whole-item slot is written; an empty slot or a missing one writes
  // nothing.
  if (slot == nullptr || slot->empty()) return false;
  const ItemKind userKind = userKindOf(layout);
  // Every block loops back, so the dispatcher sees the whole item as it arrives.
  if (!writeUserItem(userKind, location, slot->front(), true)) return false;
  if (bankChanged) bankChanged(userKind, location);
  return true;
}

std::optional<WriteWindow> WriteXV(const Session& session, std::size_t dataLength) {
  WriteWindow w;
  Layout layout;
  // The window is chosen by the data's length alone; any length other than the three item sizes
  // gives no window.
  switch (dataLength) {
    case kPatchSize:
      w.caption = "Write Patch to XV-5080";
      layout = Layout::kPatch;
      break;
    case kRhythmSize:
      w.caption = "Write Rhythm to XV-5080";
      layout = Layout::kRhythm;
      break;
    case kPerformanceSize:
      w.caption = "Write Performance to XV-5080";
      layout = Layout::kPerformance;
      break;
    default:
      return std::nullopt;
  }
  w.userKind = userKindOf(layout);
  const BlockRef common = shownCommon(session, layout);
  // The first 12 bytes of the shown common are taken as its name.
  const auto name = readBlock(session.images, common, 0, 12);
  w.name.assign(name.begin(), name.end());
  const auto& names = session.userNames;
  for (int i = 0; i < itemDef(w.userKind).count; ++i) {
    char number[8];
    // Numbers start at 1 and are zero-padded to three digits: location 0 reads "001 " followed by
    // its user name.
    std::snprintf(number, sizeof number, "%03d ", i + 1);
    const auto n = static_cast<std::size_t>(i);
    const std::string& user = w.userKind == ItemKind::kUserPatch    ? names.patch[n]
                              : w.userKind == ItemKind::kUserRhythm ? names.rhythm[n]
                                                                    : names.performance[n];
    w.locations.push_back(number + user);
  }
  return w;
}

void renameShownItem(Session& session, const WriteWindow& window, std::string_view text) {
  // The name goes into the image first and then to the module as one DT1, without loop-back.
  const std::vector<Byte> name = nameBytes(text);
  const BlockRef common = shownCommon(session, itemDef(window.userKind).layout);
  writeBlock(session.images, common, 0, name);
  session.SendDT1(*blockAddress(common), name);
}

std::string unsentText(std::span<const Message> dropped) {
  // An empty list gives an empty string rather than a zero-count sentence.
  if (dropped.empty()) return {};
  std::size_t bytes = 0;
  ItemList items;
  for (const Message& m : dropped) {
    // Every message counts toward the byte total, even one that does not parse or whose address
    // decodes to no item.
    bytes += m.size();
    const Parsed p = parseExclusive(m);
    if (!p.message) continue;
    const auto at = decodeAddress(p.message->address);
    if (!at) continue;
    const std::pair item{at->ref.kind, at->ref.index};
    // Each item is listed once, in the order it was first met.
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  return "Not sent: " + groupedNumber(dropped.size()) +
         (dropped.size() == 1 ? " message (" : " messages (") + groupedNumber(bytes) + " bytes)" +
         (items.empty() ? "" : " for " + describeItems(items)) + ".";
}

}  // namespace quillon
