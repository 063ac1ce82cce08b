/*
 * Builds the patch panel from a declarative WindowSpec and hands it, with four buttons, to
 * EditorPanel. The spec holds common-block groups, the tone mix table's tone switches, captions
 * and the click behaviour of each common offset. Common offset 13 is read as the patch type:
 * nonzero means split keys. That type decides which tone window tonePanel names. It also decides
 * what showPatchType hides, and showPatchType runs both when the panel is filled and when a
 * PatchType action arrives.
 */
#include "windows/patch/f_patch.h"

#include <QPushButton>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "params/param_editor.h"
#include "windows/framework/controls.h"
#include "windows/framework/name_box.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kCommon = BlockId::kCommon;

// The lists a value label of the panel opens; any other label opens "Patch Common Output"
// (tool-window code 0).
bool opensList(int offset) {
  // Only these eight common offsets open a popup list; every other offset from 13 to 42 falls to
  // the default and opens tool window 0.
  switch (offset) {
    case 13:
    case 16:
    case 22:
    case 26:
    case 27:
    case 28:
    case 30:
    case 39:
      return true;
    default:
      return false;
  }
}

WindowSpec patchSpec() {
  WindowSpec s;
  s.id = WindowId::F_Patch;
  s.title = "Patch";
  s.asks = kCommon;
  s.alsoAsks = BlockId::kTmt;
  // Between them the common groups cover each offset from 0 to 42 exactly once; the tone-switch
  // group takes tone mix table offsets 5 to 32 as pictures.
  s.groups = {
      {"", kCommon, 0, 12, A::kHead, 0, 0},
      {"", kCommon, 13, 16, A::kCells, 1, 0},
      {"Tuning", kCommon, 17, 21, A::kCells, 2, 0},
      {"Modify Offset", kCommon, 34, 38, A::kCells, 3, 0},
      {"Pitch Bend Range", kCommon, 41, 42, A::kCells, 4, 0},
      {"Tone Switch",
       BlockId::kTmt,
       5,
       32,
       A::kColumns,
       5,
       0,
       1,
       {},
       true,
       Control::kNone,
       Control::kPicture},
      {"", kCommon, 22, 24, A::kCells, 1, 1},
      {"Portamento", kCommon, 25, 29, A::kCells, 2, 1},
      {"", kCommon, 30, 33, A::kCells, 3, 1},
      {"", kCommon, 39, 40, A::kCells, 4, 1},
  };
  // The tone mix table offsets 5, 14, 23 and 32 are nine apart, the stride of one tone's block of
  // settings, so they caption the four tones' switches 1 to 4.
  s.captions = {
      {kCommon, 29, "Time"},        {kCommon, 33, "One Shot"}, {kCommon, 39, "Output Assign ->>"},
      {kCommon, 40, "TMT Control"}, {BlockId::kTmt, 5, "1"},   {BlockId::kTmt, 14, "2"},
      {BlockId::kTmt, 23, "3"},     {BlockId::kTmt, 32, "4"}};
  // Adds one behaviour entry per common offset from 13 to 42; its first action comes from
  // opensList and its second is always tool window 0.
  for (int offset = 13; offset <= 42; ++offset) {
    s.behaviour.push_back({kCommon, offset, offset,
                           opensList(offset) ? Click::popup() : Click::tool(0), Click::tool(0)});
  }
  s.parts = {{PanelPart::kMasterSwitches, -1, 1}, {PanelPart::kEffects, 2, 0, 1, 2}};
  return s;
}

}  // namespace

F_Patch::F_Patch(WindowContext& context, QWidget* parent)
    : EditorPanel(
          context, patchSpec(), WindowId::Bn_PATCH,
          {{"RECEIVE", "Receive Patch", [this] { ctx().engine.RPQ.SendDatas("RAPTCM", 0); }},
           {"WRITE", nullptr,
            [this] {
              // A local dialog sized to kPatchSize; exec runs it to the end before the lambda
              // returns and destroys it.
              WriteToXV write(ctx(), kPatchSize, this);
              write.exec();
            }},
           {"Matrix Controls", nullptr, [this] { ctx().host.patchToolSwitch(1); }},
           {"Tone Mix Table", nullptr, [this] { ctx().host.patchToolSwitch(13); }}},
          4, parent) {
  // Keeps the layout in step when the patch type is reported from elsewhere; afterFill does the
  // same from the stored value.
  ctx().views.onAction<action::PatchType>(
      this, [this](const action::PatchType& a) { showPatchType(a.splitKeys); });
}

// Null when the panel has no name box.
ClickLabel* F_Patch::PatchName() const {
  NameBox* n = name();
  return n != nullptr ? n->label() : nullptr;
}

// The tone switch picture bound at this tone mix table offset, or null when no row is bound there.
OnOffPicture* F_Patch::TTMi(int offset) const {
  const BoundRow* r = row(BlockId::kTmt, offset);
  return r != nullptr ? r->picture : nullptr;
}

void F_Patch::afterFill() {
  showPatchType(ctx().params.valueAt(refFor(kCommon), 13) != 0);
}

// True only for common offset 13, and only while bankShowing() reports true; every other label
// gets false.
bool F_Patch::valueClicked(BlockId block, int offset, QPoint) {
  // The patch type changes only while the bank window is hidden.
  return block == kCommon && offset == 13 && bankShowing();
}

// Uses the same test as afterFill: common offset 13 nonzero picks the split-key panel, zero picks
// the tone panel.
WindowId F_Patch::tonePanel() const {
  const bool splitKeys = ctx().params.valueAt(refFor(kCommon), 13) != 0;
  return splitKeys ? WindowId::G_Partial : WindowId::E_Tone;
}

std::optional<std::pair<QString, QString>> F_Patch::chosen(int msb, int lsb, int program) const {
  const BankCatalogue* catalogue = ctx().catalogue.get();
  // Without a catalogue, or when the bank select and program match no catalogue place, nothing is
  // chosen.
  if (catalogue == nullptr) return std::nullopt;
  const auto place = catalogue->patchPlace({msb, lsb, program});
  if (!place) return std::nullopt;
  const auto banks = BankList();
  // GM2 rows are numbered after 128: row 5 of the GM2 column becomes 133 and is shown as "<bank>
  // 134"; row 5 of another column is shown as "<bank> 006", zero-padded to three digits.
  const int number = place->column == bank::kGm2 ? 128 + place->row : place->row;
  return std::pair{QString::fromStdString(banks[static_cast<std::size_t>(place->column)]) +
                       QStringLiteral(" %1").arg(number + 1, 3, 10, QLatin1Char('0')),
                   QString::fromStdString(catalogue->patchName(place->row, place->column))};
}

// Hides the third common-parameter control and the widget holding tone 1's switch picture when
// splitKeys is true, and shows them again otherwise.
void F_Patch::showPatchType(bool splitKeys) {
  PC_CmA(3)->setVisible(!splitKeys);
  if (const BoundRow* r = row(BlockId::kTmt, 5)) {
    if (QWidget* box = r->picture->parentWidget()) box->setVisible(!splitKeys);
  }
}

}  // namespace quillon
