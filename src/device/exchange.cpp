#include "device/exchange.h"

#include <algorithm>

#include "device/memory_map.h"
#include "device/names.h"
#include "device/system_data.h"

namespace quillon {
namespace {

std::string n1(int v) {
  return std::to_string(v + 1);
}

const char* word(BlockId id) {
  switch (id) {
    case BlockId::kCommon:
      return "Comm";
    case BlockId::kMfx:
      return "MFX";
    case BlockId::kChorus:
      return "Chorus";
    case BlockId::kReverb:
      return "Reverb";
    case BlockId::kTmt:
      return "TMT";
    default:
      return "";
  }
}

}  // namespace

PartSound partSound(int msb) {
  switch (msb) {
    case 86:
    case 88:
    case 90:
    case 92:
    case 120:
      return PartSound::kRhythm;
    case 87:
    case 89:
    case 91:
    case 93:
    case 121:
      return PartSound::kPatch;
    default:
      return PartSound::kNone;
  }
}

std::string receiveStatusText(const BlockRef& ref, std::span<const Byte> data) {
  const BlockId b = ref.block;
  const int r = ref.repeat;
  const std::string key = std::to_string(r + 21);
  switch (ref.kind) {
    case ItemKind::kPerformance:
      if (b == BlockId::kMidiChannel) return " Performance Midi:" + n1(r) + " Buffer Received";
      if (b == BlockId::kPart) return " Performance Part: " + n1(r) + " Buffer Received";
      return std::string(" Performance ") + word(b) + " Buffer Received";
    case ItemKind::kPatch:
      if (ref.index == kTemporaryIndex) {
        if (b == BlockId::kMfx) {
          return "Buffer Patch MFX " + std::to_string(data.empty() ? 0 : data[0]) + " Received";
        }
        if (b == BlockId::kTone) return "Buffer Patch Tone: " + n1(r) + " Received";
        if (b == BlockId::kSplitKey) return "Buffer Patch S-Key: " + key + " Received";
        return std::string("Buffer Patch ") + word(b) + " Received";
      }
      if (b == BlockId::kTone)
        return " Part: " + n1(ref.index) + " Patch Tone: " + n1(r) + " Received";
      if (b == BlockId::kSplitKey) {
        return " Part: " + n1(ref.index) + " Patch S-Key: " + key + " Received";
      }
      return " Part: " + n1(ref.index) + " Patch " + word(b) + " Received";
    case ItemKind::kRhythm:
      if (ref.index == kTemporaryIndex) {
        if (b == BlockId::kRhythmTone) return " Buffer Rhythm Tone: " + n1(r) + " Received";
        return std::string(" Buffer Rhythm ") + word(b) + " Received";
      }
      if (b == BlockId::kRhythmTone) {
        return " Part: " + n1(ref.index) + " Rhythm Tone: " + n1(r) + " Received";
      }
      return " Part: " + n1(ref.index) + " Rhythm " + word(b) + " Received";
    case ItemKind::kUserPerformance:
      if (b == BlockId::kMidiChannel) {
        return " Performance: " + n1(ref.index) + " Midi: " + n1(r) + " Received";
      }
      if (b == BlockId::kPart) {
        return " Performance: " + n1(ref.index) + " Part: " + n1(r) + " Received";
      }
      return " Performance: " + n1(ref.index) + " " + word(b) + " Received";
    case ItemKind::kUserPatch:
      if (b == BlockId::kTone) return " Patch: " + n1(ref.index) + " Tone: " + n1(r) + " Received";
      if (b == BlockId::kSplitKey)
        return " Patch: " + n1(ref.index) + " S-Key: " + key + " Received";
      return " Patch: " + n1(ref.index) + " " + word(b) + " Received";
    case ItemKind::kUserRhythm:
      if (b == BlockId::kRhythmTone)
        return " Rhythm: " + n1(ref.index) + " T-Key: " + key + " Received";
      return " Rhythm: " + n1(ref.index) + " " + word(b) + " Received";
    case ItemKind::kSystem:
      break;
  }
  return {};
}

Exchange::Exchange(Session& session, Scheduler& scheduler, ExchangeSettings settings)
    : session_(session), scheduler_(scheduler), settings_(settings) {}

Exchange::~Exchange() {
  forgetAll();
}

void Exchange::showStatus(const std::string& text) {
  session_.views().statusText(
      session_.BulkDialogOpen ? StatusTarget::kBulkDialog : StatusTarget::kStatus, text);
}

void Exchange::startOperation(std::int16_t state) {
  forgetAll();
  session_.TransferState = state;
}

void Exchange::endOperation(const std::string& reason) {
  session_.TransferState = transfer::kNone;
  forgetAll();
  if (hooks.operationEnded) hooks.operationEnded(reason);
  if (hooks.bulkEnded) hooks.bulkEnded(reason);
}

void Exchange::forgetAll() {
  for (const Outstanding& o : outstanding_) scheduler_.cancel(o.timer);
  outstanding_.clear();
}

bool Exchange::ask(const std::optional<Request>& request) {
  if (!request) return false;
  session_.SendRQ1(request->address, request->size);
  track(*request);
  return true;
}

void Exchange::track(const Request& request) {
  // A request asked again while it is waited for keeps its place and its count.
  for (Outstanding& o : outstanding_) {
    if (o.request.address == request.address) {
      scheduler_.cancel(o.timer);
      o.request = request;
      arm(o);
      return;
    }
  }
  outstanding_.push_back({request, 1, 0});
  arm(outstanding_.back());
}

void Exchange::arm(Outstanding& o) {
  const std::uint32_t address = o.request.address.number();
  o.timer = scheduler_.after(settings_.answerTimeout, [this, address] { onTimeout(address); });
}

void Exchange::onTimeout(std::uint32_t address) {
  const auto it = std::find_if(outstanding_.begin(), outstanding_.end(), [&](const Outstanding& o) {
    return o.request.address.number() == address;
  });
  if (it == outstanding_.end()) return;
  if (it->attempts <= settings_.retries) {
    ++it->attempts;
    session_.SendRQ1(it->request.address, it->request.size);
    arm(*it);
    return;
  }
  const Address a = it->request.address;
  outstanding_.erase(it);
  std::string what = " No answer from the module: " + toHex(a);
  if (const auto at = decodeAddress(a)) what += " (" + describe(at->ref) + ")";
  session_.ReceiveStatus = what;
  showStatus(what);
  if (session_.TransferState > 0) endOperation(what);
}

bool Exchange::waitsFor(const Address& address) const {
  return std::any_of(outstanding_.begin(), outstanding_.end(),
                     [&](const Outstanding& o) { return o.request.address == address; });
}

bool Exchange::answered(const Address& address, bool& duplicate) {
  duplicate = false;
  const std::uint32_t n = address.number();
  const auto it = std::find_if(outstanding_.begin(), outstanding_.end(), [&](const Outstanding& o) {
    return o.request.address.number() == n;
  });
  if (it != outstanding_.end()) {
    scheduler_.cancel(it->timer);
    if (it->attempts > 1) {
      extraAnswers_.emplace_back(n, it->attempts - 1);
      if (extraAnswers_.size() > 64) extraAnswers_.erase(extraAnswers_.begin());
    }
    outstanding_.erase(it);
    return true;
  }
  for (auto e = extraAnswers_.begin(); e != extraAnswers_.end(); ++e) {
    if (e->first == n) {
      if (--e->second == 0) extraAnswers_.erase(e);
      duplicate = true;
      break;
    }
  }
  return false;
}

void Exchange::onDamagedAnswer(const Address& address) {
  const auto it = std::find_if(outstanding_.begin(), outstanding_.end(),
                               [&](const Outstanding& o) { return o.request.address == address; });
  if (it == outstanding_.end()) return;
  scheduler_.cancel(it->timer);
  it->timer = scheduler_.after(Micros{0}, [this, n = address.number()] { onTimeout(n); });
}

void Exchange::onBlock(const Address& address, std::span<const Byte> data) {
  const auto at = decodeAddress(address);
  if (!at) return;
  bool duplicate = false;
  const bool waitedFor = answered(address, duplicate);
  if (duplicate) return;  // the answer to a request asked twice: stored once already
  const BlockRef& ref = at->ref;

  if (ref.kind == ItemKind::kSystem) {
    if (system_ != nullptr) system_->onBlock(*at, data, waitedFor);
    return;
  }

  // An expansion-card name scan reads names through the temporary area; the answer is a name
  // and the image keeps what it had.
  const bool temporary = ref.kind == ItemKind::kPerformance ||
                         ((ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
                          ref.index == kTemporaryIndex);
  if (session_.TransferState == transfer::kCardNames && waitedFor && temporary &&
      ref.block == BlockId::kCommon) {
    if (hooks.cardName) {
      hooks.cardName(ref.kind, data);
    } else {
      endOperation();
    }
    return;
  }

  writeBlock(session_.images, ref, at->offset, data);
  refreshOnArrival(ref);
  session_.ReceiveStatus = receiveStatusText(ref, data);
  if (waitedFor) followOn(ref, data);
}

void Exchange::refreshOnArrival(const BlockRef& ref) {
  Views& views = session_.views();
  const std::int16_t state = session_.TransferState;
  const bool effect =
      ref.block == BlockId::kMfx || ref.block == BlockId::kChorus || ref.block == BlockId::kReverb;
  const bool operation = state > 0;
  const bool copying = state == transfer::kCopyBlock || state == transfer::kCopyItem;

  if (ref.kind == ItemKind::kRhythm && ref.block == BlockId::kRhythmTone &&
      state == transfer::kRhythmKeyNames) {
    views.blockArrived(ref, Refresh::kKeyListName);
  } else {
    views.blockArrived(ref, Refresh::kBlock);
  }
  if (hooks.blockArrived && !isUserKind(ref.kind)) hooks.blockArrived(ref);
  if (effect && ref.index == kTemporaryIndex &&
      ((ref.kind == ItemKind::kPatch &&
        (state == transfer::kPatchLabels || state == transfer::kPatchToReverb)) ||
       (ref.kind == ItemKind::kRhythm &&
        (state == transfer::kRhythmKeyNames || state == transfer::kRhythmToReverb)))) {
    views.blockArrived(ref, Refresh::kEffectLabels);
  }
  if (ref.block != BlockId::kCommon) return;
  // Name, category and patch type come from the common block as it now stands in the image.
  const auto common = readBlock(session_.images, ref, 0, 14);

  if (ref.kind == ItemKind::kPatch && operation && !copying) {
    session_.patchType[static_cast<std::size_t>(ref.index)] = common[13];
  }
  if (isUserKind(ref.kind)) {
    const std::string name = itemName(common);
    const auto n = static_cast<std::size_t>(ref.index);
    if (ref.kind == ItemKind::kUserPerformance) session_.userNames.performance[n] = name;
    if (ref.kind == ItemKind::kUserRhythm) session_.userNames.rhythm[n] = name;
    if (ref.kind == ItemKind::kUserPatch) {
      session_.userNames.patch[n] = name;
      session_.userNames.patchCategory[n] = common[12];
      if (operation && !copying && state != transfer::kNameScan) {
        session_.userPatchType[n] = common[13];
      }
    }
    views.blockArrived(ref, Refresh::kBankRow);
  }
}

void Exchange::followOn(const BlockRef& ref, std::span<const Byte> data) {
  const std::int16_t state = session_.TransferState;
  if (state <= 0) return;
  const Layout layout = itemDef(ref.kind).layout;

  if (state == transfer::kBulk) {
    if (isUserKind(ref.kind) && ref.block == BlockId::kCommon && hooks.bulkProgress) {
      hooks.bulkProgress(ref.kind, ref.index);
    }
    if (ref.kind == ItemKind::kPerformance && ref.block == BlockId::kPart && hooks.bulkProgress) {
      hooks.bulkProgress(ref.kind, ref.repeat);
    }
  }

  const bool effectAnswer = (state == transfer::kEffectChorus && ref.block == BlockId::kChorus) ||
                            (state == transfer::kEffectReverb && ref.block == BlockId::kReverb) ||
                            (state == transfer::kEffectMfx && ref.block == BlockId::kMfx);
  if (effectAnswer) {
    WindowAction action(Action::kEffectData, state);
    action.data.push_back(0);  // the start offset the effect display reads first
    action.data.insert(action.data.end(), data.begin(), data.end());
    session_.views().windowAction(action);
    endOperation();
    return;
  }
  if (state == transfer::kCopyBlock) {
    if (ClipSlot* slot = session_.clips.slot(layout, ref.block)) {
      *slot = {readBlock(session_.images, ref, 0, locate(ref)->size)};
    }
    endOperation();
    return;
  }
  if (state == transfer::kLibrarian && ref.block == BlockId::kRhythmTone) {
    session_.clips.RhythmClip[4] = {readBlock(session_.images, ref, 0, locate(ref)->size)};
    endOperation();
    if (hooks.toLibrarian) hooks.toLibrarian(Layout::kRhythm);
    return;
  }
  if (state == transfer::kNameScan && ref.block == BlockId::kCommon && isUserKind(ref.kind)) {
    if (ref.index + 1 < itemDef(ref.kind).count) {
      askBlock(ref.kind, ref.index + 1, kNameScanCode, 0);
    } else {
      session_.ReceiveStatus.clear();
      endOperation();
    }
    return;
  }
  nextInChain(ref);
}

void Exchange::nextInChain(const BlockRef& ref) {
  const std::int16_t state = session_.TransferState;
  const Layout layout = itemDef(ref.kind).layout;
  const bool temporary = ref.index == kTemporaryIndex || ref.kind == ItemKind::kPerformance;
  auto next = [&](BlockId id, int repeat) {
    askBlock(ref.kind, ref.index, findBlock(layout, id)->code, repeat);
  };
  // The first blocks of every item: common, MFX, chorus, reverb.
  switch (ref.block) {
    case BlockId::kCommon:
      return next(BlockId::kMfx, 0);
    case BlockId::kMfx:
      return next(BlockId::kChorus, 0);
    case BlockId::kChorus:
      return next(BlockId::kReverb, 0);
    default:
      break;
  }

  switch (layout) {
    case Layout::kPerformance:
      if (ref.block == BlockId::kReverb) {
        if (state == transfer::kPerformanceEffects && temporary) return endOperation();
        return next(BlockId::kMidiChannel, 0);
      }
      if (ref.block == BlockId::kMidiChannel) {
        if (ref.repeat < 15) return next(BlockId::kMidiChannel, ref.repeat + 1);
        if (state == transfer::kItem) return endOperation();
        return next(BlockId::kPart, 0);
      }
      if (ref.block == BlockId::kPart) {
        if (ref.kind == ItemKind::kPerformance && state == transfer::kBulk) {
          // All performance data: each part's own patch or rhythm set follows the part.
          const auto part = readBlock(session_.images, ref, 4, 1);
          const bool rhythm = !part.empty() && partSound(part[0]) == PartSound::kRhythm;
          askBlock(rhythm ? ItemKind::kRhythm : ItemKind::kPatch, ref.repeat, 0x00, 0);
          return;
        }
        if (ref.repeat < 15) return next(BlockId::kPart, ref.repeat + 1);
        return itemEnd(ref);
      }
      return endOperation();
    case Layout::kPatch:
      if (ref.block == BlockId::kReverb) {
        if (state == transfer::kPatchToReverb && temporary) return endOperation();
        const auto type =
            readBlock(session_.images, {ref.kind, ref.index, BlockId::kCommon, 0}, 13, 1);
        if (!type.empty() && type[0] == 0) return next(BlockId::kTmt, 0);
        if (!type.empty() && type[0] == 1) return next(BlockId::kSplitKey, 0);
        // A patch type the module does not have: the item has no more blocks to fetch.
        return itemEnd(ref);
      }
      if (ref.block == BlockId::kTmt) return next(BlockId::kTone, 0);
      if (ref.block == BlockId::kTone && ref.repeat < 3)
        return next(BlockId::kTone, ref.repeat + 1);
      if (ref.block == BlockId::kSplitKey && ref.repeat < 87) {
        return next(BlockId::kSplitKey, ref.repeat + 1);
      }
      return itemEnd(ref);
    case Layout::kRhythm:
      if (ref.block == BlockId::kReverb) {
        if (state == transfer::kRhythmToReverb && temporary) return endOperation();
        return next(BlockId::kRhythmTone, 0);
      }
      if (ref.block == BlockId::kRhythmTone && ref.repeat < 87) {
        return next(BlockId::kRhythmTone, ref.repeat + 1);
      }
      return itemEnd(ref);
    case Layout::kSystem:
      break;
  }
  endOperation();
}

void Exchange::itemEnd(const BlockRef& ref) {
  const std::int16_t state = session_.TransferState;
  const Layout layout = itemDef(ref.kind).layout;
  switch (state) {
    case transfer::kBulk:
      if ((ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
          ref.index < kTemporaryIndex) {
        if (ref.index < 31) {
          askBlock(ItemKind::kPerformance, 0, 0x20, ref.index + 1);
        } else if (!hooks.bulkItemDone || !hooks.bulkItemDone(ItemKind::kPerformance, 31)) {
          endOperation();
        }
        return;
      }
      if (isUserKind(ref.kind)) {
        if (ref.index + 1 < itemDef(ref.kind).count) {
          askBlock(ref.kind, ref.index + 1, 0x00, 0);
        } else if (!hooks.bulkItemDone || !hooks.bulkItemDone(ref.kind, ref.index)) {
          endOperation();
        }
        return;
      }
      return endOperation();
    case transfer::kCopyItem:
      if (ClipSlot* slot = session_.clips.slot(layout, std::nullopt)) {
        *slot = {readItem(session_.images, ref.kind, ref.index)};
      }
      return endOperation();
    case transfer::kLibrarian:
      if (layout == Layout::kPatch) {
        session_.clips.PatchClip[7] = {readItem(session_.images, ref.kind, ref.index)};
        endOperation();
        if (hooks.toLibrarian) hooks.toLibrarian(Layout::kPatch);
        return;
      }
      return endOperation();
    case transfer::kWriteUser:
      // The item now holds what the module really has; the write sends it on.
      session_.TransferState = transfer::kNone;
      forgetAll();
      if (hooks.writeItem) {
        hooks.writeItem(ref.kind, ref.index);
      } else if (hooks.operationEnded) {
        hooks.operationEnded({});
      }
      return;
    default:
      return endOperation();
  }
}

}  // namespace quillon
