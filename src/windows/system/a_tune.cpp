#include "windows/system/a_tune.h"

namespace quillon {

WindowSpec tuneDeclaration() {
  WindowSpec s;
  s.id = WindowId::A_Tune;
  s.title = "Patch Scale Tune";
  s.layout = Layout::kSystem;
  s.caption = CaptionForm::kTitle;
  // The scale tune switch (system common 6) beside the twelve notes; filled from the image.
  Group sw{"Scale Tune Switch", BlockId::kSystemCommon, 6, 6, Arrange::kRows, 0, 0};
  sw.all = true;
  s.groups = {sw, {"", BlockId::kSystemCommon, 12, 23, Arrange::kRows, 1, 0}};
  return s;
}

EditorWindow* makeTuneWindow(WindowContext& context, QWidget* parent) {
  auto* w = new EditorWindow(context, tuneDeclaration(), parent);
  return w;
}

}  // namespace quillon
