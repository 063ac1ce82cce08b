// The one narrow door from the core to the windows: what changed, never how to draw it.
// The application implements it; tests record it. Every method has an empty default, so a
// window layer implements only what it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "device/edit_context.h"
#include "device/layout.h"
#include "device/window_id.h"

namespace quillon {

// Defined with the edit history, the A/B compare and the module check (src/params).
enum class EditArea : std::uint8_t;
enum class CompareState : std::uint8_t;
enum class CheckState : std::uint8_t;

// Where a status text goes.
enum class StatusTarget {
  kConnection,    // status bar panel 1: "OFF-LINE" / "ON-LINE"
  kKeyboard,      // status bar panel 2: notes and controllers from the module input
  kPanel3,        // status bar panel 3
  kStatus,        // status bar panel 4: what was received, loaded or asked for
  kSentLabel,     // the main window's label showing the last message sent or applied
  kBulkDialog,    // the status line of the open bulk receive/transmit dialog
  kSetupCaption,  // the MIDI setup window's caption ("MIDI OK - Roland ...")
};

// How the windows that show a block should follow its arrival.
enum class Refresh {
  kBlock,         // redraw from the image
  kEffectLabels,  // the patch or rhythm window's effect labels (type, parameters, output)
  kKeyListName,   // the rhythm window's key list row gets the tone's name
  kBankRow,       // the user bank list row of this item (name, category)
  kWave,          // the wave display of a tone or rhythm tone: its wave fields changed
};

// Structural things only the windows can do: one small struct each, carried in WindowAction.
namespace action {
// The operation window's state changed (read it from the queue).
struct OperationWindow {};
struct BulkProgress {
  int value = 0;
  int maximum = 0;
};
// The bulk dialog's job ended: "Received!" or why it stopped.
struct BulkFinished {
  std::string text;
};
// The answer of an effect window's receive: which (chorus, reverb or MFX) and 0 followed by
// the block.
struct EffectData {
  TransferCode which = TransferCode::kNone;
  std::vector<Byte> data;
};
// The module selected a performance: switch the edit mode.
struct SwitchToPerformance {};
// A sound was chosen on the module: its bank select MSB, LSB and program number.
struct ShowPerformance {
  int msb = 0;
  int lsb = 0;
  int program = 0;
};
struct ShowPatch {
  int msb = 0;
  int lsb = 0;
  int program = 0;
};
// The effect master switch pictures (setup offsets 10-12).
struct MasterSwitches {
  int offset = 0;
  int value = 0;
};
// The module's performance parts (16 or 32), learnt or set.
struct PartCount {
  int parts = 16;
};
struct OpenWindow {
  WindowId window = WindowId::kNone;
};
// Hides a window when it is open.
struct CloseWindow {
  WindowId window = WindowId::kNone;
};
// The patch windows' tone controls follow the patch type.
struct PatchType {
  bool splitKeys = false;
};
// The part's sound cells changed (bank, number, name, category, kind).
struct PartPatch {
  int part = 0;
};
struct ReserveCaption {
  std::string text;
};
// An effect window is laid out for a type: the MFX window (SetupMfxWindow of type), the chorus
// window (ChorusTypeSet of type) or the reverb window (ReverbSet of type with character); the
// window's type list selects the type.
struct EffectLayout {
  TransferCode window = TransferCode::kNone;  // kEffectMfx, kEffectChorus or kEffectReverb
  int type = 0;
  int character = 0;
};
// An envelope of the tone being edited changed in the envelope point store (kind: its
// EnvelopeKind). Its large graph and its thumbnail are drawn again from the store.
struct Envelope {
  int kind = 0;
};
// A part of the edit context changed through its one setter: the windows that show the tone,
// split key, rhythm key, part or wave it selects bind and fill again.
struct EditContextChanged {
  Selector selector = Selector::kTone;
};
// The edit history of an area changed (a step made, undone or redone, another item chosen):
// the steps Undo can take back, the steps Redo can make again and the step Undo would take
// back.
struct EditHistory {
  EditArea area{};
  int undoSteps = 0;
  int redoSteps = 0;
  std::string undoText;
};
// The A/B compare of an area changed.
struct Compare {
  EditArea area{};
  CompareState state{};
};
// The check of an area against the module changed; `differing` parameters were found
// different.
struct ModuleCheck {
  EditArea area{};
  CheckState state{};
  int differing = 0;
};
// A name of a memory card's item arrived (row 0-127, or 0-63 for performances), or the fetch
// of the card's names ended (row -1): the bank windows that show that card's bank show it.
// kind: 1 performances, 2 patches, 3 rhythm sets; card 1-8 (CD-A to CD-H).
struct CardName {
  int kind = 0;
  int card = 0;
  int row = -1;
};
}  // namespace action

using WindowAction =
    std::variant<action::OperationWindow, action::BulkProgress, action::BulkFinished,
                 action::EffectData, action::SwitchToPerformance, action::ShowPerformance,
                 action::ShowPatch, action::MasterSwitches, action::PartCount, action::OpenWindow,
                 action::CloseWindow, action::PatchType, action::PartPatch, action::ReserveCaption,
                 action::EffectLayout, action::Envelope, action::EditContextChanged,
                 action::EditHistory, action::Compare, action::ModuleCheck, action::CardName>;

class Views {
 public:
  virtual ~Views() = default;
  virtual void statusText(StatusTarget /*target*/, std::string_view /*text*/) {}
  // A block arrived in the image (received, looped back or loaded).
  virtual void blockArrived(const BlockRef& /*ref*/, Refresh /*how*/) {}
  // A parameter's value and its text, for the control registered at this offset; moveControl
  // is set when the change did not come from the control itself.
  virtual void paramShown(const BlockRef& /*ref*/, std::size_t /*offset*/, int /*value*/,
                          std::string_view /*text*/, bool /*moveControl*/) {}
  virtual void windowAction(const WindowAction& /*action*/) {}
};

// Shows nothing: for sessions without windows.
class NoViews final : public Views {};

}  // namespace quillon
