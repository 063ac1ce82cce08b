/*
 * Builds RQ1 data requests and sends them through the session, giving nothing for any combination
 * the layouts lack. blockRequest works from a block code. requestForBlock maps a block reference
 * back to its code and goes through blockRequest, except for system blocks. The named helpers fix
 * the item kind and index.
 */
#include "device/requests.h"

#include "device/session.h"

namespace quillon {

SizeField sizeField(std::size_t n) {
  return SizeField::fromNumber(static_cast<std::uint32_t>(n));
}

std::optional<Request> blockRequest(ItemKind kind, int index, int code, int repeat) {
  const ItemDef& item = itemDef(kind);
  // System blocks have no code-based request; systemRequest builds those.
  if (item.layout == Layout::kSystem) return std::nullopt;
  if (code == kNameScanCode) {
    // Only user items have a name scan, so code 100 for a part or temporary item gives nothing.
    if (!isUserKind(kind)) return std::nullopt;
    const auto at = itemAddress(kind, index);
    if (!at) return std::nullopt;
    // The scan asks kNameScanSize bytes from the item's own address, not from a block found by
    // code.
    return Request{*at, sizeField(kNameScanSize)};
  }
  const BlockDef* b = findBlockByCode(item.layout, code);
  if (b == nullptr) return std::nullopt;
  // repeat selects which repeat of the block is meant, such as a part or a rhythm key.
  const auto at = blockAddress(BlockRef{kind, index, b->id, repeat});
  if (!at) return std::nullopt;
  return Request{*at, sizeField(b->size)};
}

Request systemRequest(BlockId block) {
  const BlockDef* b = findBlock(Layout::kSystem, block);
  // An unknown block falls back to the setup block, so systemRequest always yields a request.
  if (b == nullptr) b = findBlock(Layout::kSystem, BlockId::kSetup);
  // The system address is built directly: a1 first, the block's code third, zeros elsewhere.
  return Request{Address{{b->a1, 0, b->code, 0}}, sizeField(b->size)};
}

std::optional<Request> requestForBlock(const BlockRef& ref) {
  if (ref.kind == ItemKind::kSystem) {
    // Checked here so that an unknown system block gives nothing instead of systemRequest's setup
    // fallback.
    if (findBlock(Layout::kSystem, ref.block) == nullptr) return std::nullopt;
    return systemRequest(ref.block);
  }
  const BlockDef* b = findBlock(itemDef(ref.kind).layout, ref.block);
  if (b == nullptr) return std::nullopt;
  // Other blocks go back through blockRequest with their code, so both paths build the same
  // request.
  return blockRequest(ref.kind, ref.index, b->code, ref.repeat);
}

std::optional<Request> partialRequest(const BlockRef& ref, std::size_t offset, std::size_t length) {
  const auto at = locate(ref);
  // The range must lie wholly inside the block: offset 4, length 3 fits a 33-byte part block,
  // since 4 + 3 = 7.
  if (!at || length == 0 || offset + length > at->size) return std::nullopt;
  const auto address = parameterAddress(ref, offset);
  if (!address) return std::nullopt;
  return Request{*address, sizeField(length)};
}

bool sendRequest(Session& session, const std::optional<Request>& request) {
  if (!request) return false;
  session.SendRQ1(request->address, request->size);
  return true;
}

bool requestTemporaryPerformanceBlock(Session& s, int code, int index) {
  return sendRequest(s, blockRequest(ItemKind::kPerformance, 0, code, index));
}
bool requestPartPatchBlock(Session& s, int code, int part, int index) {
  // Part indexes run from 0 to one below kTemporaryIndex. The temporary item goes through the
  // Temporary helpers instead.
  if (part < 0 || part >= kTemporaryIndex) return false;
  return sendRequest(s, blockRequest(ItemKind::kPatch, part, code, index));
}
bool requestPartRhythmBlock(Session& s, int code, int part, int key) {
  if (part < 0 || part >= kTemporaryIndex) return false;
  return sendRequest(s, blockRequest(ItemKind::kRhythm, part, code, key));
}
bool requestTemporaryPatchBlock(Session& s, int code, int index) {
  return sendRequest(s, blockRequest(ItemKind::kPatch, kTemporaryIndex, code, index));
}
bool requestTemporaryRhythmBlock(Session& s, int code, int key) {
  return sendRequest(s, blockRequest(ItemKind::kRhythm, kTemporaryIndex, code, key));
}
bool requestUserPerformanceBlock(Session& s, int n, int code, int index) {
  return sendRequest(s, blockRequest(ItemKind::kUserPerformance, n, code, index));
}
bool requestUserPatchBlock(Session& s, int n, int code, int index) {
  return sendRequest(s, blockRequest(ItemKind::kUserPatch, n, code, index));
}
bool requestUserRhythmBlock(Session& s, int n, int code, int key) {
  return sendRequest(s, blockRequest(ItemKind::kUserRhythm, n, code, key));
}
// The result is not needed, since systemRequest always returns a request.
void requestSetup(Session& s) {
  sendRequest(s, systemRequest(BlockId::kSetup));
}
void requestSystemCommon(Session& s) {
  sendRequest(s, systemRequest(BlockId::kSystemCommon));
}
void requestSystemEq(Session& s) {
  sendRequest(s, systemRequest(BlockId::kSystemEq));
}

bool requestPartBankSelect(Session& s, int part) {
  // Part block offsets 4-6 hold the bank select and program; the part number is the block's
  // repeat.
  return sendRequest(
      s, partialRequest(BlockRef{ItemKind::kPerformance, 0, BlockId::kPart, part}, 4, 3));
}
void requestTemporaryPatchChorusHead(Session& s) {
  // partialRequest refuses this only if locate cannot find the temporary patch's chorus block.
  sendRequest(
      s, partialRequest(BlockRef{ItemKind::kPatch, kTemporaryIndex, BlockId::kChorus, 0}, 0, 4));
}
void requestTemporaryRhythmChorusHead(Session& s) {
  sendRequest(
      s, partialRequest(BlockRef{ItemKind::kRhythm, kTemporaryIndex, BlockId::kChorus, 0}, 0, 4));
}

}  // namespace quillon
