// The envelope windows of the patch and rhythm tones (E_PIT, E_TVF, E_TVA, R_PIT, R_TVF, R_TVA):
// the envelope's parameters as declared, the large graph with the handles PPP(0)-PPP(4) and the
// group sliders HSlider1 "Group Time Slider" and VSlider1 "Group Level Slider". A dragged handle
// moves the sliders, whose change events set the parameters; releasing a slider or dropping a
// handle draws the envelope's thumbnail again.
#pragma once

#include <array>

#include "params/envelope_geometry.h"
#include "windows/framework/editor_window.h"

class QPushButton;
class QSlider;

namespace quillon {

class EnvelopeGraph;
class EnvelopeThumb;

// The small pictures of a tone's three envelopes (pitch, TVF, TVA) on a tone panel, each under
// the rows of its group (the group of the row at `firstOffsets[e]`) with its button TnEn(4 + e),
// which runs `open(e)`. The pictures are drawn again whenever the core says their envelope
// changed.
struct EnvelopePictures {
  std::array<EnvelopeThumb*, 3> thumbs{};
  std::array<QPushButton*, 3> buttons{};
  void update();
};
EnvelopePictures addEnvelopePictures(EditorWindow& window, std::array<int, 3> firstOffsets,
                                     std::array<EnvelopeKind, 3> kinds,
                                     std::function<void(int envelope)> open);

class EnvelopeWindow final : public EditorWindow {
 public:
  EnvelopeWindow(WindowContext& context, WindowSpec spec, EnvelopeKind kind,
                 QWidget* parent = nullptr);
  EnvelopeGraph* graph() const { return graph_; }
  QSlider* groupTime() const { return groupTime_; }
  QSlider* groupLevel() const { return groupLevel_; }
  // A press on a group slider (the right button sets every value to the group value first).
  void pressGroup(bool levels, bool rightButton);
  // The offsets of time 1-4 and of level i (-1 where the envelope has none).
  int timeOffset(int i) const;
  int levelOffset(int i) const;

 protected:
  void afterFill() override;
  void edited(BlockId block, int offset) override;
  void sliderReleased(BlockId block, int offset) override;
  void deactivated() override;

 private:
  void moveGroup(bool levels, int value);
  void redrawThumbnail();
  bool isEnvelopeValue(int offset) const;
  EnvelopeKind kind_;
  EnvelopeGraph* graph_ = nullptr;
  QSlider* groupTime_ = nullptr;
  QSlider* groupLevel_ = nullptr;
  struct Remembered {
    bool set = false;
    int group = 0;
    std::array<int, 5> values{};
  };
  std::array<Remembered, 2> remembered_{};  // times, levels
};

}  // namespace quillon
