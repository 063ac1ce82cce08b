// The one narrow door from the core to the windows: what changed, never how to draw it.
// The application implements it; tests record it. Every method has an empty default, so a
// window layer implements only what it shows.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/layout.h"

namespace quillon {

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

// Structural things only the windows can do.
enum class Action {
  kOperationWindow,      // the operation window's state changed (read it from the queue)
  kBulkProgress,         // a = value, b = maximum
  kBulkFinished,         // the bulk dialog's job ended (text: "Received!" or why it stopped)
  kEffectData,           // a = 51 chorus, 52 reverb, 60 MFX; data = 0 followed by the block
  kSwitchToPerformance,  // the module selected a performance: switch the edit mode
  kShowPerformance,      // a, b, c = bank select MSB, LSB, program number
  kShowPatch,            // a, b, c = bank select MSB, LSB, program number
  kMasterSwitches,       // the effect master switch pictures (setup offsets 10-12)
  kPartCount,            // a = the module's performance parts (16 or 32), learnt or set
  kOpenWindow,           // text = the window to show
  kCloseWindow,          // text = the window to hide, when it is open
  kPatchType,            // a = 0 four tones, 1 split keys: the patch windows' tone controls
  kPartPatch,            // a = part: its sound cells changed (bank, number, name, category, kind)
  kReserveCaption,       // text = the voice reserve window's caption
  // An effect window is laid out for a type: a = 60 the MFX window (SetupMfxWindow of type b),
  // 51 the chorus window (ChorusTypeSet of type b), 52 the reverb window (ReverbSet of type b
  // with character c); the window's type list selects b.
  kEffectLayout,
  // An envelope of the tone being edited changed in the envelope point store: a = its
  // EnvelopeKind. Its large graph and its thumbnail are drawn again from the store.
  kEnvelope,
  // The edit history of an area changed (a step made, undone or redone, another item chosen):
  // a = EditArea, b = steps Undo can take back, c = steps Redo can make again; text = the step
  // Undo would take back.
  kEditHistory,
  // The A/B compare of an area changed: a = EditArea, b = CompareState.
  kCompare,
  // The check of an area against the module changed: a = EditArea, b = CheckState, c = the
  // parameters found different.
  kModuleCheck,
};

struct WindowAction {
  explicit WindowAction(Action what, int a1 = 0, int b1 = 0, int c1 = 0, std::string t = {})
      : action(what), a(a1), b(b1), c(c1), text(std::move(t)) {}
  Action action;
  int a = 0;
  int b = 0;
  int c = 0;
  std::string text;
  std::vector<Byte> data;
};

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
