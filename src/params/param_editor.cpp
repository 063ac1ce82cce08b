/*
 * Connects the editor windows to the session's parameter image. The Set functions all go through
 * change, which checks the edit against the part count, the keyboard range and the history's
 * locks, then calls set. set shows the value in any open window that displays it (present),
 * applies the knock-on effects (followUp) and writes it to the image and the module (store). The
 * fill and Show functions redraw windows from the image under a Populate guard, so nothing is sent
 * and locks are not checked. applyChange takes a change received from the module and applies it
 * row by row. parts_ caches each part's decoded sound and flags for the part windows.
 */
#include "params/param_editor.h"

#include <algorithm>

#include "device/memory_map.h"
#include "device/names.h"
#include "device/system_data.h"
#include "device/transmit_plan.h"
#include "midi/midi_port.h"
#include "params/effect_block.h"

namespace quillon {

namespace {

// ShowTone refreshes each of these that is open after any tone block arrives; kRhyToneWindows are
// refreshed by ShowRhyTone only for the current rhythm key.
constexpr WindowId kToneWindows[] = {WindowId::E_CntSw, WindowId::E_LFO,     WindowId::E_PIT,
                                     WindowId::E_Send,  WindowId::E_TonePar, WindowId::E_TVA,
                                     WindowId::E_TVF};
constexpr WindowId kRhyToneWindows[] = {WindowId::R_PIT, WindowId::R_Send, WindowId::R_TonePar,
                                        WindowId::R_TVA, WindowId::R_TVF,  WindowId::R_WMT};

// Windows that show a stretch of a block rather than the rows they own.
struct Overview {
  WindowId window;
  Layout layout;
  BlockId block;
  // first and last are inclusive offsets, tested with between.
  int first;
  int last;
};
// fills decides an overview window from this table alone. fillWindow fills the stretch from the
// current tone or rhythm key; for example, E_Tone shows offsets 0-136 of CurTone's tone block.
constexpr Overview kOverviews[] = {
    {WindowId::E_Tone, Layout::kPatch, BlockId::kTone, 0, 136},
    {WindowId::F_Patch, Layout::kPatch, BlockId::kCommon, 0, 42},
    {WindowId::N_Patch, Layout::kPatch, BlockId::kCommon, 0, 13},
    {WindowId::RR_Rhythm, Layout::kRhythm, BlockId::kCommon, 0, 17},
    {WindowId::N_Rhythm, Layout::kRhythm, BlockId::kCommon, 0, 17},
    {WindowId::R_Tone, Layout::kRhythm, BlockId::kRhythmTone, 0, 192},
};

bool between(int v, int lo, int hi) {
  // Both bounds are inclusive: between(3, 0, 3) is true.
  return v >= lo && v <= hi;
}

// The wave fields of a tone (39-51) or of a rhythm tone's wave (b + 1 to b + 13): the wave
// selection and the wave display own them.
bool isWaveField(BlockId block, int offset) {
  if (block == BlockId::kTone) return between(offset, 39, 51);
  // A rhythm tone holds four waves of 29 bytes from offset 33, so 33-148 covers them all. The
  // remainder within a wave selects the wave fields: offset 63 gives 30 % 29 = 1, a wave field of
  // wave 2, while offset 62 gives 0 and is not one.
  if (block == BlockId::kRhythmTone && between(offset, 33, 148)) {
    return between((offset - 33) % 29, 1, 13);
  }
  return false;
}

Byte seven(int v) {
  // Clamps to 7 bits before narrowing: 200 becomes 127 and -1 becomes 0.
  return static_cast<Byte>(std::clamp(v, 0, 127));
}

}  // namespace

ParamEditor::ParamEditor(Engine& engine, SoundCatalogue* catalogue)
    : engine_(engine),
      session_(engine.session),
      catalogue_(catalogue != nullptr ? catalogue : &defaultCatalogue_) {
  // The editor takes over as the dispatcher's parameter sink and the kParameters observer, both of
  // which the destructor hands back.
  engine_.dispatcher.setParameterSink(this);
  engine_.exchange.observe(ExchangeRole::kParameters, this);
  // Short messages go out only while the session has an output port; otherwise they are dropped.
  SendShort = [this](std::span<const Byte> m) {
    if (session_.output() != nullptr) session_.output()->send(m);
  };
  engine_.system.soundChosen = [this](int setupOffset, int msb, int lsb, int program) {
    chose(setupOffset, msb, lsb, program);
  };
}

ParamEditor::~ParamEditor() {
  // Restores the image sink, stops observing and clears soundChosen so none of them calls a
  // destroyed editor. The pending redraw timer is cancelled because its lambda captures this.
  engine_.dispatcher.setParameterSink(&engine_.imageSink);
  engine_.exchange.forget(ExchangeRole::kParameters, this);
  engine_.system.soundChosen = nullptr;
  if (redrawTimer_) engine_.exchange.scheduler().cancel(*redrawTimer_);
}

// A sound chosen starts the history of what it chose (or brings its own back) and forgets the
// compare's A.
void ParamEditor::chose(int setupOffset, int msb, int lsb, int program) {
  // A setup offset of 4 selects the performance. Any other offset chooses by the MSB's part sound,
  // rhythm or otherwise patch.
  const EditArea area = setupOffset == 4                       ? EditArea::kPerformance
                        : partSound(msb) == PartSound::kRhythm ? EditArea::kRhythm
                                                               : EditArea::kPatch;
  compare_.reset(area);
  history_.chose(area, ItemChoice{msb, lsb, program});
}

bool ParamEditor::lockedOut(const BlockRef& ref) {
  // While populating, no lock applies, so data arriving from the module is always stored.
  if (session_.edit.Populating) return false;
  const auto area = editAreaOf(ref);
  // A block with no edit area, or an area the history does not lock, is never locked out.
  const std::string* why = area ? history_.lockedBecause(*area) : nullptr;
  if (why == nullptr) return false;
  session_.views().statusText(StatusTarget::kStatus, *why);
  // The control that moved shows the image's value again once the refused operation is over.
  if (std::find(redraw_.begin(), redraw_.end(), ref) == redraw_.end()) redraw_.push_back(ref);
  if (!redrawTimer_) {
    redrawTimer_ = engine_.exchange.scheduler().after(Micros{0}, [this] {
      redrawTimer_.reset();
      // The queue is moved out and then cleared, because a moved-from vector is not guaranteed to
      // be empty. The redraws run under Populate, so they send nothing and this check passes
      // straight through for them.
      const auto refs = std::move(redraw_);
      redraw_.clear();
      Populate populating(session_);
      for (const BlockRef& r : refs) {
        session_.views().blockArrived(r, Refresh::kBlock);
        blockArrived(r);
      }
    });
  }
  return true;
}

bool ParamEditor::open(WindowId window) const {
  return session_.windows.isOpen(window);
}

// ---------------------------------------------------------------------------------------------
// Items and blocks being edited.

BlockRef ParamEditor::patchBlock(BlockId block, int repeat) const {
  // In the performance the item edited is the current part's patch or rhythm set; otherwise it is
  // the temporary item.
  const int item = mode() == Mode::kPerformance ? session_.edit.CurPart : kTemporaryIndex;
  return {ItemKind::kPatch, item, block, repeat};
}

BlockRef ParamEditor::rhythmBlock(BlockId block, int repeat) const {
  const int item = mode() == Mode::kPerformance ? session_.edit.CurPart : kTemporaryIndex;
  return {ItemKind::kRhythm, item, block, repeat};
}

BlockRef ParamEditor::perfBlock(BlockId block, int repeat) {
  return {ItemKind::kPerformance, 0, block, repeat};
}

void ParamEditor::select(Selector which, int value) {
  EditContext& e = session_.edit;
  // Tone and wave allow 0-3, part 0-31, and the two key selectors 0-87. An out-of-range value
  // changes nothing and tells no window.
  const int highest = which == Selector::kTone || which == Selector::kWave ? 3
                      : which == Selector::kPart                           ? 31
                                                                           : 87;
  if (!between(value, 0, highest)) return;
  switch (which) {
    case Selector::kTone:
      e.CurTone = value;
      break;
    case Selector::kSplitKey:
      e.CurSplitKey = value;
      break;
    case Selector::kRhythmKey:
      e.CurRhythmKey = value;
      break;
    case Selector::kPart:
      e.CurPart = value;
      break;
    case Selector::kWave:
      e.CurWave = value;
      break;
  }
  session_.views().windowAction(action::EditContextChanged{which});
}

void ParamEditor::ShowEnvelope(EnvelopeKind kind) {
  session_.views().windowAction(action::Envelope{static_cast<int>(kind)});
}

int ParamEditor::selected(Selector which) const {
  const EditContext& e = session_.edit;
  switch (which) {
    case Selector::kTone:
      return e.CurTone;
    case Selector::kSplitKey:
      return e.CurSplitKey;
    case Selector::kRhythmKey:
      return e.CurRhythmKey;
    case Selector::kPart:
      return e.CurPart;
    case Selector::kWave:
      return e.CurWave;
  }
  // Reached only for a value outside the listed selectors.
  return 0;
}

bool ParamEditor::isShownItem(const BlockRef& ref) const {
  const EditContext& e = session_.edit;
  // A performance block is always the shown item. A patch or rhythm block must belong to the
  // edited item, and a rhythm tone or split key must also be the current key.
  switch (ref.kind) {
    case ItemKind::kPerformance:
      return true;
    case ItemKind::kPatch:
    case ItemKind::kRhythm:
      if (ref.index != (mode() == Mode::kPerformance ? e.CurPart : kTemporaryIndex)) return false;
      if (ref.block == BlockId::kRhythmTone) return ref.repeat == e.CurRhythmKey;
      if (ref.block == BlockId::kSplitKey) return ref.repeat == e.CurSplitKey;
      return true;
    default:
      return false;
  }
}

// A key the split-key grid, the rhythm key grid or the rhythm parameter mix shows besides the
// current one, of the item being edited.
bool ParamEditor::shownBeside(const BlockRef& ref) const {
  const int item = mode() == Mode::kPerformance ? session_.edit.CurPart : kTemporaryIndex;
  // Only keys of the edited item can be shown beside the current one.
  if (ref.index != item) return false;
  if (ref.kind == ItemKind::kPatch && ref.block == BlockId::kSplitKey) {
    return open(WindowId::G_Partial);
  }
  if (ref.kind == ItemKind::kRhythm && ref.block == BlockId::kRhythmTone) {
    return open(WindowId::R_pMix) || (mode() == Mode::kRhythm && open(WindowId::RR_Rhythm));
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// The door.

int ParamEditor::valueAt(const BlockRef& ref, int offset) const {
  // A row is found for any offset inside it, and valueAt decodes the whole row from its start: an
  // offset in a two-byte value returns the full value. Without a row it returns the raw byte, or 0
  // for a negative offset or one past the block's end.
  const ParamTable* t = paramTable(ref);
  const ParamRow* row =
      t != nullptr && offset >= 0 ? t->rowAt(static_cast<std::size_t>(offset)) : nullptr;
  if (row == nullptr) {
    const auto b = offset >= 0
                       ? readBlock(session_.images, ref, static_cast<std::size_t>(offset), 1)
                       : std::vector<Byte>();
    return b.empty() ? 0 : b[0];
  }
  const auto bytes =
      readBlock(session_.images, ref, row->offset, static_cast<std::size_t>(row->size()));
  return decodeValue(row->encoding, bytes);
}

// Gives the text a control shows for a value. The system area uses its own texts, names are shown
// whole, a part's sound shows its bank text, and any other row uses its rule's value text; an
// offset without a row gives an empty text.
std::string ParamEditor::textOf(const BlockRef& ref, int offset, int value) const {
  if (ref.kind == ItemKind::kSystem) {
    return systemText(ref.block, offset, value).value_or(std::string());
  }
  const ParamTable* t = paramTable(ref);
  const ParamRow* row =
      t != nullptr && offset >= 0 ? t->rowAt(static_cast<std::size_t>(offset)) : nullptr;
  if (row == nullptr) return {};
  switch (row->rule.display) {
    case Display::kName: {
      // One character of the name changes; the label shows the whole name.
      auto name = readBlock(session_.images, ref, row->offset, 12);
      // Pads to 12 characters with spaces when the image returns fewer bytes. This keeps the
      // character index in range for every offset inside the name row.
      name.resize(12, ' ');
      if (offset != row->offset)
        name[static_cast<std::size_t>(offset - row->offset)] = seven(value);
      return itemName(name);
    }
    case Display::kSound:
      return ref.kind == ItemKind::kPerformance && between(ref.repeat, 0, 31)
                 ? parts_[static_cast<std::size_t>(ref.repeat)].bankText
                 : std::string();
    default:
      return valueText(row->rule, value);
  }
}

// With a 16-part module, item 20's patch and the performance's part block 16 are both lacking. The
// temporary item never is, whatever its index.
bool ParamEditor::moduleLacks(const BlockRef& ref) const {
  const int parts = session_.partCount();
  if ((ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) && ref.index >= parts &&
      ref.index != kTemporaryIndex) {
    return true;
  }
  return ref.kind == ItemKind::kPerformance && ref.block == BlockId::kPart && ref.repeat >= parts;
}

PartSound ParamEditor::partSoundAt(int part) const {
  const auto msb = readBlock(session_.images, perfBlock(BlockId::kPart, part), 4, 1);
  return msb.empty() ? PartSound::kNone : partSound(msb[0]);
}

bool ParamEditor::refused(const BlockRef& ref, int offset, int value) const {
  if (session_.edit.Populating) return false;
  // A part the module does not have (parts 17-32 of a 16-part module) is never edited: its
  // addresses mean nothing to the module.
  if (moduleLacks(ref)) return true;
  const int parts = session_.partCount();
  // Voice reserves sit at 16 + part, so with 16 parts the offsets 32-47 are refused.
  if (ref.kind == ItemKind::kPerformance && ref.block == BlockId::kCommon && offset >= 16 + parts &&
      offset < 48) {
    return true;  // the voice reserve of a part the module does not have
  }
  // The keyboard range of a part: a lower bound above the upper one, or the reverse, is
  // ignored without trace. A received or refilled value is taken as the module holds it.
  if (ref.kind != ItemKind::kPerformance || ref.block != BlockId::kPart) {
    return false;
  }
  // Each bound is checked against the other bound as the image holds it. With the upper bound at
  // 60, a lower bound of 72 is refused.
  if (offset == 23) return value > valueAt(ref, 24);
  if (offset == 24) return value < valueAt(ref, 23);
  return false;
}

void ParamEditor::change(const BlockRef& ref, int offset, int value) {
  if (ref.kind == ItemKind::kSystem) {
    // The system area's own set operations show, store and send it.
    const ParamTable* t = paramTable(ref);
    const ParamRow* row =
        t != nullptr && offset >= 0 ? t->rowStarting(static_cast<std::size_t>(offset)) : nullptr;
    if (row == nullptr || !row->stored || row->encoding == Encoding::kProgramSelect) return;
    engine_.system.set(ref.block, offset, value);
    return;
  }
  const ParamTable* t = paramTable(ref);
  if (t == nullptr || offset < 0 || !locate(ref)) return;
  const ParamRow* row = t->rowAt(static_cast<std::size_t>(offset));
  // Program selects are never changed here; a part's sound goes through SetPartPatch.
  if (row == nullptr || row->encoding == Encoding::kProgramSelect) return;
  // A later byte of a multi-byte value has no set operation of its own; a name's characters
  // are set one by one.
  if (row->offset != offset && row->encoding != Encoding::kName) return;
  // refused comes first, so a value it rejects is dropped without the lock's status text or a
  // queued redraw.
  if (refused(ref, offset, value) || lockedOut(ref)) return;
  set(ref, *row, offset, value, true);
}

void ParamEditor::set(const BlockRef& ref, const ParamRow& row, int offset, int value, bool write) {
  // The order is present, followUp, then store. With write false, which the fill paths pass, only
  // the display and its knock-on effects change.
  present(ref, row, offset, value);
  followUp(ref, offset, value);
  if (write) store(ref, row, offset, value);
}

// Whether an open window shows this parameter of this block.
bool ParamEditor::shown(const BlockRef& ref, int offset) const {
  const ParamTable* t = paramTable(ref);
  // Offsets without a row are never shown.
  const ParamRow* row = t != nullptr ? t->rowAt(static_cast<std::size_t>(offset)) : nullptr;
  if (row == nullptr) return false;
  const EditContext& e = session_.edit;
  const Mode m = mode();
  if (ref.kind == ItemKind::kPatch) {
    switch (ref.block) {
      case BlockId::kTone:
        // The tone windows show CurTone; the tone mixer shows all four.
        return (ref.repeat == e.CurTone && (open(row->window) || open(WindowId::E_Tone))) ||
               open(WindowId::MixerT);
      case BlockId::kCommon:
        if (open(row->window)) return true;
        if (m == Mode::kPerformance) {
          // In the performance, N_Patch shows offsets 0, 12 and 13 and D_Part shows 0 and 12 of
          // the part's patch.
          return (open(WindowId::N_Patch) && (offset == 0 || offset == 12 || offset == 13)) ||
                 (open(WindowId::D_Part) && (offset == 0 || offset == 12));
        }
        // Offset 40 also appears in F_TMT. In patch mode F_Patch shows offsets 0-42.
        if (offset == 40 && open(WindowId::F_TMT)) return true;
        return m == Mode::kPatch && open(WindowId::F_Patch) && offset < 43;
      case BlockId::kTmt:
        // F_Patch shows every ninth TMT offset from 5, the offsets ShowTmt presents as 5, 14, 23
        // and 32.
        return open(WindowId::F_TMT) ||
               (offset >= 5 && (offset - 5) % 9 == 0 && open(WindowId::F_Patch));
      case BlockId::kSplitKey:
        // The split-key panel's grid shows every key's sample.
        if (offset == 0 && open(WindowId::G_Partial)) return true;
        return ref.repeat == e.CurSplitKey && open(WindowId::G_Split);
      default:
        return false;
    }
  }
  if (ref.kind == ItemKind::kRhythm) {
    if (ref.block == BlockId::kCommon) {
      return open(WindowId::RR_ComOut) ||
             (m == Mode::kPerformance &&
              (open(WindowId::N_Rhythm) || (offset == 0 && open(WindowId::D_Part)))) ||
             (m == Mode::kRhythm && open(WindowId::RR_Rhythm));
    }
    if (ref.block != BlockId::kRhythmTone) return false;
    // The rhythm window's key list shows every key's name.
    if (offset == 0 && m == Mode::kRhythm && open(WindowId::RR_Rhythm)) return true;
    // The rhythm parameter mix shows one parameter of sixteen keys.
    if (offset >= 13 && open(WindowId::R_pMix)) return true;
    // Keys other than the current one stop here, having matched none of the grids above.
    if (ref.repeat != e.CurRhythmKey) return false;
    return open(row->window) || (m == Mode::kRhythm && open(WindowId::R_Tone)) ||
           (m == Mode::kPerformance && offset == 0 && open(WindowId::N_Rhythm)) ||
           (between(offset, 33, 148) && open(WindowId::MixerR));
  }
  if (ref.kind == ItemKind::kPerformance) {
    switch (ref.block) {
      case BlockId::kCommon:
        // The effect sources at 48-52 are also shown by the source window.
        return open(row->window) || (between(offset, 48, 52) && open(WindowId::D_MFXsource));
      case BlockId::kMidiChannel:
        return open(WindowId::D_Midi);
      case BlockId::kPart:
        return open(WindowId::D_Part) || open(WindowId::MixerP) ||
               ((offset == 1 || offset == 23 || offset == 24) && open(WindowId::D_Zones));
      default:
        return false;
    }
  }
  return false;
}

void ParamEditor::present(const BlockRef& ref, const ParamRow& row, int offset, int value) {
  // Rows without a display, or not shown in any open window, are skipped; the value is still
  // stored by set.
  if (row.rule.display == Display::kNone || !shown(ref, offset)) return;
  // A name is shown whole, by the control of its first character.
  const int at = row.encoding == Encoding::kName ? row.offset : offset;
  session_.views().paramShown(ref, static_cast<std::size_t>(at), value, textOf(ref, offset, value),
                              session_.edit.Populating);
}

// What a parameter changes beyond its own control.
void ParamEditor::followUp(const BlockRef& ref, int offset, int value) {
  // Offset 13 of the patch common holds the patch type. It is mirrored into patchType for items 0
  // through kTemporaryIndex, and a non-zero value switches F_Patch to split keys.
  if (ref.kind == ItemKind::kPatch && ref.block == BlockId::kCommon && offset == 13) {
    if (between(ref.index, 0, kTemporaryIndex)) {
      session_.patchType[static_cast<std::size_t>(ref.index)] = value;
    }
    if (mode() == Mode::kPatch && open(WindowId::F_Patch)) ShowPatchType(value != 0);
    return;
  }
  const bool tone = ref.kind == ItemKind::kPatch && ref.block == BlockId::kTone;
  const bool rhythmTone = ref.kind == ItemKind::kRhythm && ref.block == BlockId::kRhythmTone;
  // Envelope pictures follow only the shown item's current tone. A shown rhythm tone is already
  // the current key, by isShownItem.
  if ((tone || rhythmTone) && isShownItem(ref) &&
      (rhythmTone || ref.repeat == session_.edit.CurTone)) {
    envelopes_.set(rhythmTone, offset, value);
    return;
  }
  if (ref.kind != ItemKind::kPerformance) return;
  if (ref.block == BlockId::kCommon && between(offset, 48, 52)) {
    EditContext& e = session_.edit;
    // Offsets 48-50 are the three MFX sources, 51 the chorus source and 52 the reverb source. Only
    // the last two also refresh a type shown in D_Perform.
    if (offset < 51) e.MfxSource[static_cast<std::size_t>(offset - 48)] = value;
    if (offset == 51) e.ChorusSource = value;
    if (offset == 52) e.ReverbSource = value;
    if (offset < 51 || !open(WindowId::D_Perform)) return;
    // The chorus or reverb type of the source's block: the performance's, else the part's
    // rhythm set or patch.
    const BlockId block = offset == 51 ? BlockId::kChorus : BlockId::kReverb;
    // A source value of 0 means the performance's own block; value v picks part v - 1, whose sound
    // decides between its rhythm set and its patch.
    const auto source = effectBlockBeingEdited(Mode::kPerformance, block, value,
                                               value > 0 ? partSoundAt(value - 1) : PartSound{});
    if (!source) return;
    const auto type = readBlock(session_.images, *source, 0, 1);
    // The type is byte 0 of the source's block, shown as chorus or reverb type text; an unreadable
    // byte shows type 0.
    const int v = type.empty() ? 0 : type[0];
    const TextList list = offset == 51 ? TextList::kChorusTypeTexts : TextList::kReverbTypeTexts;
    session_.views().paramShown(*source, 0, v, listText(list, v), session_.edit.Populating);
    return;
  }
  // Keeps parts_ in step with the receive channel, receive switch and key bounds that the part
  // windows read.
  if (ref.block == BlockId::kPart && between(ref.repeat, 0, 31)) {
    PartFlags& f = parts_[static_cast<std::size_t>(ref.repeat)];
    if (offset == 0) f.receiveChannel = value;
    if (offset == 1) f.receiveSwitch = value;
    if (offset == 23) f.keyLower = value;
    if (offset == 24) f.keyUpper = value;
  }
}

void ParamEditor::store(const BlockRef& ref, const ParamRow& row, int offset, int value) {
  // Rows marked not stored are neither written nor sent.
  if (!row.stored) return;
  // A name is set one character at a time, so one clamped byte is written at the character's
  // offset.
  const std::vector<Byte> bytes = row.encoding == Encoding::kName
                                      ? std::vector<Byte>{seven(value)}
                                      : encodeValue(row.encoding, value);
  session_.writeEdit(ref, static_cast<std::size_t>(offset), bytes);
  // While populating, the value only reaches the image; otherwise it is also sent as a DT1 at the
  // parameter's address.
  if (!session_.edit.Populating) send(ref, offset, bytes);
}

void ParamEditor::send(const BlockRef& ref, int offset, std::span<const Byte> bytes) {
  if (offset < 0 || bytes.empty()) return;
  // Blocks or offsets without a module address are written to the image but never sent.
  if (const auto address = parameterAddress(ref, static_cast<std::size_t>(offset))) {
    session_.SendDT1(*address, bytes);
  }
}

void ParamEditor::showParam(const BlockRef& ref, int offset, int value) {
  // Shows and follows up a value without storing it: system values go to the system area's own
  // display, all others go through set under Populate.
  const ParamTable* t = paramTable(ref);
  const ParamRow* row =
      t != nullptr && offset >= 0 ? t->rowStarting(static_cast<std::size_t>(offset)) : nullptr;
  if (row == nullptr || row->encoding == Encoding::kProgramSelect || !locate(ref)) return;
  if (ref.kind == ItemKind::kSystem) {
    engine_.system.show(ref.block, offset, value);
    return;
  }
  Populate populating(session_);
  set(ref, *row, offset, value, false);
}

void ParamEditor::showValue(const BlockRef& ref, int offset, int value, std::string_view text) {
  // Shows a value and text that the caller supplies, without a row lookup or any storing.
  if (offset < 0) return;
  session_.views().paramShown(ref, static_cast<std::size_t>(offset), value, text,
                              session_.edit.Populating);
}

void ParamEditor::writeBytes(const BlockRef& ref, int offset, std::span<const Byte> bytes) {
  // The lacking-part test applies only outside Populate, so received data for such parts is still
  // stored. Nothing is shown or sent.
  if (offset < 0 || (!session_.edit.Populating && moduleLacks(ref)) || lockedOut(ref)) return;
  session_.writeEdit(ref, static_cast<std::size_t>(offset), bytes);
}

void ParamEditor::sendBytes(const BlockRef& ref, int offset, std::span<const Byte> bytes) {
  // Sends without writing the image. Lacking parts, blocks the map cannot locate and locked blocks
  // send nothing.
  if (!moduleLacks(ref) && locate(ref) && !lockedOut(ref)) send(ref, offset, bytes);
}

void ParamEditor::answeredBy(const BlockRef& ref, int offset, std::size_t length) {
  // Passes the answered range to touchEdit unless the block is locked; negative offsets are
  // ignored.
  if (offset >= 0 && !lockedOut(ref)) {
    session_.touchEdit(ref, static_cast<std::size_t>(offset), length);
  }
}

void ParamEditor::SetName(const BlockRef& ref, std::string_view text) {
  // Only blocks whose row at offset 0 is a name take a whole name. The 12 bytes are shown by the
  // first character's control, written, and sent as one DT1 unless populating.
  const ParamTable* t = paramTable(ref);
  const ParamRow* row = t != nullptr ? t->rowStarting(0) : nullptr;
  if (row == nullptr || row->encoding != Encoding::kName || !locate(ref) || lockedOut(ref)) return;
  const std::vector<Byte> bytes = nameBytes(text, 12);
  if (shown(ref, 0)) {
    session_.views().paramShown(ref, 0, 0, itemName(bytes), session_.edit.Populating);
  }
  session_.writeEdit(ref, 0, bytes);
  if (session_.edit.Populating) return;
  if (const auto address = parameterAddress(ref, 0)) session_.SendDT1(*address, bytes);
}

// ---------------------------------------------------------------------------------------------
// Filling windows from the image.

// Shows the rows of a block from the image: those in [first, last], or, with ownedBy, the rows
// `window` owns.
void ParamEditor::fillBlock(const BlockRef& ref, int first, int last, bool ownedBy,
                            WindowId window) {
  const ParamTable* t = paramTable(ref);
  if (t == nullptr || !locate(ref)) return;
  // With ownedBy, a row is chosen by its owning window and first and last are ignored; otherwise
  // it is chosen by its offset.
  for (const ParamRow& row : t->rows) {
    if (ownedBy ? row.window != window : !between(row.offset, first, last)) continue;
    if (row.encoding == Encoding::kProgramSelect) continue;
    set(ref, row, row.offset, valueAt(ref, row.offset), false);
  }
  // The wave fields are drawn by the wave display, so it is asked to redraw once if any filled row
  // is a wave field.
  if (t->block == BlockId::kTone || t->block == BlockId::kRhythmTone) {
    const bool waves = std::any_of(t->rows.begin(), t->rows.end(), [&](const ParamRow& r) {
      return isWaveField(t->block, r.offset) &&
             (ownedBy ? r.window == window : between(r.offset, first, last));
    });
    if (waves) session_.views().blockArrived(ref, Refresh::kWave);
  }
}

bool ParamEditor::fills(WindowId window, Layout layout, BlockId block, int offset) const {
  // An overview window is decided by its table entry alone; the first match returns, whatever the
  // block.
  for (const Overview& o : kOverviews) {
    if (o.window == window)
      return o.layout == layout && o.block == block && between(offset, o.first, o.last);
  }
  const ParamTable* t = paramTable(layout, block);
  const ParamRow* row =
      t != nullptr && offset >= 0 ? t->rowStarting(static_cast<std::size_t>(offset)) : nullptr;
  return row != nullptr && row->window == window;
}

void ParamEditor::fillWindow(WindowId window) {
  // The whole fill runs under one Populate, so nothing it shows is sent.
  Populate populating(session_);
  const EditContext& e = session_.edit;
  if (window == WindowId::D_Part) {
    // The part window lists all 32 parts, including any the module lacks.
    for (int p = 0; p < 32; ++p) ShowPart(p);
    return;
  }
  if (window == WindowId::D_Reserv) {
    fillBlock(perfBlock(BlockId::kCommon), 0, 0, true, window);
    session_.views().windowAction(action::ReserveCaption{voiceReserveCaption()});
    return;
  }
  for (const Overview& o : kOverviews) {
    if (o.window != window) continue;
    const int repeat = o.block == BlockId::kTone         ? e.CurTone
                       : o.block == BlockId::kRhythmTone ? e.CurRhythmKey
                                                         : 0;
    const BlockRef ref =
        o.layout == Layout::kPatch ? patchBlock(o.block, repeat) : rhythmBlock(o.block, repeat);
    fillBlock(ref, o.first, o.last, false, window);
    if (window == WindowId::N_Rhythm) {
      const BlockRef tone = rhythmBlock(BlockId::kRhythmTone, e.CurRhythmKey);
      set(tone, *paramTable(tone)->rowStarting(0), 0, 0, false);
    }
    return;
  }
  if (window == WindowId::A_SYS || window == WindowId::A_Tune) {
    // The system windows are filled through the system area's own display, for stored rows other
    // than program selects.
    for (const ParamTable& t : systemTables()) {
      const BlockRef ref{ItemKind::kSystem, 0, t.block, 0};
      for (const ParamRow& row : t.rows) {
        if (row.window == window && row.stored && row.encoding != Encoding::kProgramSelect) {
          engine_.system.show(t.block, row.offset, valueAt(ref, row.offset));
        }
      }
    }
    return;
  }
  // A tool window: the rows it owns, of the repeat it shows (all channels of D_Midi).
  for (const ParamTable& t : paramTables()) {
    if (std::none_of(t.rows.begin(), t.rows.end(),
                     [&](const ParamRow& r) { return r.window == window; })) {
      continue;
    }
    if (t.layout == Layout::kPerformance) {
      // D_Midi shows all 16 MIDI channel blocks; every other performance block has a single
      // repeat.
      const int repeats = t.block == BlockId::kMidiChannel ? 16 : 1;
      for (int r = 0; r < repeats; ++r) fillBlock(perfBlock(t.block, r), 0, 0, true, window);
      continue;
    }
    // A patch or rhythm tool window shows the current tone, split key or rhythm key.
    const int repeat = t.block == BlockId::kTone         ? e.CurTone
                       : t.block == BlockId::kSplitKey   ? e.CurSplitKey
                       : t.block == BlockId::kRhythmTone ? e.CurRhythmKey
                                                         : 0;
    fillBlock(
        t.layout == Layout::kPatch ? patchBlock(t.block, repeat) : rhythmBlock(t.block, repeat), 0,
        0, true, window);
  }
}

// ---------------------------------------------------------------------------------------------
// Patch.

void ParamEditor::SetTonePar(int tone, int offset, int value) {
  change(patchBlock(BlockId::kTone, tone), offset, value);
}

void ParamEditor::SetPatchPar(int offset, int value) {
  change(patchBlock(BlockId::kCommon), offset, value);
}

void ParamEditor::SetTmtPar(int offset, int value) {
  change(patchBlock(BlockId::kTmt), offset, value);
}

void ParamEditor::SetTmtKeyRange(int bound, int key) {
  if (!between(bound, 0, 7)) return;
  // Bound n addresses the pair n / 2 at a stride of 9 from offset 6, plus n % 2. Bound 5 gives 6 +
  // 18 + 1 = 25; the velocity pairs start at 10, so bound 5 gives 29.
  change(patchBlock(BlockId::kTmt), 6 + 9 * (bound / 2) + bound % 2, key);
}

void ParamEditor::SetTmtVelRange(int bound, int velocity) {
  if (!between(bound, 0, 7)) return;
  change(patchBlock(BlockId::kTmt), 10 + 9 * (bound / 2) + bound % 2, velocity);
}

void ParamEditor::SetTmtSwitch(int offset, int value) {
  change(patchBlock(BlockId::kTmt), offset, value);
}

// Writes and sends a TMT value through store alone: nothing is shown, followUp does not run, and
// refused and lockedOut are not consulted.
void ParamEditor::StoreTmtPar(int offset, int value) {
  const BlockRef ref = patchBlock(BlockId::kTmt);
  const ParamRow* row =
      offset >= 0 ? paramTable(ref)->rowStarting(static_cast<std::size_t>(offset)) : nullptr;
  if (row != nullptr && locate(ref)) store(ref, *row, offset, value);
}

void ParamEditor::ShowPatchType(bool splitKeys) {
  Views& views = session_.views();
  const bool populating = session_.edit.Populating;
  // Normal patch: the split-key grid closes, tone 0 becomes current and the tone window opens.
  // Split keys: the tone window closes and the grid opens. Windows are opened only outside
  // Populate, so data arriving from the module never opens one.
  if (!splitKeys) {
    if (open(WindowId::G_Partial)) views.windowAction(action::CloseWindow{WindowId::G_Partial});
    session_.edit.CurTone = 0;
    views.windowAction(action::PatchType{false});
    if (!populating) views.windowAction(action::OpenWindow{WindowId::E_Tone});
  } else {
    if (open(WindowId::E_Tone)) views.windowAction(action::CloseWindow{WindowId::E_Tone});
    if (!populating) views.windowAction(action::OpenWindow{WindowId::G_Partial});
    views.windowAction(action::PatchType{true});
  }
}

void ParamEditor::SetSplitKeyPar(int key, int offset, int value) {
  change(patchBlock(BlockId::kSplitKey, key), offset, value);
}

// ---------------------------------------------------------------------------------------------
// Rhythm set.

void ParamEditor::SetRhythmPar(int offset, int value) {
  change(rhythmBlock(BlockId::kCommon), offset, value);
}

void ParamEditor::SetRhyTonePar(int key, int offset, int value) {
  change(rhythmBlock(BlockId::kRhythmTone, key), offset, value);
}

void ParamEditor::SetRhyWavePar(int key, int offset, int value) {
  // Only the four waves' offsets 33-148 are accepted; other rhythm tone offsets go through
  // SetRhyTonePar.
  if (!between(offset, 33, 148)) return;
  change(rhythmBlock(BlockId::kRhythmTone, key), offset, value);
}

void ParamEditor::AuditionKey(int status) {
  // Key 0 sounds note 21. In the performance the channel is the current part's receive channel
  // rather than the keyboard channel.
  const int note = session_.edit.CurRhythmKey + 21;
  int channel = session_.keyboardChannel;
  if (mode() == Mode::kPerformance)
    channel = valueAt(perfBlock(BlockId::kPart, session_.edit.CurPart), 0);
  // The status's high nibble is kept and joined with the channel's low nibble: status 0x90 on
  // channel 3 gives 0x93.
  const Byte message[] = {static_cast<Byte>((status & 0xF0) | (channel & 0x0F)), seven(note),
                          seven(session_.keyboardVelocity)};
  if (SendShort) SendShort(message);
}

// ---------------------------------------------------------------------------------------------
// Performance.

void ParamEditor::SetPerfPar(int offset, int value) {
  change(perfBlock(BlockId::kCommon), offset, value);
}

void ParamEditor::SetVoiceReserve(int part, int value) {
  if (!between(part, 0, 31)) return;
  // Voice reserves are offsets 16-47 of the performance common, one per part.
  change(perfBlock(BlockId::kCommon), 16 + part, value);
}

void ParamEditor::SetPerfMidiPar(int index, int value) {
  if (!between(index, 0, 191)) return;
  // Sixteen channel blocks of 12 offsets each: index 27 is channel block 2, offset 3.
  change(perfBlock(BlockId::kMidiChannel, index / 12), index % 12, value);
}

void ParamEditor::ShowMidiChannel(int channel) {
  Populate populating(session_);
  // Fills offsets 0-11 of the given channel. kNone is passed only to fill the call, since ownedBy
  // is false.
  if (open(WindowId::D_Midi))
    fillBlock(perfBlock(BlockId::kMidiChannel, channel), 0, 11, false, WindowId::kNone);
}

void ParamEditor::SetPartPar(int part, int offset, int value) {
  if (between(offset, 4, 6)) return;  // the part's sound: SetPartPatch
  change(perfBlock(BlockId::kPart, part), offset, value);
}

void ParamEditor::SetPartPatch(int part, int msb, int lsb, int program) {
  const BlockRef ref = perfBlock(BlockId::kPart, part);
  // Refused only when the block cannot be located or is locked; the sound is written even for a
  // part the module lacks.
  if (!locate(ref) || lockedOut(ref)) return;
  const std::vector<Byte> bytes = {seven(msb), seven(lsb), seven(program)};
  if (!session_.edit.Populating) {
    // The module loads the new sound into the part: the sound it played until now comes back
    // with an undo of the choice, as it stands in the editor.
    const PartSound old = partSoundAt(part);
    if (old != PartSound::kNone) {
      const ItemKind kind = old == PartSound::kRhythm ? ItemKind::kRhythm : ItemKind::kPatch;
      for (const PlannedBlock& b :
           itemPlan(kind, part, readItem(session_.images, kind, part), session_.partCount())) {
        session_.touchEdit(b.ref, 0, b.data.size());
      }
    }
  }
  session_.writeEdit(ref, 4, bytes);
  DecodePartPatch(part, msb, lsb, program);
  if (session_.edit.Populating) return;
  if (const auto address = parameterAddress(ref, 4)) session_.SendDT1(*address, bytes);
}

void ParamEditor::DecodePartPatch(int part, int msb, int lsb, int program) {
  // Works out the bank, bank text and program index of a part's sound from its three select bytes
  // and redraws the part and source windows.
  if (!between(part, 0, 31)) return;
  PartFlags& f = parts_[static_cast<std::size_t>(part)];
  const TextTable& banks = stringTables().BankNames;
  f.program = program;
  f.isRhythm = false;
  std::string text;
  // Cards use LSB 32-39: 32 gives "CD-A" and 39 gives "CD-H".
  auto cardText = [&] { return "CD-" + std::string(1, static_cast<char>('A' + lsb - 32)); };
  switch (msb) {
    case 86:  // user, preset and card rhythm sets
    case 87:  // user, preset and card patches
      f.isRhythm = msb == 86;
      // LSB 0 is bank 0, and LSB 64-70 are banks 1-7. Card patches take banks 10-17.
      if (lsb == 0) {
        f.bank = 0;
        text = banks.at(0);
      } else if (between(lsb, 64, 70)) {
        f.bank = lsb - 63;
        text = banks.at(f.bank);
      } else if (between(lsb, 32, 39)) {
        if (msb == 87) f.bank = lsb - 22;  // a card's rhythm sets keep the bank they had
        text = cardText();
      }
      break;
    case 88:  // boards of slots 4 to 7, two bank columns each
    case 89:
    case 90:
    case 91:
      f.isRhythm = msb == 88 || msb == 90;
      f.bank = 0;
      // A negative first LSB means no board in that slot. A board's first LSB gives bank 26 + 2(s
      // - 4) and its second the next bank, so slot 5 gives 28 or 29; with no match the bank stays
      // 0.
      for (int s = 4; s <= 7; ++s) {
        const int first = catalogue_->expansionLsb(s, f.isRhythm);
        if (first < 0) continue;
        if (lsb == first) f.bank = 26 + 2 * (s - 4);
        if (lsb == first + 1) f.bank = 27 + 2 * (s - 4);
      }
      text = banks.at(f.bank);
      break;
    case 92:  // boards of slots 0 to 3
    case 93:
      f.isRhythm = msb == 92;
      f.bank = 0;
      for (int s = 0; s <= 3; ++s) {
        const int first = catalogue_->expansionLsb(s, f.isRhythm);
        // Slots 0-3 have one bank column each: banks 18, 20, 22 and 24.
        if (first >= 0 && lsb == first) f.bank = 18 + 2 * s;
      }
      text = banks.at(f.bank);
      break;
    case 120: {  // GM2 rhythm sets: programs 0, 8, 16, 24, 25, 32, 40, 48, 56
      f.isRhythm = true;
      f.bank = 8;
      text = "GM-R";
      const auto& sets = kGm2RhythmPrograms;
      const auto* it = std::find(sets.begin(), sets.end(), program);
      // The program becomes its position in the list, so 25 becomes 4; a program not in the list
      // becomes 0.
      f.program = it == sets.end() ? 0 : static_cast<int>(it - sets.begin());
      break;
    }
    case 121:
      f.program = catalogue_->gm2Index(lsb, program);
      // Catalogue indices above 127 belong to bank 9.
      f.bank = f.program > 127 ? 9 : 8;
      text = banks.at(f.bank);
      break;
    default:
      break;
  }
  // The text stays empty for an MSB not listed, or for an 86 or 87 LSB outside the ranges above.
  f.bankText = text;
  if (open(WindowId::D_Part)) ShowPartPatch(part, text);
  // The source window says what each part plays.
  if (open(WindowId::D_MFXsource)) session_.views().windowAction(action::PartPatch{part});
}

void ParamEditor::ShowPartPatch(int part, std::string_view bankText) {
  if (!between(part, 0, 31)) return;
  PartFlags& f = parts_[static_cast<std::size_t>(part)];
  const StringTables& s = stringTables();
  // Programs from 128 on are indexed from 0 again within their bank. Their number is shown as
  // program + 1 rather than through the number labels.
  const int row = f.program >= 128 ? f.program - 128 : f.program;
  f.cells[0] = bankText;
  f.cells[1] =
      f.program < 128 ? std::string(s.NumberLabels.at(f.program)) : std::to_string(f.program + 1);
  f.cells[2] = catalogue_->soundName(row, f.bank, f.isRhythm);
  f.cells[3] = f.isRhythm ? std::string("RHYTHM")
                          : std::string(s.CategoryNames.at(catalogue_->patchCategory(row, f.bank)));
  f.cells[4] = s.KindTexts.at(f.isRhythm ? 1 : 0);
  session_.views().windowAction(action::PartPatch{part});
}

void ParamEditor::ShowPart(int part) {
  const BlockRef ref = perfBlock(BlockId::kPart, part);
  // Needs the first 33 bytes of the part block. With fewer, nothing is shown and the flags keep
  // their old values.
  const auto b = readBlock(session_.images, ref, 0, 33);
  if (b.size() < 33) return;
  DecodePartPatch(part, b[4], b[5], b[6]);
  for (const ParamRow& row : paramTable(ref)->rows) {
    if (row.encoding != Encoding::kProgramSelect)
      present(ref, row, row.offset, valueAt(ref, row.offset));
  }
  // Flags are set straight from the bytes read, so they do not depend on which rows are presented.
  PartFlags& f = parts_[static_cast<std::size_t>(part)];
  f.receiveChannel = b[0];
  f.receiveSwitch = b[1];
  f.keyLower = b[23];
  f.keyUpper = b[24];
}

const PartFlags& ParamEditor::partFlags(int part) const {
  // Out-of-range parts are clamped: -1 reads part 0 and 40 reads part 31.
  return parts_[static_cast<std::size_t>(std::clamp(part, 0, 31))];
}

std::string ParamEditor::partSoundText(int part) {
  if (!between(part, 0, 31)) return {};
  // Decodes the part's sound again, which also updates parts_ and may redraw the part windows. The
  // result looks like "PATCH  <bank> <number>  <name>", leaving out the bank and name when they
  // are empty.
  const auto b = readBlock(session_.images, perfBlock(BlockId::kPart, part), 4, 3);
  if (b.size() < 3) return {};
  DecodePartPatch(part, b[0], b[1], b[2]);
  const PartFlags& f = parts_[static_cast<std::size_t>(part)];
  const StringTables& s = stringTables();
  const int row = f.program >= 128 ? f.program - 128 : f.program;
  const std::string number =
      f.program < 128 ? std::string(s.NumberLabels.at(f.program)) : std::to_string(f.program + 1);
  std::string text = f.isRhythm ? "RHYTHM  " : "PATCH  ";
  if (!f.bankText.empty()) text += f.bankText + " ";
  text += number;
  const std::string name = catalogue_->soundName(row, f.bank, f.isRhythm);
  if (!name.empty()) text += "  " + name;
  return text;
}

int ParamEditor::effectSource(int which) const {
  const EditContext& e = session_.edit;
  // 0-2 are the MFX sources, 3 the chorus, 4 the reverb; anything else gives 0.
  if (between(which, 0, 2)) return e.MfxSource[static_cast<std::size_t>(which)];
  return which == 3 ? e.ChorusSource : which == 4 ? e.ReverbSource : 0;
}

std::string ParamEditor::voiceReserveCaption() const {
  // Only the reserves of the module's parts are added. With 16 parts of 2 voices each, the caption
  // reads "rest: 32".
  const auto b = readBlock(session_.images, perfBlock(BlockId::kCommon), 16,
                           static_cast<std::size_t>(session_.partCount()));
  int sum = 0;
  for (Byte v : b) sum += v;
  return "Voice Reserve  - rest: " + std::to_string(64 - sum);
}

// ---------------------------------------------------------------------------------------------
// Refresh after a block arrived.

void ParamEditor::presentRange(const BlockRef& ref, std::initializer_list<int> offsets) {
  // Offsets are presented in the order given. An offset that does not start a row is skipped.
  const ParamTable* t = paramTable(ref);
  if (t == nullptr || !locate(ref)) return;
  for (int n : offsets) {
    if (const ParamRow* row = t->rowStarting(static_cast<std::size_t>(n))) {
      present(ref, *row, n, valueAt(ref, n));
    }
  }
}

void ParamEditor::ShowPatchCommon(int item) {
  const bool performance = mode() == Mode::kPerformance;
  if (!performance && item != kTemporaryIndex) return;  // only the temporary patch is shown
  const BlockRef ref{ItemKind::kPatch, item, BlockId::kCommon, 0};
  if (!locate(ref)) return;
  Populate populating(session_);
  if (performance) {
    // Parts 0-31 record the category the module reports at offset 12 under the part's catalogue
    // entry; rhythm sets record none.
    if (item < 32) {
      // What the module reports becomes the catalogue's category of the part's sound.
      const PartFlags& f = parts_[static_cast<std::size_t>(item)];
      if (!f.isRhythm) {
        catalogue_->setPatchCategory(f.program >= 128 ? f.program - 128 : f.program, f.bank,
                                     valueAt(ref, 12));
      }
    }
    presentRange(ref, {0, 12, 13});
  } else if (open(WindowId::F_Patch)) {
    presentRange(ref, {0,  12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                       27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42});
  }
  if (open(WindowId::F_ComOut)) fillWindow(WindowId::F_ComOut);
  if (open(WindowId::F_PchMatrix)) fillWindow(WindowId::F_PchMatrix);
}

void ParamEditor::ShowTmt(int item) {
  // Outside the performance only the temporary patch's TMT is shown.
  if (mode() != Mode::kPerformance && item != kTemporaryIndex) return;
  Populate populating(session_);
  if (mode() == Mode::kPatch && open(WindowId::F_Patch)) {
    presentRange({ItemKind::kPatch, item, BlockId::kTmt, 0}, {5, 14, 23, 32});
  }
  if (open(WindowId::F_TMT)) fillWindow(WindowId::F_TMT);
}

void ParamEditor::ShowTone(int item, int tone) {
  if (mode() != Mode::kPerformance && item != kTemporaryIndex) return;
  const BlockRef ref{ItemKind::kPatch, item, BlockId::kTone, tone};
  if (!locate(ref)) return;
  Populate populating(session_);
  if (mode() == Mode::kPerformance) {
    // In the performance only the tone's wave picture in N_Patch is redrawn.
    if (open(WindowId::N_Patch)) session_.views().blockArrived(ref, Refresh::kWave);
  } else if (mode() == Mode::kPatch && open(WindowId::E_Tone)) {
    // In patch mode the tone window follows the tone that arrived by making it current.
    session_.edit.CurTone = tone;
    fillWindow(WindowId::E_Tone);
  }
  for (WindowId w : kToneWindows) {
    if (open(w)) fillWindow(w);
  }
}

void ParamEditor::ShowSplitKey(int item, int key) {
  if (mode() != Mode::kPerformance && item != kTemporaryIndex) return;
  Populate populating(session_);
  // The grid shows offset 0 of every key; G_Split is refilled only for the current key.
  if (open(WindowId::G_Partial))
    presentRange({ItemKind::kPatch, item, BlockId::kSplitKey, key}, {0});
  if (open(WindowId::G_Split) && key == session_.edit.CurSplitKey) fillWindow(WindowId::G_Split);
}

void ParamEditor::ShowRhythmCommon(int item) {
  const BlockRef ref{ItemKind::kRhythm, item, BlockId::kCommon, 0};
  // Nothing is shown in patch mode or for a block the map cannot locate.
  if (!locate(ref) || mode() == Mode::kPatch) return;
  Populate populating(session_);
  if (mode() == Mode::kPerformance) {
    if (open(WindowId::D_Part)) presentRange(ref, {0});
    if (open(WindowId::N_Rhythm)) fillWindow(WindowId::N_Rhythm);
  } else if (open(WindowId::RR_Rhythm)) {
    presentRange(ref, {0, 12, 14, 13, 17, 16});
  }
  if (open(WindowId::RR_ComOut)) fillWindow(WindowId::RR_ComOut);
}

void ParamEditor::ShowRhyTone(int item, int key) {
  const BlockRef ref{ItemKind::kRhythm, item, BlockId::kRhythmTone, key};
  if (!locate(ref) || mode() == Mode::kPatch) return;
  Populate populating(session_);
  if (mode() == Mode::kRhythm && open(WindowId::RR_Rhythm)) presentRange(ref, {0});
  // R_pMix shows every key's stored offsets from 13 on; the rest below concerns only the current
  // key.
  if (open(WindowId::R_pMix)) {
    // The parameter mix shows any key's parameters.
    for (const ParamRow& row : paramTable(ref)->rows) {
      if (row.offset >= 13 && row.stored) present(ref, row, row.offset, valueAt(ref, row.offset));
    }
  }
  if (key != session_.edit.CurRhythmKey) return;
  if (mode() == Mode::kPerformance && open(WindowId::N_Rhythm)) {
    presentRange(ref, {0});
    session_.views().blockArrived(ref, Refresh::kWave);
  }
  if (mode() == Mode::kRhythm && open(WindowId::R_Tone)) fillWindow(WindowId::R_Tone);
  for (WindowId w : kRhyToneWindows) {
    if (open(w)) fillWindow(w);
  }
}

void ParamEditor::ShowPerformance() {
  const BlockRef ref = perfBlock(BlockId::kCommon);
  Populate populating(session_);
  presentRange(ref, {0, 12, 13, 14, 15});
  if (open(WindowId::D_Reserv)) fillWindow(WindowId::D_Reserv);
  // The sources at 48-52 go through set rather than presentRange, so followUp also refreshes the
  // stored sources and the types they show.
  for (int n = 48; n <= 52; ++n)
    set(ref, *paramTable(ref)->rowStarting(static_cast<std::size_t>(n)), n, valueAt(ref, n), false);
}

void ParamEditor::blockArrived(const BlockRef& ref) {
  // The transfer policy can narrow which tone or rhythm tone blocks are shown while a transfer
  // runs.
  const TransferPolicy& policy = transferPolicy(session_.TransferState);
  switch (ref.block) {
    case BlockId::kCommon:
      if (ref.kind == ItemKind::kPerformance) ShowPerformance();
      if (ref.kind == ItemKind::kPatch) ShowPatchCommon(ref.index);
      if (ref.kind == ItemKind::kRhythm) ShowRhythmCommon(ref.index);
      break;
    case BlockId::kMidiChannel:
      ShowMidiChannel(ref.repeat);
      break;
    case BlockId::kPart:
      ShowPart(ref.repeat);
      break;
    case BlockId::kTmt:
      ShowTmt(ref.index);
      break;
    case BlockId::kTone:
      // Receiving a patch with its effect labels refreshes only the tone being shown.
      if (!policy.currentToneOnly || ref.repeat == session_.edit.CurTone) {
        ShowTone(ref.index, ref.repeat);
      }
      break;
    case BlockId::kSplitKey:
      ShowSplitKey(ref.index, ref.repeat);
      break;
    case BlockId::kRhythmTone:
      // The key-name scan shows names only (the exchange tells the key list).
      if (!policy.keyListNames) ShowRhyTone(ref.index, ref.repeat);
      break;
    case BlockId::kMfx:
    case BlockId::kChorus:
    case BlockId::kReverb:
      effects_.blockArrived(ref);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// A received single change.

void ParamEditor::applyChange(const Address& address, std::span<const Byte> data) {
  // Addresses that decode to no block are ignored.
  const auto at = decodeAddress(address);
  if (!at) return;
  const BlockRef& ref = at->ref;
  const bool effect =
      ref.block == BlockId::kMfx || ref.block == BlockId::kChorus || ref.block == BlockId::kReverb;
  // A change of the effect block being edited goes to its display, from its offset on.
  if (effect && effects_.applyChange(ref, at->offset, data)) return;
  const ParamTable* t = paramTable(ref);
  // A block without a table, or one no window shows as the edited item or beside it, is written
  // into the image without showing anything. Only blocks without a table also redraw from the
  // image.
  if (t == nullptr || !(isShownItem(ref) || shownBeside(ref))) {
    const auto stored = writeAtAddress(session_.images, address, data);
    // The effect blocks' windows redraw from the image.
    if (stored && t == nullptr) session_.views().blockArrived(ref, Refresh::kBlock);
    return;
  }
  bool waves = false;
  // The envelopes of the tone being edited that the change reaches: their pictures are drawn
  // again once it is applied.
  const bool rhythmTone = ref.block == BlockId::kRhythmTone;
  const bool currentTone =
      isShownItem(ref) &&
      (rhythmTone || (ref.block == BlockId::kTone && ref.repeat == session_.edit.CurTone));
  std::array<bool, kEnvelopeKinds> envelopes{};
  std::size_t i = 0;
  // Walks the data one row at a time. Each step takes the bytes up to the row's end or the data's
  // end; offsets without a row take one byte.
  while (i < data.size()) {
    const std::size_t offset = at->offset + i;
    if (offset >= t->size) break;  // clipped at the block's end
    const ParamRow* row = t->rowAt(offset);
    const std::size_t rowEnd =
        row != nullptr ? row->offset + static_cast<std::size_t>(row->size()) : offset + 1;
    // Example: data of 3 bytes at the start of a two-byte row at offset 10 is applied as 2 bytes
    // at 10, then 1 byte at 12.
    const std::size_t n = std::min(rowEnd - offset, data.size() - i);
    const auto bytes = data.subspan(i, n);
    const int at0 = static_cast<int>(offset);
    waves = waves || isWaveField(ref.block, at0);
    if (const auto envelope = envelopeValueAt(rhythmTone, at0); envelope && currentTone) {
      envelopes[static_cast<std::size_t>(envelope->kind)] = true;
    }
    // A program select is stored as received. The part's sound is then decoded again from bytes
    // 4-6 as the image now holds them.
    if (row != nullptr && row->encoding == Encoding::kProgramSelect) {
      writeBlock(session_.images, ref, offset, bytes);
      const auto s = readBlock(session_.images, ref, 4, 3);
      if (s.size() == 3) DecodePartPatch(ref.repeat, s[0], s[1], s[2]);
    } else if (row != nullptr && row->stored && row->encoding != Encoding::kName &&
               row->offset == offset && n == static_cast<std::size_t>(row->size())) {
      // A whole stored row goes through change, so refused and lockedOut apply to it as they do to
      // a user's edit.
      change(ref, at0, decodeValue(row->encoding, bytes));
    } else {
      // A name's characters, a wave field, or part of a multi-byte value: stored as sent, then
      // shown as the image now holds it.
      writeBlock(session_.images, ref, offset, bytes);
      // The row is shown from its start with the value the image now holds, and nothing is written
      // back.
      if (row != nullptr) set(ref, *row, row->offset, valueAt(ref, row->offset), false);
    }
    i += n;
  }
  // The wave display and each touched envelope are redrawn once, after the whole change has been
  // applied.
  if (waves) session_.views().blockArrived(ref, Refresh::kWave);
  for (std::size_t k = 0; k < envelopes.size(); ++k) {
    if (envelopes[k]) session_.views().windowAction(action::Envelope{static_cast<int>(k)});
  }
}

}  // namespace quillon
