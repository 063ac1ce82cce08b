/*
 * Declares the performance panel through a WindowSpec handed to EditorPanel, then adds five "S"
 * buttons beside the source values. A performance picked in the bank window has its number and
 * name shown before its data arrives. Tool and source buttons are on only when the panel is
 * enabled and their window is registered with the host. This is rechecked on show, on fill and in
 * enableOwn. Clicks on the source values open the effect window or the source window. A resize
 * moves the part panel and the bank window to the right edge.
 */
#include "windows/perform/d_perform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "params/param_editor.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"
#include "windows/perform/d_part.h"
#include "windows/perform/perform_tools.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kCommon = BlockId::kCommon;

WindowSpec performSpec() {
  WindowSpec s;
  s.id = WindowId::D_Perform;
  s.title = "Performance";
  s.layout = Layout::kPerformance;
  s.asks = kCommon;
  // Each group names a block and an inclusive offset range: the head at 0, offsets 12-15, and the
  // five sources at 48-52.
  s.groups = {
      {"", kCommon, 0, 0, A::kHead, 0, 0},
      {"", kCommon, 12, 15, A::kCells, 1, 0},
      {"Sources", kCommon, 48, 52, A::kCells, 1, 1},
  };
  s.captions = {{kCommon, 51, "Source"}, {kCommon, 52, "Source"}};
  s.parts = {{PanelPart::kMasterSwitches, 2, 1}, {PanelPart::kEffects, 3, 0, 1, 2}};
  return s;
}

// The tool windows of the buttons "Reserve Voices", "Perform MIDI", "MFX Routing" and
// "Key Zones" (PF_CmA(2) to PF_CmA(5)).
constexpr std::array<WindowId, 4> kTools = {WindowId::D_Reserv, WindowId::D_Midi, WindowId::H_FXMix,
                                            WindowId::D_Zones};
constexpr std::array<const char*, 4> kToolTips = {"Voice Reserve", "Performance Midi Filters",
                                                  "MFX Routing", "Performance Keyboard Zones"};
constexpr std::array<const char*, 5> kSourceTips = {"Select MFX 1 Source", "Select MFX 2 Source",
                                                    "Select MFX 3 Source", "Select Chorus Source",
                                                    "Select Reverb Source"};

}  // namespace

D_Perform::D_Perform(WindowContext& context, QWidget* parent)
    : EditorPanel(context, performSpec(), WindowId::Bn_PERF,
                  {{"RECEIVE", "Receive Performance from XV",
                    [this] { ctx().engine.RPQ.SendDatas("RWPF", 0); }},
                   {"WRITE", "Write Performance to XV memory",
                    [this] {
                      WriteToXV write(ctx(), kPerformanceSize, this);
                      write.exec();
                    }},
                   {"Reserve Voices", kToolTips[0], [this] { ctx().host.show(kTools[0]); }},
                   {"Perform MIDI", kToolTips[1], [this] { ctx().host.show(kTools[1]); }},
                   {"MFX Routing", kToolTips[2], [this] { ctx().host.show(kTools[2]); }},
                   {"Key Zones", kToolTips[3], [this] { ctx().host.show(kTools[3]); }}},
                  5, parent) {
  // The source buttons, each on its source's line: the source window chooses for the offset it
  // is given.
  for (int i = 0; i < 5; ++i) {
    // i from 0 to 4 maps to offsets 48-52, the order kSourceTips, sources_ and MFXsel share.
    const int offset = 48 + i;
    ClickLabel* value = valueLabel(offset);
    // The button goes into the value label's own container, so it can share the value's line.
    QWidget* box = value->parentWidget();
    auto* b = new QPushButton(QStringLiteral("S"), box);
    b->setObjectName(QStringLiteral("MFXsel%1").arg(offset));
    b->setAccessibleName(QString::fromLatin1(kSourceTips[static_cast<std::size_t>(i)]));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->setFixedWidth(twips(this, 400));
    connect(b, &QPushButton::clicked, this,
            [this, offset] { openEffectSource(ctx().host, offset); });
    // Only in a grid layout does the button get a place: the cell after the value's span. A value
    // at column 1 spanning 2 columns puts the button in column 3.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
      const int at = grid->indexOf(value);
      int line = 0, column = 0, rows = 0, columns = 0;
      grid->getItemPosition(at, &line, &column, &rows, &columns);
      grid->addWidget(b, line, column + columns);
    }
    sources_[static_cast<std::size_t>(i)] = b;
  }
  // A performance chosen in the bank window: its name until its data arrives.
  context.views.onAction<action::ShowPerformance>(this, [this](const action::ShowPerformance& a) {
    // With no catalogue yet, the number and name stay as they were.
    const BankCatalogue* c = ctx().catalogue.get();
    if (c == nullptr) return;
    // Every catalogue slot is searched for the bank select; the first match is shown and the
    // search ends.
    for (int column = 0; column < kPerfColumns; ++column) {
      for (int r = 0; r < kPerfRows; ++r) {
        const auto sel = c->perfSelect(r, column);
        if (!sel || sel->msb != a.msb || sel->lsb != a.lsb || sel->program != a.program) continue;
        // Bank, then the program counted from 1 in three digits. Column 0 is USER and 1 is PSET;
        // from 2 on the columns are CD-A, CD-B and so on. Row 4 of column 3 reads "CD-B 005".
        chosenNumber()->setText(
            QStringLiteral("%1 %2")
                .arg(column == 0   ? QStringLiteral("USER")
                     : column == 1 ? QStringLiteral("PSET")
                                   : QStringLiteral("CD-%1").arg(QChar(u'A' + column - 2)))
                .arg(r + 1, 3, 10, QLatin1Char('0')));
        if (NameBox* n = name()) n->setName(QString::fromStdString(c->perfName(r, column)));
        return;
      }
    }
  });
  // The chorus and reverb sources share their caption; the tips and the names tell them apart.
  for (const auto& [offset, what] :
       {std::pair{51, "Chorus Source"}, std::pair{52, "Reverb Source"}}) {
    captionLabel(offset)->setToolTip(QString::fromLatin1(what));
    valueLabel(offset)->setToolTip(QString::fromLatin1(what));
    valueLabel(offset)->setAccessibleName(QString::fromLatin1(what));
  }
  enableTools();
}

ClickLabel* D_Perform::PerfName() const {
  NameBox* n = name();
  // Null while the panel has no name box.
  return n != nullptr ? n->label() : nullptr;
}

QPushButton* D_Perform::MFXsel(int offset) const {
  // Any offset outside 48-52 gives null.
  return offset >= 48 && offset <= 52 ? sources_[static_cast<std::size_t>(offset - 48)] : nullptr;
}

void D_Perform::enableTools() {
  WindowHost& host = ctx().host;
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    // Tool i sits on button i + 2, since buttons 0 and 1 are RECEIVE and WRITE.
    QPushButton* b = PC_CmA(static_cast<int>(i) + 2);
    const bool there = host.window(kTools[i]) != nullptr;
    // A window not yet registered keeps its button off even on an enabled panel, and the tip says
    // why.
    b->setEnabled(enabled_ && there);
    setEnabledTips(b, QString::fromLatin1(kToolTips[i]),
                   there ? QStringLiteral("Press SELECT to edit the performance")
                         : QStringLiteral("%1: not available yet").arg(kToolTips[i]));
  }
  // One source window serves all five source buttons.
  const bool source = host.window(WindowId::D_MFXsource) != nullptr;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    sources_[i]->setEnabled(enabled_ && source);
    setEnabledTips(sources_[i], QString::fromLatin1(kSourceTips[i]),
                   source ? QStringLiteral("Press SELECT to edit the performance")
                          : QStringLiteral("The source window is not available yet"));
  }
}

void D_Perform::showEvent(QShowEvent* event) {
  // Rechecked before showing, since tool windows may have been registered after this panel was
  // built.
  enableTools();
  EditorPanel::showEvent(event);
}

void D_Perform::resizeEvent(QResizeEvent* event) {
  EditorPanel::resizeEvent(event);
  // The part panel and the bank window stand at its right edge, whatever its texts made it.
  WindowHost& host = ctx().host;
  for (const WindowId beside : {WindowId::D_Part, WindowId::Bn_PERF}) {
    // Only a window that is docked as a panel and visible is moved, to this panel's right edge and
    // top.
    if (!host.isPanel(beside) || !host.isVisible(beside)) continue;
    host.move(beside, x() + width(), y());
    // layoutPanels may be unset; it is told 0 for the part panel and 1 for the bank window.
    if (host.layoutPanels) host.layoutPanels(beside == WindowId::D_Part ? 0 : 1);
  }
}

void D_Perform::afterFill() {
  enableTools();
}

void D_Perform::enableOwn(bool on) {
  enabled_ = on;
  // Until the constructor has made the source buttons, only the flag is kept, since enableTools
  // would reach null buttons.
  if (sources_[0] != nullptr) enableTools();
}

void D_Perform::editingShown() {
  // When editing is shown, the part panel, if registered, asks the module for every part.
  if (auto* part = dynamic_cast<D_Part*>(ctx().host.window(WindowId::D_Part))) part->GetAllParts();
}

bool D_Perform::valueClicked(BlockId block, int offset, QPoint) {
  // Other blocks and offsets return false and are left to the caller.
  if (block != kCommon || offset < 48 || offset > 52) return false;
  if (offset <= 50) {
    // The multi-effect of the source: the effect window edits MFX A, B or C.
    ctx().session.edit.CurMfxSlot = offset - 48;
    ctx().host.show(WindowId::H_MFX);
  } else {
    // 51 and 52, the chorus and reverb sources, open the source window, as their S buttons do.
    openEffectSource(ctx().host, offset);
  }
  return true;
}

std::optional<std::pair<QString, QString>> D_Perform::chosen(int, int, int) const {
  // A patch or rhythm set chosen is a part's business, not the performance's name.
  return std::nullopt;
}

}  // namespace quillon
