// The set operations: every change of a patch, rhythm-set or performance parameter, whoever
// makes it (a slider, a received single change, a window filling itself), goes through one
// door that turns the value into its text, tells the open windows, writes the value's bytes
// into the image and, unless the editor is populating, sends them to the module as one DT1.
// The named operations below are thin: they pick the item and block being edited and add what
// is special to them. One ParamEditor sits next to the session's Engine and serves its
// dispatcher's received changes and block arrivals. Window thread only.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/engine.h"
#include "params/ab_compare.h"
#include "params/copy_paste.h"
#include "params/edit_history.h"
#include "params/effect_editor.h"
#include "params/envelope_geometry.h"
#include "params/mixer.h"
#include "params/module_check.h"
#include "params/param_tables.h"
#include "params/sound_catalogue.h"

namespace quillon {

// What the editor keeps of each performance part: its sound (from the bank select and program
// of part offsets 4 to 6) and the values the keyboard-zone window draws from.
struct PartFlags {
  bool isRhythm = false;
  int bank = 0;          // index in the bank list (0 "USER" ... 33 "SR-H")
  std::string bankText;  // "" when the bank select names no bank
  int program = 0;       // program number; the GM2 index for GM2, the set for GM rhythm
  int receiveChannel = 0;
  int receiveSwitch = 0;
  int keyLower = 0;
  int keyUpper = 127;
  // The part grid's sound cells as last shown: bank, number, name, category, kind.
  std::array<std::string, 5> cells;
};

class ParamEditor final : public ParameterSink, private ExchangeObserver {
 public:
  // Serves `engine`'s received changes and block arrivals until destroyed. The catalogue (the
  // bank catalogue in the program) names the sounds the parts play; it must outlive the
  // editor.
  explicit ParamEditor(Engine& engine, SoundCatalogue* catalogue = nullptr);
  ~ParamEditor() override;
  ParamEditor(const ParamEditor&) = delete;
  ParamEditor& operator=(const ParamEditor&) = delete;

  // Populating on for a scope. The previous state comes back at its end, so a filling
  // operation run inside another (a window refilled from a refresh) leaves the outer one
  // populating and nothing it sets afterwards is echoed to the module.
  class Populate {
   public:
    explicit Populate(Session& s) : s_(s), was_(s.edit.Populating) { s_.edit.Populating = true; }
    ~Populate() { s_.edit.Populating = was_; }
    Populate(const Populate&) = delete;
    Populate& operator=(const Populate&) = delete;

   private:
    Session& s_;
    bool was_;
  };

  Session& session() { return session_; }
  // The catalogue that names the parts' sounds, once it is built (null: the editor's own, which
  // knows no names).
  void setCatalogue(SoundCatalogue* catalogue) {
    catalogue_ = catalogue != nullptr ? catalogue : &defaultCatalogue_;
  }
  // The multi-effect, chorus and reverb set operations, and the mixer.
  EffectEditor& effects() { return effects_; }
  Mixer& mixer() { return mixer_; }
  // Undo and redo of every edit that passes the door, A/B compare, and the check of the
  // edited item against the module.
  EditHistory& history() { return history_; }
  AbCompare& compare() { return compare_; }
  ModuleCheck& moduleCheck() { return check_; }
  // Copy and paste of whole items, blocks and effects, and the edit menus' entries.
  CopyPaste& copyPaste() { return copyPaste_; }

  // ---- The one door.
  // Sets the parameter at `offset` of a block (its first byte; for a name, any character) to
  // a stored value. Values are not checked against the table's range: a received value is
  // stored as sent.
  void change(const BlockRef& ref, int offset, int value);
  // The name of an item or rhythm tone, typed into a rename box: cut or padded to 12
  // characters, shown, stored and sent as one 12-byte message.
  void SetName(const BlockRef& ref, std::string_view text);
  // Sets every parameter a window shows from the image with Populating on (its Set_Form):
  // the window's controls are moved and nothing is written or sent.
  void fillWindow(WindowId window);
  // Whether fillWindow fills this row for the window (its rows, or its stretch of a block).
  bool fills(WindowId window, Layout layout, BlockId block, int offset) const;

  // Shows a value as the parameter's set operation shows it, with Populating on: the open
  // windows that show it get the value and its text; nothing is written or sent.
  void showParam(const BlockRef& ref, int offset, int value);

  // ---- The door for bytes the block tables do not describe: the effect blocks, whose fields
  // mean what the block's type says. The effect set operations show, store and send through
  // these, under the same rules as change().
  // Tells the views a value of a block and its text; the control moves while populating.
  void showValue(const BlockRef& ref, int offset, int value, std::string_view text);
  // Writes bytes at a block offset, clipped at the block's end. An edit of a part the module
  // does not have is refused; while populating, what arrives is written as it is.
  void writeBytes(const BlockRef& ref, int offset, std::span<const Byte> bytes);
  // Sends bytes as one DT1 at the address of a block offset; never for a part the module
  // does not have.
  void sendBytes(const BlockRef& ref, int offset, std::span<const Byte> bytes);
  // Bytes an edit changes through the module's answer (a chorus or reverb type chosen, whose
  // values the module sends back): the edit history keeps what they hold now.
  void answeredBy(const BlockRef& ref, int offset, std::size_t length);
  // Whether a block belongs to a part beyond the module's part count (parts 17-32 of a
  // 16-part module): its addresses mean nothing to the module.
  bool moduleLacks(const BlockRef& ref) const;
  // What part 0-31 plays, by the bank select in the image.
  PartSound partSoundAt(int part) const;

  // The envelope point store of the tone being edited (CurTone of the patch, CurRhythmKey of
  // the rhythm set). Every envelope time or level of that tone that passes the door, a window
  // filling itself included, is written into it.
  const EnvelopeStore& envelopes() const { return envelopes_; }
  // The pictures of an envelope are drawn again from the store (a slider of an envelope
  // window released, a handle dropped).
  void ShowEnvelope(EnvelopeKind kind);

  // The value of a parameter as stored (nibbles joined), and its text.
  int valueAt(const BlockRef& ref, int offset) const;
  std::string textOf(const BlockRef& ref, int offset, int value) const;

  // ---- The edit context's selectors, set in one place: CurTone (0-3), CurSplitKey (0-87),
  // CurRhythmKey (0-87), CurPart (0-31) or the current rhythm wave (0-3). The windows are told
  // (action::EditContextChanged) and those that show the selected repeat bind and fill again.
  // A value out of range changes nothing.
  void select(Selector which, int value);
  int selected(Selector which) const;

  // ---- The block being edited: the item EditMode and CurPart select.
  BlockRef patchBlock(BlockId block, int repeat = 0) const;
  BlockRef rhythmBlock(BlockId block, int repeat = 0) const;
  static BlockRef perfBlock(BlockId block, int repeat = 0);

  // ---- Patch.
  void SetTonePar(int tone, int offset, int value);
  void SetPatchPar(int offset, int value);
  void SetTmtPar(int offset, int value);
  void SetTmtKeyRange(int bound, int key);       // bound 0-7: lower/upper of tones 1-4
  void SetTmtVelRange(int bound, int velocity);  // bound 0-7
  void SetTmtSwitch(int offset, int value);      // 4, or 5 + 9t
  void StoreTmtPar(int offset, int value);       // image and module only
  void ShowPatchType(bool splitKeys);
  void SetSplitKeyPar(int key, int offset, int value);

  // ---- Rhythm set.
  void SetRhythmPar(int offset, int value);
  void SetRhyTonePar(int key, int offset, int value);
  void SetRhyWavePar(int key, int offset, int value);  // offsets 33-148
  // Plays the current rhythm key: status 144 press, 128 release.
  void AuditionKey(int status);

  // ---- Performance.
  void SetPerfPar(int offset, int value);
  void SetVoiceReserve(int part, int value);
  void SetPerfMidiPar(int index, int value);  // index = 12 x channel + offset
  void ShowMidiChannel(int channel);
  void SetPartPar(int part, int offset, int value);
  void SetPartPatch(int part, int msb, int lsb, int program);
  void DecodePartPatch(int part, int msb, int lsb, int program);
  void ShowPartPatch(int part, std::string_view bankText);
  void ShowPart(int part);
  const PartFlags& partFlags(int part) const;
  // What a part plays, by the bank select in the image, as one line: "PATCH", or "RHYTHM" for
  // a rhythm set, then the bank, the number and the catalogue's name ("PATCH  PR-A 001  Name").
  std::string partSoundText(int part);
  // The effect sources D_Perform showed last (EditContext's MfxSource, ChorusSource and
  // ReverbSource): MFX A-C (0-2), chorus (3), reverb (4); 0 is the performance, n is part n.
  int effectSource(int which) const;
  // "Voice Reserve  - rest: " and 64 less the reserved voices.
  std::string voiceReserveCaption() const;

  // ---- Refresh after a block arrived (item: the part, or 32 for the temporary item).
  void ShowPatchCommon(int item);
  void ShowTmt(int item);
  void ShowTone(int item, int tone);
  void ShowSplitKey(int item, int key);
  void ShowRhythmCommon(int item);
  void ShowRhyTone(int item, int key);
  void ShowPerformance();

  // A received single change (Populating is on): applied through the door when the item is
  // the one the editor shows, else only written into the image.
  void applyChange(const Address& address, std::span<const Byte> data) override;

  // Where AuditionKey's short messages go (the keyboard player); by default the module's
  // output port.
  std::function<void(std::span<const Byte>)> SendShort;

 private:
  void set(const BlockRef& ref, const ParamRow& row, int offset, int value, bool store);
  bool refused(const BlockRef& ref, int offset, int value) const;
  // An edit of an item whose A of a compare is playing: refused with the status text, and the
  // windows showing the block are set back to the image a moment later.
  bool lockedOut(const BlockRef& ref);
  void chose(int setupOffset, int msb, int lsb, int program);
  bool shown(const BlockRef& ref, int offset) const;
  void present(const BlockRef& ref, const ParamRow& row, int offset, int value);
  void followUp(const BlockRef& ref, int offset, int value);
  void store(const BlockRef& ref, const ParamRow& row, int offset, int value);
  void send(const BlockRef& ref, int offset, std::span<const Byte> bytes);
  void fillBlock(const BlockRef& ref, int first, int last, bool ownedBy, WindowId window);
  void presentRange(const BlockRef& ref, std::initializer_list<int> offsets);
  bool isShownItem(const BlockRef& ref) const;
  bool shownBeside(const BlockRef& ref) const;
  // A block of the temporary area or a part's item arrived: what shows it is redisplayed.
  void blockArrived(const BlockRef& ref) override;
  bool open(WindowId window) const;
  Mode mode() const { return session_.edit.EditMode; }

  Engine& engine_;
  Session& session_;
  SoundCatalogue* catalogue_;
  SoundCatalogue defaultCatalogue_;
  std::array<PartFlags, 32> parts_{};
  EnvelopeStore envelopes_;
  EffectEditor effects_{*this, engine_};
  Mixer mixer_{*this};
  EditHistory history_{*this, engine_};
  AbCompare compare_{*this, history_};
  ModuleCheck check_{*this, engine_};
  CopyPaste copyPaste_{*this, engine_};
  std::vector<BlockRef> redraw_;  // blocks to set back after a refused edit
  std::optional<Scheduler::TimerId> redrawTimer_;
};

}  // namespace quillon
