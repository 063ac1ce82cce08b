/*
 * Builds "Performance Midi Filters" as a spec-driven EditorWindow. One table group covers bytes
 * 0-11 of the MIDI channel block, repeated over sixteen channel blocks, one line per channel, with
 * fixed headings and offset 11 stepping on click. PMi and PMv split a flat index into offset and
 * channel to find the bound row. receiveChannels starts an item transfer and asks for channel
 * block 0 only.
 */
#include "windows/perform/d_midi.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "device/engine.h"
#include "device/requests.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/look.h"

namespace quillon {
namespace {

constexpr int kChannels = 16;
constexpr int kBytes = 12;

WindowSpec midiSpec() {
  WindowSpec s;
  s.id = WindowId::D_Midi;
  s.title = "Performance Midi Filters";
  s.layout = Layout::kPerformance;
  s.caption = CaptionForm::kTitle;
  // Becoming active asks for channel 0 as one item: the answers chain through the sixteen.
  s.asks = BlockId::kMidiChannel;
  s.asksAs = transfer::kItem;
  // Offsets 0 to kBytes - 1, that is 0-11; the repeat below runs the group over all sixteen
  // channel blocks.
  Group table{"Receive", BlockId::kMidiChannel, 0, kBytes - 1, Arrange::kTable};
  table.repeat = {Repeat::Over::kBlocks, kChannels, 0};
  table.lineHeading = "Midi Channel";
  s.groups = {table};
  // Offset 11 is the only row that steps on click.
  s.behaviour = {{BlockId::kMidiChannel, 11, 11, Click::step(), {}}};
  // The headings as the window has always read them.
  s.captions = {
      {BlockId::kMidiChannel, 0, " Program Change"},
      {BlockId::kMidiChannel, 1, " Bank Select"},
      {BlockId::kMidiChannel, 2, " Bender"},
      {BlockId::kMidiChannel, 3, " Poly Key Pressure"},
      {BlockId::kMidiChannel, 4, " Channel Pressure"},
      {BlockId::kMidiChannel, 5, " Modulation"},
      {BlockId::kMidiChannel, 6, " Volume"},
      {BlockId::kMidiChannel, 7, " Pan"},
      {BlockId::kMidiChannel, 8, " Expression"},
      {BlockId::kMidiChannel, 9, " Hold-1"},
      {BlockId::kMidiChannel, 10, " Phase Lock"},
      {BlockId::kMidiChannel, 11, " Velocity Curve Type"},
  };
  return s;
}

}  // namespace

D_Midi::D_Midi(WindowContext& context, QWidget* parent)
    : EditorWindow(context, midiSpec(), parent) {
  // The Receive button sits in its own box below the table, pushed right by the stretch.
  QWidget* foot = addBox({}, 3, 0);
  auto* line = new QHBoxLayout(foot);
  line->setContentsMargins(0, 0, 0, 0);
  receive_ = new QPushButton(QStringLiteral("Receive"), foot);
  receive_->setObjectName(QStringLiteral("SSRec"));
  receive_->setToolTip(QStringLiteral("Receive Midi Filters from XV"));
  receive_->setAutoDefault(false);
  describeControl(receive_, QStringLiteral("Receive"), ControlRole::kButton);
  line->addStretch(1);
  line->addWidget(receive_);
  connect(receive_, &QPushButton::clicked, this, [this] { receiveChannels(); });
}

OnOffPicture* D_Midi::PMi(int index) const {
  // The flat index splits as offset = index % 12 and channel = index / 12; index 29 gives offset 5
  // of channel 2.
  const BoundRow* r = row(BlockId::kMidiChannel, index % kBytes, index / kBytes);
  return r != nullptr ? r->picture : nullptr;
}

ClickLabel* D_Midi::PMv(int index) const {
  const BoundRow* r = row(BlockId::kMidiChannel, index % kBytes, index / kBytes);
  // A row with a picture has no value label to return, so PMv only finds rows drawn as a value
  // label.
  return r != nullptr && r->picture == nullptr ? r->value : nullptr;
}

void D_Midi::receiveChannels() {
  const BlockRef first = ParamEditor::perfBlock(BlockId::kMidiChannel, 0);
  const BlockDef* b = findBlock(Layout::kPerformance, BlockId::kMidiChannel);
  // With no definition for the channel block, nothing is sent.
  if (b == nullptr) return;
  // The transfer mode is set before the request goes out, so the answer is handled as an item
  // transfer.
  ctx().engine.exchange.startOperation(transfer::kItem);
  ctx().engine.exchange.ask(blockRequest(first.kind, first.index, b->code, first.repeat));
}

}  // namespace quillon
