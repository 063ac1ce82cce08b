/*
 * Builds the rhythm parameter mix window. A list of mix entries chooses one rhythm tone offset,
 * and the framework repeats that single parameter as sixteen slider rows over neighbouring rhythm
 * tone blocks, the first chosen by the vertical slider through setFirstRepeat. Choosing an entry
 * rebuilds the one group for the new offset and refills it when visible. Slider ranges come from
 * rhythmMixRange instead of the parameter's own range. rowBuilt adds a number and a playing note
 * label to each repeated row, and afterFill relabels every row with its key's tone name, note name
 * and note number.
 */
#include "windows/rhythm/r_pmix.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "device/identity.h"
#include "device/image.h"
#include "device/names.h"
#include "midi/keyboard_player.h"
#include "params/param_editor.h"
#include "params/rhythm_mix.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/window_context.h"

namespace quillon {
namespace {

// kRows is the number of repeated rows; kFirst is added to a key index to give its note number, so
// key 0 is note 21.
constexpr int kRows = 16;
constexpr int kFirst = 21;

WindowSpec mixSpec() {
  WindowSpec s;
  s.id = WindowId::R_pMix;
  s.title = "Rhythm Parameter Mix";
  s.layout = Layout::kRhythm;
  s.caption = CaptionForm::kTitle;
  // Sixteen rows of one parameter, each a key from the first the scroll chooses.
  s.groups = {{"",
               BlockId::kRhythmTone,
               14,
               14,
               Arrange::kRows,
               0,
               1,
               1,
               {Repeat::Over::kBlocks, kRows, 0},
               true,
               Control::kSlider}};
  return s;
}

// A note label: pressed, it plays its key and lights up; released, it stops.
class NoteLabel final : public ClickLabel {
 public:
  // The note is read through the callback at each press and release, so the label follows the
  // scroll without being rebuilt.
  NoteLabel(WindowContext& ctx, QWidget* parent, std::function<int()> note)
      : ClickLabel(parent), ctx_(ctx), note_(std::move(note)) {
    dim();
  }

 protected:
  // Only the left button plays: a press sends note-on, 0x90 plus the player's channel, with the
  // player's velocity; the release below sends the matching note-off, 0x80 plus the channel.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    setStyleSheet(QStringLiteral("color: #ff8000;"));
    SendShort(ctx_.session, 0x90 + ctx_.player.channel(), note_(), ctx_.player.velocity());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dim();
    SendShort(ctx_.session, 0x80 + ctx_.player.channel(), note_(), ctx_.player.velocity());
  }

 private:
  void dim() { setStyleSheet(QStringLiteral("color: #d6af56;")); }
  WindowContext& ctx_;
  std::function<int()> note_;
};

}  // namespace

R_pMix::R_pMix(WindowContext& context, QWidget* parent) : EditorWindow(context, mixSpec(), parent) {
  QWidget* pick = addBox({}, 1, 0);
  auto* column = new QVBoxLayout(pick);
  column->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(pick);
  list_->setObjectName(QStringLiteral("RPList"));
  list_->setAccessibleName(QStringLiteral("Parameter"));
  for (const RhythmMixEntry& e : rhythmMixList()) {
    list_->addItem(QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size())));
  }
  list_->setMinimumWidth(twips(this, 2600));
  column->addWidget(list_);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int j) { choose(j); });

  QWidget* head = addBox({}, 0, 1);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  paraLab_ = new QLabel(head);
  paraLab_->setObjectName(QStringLiteral("ParaLab"));
  paraLab_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  headRow->addWidget(paraLab_);
  headRow->addStretch(1);

  QWidget* scroll = addBox({}, 1, 2);
  auto* scrollColumn = new QVBoxLayout(scroll);
  scrollColumn->setContentsMargins(0, 0, 0, 0);
  vsl_ = new QSlider(Qt::Vertical, scroll);
  describeControl(vsl_, QStringLiteral("First Key"), ControlRole::kSlider);
  vsl_->setObjectName(QStringLiteral("VSL"));
  // 88 keys less 16 rows leaves first positions 0 to 72; at 72 the last row is key 87, note 108.
  vsl_->setRange(0, 88 - kRows);
  // Inverted so that the top of the vertical slider is key 0.
  vsl_->setInvertedAppearance(true);
  vsl_->setFocusPolicy(Qt::StrongFocus);
  scrollColumn->addWidget(vsl_);
  connect(vsl_, &QSlider::valueChanged, this, [this](int first) { setFirstRepeat(first); });
  {
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(kRhythmMixFirstEntry);
  }
  choose(kRhythmMixFirstEntry);
}

// The range is looked up by the row's offset in the mix table, whatever the parameter's own range
// is.
std::pair<int, int> R_pMix::rangeOf(const ParamRow& row) const {
  return rhythmMixRange(row.offset);
}

// Rows whose copy is outside 0 to 15 get nothing added. Each repeated row gets its number in
// column 0 and its note label in column 1; the callback captures the copy, so copy 3 with first
// key 10 plays note 10 + 3 + 21 = 34.
void R_pMix::rowBuilt(BoundRow& row, QGridLayout* layout, int line) {
  if (row.copy < 0 || row.copy >= kRows) return;
  const int copy = row.copy;
  auto* note = new NoteLabel(ctx(), layout->parentWidget(),
                             [this, copy] { return firstRepeat() + copy + kFirst; });
  note->setObjectName(QStringLiteral("TPn%1").arg(row.copy));
  auto* number = new QLabel(layout->parentWidget());
  number->setObjectName(QStringLiteral("TPg%1").arg(row.copy));
  number->setMinimumWidth(twips(this, 300));
  layout->addWidget(number, line, 0);
  layout->addWidget(note, line, 1);
  notes_[static_cast<std::size_t>(row.copy)] = note;
  numbers_[static_cast<std::size_t>(row.copy)] = number;
  // Widens the framework's caption so that the tone names written in afterFill have room.
  row.caption->setMinimumWidth(twips(this, 1500));
}

// Row i of the rhythm tone group at the chosen offset, or null when no such row is built.
const BoundRow* R_pMix::rowOf(int i) const {
  return row(BlockId::kRhythmTone, offset_, i);
}

ClickLabel* R_pMix::TPl(int i) const {
  const BoundRow* r = rowOf(i);
  return r != nullptr ? r->caption : nullptr;
}

QSlider* R_pMix::TPs(int i) const {
  const BoundRow* r = rowOf(i);
  return r != nullptr ? r->slider : nullptr;
}

ClickLabel* R_pMix::TPv(int i) const {
  const BoundRow* r = rowOf(i);
  return r != nullptr ? r->value : nullptr;
}

// An entry outside the list does nothing. Otherwise the heading takes the entry's name and group 0
// is rebuilt from offset_ to offset_, so exactly one parameter repeats; a hidden window is not
// filled here.
void R_pMix::choose(int entry) {
  const auto list = rhythmMixList();
  if (entry < 0 || entry >= static_cast<int>(list.size())) return;
  const RhythmMixEntry& e = list[static_cast<std::size_t>(entry)];
  offset_ = e.offset;
  paraLab_->setText(QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size())));
  rebuildGroup(0, offset_, offset_);
  if (isVisible()) fill();
}

void R_pMix::afterFill() {
  // Each row: its key's tone name (column 2 of the key grid), note name and number.
  const int first = firstRepeat();
  for (int i = 0; i < kRows; ++i) {
    const int key = first + i;
    const auto name =
        readBlock(ctx().session.images, ctx().params.rhythmBlock(BlockId::kRhythmTone, key), 0, 12);
    if (ClickLabel* l = TPl(i)) {
      l->setText(QString::fromStdString(itemName(name)));
      // The slider's accessible description joins the note name, the row's tone name and the
      // parameter heading, in that order.
      const QString described = QStringLiteral("%1 %2 %3")
                                    .arg(QString::fromStdString(noteName(key + kFirst)))
                                    .arg(l->text().trimmed())
                                    .arg(paraLab_->text());
      if (QSlider* s = TPs(i)) describeControl(s, described, ControlRole::kSlider, TPv(i));
    }
    notes_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(noteName(key + kFirst)));
    // Name and number come from the same key + kFirst; for example first 0, row 2 shows number 23.
    numbers_[static_cast<std::size_t>(i)]->setText(QString::number(key + kFirst));
  }
}

}  // namespace quillon
