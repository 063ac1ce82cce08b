// The patch tool windows, declarations of the editor-window framework: which rows of the patch
// tables they show and in which groups. The envelope windows add the large graph with its
// handles and the group sliders (the framework's envelope window); the split-key window its
// sample name and key number.
#pragma once

#include <string_view>

#include "device/window_id.h"
#include "windows/framework/editor_window.h"

namespace quillon {

// The declaration of a patch tool window: F_ComOut, F_PchMatrix, F_TMT, E_TonePar, E_Send,
// E_CntSw, E_LFO, E_PIT, E_TVF, E_TVA or G_Split.
WindowSpec patchToolSpec(WindowId id);

// Builds a patch tool window of those (the envelope and split-key windows by their class).
EditorWindow* makePatchToolWindow(WindowContext& context, WindowId id, QWidget* parent = nullptr);

// G_Split: the split key CurSplitKey; its wave label opens the wave selector for samples.
class SplitKeyWindow final : public EditorWindow {
 public:
  explicit SplitKeyWindow(WindowContext& context, QWidget* parent = nullptr);
  QLabel* ToneNum() const { return toneNum_; }
  QLabel* waveName() const { return waveName_; }

 protected:
  void afterFill() override;
  std::pair<int, int> rangeOf(const ParamRow& row) const override;

 private:
  QLabel* toneNum_ = nullptr;
  QLabel* waveName_ = nullptr;
};

}  // namespace quillon
