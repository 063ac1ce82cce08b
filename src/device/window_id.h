// One identity for every window of the program: the parameter tables say which window edits a
// row by it, the window declarations carry it, the main window registers each window under it
// and WinState is kept by it. The enumerators are the windows' own names, so a name in the
// core, in a window and in a test is the same name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillon {

enum class WindowId : std::uint8_t {
  kNone,  // no window (a row no window edits)
  // System.
  A_SYS,
  A_Tune,
  // Performance.
  D_Perform,
  D_Part,
  D_Zones,
  D_Midi,
  D_Reserv,
  D_MFXsource,
  D_PatchSel,
  N_Patch,
  N_Rhythm,
  // Patch.
  F_Patch,
  E_Tone,
  G_Partial,
  F_ComOut,
  F_PchMatrix,
  F_TMT,
  E_TonePar,
  E_Send,
  E_CntSw,
  E_LFO,
  E_PIT,
  E_TVF,
  E_TVA,
  G_Split,
  // Rhythm.
  RR_Rhythm,
  R_Tone,
  RR_ComOut,
  R_TonePar,
  R_Send,
  R_WMT,
  R_PIT,
  R_TVF,
  R_TVA,
  R_pMix,
  // Banks and waves.
  Bn_PERF,
  Bn_PATCH,
  Bn_RHYTHM,
  W_WaveSel,
  // Effects.
  H_MFX,
  H_Chorus,
  H_Revb,
  H_FXMix,
  // The mixer panel and its three faces.
  MIXER,
  MixerP,
  MixerT,
  MixerR,
  // Librarians.
  Lib_Ptch,
  Lib_Rhm,
  Lib_MFX,
  Lib_Chorus,
  Lib_Rev,
};

inline constexpr int kWindowCount = static_cast<int>(WindowId::Lib_Rev) + 1;

// The window's name ("E_TVF"); "" for kNone.
std::string_view windowName(WindowId id);
// The window of a name, or nothing for a name no window has.
std::optional<WindowId> windowByName(std::string_view name);
// Every window, kNone left out, in the order above.
std::span<const WindowId> allWindows();

}  // namespace quillon
