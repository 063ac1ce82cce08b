// What the multi-effect, chorus and reverb blocks have in common: the four-byte value
// encoding of their type parameters, which block an edit goes to, and how a run of received
// bytes splits into the fields that the display operations apply one by one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "device/exchange.h"
#include "device/layout.h"
#include "device/session.h"

namespace quillon {

// A type parameter's value v (0 to 32767) travels as four bytes, the four nibbles of
// v + 32768 most significant first: 15 -> 08 00 00 0F, 3022 -> 08 0B 0C 0E.
inline constexpr int kMaxEffectValue = 32767;
std::array<Byte, 4> encodeEffectValue(int v);
// Read back, the first byte is not looked at: v = 256 x second + 16 x third + fourth (each
// byte's low nibble; the module sends nothing else there).
int decodeEffectValue(std::span<const Byte, 4> bytes);

// Block sizes and where their type parameters start.
inline constexpr std::size_t kMfxBlockSize = 145;
inline constexpr std::size_t kChorusBlockSize = 52;
inline constexpr std::size_t kReverbBlockSize = 83;
inline constexpr std::size_t kMfxParamBase = 17;    // parameter p at 17 + 4p, p = 0-31
inline constexpr std::size_t kChorusParamBase = 4;  // p at 4 + 4p, p = 0-11
inline constexpr std::size_t kReverbParamBase = 3;  // p at 3 + 4p, p = 0-19
inline constexpr int kMfxParamCount = 32;
constexpr std::size_t mfxParamOffset(int p) {
  return kMfxParamBase + 4 * static_cast<std::size_t>(p);
}
constexpr std::size_t chorusParamOffset(int p) {
  return kChorusParamBase + 4 * static_cast<std::size_t>(p);
}
constexpr std::size_t reverbParamOffset(int p) {
  return kReverbParamBase + 4 * static_cast<std::size_t>(p);
}
inline constexpr int kChorusParamCount = 12;
inline constexpr int kReverbParamCount = 20;

// The effect block (kMfx, kChorus or kReverb) an edit reads, writes and sends: the temporary
// patch or rhythm set in patch and rhythm mode; in performance mode the performance's own
// block for source 0, else the block of part (source - 1)'s rhythm set when that part plays a
// rhythm set, otherwise of its patch. Nothing for a source outside 0-32.
std::optional<BlockRef> effectBlockBeingEdited(Mode mode, BlockId block, int source,
                                               PartSound sourcePart);

// One field of a run of effect-block bytes, in the order the display operation applies them.
struct EffectField {
  enum class Kind : unsigned char {
    kType,       // offset 0
    kCommon,     // the one-byte fields after the type (levels, outputs, controls)
    kParameter,  // a four-byte type parameter
  };
  Kind kind{};
  std::size_t offset = 0;  // in the block
  int param = -1;          // kParameter: p
  int value = 0;
};

// A run of MFX bytes received at `start` (or read from the image at 0), split as the display
// operation walks it: from 0 every field in turn; at 1-16 only that byte; at 17 + 4p the
// parameters from p on. Any other start, and a last parameter short of its four bytes, give
// nothing.
std::vector<EffectField> splitMfxData(std::size_t start, std::span<const Byte> bytes);
// The same for a chorus run: from 0 the type, level, output assign, output select and
// parameters 0-7; at 1-3 that byte; at 4 the parameters from 0 on.
std::vector<EffectField> splitChorusData(std::size_t start, std::span<const Byte> bytes);
// And a reverb run: from 0 the type, level, output assign and parameters 0-12; at 1 or 2
// that byte; at 3 the parameters from 0 on.
std::vector<EffectField> splitReverbData(std::size_t start, std::span<const Byte> bytes);

}  // namespace quillon
