// The mixer's model: one parameter shown across the four tones of the patch being edited
// (MixerT), the four waves of the rhythm tone being edited (MixerR) or the parts of the
// performance (MixerP). Choosing a row loads the strips from the image through the set
// operations with Populating on; moving a strip is a set operation of its tone, wave or part.
// The strips' values reach the mixer as any window learns them, from Views::paramShown; while
// EditContext::MixerDrag is set the mixer's sliders stay where the user holds them. Window
// thread only.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "params/mixer_rows.h"

namespace quillon {

class ParamEditor;

enum class MixerFace { kTone, kRhythm, kPart };

// The performance face has a strip for every part of the largest module; a part the module
// does not have shows its stored value on a disabled strip and is never sent.
inline constexpr int kPartStrips = 32;

// What a strip slider takes from the selected row.
struct MixerStrip {
  int lowest = 0;
  int highest = 127;
  int marks = 0;
  bool enabled = true;
};

class Mixer {
 public:
  explicit Mixer(ParamEditor& editor) : editor_(editor) {}
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The row lists, built once: the tone rows (121) and rhythm rows (16) the first time their
  // face is shown, the part rows (29) when the main window loads, which sets PartMixReady.
  void buildToneRows();
  void buildRhythmRows();
  void buildPartRows();
  bool PartMixReady() const { return !part_.rows.empty(); }
  const std::vector<MixRow>& rows(MixerFace face) const;

  // Selects row `row` of a face's list (-1 or a row the list lacks: none) and loads that
  // face's strips: their ranges and marks, then the value of every tone, wave or part from
  // the image, shown with Populating on. Nothing is written or sent.
  void SelectToneRow(int row);
  void SelectRhythmRow(int row);
  void SelectPartRow(int row);
  std::optional<int> selectedRow(MixerFace face) const;
  // The strips as the last selection set them (4 for tones and waves, kPartStrips for parts)
  // and the group slider of the tone and rhythm faces.
  const std::vector<MixerStrip>& strips(MixerFace face) const;
  const MixerStrip& groupSlider(MixerFace face) const;

  // A strip's value changed (strip 0-3, or the part 0-31). Applied only while MixerDrag is
  // set, so values put on the strips by the program are not sent back: a tone strip is
  // SetTonePar of the selected row's offset (an envelope value of CurTone also redraws that
  // envelope, action::Envelope), a wave strip SetRhyWavePar of the rhythm key being edited,
  // a part strip SetPartPar.
  void stripChanged(MixerFace face, int strip, int value);

  // MoveGroup, the group slider of the tone or rhythm face. Press: MixerDrag is set and the
  // four strips' values and the slider's are remembered; a press with the right button puts
  // the four strips at the slider's value. Change: each strip moves by as far as the slider
  // moved since the press, within the row's range, and is applied. Release: MixerDrag is
  // cleared. Press and change return where the four strips now stand, for the window to put
  // them there: nothing for the part face, for a change without a press and while populating.
  using Four = std::array<int, 4>;
  std::optional<Four> pressGroup(MixerFace face, const Four& strips, int groupValue,
                                 bool rightButton);
  std::optional<Four> MoveGroup(MixerFace face, int groupValue);
  void releaseGroup();

 private:
  struct Face {
    std::vector<MixRow> rows;
    std::optional<int> selected;
    std::vector<MixerStrip> strips;
    MixerStrip group;
  };
  Face& face(MixerFace f);
  const Face& face(MixerFace f) const;
  std::optional<int> selectedOffset(MixerFace f) const;
  void select(MixerFace f, int row);

  ParamEditor& editor_;
  Face tone_{{}, {}, std::vector<MixerStrip>(4), {}};
  Face rhythm_{{}, {}, std::vector<MixerStrip>(4), {}};
  Face part_{{}, {}, std::vector<MixerStrip>(kPartStrips), {}};
  std::optional<GroupSlider> group_;
  MixerFace groupFace_ = MixerFace::kTone;
};

}  // namespace quillon
