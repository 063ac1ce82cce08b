// Every data request the editor issues: whole blocks, the name scans and the few partial
// requests. The module answers a request with one DT1 of the whole block from its first byte.
#pragma once

#include <optional>

#include "device/address.h"

namespace quillon {

class Session;

// Block code that asks for the name scan (the first 14 bytes of a user item's common block).
inline constexpr int kNameScanCode = 100;
inline constexpr int kNameScanSize = 14;

struct Request {
  Address address;
  SizeField size;
  friend bool operator==(const Request&, const Request&) = default;
};

// The request for a block given by its code (00h common, 02h MFX, 04h chorus, 06h reverb,
// 10h TMT / MIDI channel / rhythm tone, 20h tone / part, 30h split key) and repeat index.
// Block code 100 asks for the name scan of a user item. Any other code: nothing.
std::optional<Request> blockRequest(ItemKind kind, int index, int code, int repeat);
// The setup, system common and system EQ blocks.
Request systemRequest(BlockId block);
// The request for a whole block, of any item (the system's included).
std::optional<Request> requestForBlock(const BlockRef& ref);
// A request for `length` bytes from `offset` inside a block.
std::optional<Request> partialRequest(const BlockRef& ref, std::size_t offset, std::size_t length);

// The size field of a request: 00 00 (n div 128) (n mod 128) for the sizes the editor asks.
SizeField sizeField(std::size_t n);

// Sends the request, when there is one. Returns whether anything was sent.
bool sendRequest(Session& session, const std::optional<Request>& request);

// Named requests of the editor, each one RQ1.
bool requestTemporaryPerformanceBlock(Session& s, int code, int index);
bool requestPartPatchBlock(Session& s, int code, int part, int index);
bool requestPartRhythmBlock(Session& s, int code, int part, int key);
bool requestTemporaryPatchBlock(Session& s, int code, int index);
bool requestTemporaryRhythmBlock(Session& s, int code, int key);
bool requestUserPerformanceBlock(Session& s, int n, int code, int index);
bool requestUserPatchBlock(Session& s, int n, int code, int index);
bool requestUserRhythmBlock(Session& s, int n, int code, int key);
void requestSetup(Session& s);
void requestSystemCommon(Session& s);
void requestSystemEq(Session& s);
// 3 bytes at 10 00 (20h + p) 04: the bank select and program number of part p.
bool requestPartBankSelect(Session& s, int part);
// 4 bytes at the start of the chorus block of the temporary patch / rhythm set.
void requestTemporaryPatchChorusHead(Session& s);
void requestTemporaryRhythmChorusHead(Session& s);

}  // namespace quillon
