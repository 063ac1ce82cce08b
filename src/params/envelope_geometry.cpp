/*
 * Maps the envelope times and levels of patch and rhythm tone blocks to drawable geometry.
 * kSources gives, for each EnvelopeKind in enum order, where the four times and the levels sit in
 * the block. envelopeValueAt and EnvelopeStore use it to keep cached EnvelopePoints per kind,
 * filled from a whole block or updated one offset at a time. The segments template turns the
 * points into six line segments for both the large drawing and the thumbnail, and
 * dragEnvelopeHandle turns a pointer position on the large drawing back into a time and level.
 */
#include "params/envelope_geometry.h"

namespace quillon {
namespace {

// Indexed by the EnvelopeKind's value, so the rows must stay in enum order. The TVA rows cover
// only L1-L3.
constexpr std::array<EnvelopeSource, kEnvelopeKinds> kSources{{
    {63, 67, 0, 5},    // patch tone pitch: T 63-66, L0-L4 67-71
    {85, 89, 0, 5},    // patch tone TVF: T 85-88, L0-L4 89-93
    {102, 106, 1, 3},  // patch tone TVA: T 102-105, L1-L3 106-108
    {153, 157, 0, 5},  // rhythm tone pitch: T 153-156, L0-L4 157-161
    {173, 177, 0, 5},  // rhythm tone TVF: T 173-176, L0-L4 177-181
    {186, 190, 1, 3},  // rhythm tone TVA: T 186-189, L1-L3 190-192
}};

constexpr std::array<EnvelopeKind, 3> kPatchKinds{EnvelopeKind::kPatchPitch,
                                                  EnvelopeKind::kPatchTvf, EnvelopeKind::kPatchTva};
constexpr std::array<EnvelopeKind, 3> kRhythmKinds{
    EnvelopeKind::kRhythmPitch, EnvelopeKind::kRhythmTvf, EnvelopeKind::kRhythmTva};

// The six segments through the points, given how x advances per time and for the sustain,
// how y follows a level, and where the tail ends.
template <typename LevelToY>
EnvelopeSegments segments(const EnvelopePoints& p, int x0, int timeScale, int sustain, int tailEnd,
                          LevelToY y) {
  EnvelopeSegments s{};
  EnvelopePoint at{x0, y(p.L[0])};
  auto to = [&](std::size_t i, int dx, int level) {
    const EnvelopePoint next{at.x + dx, y(level)};
    s[i] = {at, next};
    at = next;
  };
  // Segments 0-2 rise through L1-L3, segment 3 is the sustain held at L3 for a fixed width,
  // segment 4 is the release to L4, and segment 5 is the flat tail.
  to(0, timeScale * p.T[0], p.L[1]);
  to(1, timeScale * p.T[1], p.L[2]);
  to(2, timeScale * p.T[2], p.L[3]);
  to(3, sustain, p.L[3]);
  to(4, timeScale * p.T[3], p.L[4]);
  // If the release already ends past tailEnd, the tail collapses to a single point.
  s[5] = {at, {tailEnd > at.x ? tailEnd : at.x, at.y}};
  return s;
}

}  // namespace

const EnvelopeSource& envelopeSource(EnvelopeKind kind) {
  return kSources[static_cast<std::size_t>(kind)];
}

std::optional<EnvelopeValue> envelopeValueAt(bool rhythm, int offset) {
  for (EnvelopeKind kind : rhythm ? kRhythmKinds : kPatchKinds) {
    const EnvelopeSource& s = envelopeSource(kind);
    // Patch offset 65 is kPatchPitch time index 2. Offset 107 is kPatchTva level L2, because TVA
    // levels start at L1.
    if (offset >= s.times && offset < s.times + 4)
      return EnvelopeValue{kind, true, offset - s.times};
    if (offset >= s.levels && offset < s.levels + s.levelCount)
      return EnvelopeValue{kind, false, s.firstLevel + offset - s.levels};
  }
  return std::nullopt;
}

void EnvelopeStore::fill(EnvelopeKind kind, std::span<const Byte> block) {
  const EnvelopeSource& s = envelopeSource(kind);
  // Bytes past the block's end read as 0, so a short block gives zero times and levels instead of
  // reading beyond it.
  auto byte = [&](int offset) {
    return static_cast<std::size_t>(offset) < block.size()
               ? int{block[static_cast<std::size_t>(offset)]}
               : 0;
  };
  EnvelopePoints p;
  for (int i = 0; i < 4; ++i) p.T[static_cast<std::size_t>(i)] = byte(s.times + i);
  for (int i = 0; i < s.levelCount; ++i)
    p.L[static_cast<std::size_t>(s.firstLevel + i)] = byte(s.levels + i);
  points_[static_cast<std::size_t>(kind)] = p;
}

void EnvelopeStore::fillPatchTone(std::span<const Byte> toneBlock) {
  for (EnvelopeKind kind : kPatchKinds) fill(kind, toneBlock);
}

void EnvelopeStore::fillRhythmTone(std::span<const Byte> rhythmToneBlock) {
  for (EnvelopeKind kind : kRhythmKinds) fill(kind, rhythmToneBlock);
}

std::optional<EnvelopeKind> EnvelopeStore::set(bool rhythm, int offset, int value) {
  const auto at = envelopeValueAt(rhythm, offset);
  if (!at) return std::nullopt;
  // Only the cached point changes. The returned kind tells the caller which envelope to redraw.
  EnvelopePoints& p = points_[static_cast<std::size_t>(at->kind)];
  (at->isTime ? p.T[static_cast<std::size_t>(at->index)]
              : p.L[static_cast<std::size_t>(at->index)]) = value;
  return at->kind;
}

EnvelopeSegments largeEnvelope(const EnvelopePoints& points) {
  // One x unit per time unit and a sustain 100 units wide; level 127 is drawn at y 0.
  return segments(points, 0, 1, 100, kEnvelopeTailEnd, [](int level) { return 127 - level; });
}

int thumbnailTimeScale(EnvelopeKind kind) {
  return kind == EnvelopeKind::kPatchPitch ? 4 : 5;
}

EnvelopeSegments thumbnailEnvelope(const EnvelopePoints& points, int timeScale) {
  // Level 0 sits at y 790 and level 127 at y 28.
  return segments(points, kThumbnailLeft, timeScale, kThumbnailSustain, kThumbnailRight,
                  [](int level) { return 790 - 6 * level; });
}

std::array<EnvelopePoint, 5> envelopeHandles(const EnvelopePoints& points) {
  const EnvelopeSegments s = largeEnvelope(points);
  // Handle 4 is the end of the release (segment 4); the end of the sustain is not a handle.
  return {s[0].from, s[0].to, s[1].to, s[2].to, s[4].to};
}

namespace {
int clamp127(int v) {
  return v < 0 ? 0 : v > 127 ? 127 : v;
}
}  // namespace

HandleMove dragEnvelopeHandle(const EnvelopePoints& points, int handle, int x, int y,
                              bool hasLevel0, bool hasLevel4) {
  HandleMove move;
  if (handle < 0 || handle > 4) return move;
  if (handle == 0) {
    // Handle 0 edits only L0, so an envelope without L0 gets an empty move.
    if (hasLevel0) move.level = clamp127(127 - y);
    return move;
  }
  // Handle 4 changes its level only when the envelope has L4.
  if (handle < 4 || hasLevel4) move.level = clamp127(128 - y);
  if (handle == 1) {
    // Handle 1's segment starts at x 0, so its time is x itself, clamped to 0-127.
    move.time = x <= 0 ? 0 : x >= 128 ? 127 : x;
    return move;
  }
  // From the end of the segment before: handles 2 and 3 follow it while more than 1 and less
  // than 126 units right of it, handle 4 (after the sustain) less than 127.
  const std::array<EnvelopePoint, 5> at = envelopeHandles(points);
  // Handle 4 measures from the end of the 100-wide sustain.
  const int start = handle == 4 ? at[3].x + 100 : at[static_cast<std::size_t>(handle - 1)].x;
  const int d = x - start;
  const int farEnd = handle == 4 ? 127 : 126;
  if (d < 0) {
    move.time = 0;
  } else if (d > 127) {
    move.time = 127;
  } else if (d > 1 && d < farEnd) {
    move.time = d;
  }
  return move;
}

int groupShifted(int remembered, int groupAtPress, int groupNow) {
  // The remembered value 100 with the group moved from 40 to 60 gives 120; moved to 80 it gives
  // 140, clamped to 127.
  return clamp127(remembered + groupNow - groupAtPress);
}

}  // namespace quillon
