// The patch tool windows. Most are declarations of the editor-window framework: which rows
// of the patch tables they show and in which groups. The envelope windows add the large graph
// with its handles and the group sliders; the split-key window its wave label.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "params/envelope_geometry.h"
#include "windows/framework/editor_window.h"

class QSlider;

namespace quillon {

class EnvelopeGraph;

// The declaration of a patch tool window by name ("F_ComOut", "F_PchMatrix", "E_TonePar",
// "E_Send", "E_CntSw", "E_LFO", "E_PIT", "E_TVF", "E_TVA", "G_Split").
WindowSpec patchToolSpec(std::string_view name);

// Builds a patch tool window of those names (the right class for each).
EditorWindow* makePatchToolWindow(Application& app, std::string_view name,
                                  QWidget* parent = nullptr);

// E_PIT, E_TVF, E_TVA: the envelope's parameters, its time and level sliders, the graph with
// the handles PPP(0)-PPP(4), and the group sliders.
class EnvelopeWindow final : public EditorWindow {
 public:
  EnvelopeWindow(Application& app, std::string_view name, EnvelopeKind kind,
                 QWidget* parent = nullptr);
  EnvelopeGraph* graph() const { return graph_; }
  // HSlider1 "Group Time Slider" and VSlider1 "Group Level Slider".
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

// G_Split: the split key CurSplitKey; its wave label opens the wave selector for samples.
class SplitKeyWindow final : public EditorWindow {
 public:
  explicit SplitKeyWindow(Application& app, QWidget* parent = nullptr);
  QLabel* ToneNum() const { return toneNum_; }
  QLabel* waveName() const { return waveName_; }

 protected:
  void afterFill() override;
  bool valueClicked(BlockId block, int offset, QPoint global) override;

 private:
  QLabel* toneNum_ = nullptr;
  QLabel* waveName_ = nullptr;
};

}  // namespace quillon
