// The envelopes of the tone being edited as the envelope windows and the tone windows draw
// them: a store of their stored times and levels, and the geometry of the large graph and of
// the thumbnail as line segments. Drawing them is the windows' business.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "device/layout.h"

namespace quillon {

// The six envelopes: pitch, filter (TVF) and amplitude (TVA) of a patch tone and of a rhythm
// tone.
enum class EnvelopeKind : unsigned char {
  kPatchPitch,
  kPatchTvf,
  kPatchTva,
  kRhythmPitch,
  kRhythmTvf,
  kRhythmTva,
};
inline constexpr int kEnvelopeKinds = 6;

// Times T1-T4 (T[0] to T[3]) and levels L0-L4, stored values 0-127 as in the
// image. Pitch levels keep their centre at 64. The TVA envelopes have no L0 and L4: both 0.
struct EnvelopePoints {
  std::array<int, 4> T{};  // T[0] is T1
  std::array<int, 5> L{};
  friend bool operator==(const EnvelopePoints&, const EnvelopePoints&) = default;
};

// Where an envelope's values lie in its tone block: T1-T4 from `times`, and `levelCount`
// levels from `levels` into L[firstLevel]...
struct EnvelopeSource {
  int times;
  int levels;
  int firstLevel;
  int levelCount;
};
const EnvelopeSource& envelopeSource(EnvelopeKind kind);

// The envelope value a tone-block offset holds (a patch tone block, or a rhythm tone block
// when `rhythm`), if any.
struct EnvelopeValue {
  EnvelopeKind kind;
  bool isTime;
  int index;  // time 0-3 (T1-T4) or level 0-4
};
std::optional<EnvelopeValue> envelopeValueAt(bool rhythm, int offset);

// The point store of the tone being edited (CurTone of the patch, CurRhythmKey of the rhythm
// set).
class EnvelopeStore {
 public:
  const EnvelopePoints& operator[](EnvelopeKind kind) const {
    return points_[static_cast<std::size_t>(kind)];
  }
  // Fill: the three envelopes of a patch tone block (137 bytes) or of a rhythm tone block.
  // Bytes the block does not have read as 0.
  void fillPatchTone(std::span<const Byte> toneBlock);
  void fillRhythmTone(std::span<const Byte> rhythmToneBlock);
  // Update one value: the envelope whose value this block offset holds gets the stored value;
  // which envelope that is, or nothing when the offset is no envelope value.
  std::optional<EnvelopeKind> set(bool rhythm, int offset, int value);

 private:
  void fill(EnvelopeKind kind, std::span<const Byte> block);
  std::array<EnvelopePoints, kEnvelopeKinds> points_{};
};

struct EnvelopePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const EnvelopePoint&, const EnvelopePoint&) = default;
};
struct EnvelopeSegment {
  EnvelopePoint from;
  EnvelopePoint to;
  friend bool operator==(const EnvelopeSegment&, const EnvelopeSegment&) = default;
};
// Attack, decay, second decay, sustain, release and the tail after it.
using EnvelopeSegments = std::array<EnvelopeSegment, 6>;

// The large graph: a drawing scale 620 units across and 130 down, y growing downward; one
// time step is one unit across, one level step one unit up from y = 127. The sustain is 100
// units long; the tail runs flat to kEnvelopeTailEnd, just beyond the right edge. The widest
// envelope (all times 127) ends its release at 608.
inline constexpr int kEnvelopeGraphWidth = 620;
inline constexpr int kEnvelopeGraphHeight = 130;
inline constexpr int kEnvelopeTailEnd = kEnvelopeGraphWidth + 1;
EnvelopeSegments largeEnvelope(const EnvelopePoints& points);

// The thumbnail in the tone window's twips: x from 60, k twips per time step, 470 for the
// sustain, the tail to x = 2955; y = 790 - 6 x level.
inline constexpr int kThumbnailLeft = 60;
inline constexpr int kThumbnailSustain = 470;
inline constexpr int kThumbnailRight = 2955;
// k: 4 for the patch tone's pitch envelope, 5 for every other.
int thumbnailTimeScale(EnvelopeKind kind);
EnvelopeSegments thumbnailEnvelope(const EnvelopePoints& points, int timeScale);

// The five handles of the large graph sit on the segment ends: handle 0 at the start, 1 to 3
// at the ends of the first three segments, 4 at the end of the release.
std::array<EnvelopePoint, 5> envelopeHandles(const EnvelopePoints& points);

// What dragging a handle to (x, y) of the large graph makes of the envelope: handle h moves
// time h (T[h - 1], handles 1-4) and level h (L[h]). A time follows the pointer's distance
// from the end of the segment before (from 0 for handle 1); a level is 127 - y for handle 0
// and 128 - y for the others; both are clamped to 0-127. Handle 4 starts after the sustain.
// Near the segment's start and at the far end the time keeps its value, so a handle resting
// on its segment's start does not jump. An envelope without L0 or L4 (the TVA envelopes)
// leaves those levels alone.
struct HandleMove {
  std::optional<int> time;   // the new T[handle - 1]
  std::optional<int> level;  // the new L[handle]
};
HandleMove dragEnvelopeHandle(const EnvelopePoints& points, int handle, int x, int y,
                              bool hasLevel0, bool hasLevel4);

// The group sliders move all four times (or all levels) together: a value remembered when the
// group slider was pressed, shifted by how far the group slider has moved since, in 0-127.
int groupShifted(int remembered, int groupAtPress, int groupNow);

}  // namespace quillon
