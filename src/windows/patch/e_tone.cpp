#include "windows/patch/e_tone.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "params/param_editor.h"
#include "params/param_tables.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"
#include "windows/framework/group_click.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kTone = BlockId::kTone;

// The nine groups: their first offset, their tool-window code.
constexpr std::array<std::pair<int, int>, 9> kGroups{{
    {52, 12},   // "Wave"
    {12, 20},   // "Send Level"
    {18, 21},   // "Receive"
    {23, 22},   // "Control Switch"
    {58, 40},   // "Pitch Envelope"
    {72, 41},   // "TVF Envelope"
    {94, 42},   // "TVA Envelope"
    {109, 30},  // "LFO 1"
    {123, 31},  // "LFO 2"
}};

WindowSpec toneSpec() {
  WindowSpec s;
  s.id = WindowId::E_Tone;
  s.title = "Patch Tone";
  s.toneTabs = true;
  s.asks = kTone;
  s.editBlock = kTone;  // "&Copy Tone" / "&Paste Tone"
  s.groups = {
      {"Tone", kTone, 0, 10, A::kCells, 0, 0},
      {"", kTone, 17, 17, A::kCells, 1, 0},
      {"Send Level", kTone, 12, 16, A::kCells, 2, 0},
      {"Receive", kTone, 18, 22, A::kCells, 3, 0},
      {"Wave", kTone, 39, 57, A::kCells, 0, 1},
      {"Control Switch", kTone, 23, 38, A::kCells, 1, 1, 2},
      {"LFO 1", kTone, 109, 122, A::kCells, 2, 1},
      {"Pitch Envelope", kTone, 58, 71, A::kCells, 0, 2},
      {"TVA Envelope", kTone, 94, 108, A::kCells, 1, 2},
      {"TVF Envelope", kTone, 72, 93, A::kCells, 0, 3},
      {"LFO 2", kTone, 123, 136, A::kCells, 1, 3},
  };
  s.captions = {{kTone, 39, "Group"},
                {kTone, 40, "Group ID"},
                {kTone, 44, "Number L (mono)"},
                {kTone, 48, "Number R"}};
  // The sixteen control switches share one group here, so each says its control
  // ("Cont. 2 Sw. 3"), where their own window groups them by control ("Switch 3").
  if (const ParamTable* tone = paramTable(Layout::kPatch, kTone)) {
    for (std::size_t offset = 23; offset <= 38; ++offset) {
      if (const ParamRow* r = tone->rowAt(offset)) {
        s.captions.push_back({kTone, static_cast<int>(offset), r->name});
      }
    }
  }
  // A label opens the tool window of its group; the wave numbers the wave selector, the output
  // assign its list ("TONE" left out); the wave group and id do nothing.
  const auto both = [&s](int first, int last, Click c) {
    s.behaviour.push_back({kTone, first, last, c, c});
  };
  both(0, 10, Click::tool(12));
  both(12, 16, Click::tool(20));
  both(17, 17, Click::popup());
  both(18, 22, Click::tool(21));
  both(23, 38, Click::tool(22));
  both(39, 43, Click::nothing());
  both(44, 47, Click::wave(0));
  both(48, 51, Click::wave(1));
  both(52, 57, Click::tool(12));
  both(58, 71, Click::tool(40));
  both(72, 93, Click::tool(41));
  both(94, 108, Click::tool(42));
  both(109, 122, Click::tool(30));
  both(123, 136, Click::tool(31));
  return s;
}

}  // namespace

E_Tone::E_Tone(WindowContext& context, QWidget* parent)
    : EditorWindow(context, toneSpec(), parent) {
  setAutoFillBackground(true);
  toneNo_ = new QLabel(this);
  toneNo_->setObjectName(QStringLiteral("ToneNo"));
  toneNo_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  if (tabRow() != nullptr) tabRow()->insertWidget(0, toneNo_);

  // The envelope pictures and their buttons in the envelope groups.
  pictures_ = addEnvelopePictures(
      *this, {58, 72, 94},
      {EnvelopeKind::kPatchPitch, EnvelopeKind::kPatchTvf, EnvelopeKind::kPatchTva},
      [this](int e) { openGroup(4 + e); });

  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    const BoundRow* first = row(kGroups[g].first);
    if (first == nullptr) continue;
    QWidget* box = first->caption->parentWidget();
    groupBoxes_[g] = box;
    box->setObjectName(QStringLiteral("Tn_G%1").arg(g));
    onGroupClick(box, [this, g] { openGroup(static_cast<int>(g)); });
  }
  // A patch of four tones is chosen: the tabs show tone 1.
  context.views.onAction<action::PatchType>(this, [this](const action::PatchType& a) {
    if (!a.splitKeys && isVisible()) fill();
  });
}

ClickLabel* E_Tone::wave(int i) const {
  static const int kOffsets[] = {39, 40, 44, 48};
  return i >= 0 && i < 4 ? valueLabel(kOffsets[i]) : nullptr;
}

void E_Tone::afterFill() {
  toneNo_->setText(QStringLiteral("TONE %1").arg(ctx().session.edit.CurTone + 1));
  pictures_.update();
}

void E_Tone::openGroup(int g) {
  if (g < 0 || g > 8) return;
  ctx().host.patchToolSwitch(kGroups[static_cast<std::size_t>(g)].second);
}

}  // namespace quillon
