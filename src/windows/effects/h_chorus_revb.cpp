/*
 * Builds the chorus and reverb windows on one shared layout: a type list (and, for reverb, a
 * character list), a level slider on offset 1, parameter rows in SlotRows, and output panels
 * following offset 2. Each constructor fills a Parts record with names, texts and effect editor
 * calls, and build puts it together. An EffectLayout action for the window's transfer id calls
 * layOut. layOut selects the type quietly and lays out the rows for that type against the block
 * being edited at that moment.
 */
#include "windows/effects/h_chorus_revb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QVBoxLayout>

#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"
#include "params/effect_editor.h"
#include "params/string_tables.h"
#include "windows/effects/routing_panels.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/slot_rows.h"

namespace quillon {
namespace {

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList texts(TextList list, int count) {
  QStringList out;
  // Takes the first count entries of a text list, in order.
  for (int i = 0; i < count; ++i) out.push_back(qtext(listText(list, i)));
  return out;
}

EffectWindowSpec chorusSpec() {
  EffectWindowSpec s;
  s.id = WindowId::H_Chorus;
  s.block = BlockId::kChorus;
  s.title = QStringLiteral("Chorus");
  s.librarian = WindowId::Lib_Chorus;
  s.receiveName = QStringLiteral("RecMen");
  s.receiveTip = QStringLiteral("Receive Current Chorus from XV");
  s.exitText = QStringLiteral("E&xit");
  // Offset 11 of the system setup is the chorus master switch.
  s.masterOffset = 11;
  s.masterTip = QStringLiteral("Chorus On/Off");
  return s;
}

EffectWindowSpec reverbSpec() {
  EffectWindowSpec s;
  s.id = WindowId::H_Revb;
  s.block = BlockId::kReverb;
  s.title = QStringLiteral("Reverb");
  s.librarian = WindowId::Lib_Rev;
  s.receiveName = QStringLiteral("RecMen");
  s.receiveTip = QStringLiteral("Receive Current Reverb from XV");
  s.exitText = QStringLiteral("E&xit");
  // Offset 12 of the system setup is the reverb master switch.
  s.masterOffset = 12;
  s.masterTip = QStringLiteral("Reverb On/Off");
  return s;
}

// The rows of a chorus or reverb layout, bound to the parameters they edit.
std::vector<SlotPlace> places(std::span<const SlotLayout> rows, const std::optional<BlockRef>& ref,
                              const std::function<int(int slot)>& offsetOf) {
  // Each place takes its line from the row's index and its offset from offsetOf, which returns -1
  // for a chorus row that has no slot.
  std::vector<SlotPlace> out(rows.size());
  for (std::size_t s = 0; s < rows.size(); ++s) {
    const SlotLayout& l = rows[s];
    SlotPlace& p = out[s];
    p.visible = l.visible;
    p.label = qtext(l.label);
    p.min = l.min;
    p.max = l.max;
    p.line = static_cast<int>(s);
    p.ref = ref;
    p.offset = offsetOf(static_cast<int>(s));
  }
  return out;
}

std::function<std::array<QString, 3>(int)> rowNames(const QString& stem) {
  // For example, stem "CH" and row 3 give "CHl3", "CHv3" and "CHs3".
  return [stem](int s) -> std::array<QString, 3> {
    return {stem + QStringLiteral("l%1").arg(s), stem + QStringLiteral("v%1").arg(s),
            stem + QStringLiteral("s%1").arg(s)};
  };
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What the chorus and reverb windows share.

SendEffectWindow::SendEffectWindow(WindowContext& context, EffectWindowSpec spec, QWidget* parent)
    : EffectWindow(context, std::move(spec), parent) {}

QListWidget* SendEffectWindow::makeFullList(const QString& name, const QString& accessible,
                                            const QStringList& items,
                                            std::function<void(int)> choose) {
  QListWidget* list = makeList(name, accessible, items, std::move(choose), this);
  // The list's height is capped to fit every entry plus a margin, so it does not grow beyond its
  // items.
  list->setMaximumHeight(list->sizeHintForRow(0) * static_cast<int>(items.size()) +
                         twips(this, 120));
  return list;
}

void SendEffectWindow::build(const Parts& parts) {
  auto* top = new QHBoxLayout();
  top->setSpacing(twips(this, 240));
  body()->addLayout(top);
  auto* left = new QVBoxLayout();
  list_ = makeFullList(parts.prefix + QStringLiteral("list"), parts.typeName, parts.types,
                       parts.chooseType);
  left->addWidget(list_);
  if (parts.underTypes) parts.underTypes(left);
  auto* level = new QGridLayout();
  const BlockId block = parts.block;
  // The level row is bound to offset 1 of the block, with a range of 0 to 127.
  const auto row =
      makeSliderRow(QStringLiteral("Level"), parts.prefix + QStringLiteral("Lv1"),
                    parts.prefix + QStringLiteral("Ls1"), 0, 127, block, 1, parts.setLevel, this);
  level_ = row.slider;
  level->addWidget(row.caption, 0, 0);
  level->addWidget(row.slider, 0, 1);
  level->addWidget(row.value, 0, 2);
  left->addLayout(level);
  left->addStretch(1);
  top->addLayout(left);

  rows_ = new SlotRows(ctx().views, parts.slots, rowNames(parts.prefix), this);
  rows_->moved = [this, set = parts.setParameter](int s, int v) {
    // A row move passes the type currently selected in the list, the row and the value. Nothing is
    // sent during a fill.
    if (!populating()) set(list_->currentRow(), s, v);
  };
  top->addWidget(rows_, 1, Qt::AlignTop);

  // The output select panels (the chorus's), then the output panels.
  auto* routing = new QHBoxLayout();
  body()->addLayout(routing);
  routing->addWidget(new QLabel(QStringLiteral("Output Select->"), this));
  if (parts.beforeOutputs) parts.beforeOutputs(routing);
  // The output panels follow offset 2 of the block. A click sets the output and marks the panel at
  // once.
  routing->addWidget(makeOutputs(
      parts.outputPrefix, 2,
      [this, set = parts.setOutput](int i) {
        set(i);
        outputs()->mark(i);  // OutAss
      },
      this));
  routing->addStretch(1);

  ctx().views.onAction<action::EffectLayout>(
      this, [this, window = parts.window](const action::EffectLayout& a) {
        // Only layout actions for this window's transfer id relay its rows.
        if (a.window == window) layOut(a.type, a.character);
      });
  // Until the first layout action arrives, the rows show type 0.
  layOut(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Chorus.

H_Chorus::H_Chorus(WindowContext& context, QWidget* parent)
    : SendEffectWindow(context, chorusSpec(), parent) {
  Parts p;
  p.prefix = QStringLiteral("CH");
  p.typeName = QStringLiteral("Chorus Type");
  p.types = texts(TextList::kChorusTypeTexts, 3);
  p.chooseType = [this](int t) { fx().chooseChorusType(t); };
  p.block = BlockId::kChorus;
  p.setLevel = [this](int v) { fx().SetChorusLevel(v); };
  p.slots = kChorusSlots;
  p.setParameter = [this](int t, int s, int v) { fx().SetChorusPar(t, s, v); };
  p.outputPrefix = QStringLiteral("ChO");
  p.setOutput = [this](int i) { fx().SetChorusOut(i); };
  p.window = transfer::kEffectChorus;
  p.beforeOutputs = [this](QHBoxLayout* routing) {
    // Created inside beforeOutputs, so the select panels sit before the output panels. They follow
    // chorus offset 3.
    selects_ = new RoutingPanels(texts(TextList::kChorusSelectTexts, 3), QStringLiteral("ChA"),
                                 QColor(0x00, 0xC0, 0x00), QColor(0x00, 0xFF, 0x00), this);
    selects_->clicked = [this](int i) {
      if (populating()) return;
      fx().SetChorusSelect(i);
      selects_->mark(i);  // OutSel
    };
    RoutingPanels* selects = selects_;
    bindEffect(BlockId::kChorus, 3, selects_,
               [selects](int v, std::string_view, bool) { selects->mark(v); });
    routing->addWidget(selects_);
  };
  build(p);
}

void H_Chorus::layOut(int t, int) {
  // A type outside 0 to 2 leaves the list's selection alone but still lays out the rows.
  if (t >= 0 && t < 3) selectQuietly(list_, t);
  const auto layout = quillon::ChorusTypeSet(t);
  rows_->relay(places(layout, fx().blockBeingEdited(BlockId::kChorus), [t](int s) {
    const EffectSlot* slot = chorusSlot(t, s);
    // A row with no slot for this type gets offset -1.
    return slot != nullptr ? static_cast<int>(chorusParamOffset(slot->param)) : -1;
  }));
}

// ---------------------------------------------------------------------------------------------
// Reverb.

H_Revb::H_Revb(WindowContext& context, QWidget* parent)
    : SendEffectWindow(context, reverbSpec(), parent) {
  Parts p;
  p.prefix = QStringLiteral("RB");
  p.typeName = QStringLiteral("Reverb Type");
  p.types = texts(TextList::kReverbTypeTexts, 5);
  p.chooseType = [this](int t) { fx().chooseReverbType(t); };
  p.block = BlockId::kReverb;
  p.setLevel = [this](int v) { fx().SetReverbLevel(v); };
  p.slots = kReverbSlots;
  p.setParameter = [this](int t, int s, int v) { fx().SetReverbPar(t, s, v); };
  p.outputPrefix = QStringLiteral("RBO");
  p.setOutput = [this](int i) { fx().SetReverbOut(i); };
  p.window = transfer::kEffectReverb;
  p.underTypes = [this](QVBoxLayout* left) {
    // The character list is built under the type list through underTypes, with the 8 reverb
    // characters.
    characters_ = makeFullList(QStringLiteral("RBTlist"), QStringLiteral("Reverb Character"),
                               texts(TextList::kReverbCharTexts, 8),
                               [this](int c) { fx().chooseReverbCharacter(c); });
    left->addWidget(characters_);
  };
  build(p);
}

void H_Revb::layOut(int t, int c) {
  if (t >= 0 && t < 5) selectQuietly(list_, t);
  const ReverbLayout layout = quillon::ReverbSet(t, c);
  // The character list shows only when the layout asks for it, and is then selected quietly.
  characters_->setVisible(layout.characterList);
  if (layout.characterList) selectQuietly(characters_, layout.character);
  // Reverb offsets depend only on the row, not on the type or character.
  rows_->relay(places(layout.rows, fx().blockBeingEdited(BlockId::kReverb),
                      [](int s) { return static_cast<int>(reverbParamOffset(s)); }));
}

}  // namespace quillon
