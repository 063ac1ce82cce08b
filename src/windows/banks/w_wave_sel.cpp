/*
 * The wave select window edits the left and right waves of the current patch tone, the current
 * rhythm wave, or the sample of a partial split key, chosen by type(). Set_Form reads the edit
 * context and parameters into group_, groupId_, left_ and right_, fills the list for that group
 * and id, and marks the current side and wave. It runs on every show and on edit-context changes
 * that concern the current target. The group buttons and id slider choose which list is shown, and
 * the family buttons scroll the internal list. A click on the list writes the wave for the chosen
 * side, which is held in the session's WavSelLR.
 */
#include "windows/banks/w_wave_sel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "banks/bank_catalogue.h"
#include "params/param_editor.h"
#include "params/string_tables.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/audition.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"

namespace quillon {
namespace {

// Style for the chosen side's label and the group id text, against kOther for the side not chosen.
constexpr const char* kChosen = "color: #00e5ee;";
constexpr const char* kOther = "color: #5a8a90;";

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// Each family is a button label and its menu entries. Each entry holds menu text with an &
// mnemonic and a position in the INT-WAVE list, which jumpTo scrolls to. A family with no entries
// gets a fixed jump.
const std::vector<std::pair<const char*, std::vector<W_WaveSel::FamilyEntry>>>&
W_WaveSel::families() {
  // "Sa&x" starts at the soprano saxes, "&Bells" at the mallets and bells.
  static const std::vector<std::pair<const char*, std::vector<FamilyEntry>>> kFamilies{
      {"Piano", {{"&A. Piano", 0}, {"&Rhodes", 28}, {"&Wurly", 43}, {"&E. Piano", 49}}},
      {"Keyboard", {{"&Clav", 70}, {"&Harpsi", 84}}},
      {"Organ", {{"&Jazz", 87}, {"&Full", 97}, {"&Rock", 99}, {"R&otary", 119}}},
      {"Guitar",
       {{"&Nylon", 122},
        {"&Steel", 132},
        {"&Jazz", 150},
        {"&Clean", 176},
        {"&Drive", 179},
        {"&Harp", 203},
        {"Sita&r", 214},
        {"Sham - &Koto", 223},
        {"&Guitar Noise", 606}}},
      {"Bass", {}},
      {"Brass-Wd",
       {{"&Flute", 281},
        {"&Shahuhachi", 295},
        {"&Clarinet-Oboe", 298},
        {"Sa&x", 315},
        {"&Brass Section", 351},
        {"&Trumpet", 376},
        {"&Horn", 398}}},
      {"Strings", {{"&Violin", 397}, {"&Cello", 403}, {"&Pizz", 410}, {"&Strings", 411}}},
      {"Voice", {{"&Voice Ah-Oh", 446}, {"&Choir", 459}}},
      {"Synth", {{"&Wave", 506}, {"&Synth Saw", 528}, {"S&quare", 547}, {"&Noise", 572}}},
      {"Drums",
       {{"&Snare", 562},
        {"&Kick", 721},
        {"&Tom", 745},
        {"&Open Hat", 792},
        {"&Hi Hat", 775},
        {"C&laps", 813},
        {"&Cymbals", 813},
        {"Co&wbell", 839},
        {"&Loop", 864},
        {"Reverse Snare", 888},
        {"Reverse Tom", 980},
        {"Reverse Hat", 1008}}},
      {"Sound FX", {{"&Bells", 483}}},
  };
  return kFamilies;
}

W_WaveSel::W_WaveSel(WindowContext& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("W_WaveSel"));
  setWindowTitle(QStringLiteral("Wave Select"));
  auto* column = new QVBoxLayout(this);

  // The two sides.
  auto* sides = new QGridLayout();
  sides_ = sides;
  image1_ = new QLabel(QStringLiteral("\u25B6"), this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setStyleSheet(QStringLiteral("color: #ffff00;"));
  for (int s = 0; s < 2; ++s) {
    auto* l = new ClickLabel(this);
    l->setObjectName(QStringLiteral("WaveN%1").arg(s));
    l->setMinimumWidth(twips(this, 2600));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setProperty("tag", s == 0 ? QStringLiteral("T: 1L") : QStringLiteral("T: 1R"));
    // Clicking a side's label makes it the chosen side.
    l->clicked = [this, s](QPoint) { chooseSide(s); };
    waveN_[static_cast<std::size_t>(s)] = l;
    auto* caption = new QLabel(s == 0 ? QStringLiteral("Left") : QStringLiteral("Right"), this);
    sides->addWidget(caption, s, 1);
    sides->addWidget(l, s, 2);
  }
  sides->addWidget(image1_, 0, 0);
  column->addLayout(sides);

  // Groups and their id.
  groupRow_ = new QWidget(this);
  auto* groups = new QHBoxLayout(groupRow_);
  groups->setContentsMargins(0, 0, 0, 0);
  static const char* const kGroups[] = {"INT-WAVE", "SRJV80-EXP", "SRX-EXP", "SAMPLE"};
  for (int g = 0; g < 4; ++g) {
    auto* b = new QPushButton(QString::fromLatin1(kGroups[g]), groupRow_);
    b->setObjectName(QStringLiteral("WGroup%1").arg(g));
    b->setCheckable(true);
    b->setAutoDefault(false);
    // Only the INT-WAVE and SRX-EXP buttons are shown. SAMPLE is reached only when Set_Form sees a
    // split key.
    b->setVisible(g == wave_group::kInternal || g == wave_group::kSrx);
    connect(b, &QPushButton::clicked, this, [this, g] { chooseGroup(g); });
    wGroup_[static_cast<std::size_t>(g)] = b;
    groups->addWidget(b);
  }
  groups->addSpacing(twips(this, 200));
  groups->addWidget(new QLabel(QStringLiteral("Group ID"), groupRow_));
  grs_ = new QSlider(Qt::Horizontal, groupRow_);
  grs_->setObjectName(QStringLiteral("GRS"));
  grs_->setToolTip(QStringLiteral("Time 1"));
  grs_->setRange(0, kMaxWaveGroupId);
  grs_->setMinimumWidth(twips(this, 1200));
  grv_ = new QLabel(QStringLiteral("OFF"), groupRow_);
  grv_->setObjectName(QStringLiteral("GRV"));
  grv_->setMinimumWidth(twips(this, 500));
  grv_->setStyleSheet(QString::fromLatin1(kChosen));
  groups->addWidget(grs_);
  groups->addWidget(grv_);
  groups->addStretch(1);
  // Moving the slider always records the id. The list is rebuilt only for the two expansion
  // groups, since the other groups' lists do not depend on it.
  connect(grs_, &QSlider::valueChanged, this, [this](int v) {
    groupId_ = v;
    grv_->setText(v == 0 ? QStringLiteral("OFF") : QString::number(v));
    if (group_ == wave_group::kSrJv80 || group_ == wave_group::kSrx) {
      fillList();
      showSides();
    }
  });
  column->addWidget(groupRow_);

  // Tones.
  toneRow_ = new QWidget(this);
  auto* tones = new QHBoxLayout(toneRow_);
  tones->setContentsMargins(0, 0, 0, 0);
  twSel_ = new QLabel(QStringLiteral("Tone Select"), toneRow_);
  twSel_->setObjectName(QStringLiteral("TWSel"));
  tones->addWidget(twSel_);
  for (int t = 0; t < 4; ++t) {
    auto* b = new QPushButton(QString::number(t + 1), toneRow_);
    b->setObjectName(QStringLiteral("SSTONE%1").arg(t));
    b->setCheckable(true);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, t] { chooseTone(t); });
    ssTone_[static_cast<std::size_t>(t)] = b;
    tones->addWidget(b);
  }
  // The audition control is only shown for rhythm waves.
  beatMe_ = new AuditionPicture(app_.params, toneRow_);
  tones->addWidget(beatMe_);
  tones->addStretch(1);
  column->addWidget(toneRow_);

  // Families.
  auto* familyRow = new QGridLayout();
  familyRow->setSpacing(twips(this, 30));
  int n = 0;
  for (const auto& [label, entries] : families()) {
    auto* b = new QPushButton(QString::fromLatin1(label), this);
    b->setObjectName(QStringLiteral("mnpCat%1").arg(n));
    b->setAutoDefault(false);
    const auto* family = &entries;
    // The menu is built on each click, parented to the button, and deleted when it closes.
    connect(b, &QPushButton::clicked, this, [this, b, family] {
      if (family->empty()) {
        jumpTo(232);  // "Bass" has no menu
        return;
      }
      auto* menu = new QMenu(b);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      for (const FamilyEntry& e : *family) {
        QAction* a = menu->addAction(QString::fromLatin1(e.text));
        const int at = e.position;
        connect(a, &QAction::triggered, this, [this, at] { jumpTo(at); });
      }
      menu->popup(b->mapToGlobal(QPoint(0, b->height())));
    });
    mnpCat_[static_cast<std::size_t>(n)] = b;
    // Six buttons to a row, so the eleven families take two rows.
    familyRow->addWidget(b, n / 6, n % 6);
    ++n;
  }
  column->addLayout(familyRow);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("WVList"));
  list_->setColumnCount(2);
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setMinimumHeight(twips(this, 3600));
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The clicked item's top-level index is the wave position written by chooseWave.
  connect(list_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { chooseWave(list_->indexOfTopLevelItem(item)); });
  column->addWidget(list_, 1);
  resize(twips(this, 6600), twips(this, 7600));
  // The tone, the rhythm key or its wave changed elsewhere: the window shows the new one.
  app_.views.onAction<action::EditContextChanged>(
      this, [this](const action::EditContextChanged& a) {
        if (!isVisible() || app_.session.edit.Populating) return;
        const WaveTarget t = type();
        // A part change always reloads. A tone, split-key, wave or rhythm-key change reloads only
        // while the window edits that kind of target.
        const bool mine = (a.selector == Selector::kTone && t == WaveTarget::kTone) ||
                          (a.selector == Selector::kSplitKey && t == WaveTarget::kSplitKey) ||
                          ((a.selector == Selector::kWave || a.selector == Selector::kRhythmKey) &&
                           t == WaveTarget::kRhythm) ||
                          a.selector == Selector::kPart;
        if (mine) Set_Form();
      });
}

// 'R' and 'S' pick rhythm and split key, and any other value means a patch tone.
WaveTarget W_WaveSel::type() const {
  const char t = app_.session.edit.WavSelType;
  return t == 'R' ? WaveTarget::kRhythm : t == 'S' ? WaveTarget::kSplitKey : WaveTarget::kTone;
}

int W_WaveSel::side() const {
  return app_.session.edit.WavSelLR;
}

int W_WaveSel::toneOrWave() const {
  // For a rhythm target the tone buttons choose the rhythm key's wave instead of a tone.
  return type() == WaveTarget::kRhythm ? app_.session.edit.CurWave : tone_;
}

void W_WaveSel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Set_Form();
}

void W_WaveSel::Set_Form() {
  // This object lives for the whole rebuild, so every selection made below happens inside the
  // session's populate scope.
  ParamEditor::Populate populating(app_.session);
  const EditContext& e = app_.session.edit;
  const bool performance = e.EditMode == Mode::kPerformance;
  const WaveTarget WavSelType = type();
  const bool sample = WavSelType == WaveTarget::kSplitKey;
  tone_ = e.CurTone;
  toneRow_->setVisible(!sample);
  groupRow_->setVisible(!sample);
  waveN_[1]->setVisible(!sample);
  beatMe_->setVisible(WavSelType == WaveTarget::kRhythm);
  twSel_->setText(WavSelType == WaveTarget::kRhythm ? QStringLiteral("Wave Select")
                                                    : QStringLiteral("Tone Select"));
  // Checks only the button of the current tone, or the current wave for rhythm.
  for (int t = 0; t < 4; ++t) ssTone_[static_cast<std::size_t>(t)]->setChecked(t == toneOrWave());

  const QString part = QStringLiteral(" [Part %1]").arg(e.CurPart + 1);
  switch (WavSelType) {
    case WaveTarget::kTone:
      setWindowTitle(performance
                         ? QStringLiteral("Patch Tone: %1%2 Wave Select").arg(tone_ + 1).arg(part)
                         : QStringLiteral("Patch Tone: %1  Wave Select").arg(tone_ + 1));
      break;
    case WaveTarget::kRhythm: {
      const QString key = qtext(listText(TextList::kNoteNames, e.CurRhythmKey + 21 + 1));
      setWindowTitle(QStringLiteral("Rhythm Tone: %1 Wave: %2").arg(key).arg(e.CurWave + 1) +
                     (performance ? part : QString()) + QStringLiteral(" Wave Select"));
      break;
    }
    case WaveTarget::kSplitKey:
      setWindowTitle(QStringLiteral("Partial Split Key: %1").arg(e.CurSplitKey + 1) +
                     (performance ? part : QString()) + QStringLiteral(" Sample Select"));
      break;
  }

  const WaveFields w = currentWave(app_.params, WavSelType, toneOrWave());
  left_ = w.left;
  right_ = w.right;
  // A split key always uses the SAMPLE group and leaves groupId_ as it was.
  if (sample) {
    chooseGroup(wave_group::kSample);
  } else {
    // groupId_ is set before chooseGroup so that fillList builds the stored id's list. The
    // slider's valueChanged may overwrite it, which is why it is restored afterwards.
    groupId_ = w.groupId;
    chooseGroup(w.group);
    // The group id as stored, clipped to the slider's range (an internal wave keeps its own).
    grs_->setValue(std::clamp(w.groupId, grs_->minimum(), grs_->maximum()));
    groupId_ = w.groupId;
  }
  // The side is restored after the list is filled, and selectCurrent then marks that side's wave
  // in the new list.
  chooseSide(side());
  selectCurrent();
}

void W_WaveSel::chooseGroup(int group) {
  // Out-of-range groups are clamped to 0 to 3.
  group_ = std::clamp(group, 0, 3);
  for (int g = 0; g < 4; ++g) wGroup_[static_cast<std::size_t>(g)]->setChecked(g == group_);
  if (group_ == wave_group::kInternal) {
    groupId_ = 1;
    // Without the blocker the slider's handler would run and set groupId_ a second time.
    const QSignalBlocker blocker(grs_);
    grs_->setValue(1);
    grv_->setText(QStringLiteral("1"));
  }
  fillList();
  showSides();
}

void W_WaveSel::fillList() {
  list_->clear();
  QList<QTreeWidgetItem*> items;
  // Each entry is split at its first blank into the two columns, so "12 Name" gives "12" and
  // "Name". An entry with no blank fills only the first column.
  for (const std::string& entry : waveList(group_, groupId_, app_.catalogue.get())) {
    const auto blank = entry.find(' ');
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(entry.substr(0, blank)));
    item->setText(1, blank == std::string::npos ? QString()
                                                : QString::fromStdString(entry.substr(blank + 1)));
    items.push_back(item);
  }
  list_->addTopLevelItems(items);
}

void W_WaveSel::showSides() {
  // A wave beyond the list leaves its label as it was.
  const auto* catalogue = app_.catalogue.get();
  const std::string left = waveEntry(group_, groupId_, left_, catalogue);
  const std::string right = waveEntry(group_, groupId_, right_, catalogue);
  // An empty entry means the position is outside the list, so the label keeps its old text.
  if (!left.empty()) waveN_[0]->setText(QString::fromStdString(left + " "));
  if (!right.empty()) waveN_[1]->setText(QString::fromStdString(right + " "));
}

void W_WaveSel::selectCurrent() {
  const int wave = side() == 1 ? right_ : left_;
  // A stored wave outside the list leaves the current selection unchanged.
  if (wave < 0 || wave >= list_->topLevelItemCount()) return;
  QTreeWidgetItem* item = list_->topLevelItem(wave);
  // Signals are blocked while the selection moves, so placing the cursor is not treated as a user
  // choice.
  const QSignalBlocker blocker(list_);
  list_->setCurrentItem(item);
  list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void W_WaveSel::chooseSide(int lr) {
  // A split key has only the left side, so any request is forced to side 0.
  const int chosen = lr == 1 && type() != WaveTarget::kSplitKey ? 1 : 0;
  // The side is stored in the session, so side() and later calls see the change.
  app_.session.edit.WavSelLR = chosen;
  for (int s = 0; s < 2; ++s) {
    waveN_[static_cast<std::size_t>(s)]->setStyleSheet(
        QString::fromLatin1(s == chosen ? kChosen : kOther));
  }
  // The marker stands beside the side being chosen.
  sides_->removeWidget(image1_);
  sides_->addWidget(image1_, chosen, 0);
}

void W_WaveSel::chooseTone(int t) {
  if (t < 0 || t > 3) return;
  // The editor's current tone, or the rhythm tone's current wave, through the core's setter.
  app_.params.select(type() == WaveTarget::kRhythm ? Selector::kWave : Selector::kTone, t);
  Set_Form();
}

void W_WaveSel::chooseWave(int position) {
  // Clicks during Set_Form's populate pass and negative positions are ignored.
  if (app_.session.edit.Populating || position < 0) return;
  const WaveTarget WavSelType = type();
  const int WavSelLR = side();
  if (WavSelType == WaveTarget::kSplitKey) {
    left_ = position;
    waveN_[0]->setText(
        QString::fromStdString(waveEntry(group_, groupId_, position, app_.catalogue.get()) + " "));
    // A sample has only one side, so only left_ and the left label change before the sample is
    // written.
    setSplitKeySample(app_.params, position);
    return;
  }
  (WavSelLR == 1 ? right_ : left_) = position;
  // Built after the assignment, so the fields carry the new position together with the current
  // group and id. waveFieldBytes picks the chosen side's bytes.
  const WaveFields w{group_, groupId_, left_, right_};
  waveN_[static_cast<std::size_t>(WavSelLR)]->setText(
      QString::fromStdString(waveEntry(group_, groupId_, position, app_.catalogue.get()) + " "));
  setWave(app_.params, WavSelType, toneOrWave(), waveFieldBytes(w, WavSelLR == 1));
}

void W_WaveSel::jumpTo(int position) {
  if (type() == WaveTarget::kSplitKey) return;  // no "INT-WAVE" for samples
  // Switching to INT-WAVE refills the list first, because family positions index the internal
  // list.
  if (group_ != wave_group::kInternal) chooseGroup(wave_group::kInternal);
  if (position < 0 || position >= list_->topLevelItemCount()) return;
  // Scrolls the entry to the top without selecting it or writing a wave.
  list_->scrollToItem(list_->topLevelItem(position), QAbstractItemView::PositionAtTop);
}

int W_WaveSel::firstVisible() const {
  // The item under a point just inside the viewport's top-left corner is the first visible row. An
  // empty list gives -1.
  QTreeWidgetItem* item = list_->itemAt(QPoint(4, 4));
  return item == nullptr ? -1 : list_->indexOfTopLevelItem(item);
}

}  // namespace quillon
