// The set operations of the multi-effect, chorus and reverb blocks. They follow the pattern
// of every other parameter (text, open windows, image, one DT1 unless populating) through the
// parameter editor's door for bytes the block tables do not describe, because what an effect
// parameter means depends on the block's type. The block they edit is worked out anew on
// every call: the temporary patch's or rhythm set's in patch and rhythm mode; in performance
// mode the performance's own, or that of the patch or rhythm set of the part the performance
// window chose as the effect's source.
//
// The views are told a value at its block offset (an MFX parameter p at 17 + 4p, a chorus
// parameter at 4 + 4p, a reverb parameter at 3 + 4p); which window row shows it follows from
// the layout last announced with action::EffectLayout. Window thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/layout.h"
#include "params/mfx_catalogue.h"

namespace quillon {

class Engine;
class ParamEditor;
class Session;

// The windows the effect operations tell.
namespace effect_window {
inline constexpr WindowId kMfx = WindowId::H_MFX;
inline constexpr WindowId kChorus = WindowId::H_Chorus;
inline constexpr WindowId kReverb = WindowId::H_Revb;
inline constexpr WindowId kMix = WindowId::H_FXMix;  // the effect level mix
}  // namespace effect_window

class EffectEditor {
 public:
  EffectEditor(ParamEditor& door, Engine& engine);
  EffectEditor(const EffectEditor&) = delete;
  EffectEditor& operator=(const EffectEditor&) = delete;

  // The MFX catalogue the operations read (the built-in one until another is set, normally
  // the one with the data folder's corrections read over it) and MfxDefaults, the parameter
  // bytes a newly chosen type gets (presetmfx.dat, read when the MFX window is first loaded;
  // empty until then).
  void setCatalogue(MfxCatalogue catalogue) { catalogue_ = std::move(catalogue); }
  const MfxCatalogue& catalogue() const { return catalogue_; }
  void setMfxDefaults(const MfxDefaults& defaults) { defaults_ = defaults; }
  const MfxDefaults& mfxDefaults() const { return defaults_; }

  // The types as last shown; every parameter edit is read with them.
  int CurMfxType() const { return curMfxType_; }
  int CurChorusType() const { return curChorusType_; }
  int CurReverbType() const { return curReverbType_; }

  // The block being edited (kMfx, kChorus or kReverb); nothing for a performance source
  // outside 0-32.
  std::optional<BlockRef> blockBeingEdited(BlockId block) const;

  // ---- Multi-effect.
  // Parameter p (0-31) of type t: shown in the MFX window's row of p, stored and sent as its
  // four bytes at 17 + 4p. Nothing at all while the MFX window is closed. A rule that makes
  // 0 into 1 changes the value itself.
  void SetMfxPar(int t, int p, int v);
  // One of the first 17 bytes (o = 0-16): the type byte, send levels, output assign, control
  // sources, senses and destinations (destination texts from type t's list).
  void SetMfxCommon(int t, int o, int v);
  // Records CurMfxType and shows the type name in the patch, rhythm or performance window;
  // while populating, lays the open MFX window out for it.
  void ShowMfxType(int t);
  void ShowMfxOut(int v);           // 0-3: "A" to "D"
  void ShowMfxLevel(int o, int v);  // o = 1-3: dry, chorus and reverb send
  // Writes bytes into the MFX block being edited; sends them as one DT1 at its offset.
  void StoreMfx(int offset, std::span<const Byte> bytes);
  void SendMfx(int offset, std::span<const Byte> bytes);
  // A run of MFX bytes from `start` (received, or the whole block read from the image): stored
  // as it came, then shown field by field with Populating on, the type first.
  void ShowMfxData(int start, std::span<const Byte> bytes);
  // The MFX window's type list: the window is laid out for type t, the type is shown, and
  // unless populating its type byte and then its 128 default parameter bytes are stored and
  // sent, the defaults as one DT1 at offset 17. A type without defaults sends no parameter
  // bytes. t outside 0-90 (nothing chosen) does nothing.
  void chooseMfxType(int t);

  // ---- Chorus.
  void SetChorusType(int v);    // 0-2: "OFF", "CHORUS", "DELAY"
  void SetChorusLevel(int v);   // 0-127
  void SetChorusOut(int v);     // 0-3
  void SetChorusSelect(int v);  // 0-2: "MAIN", "REVB", "MAIN+RB"
  // Slot s (0-7) of the chorus window under type t: shown, then stored and sent at the
  // parameter the slot edits under CurChorusType. Nothing while the window is closed.
  void SetChorusPar(int t, int s, int v);
  void StoreChorus(int offset, std::span<const Byte> bytes);
  void SendChorus(int offset, std::span<const Byte> bytes);
  // A run of chorus bytes from `start`: stored as it came; shown only while the chorus window
  // is open.
  void ShowChorusData(int start, std::span<const Byte> bytes);
  // The chorus window's type list: the type is set; unless populating, the type's twelve
  // default parameters are sent (not stored) as one DT1 at offset 4 and the block is asked for
  // with TransferState 51, whose answer brings image and window up to date.
  void chooseChorusType(int t);

  // ---- Reverb.
  void SetReverbType(int v);   // 0-4: "OFF", "REVERB", "SRV ROOM", "SRV HALL", "SRV PLATE"
  void SetReverbLevel(int v);  // 0-127
  void SetReverbOut(int v);    // 0-3
  // Slot s (0-9) edits parameter s. Under "REVERB" slot 0 is the character list: the window is
  // laid out again for the character and no text is shown. Nothing while the window is closed.
  void SetReverbPar(int t, int s, int v);
  void StoreReverb(int offset, std::span<const Byte> bytes);
  void SendReverb(int offset, std::span<const Byte> bytes);
  // A run of reverb bytes from `start`: stored as it came; type, level and output reach the
  // patch, rhythm and performance windows even while the reverb window is closed.
  void ShowReverbData(int start, std::span<const Byte> bytes);
  // The reverb window's type list: unless populating, the type is set and the block is asked
  // for with TransferState 52 (the module's answer brings the new type's values).
  void chooseReverbType(int t);
  // The reverb window's character list (type "REVERB"): unless populating, SetReverbPar slot 0.
  void chooseReverbCharacter(int c);

  // ---- The effect windows.
  // Set_Form of H_MFX, H_Chorus, H_Revb and H_FXMix: with Populating on, the block the
  // window edits is read from the image and shown through the display operation (the mix
  // window: the MFX send levels and output, the chorus and reverb levels). Nothing is sent.
  void fillWindow(WindowId window);
  // The caption a window gets when it fills ("MFX-Patch", "Chorus-Part 3", ...).
  std::string caption(WindowId window) const;
  // The receive control: asks the module for the block the window edits with TransferState
  // 60, 51 or 52; the answer is shown through the display operation.
  void receive(BlockId block);
  // The source window's receive picture: asks the module for the sound selection (part
  // offsets 4 to 6) of each part the module has.
  void askPartSounds();

  // From the parameter editor: an effect block arrived whole, or a single change inside one
  // was received (Populating on). A change for another block than the one being edited is
  // left to the caller (returns false).
  void blockArrived(const BlockRef& ref);
  bool applyChange(const BlockRef& ref, std::size_t offset, std::span<const Byte> data);

 private:
  bool open(WindowId window) const;
  bool populating() const;
  // The patch, rhythm or performance window of the edit mode is open (with `performance`,
  // D_Perform counts; the MFX output and levels are not shown there).
  bool modeWindowOpen(bool performance) const;
  void show(BlockId block, int offset, int value, std::string_view text);
  // Writes bytes into the block being edited, sends them; put does both (the send unless
  // populating).
  void store(BlockId block, int offset, std::span<const Byte> bytes);
  void send(BlockId block, int offset, std::span<const Byte> bytes);
  void put(BlockId block, int offset, std::span<const Byte> bytes);
  void putByte(BlockId block, int offset, int v);
  // The effect window is named by the code of its block's request (60, 51 or 52).
  void layout(TransferCode window, int type, int character = 0);
  void ask(BlockId block, TransferCode state);

  void showMfxCommon(int t, int o, int v);
  void showMfxPar(int t, int p, int v);
  void showChorusType(int v);
  void showChorusCommon(int o, int v);
  void showChorusPar(int t, int s, int v);
  void showReverbType(int v);
  void showReverbCommon(int o, int v);
  void showReverbPar(int t, int s, int v);

  ParamEditor& door_;
  Engine& engine_;
  Session& session_;
  MfxCatalogue catalogue_ = MfxCatalogue::builtIn();
  MfxDefaults defaults_{};
  int curMfxType_ = 0;
  int curChorusType_ = 0;
  int curReverbType_ = 0;
};

}  // namespace quillon
