/*
 * Maps each WindowId to its name and back through one constant table indexed by the enum value,
 * and builds from it the list of every real window. A compile-time check makes sure the table
 * follows the enum's order. windowName indexes the table directly, windowByName searches it, and
 * allWindows returns a view of a constant array built once, with kNone left out.
 */
#include "device/window_id.h"

#include <array>

namespace quillon {
namespace {

using W = WindowId;

struct Named {
  WindowId id;
  std::string_view name;
};

// One line per window, in the enum's order.
constexpr std::array<Named, kWindowCount> kNames{{
    {W::kNone, ""},
    {W::A_SYS, "A_SYS"},
    {W::A_Tune, "A_Tune"},
    {W::D_Perform, "D_Perform"},
    {W::D_Part, "D_Part"},
    {W::D_Zones, "D_Zones"},
    {W::D_Midi, "D_Midi"},
    {W::D_Reserv, "D_Reserv"},
    {W::D_MFXsource, "D_MFXsource"},
    {W::D_PatchSel, "D_PatchSel"},
    {W::N_Patch, "N_Patch"},
    {W::N_Rhythm, "N_Rhythm"},
    {W::F_Patch, "F_Patch"},
    {W::E_Tone, "E_Tone"},
    {W::G_Partial, "G_Partial"},
    {W::F_ComOut, "F_ComOut"},
    {W::F_PchMatrix, "F_PchMatrix"},
    {W::F_TMT, "F_TMT"},
    {W::E_TonePar, "E_TonePar"},
    {W::E_Send, "E_Send"},
    {W::E_CntSw, "E_CntSw"},
    {W::E_LFO, "E_LFO"},
    {W::E_PIT, "E_PIT"},
    {W::E_TVF, "E_TVF"},
    {W::E_TVA, "E_TVA"},
    {W::G_Split, "G_Split"},
    {W::RR_Rhythm, "RR_Rhythm"},
    {W::R_Tone, "R_Tone"},
    {W::RR_ComOut, "RR_ComOut"},
    {W::R_TonePar, "R_TonePar"},
    {W::R_Send, "R_Send"},
    {W::R_WMT, "R_WMT"},
    {W::R_PIT, "R_PIT"},
    {W::R_TVF, "R_TVF"},
    {W::R_TVA, "R_TVA"},
    {W::R_pMix, "R_pMix"},
    {W::Bn_PERF, "Bn_PERF"},
    {W::Bn_PATCH, "Bn_PATCH"},
    {W::Bn_RHYTHM, "Bn_RHYTHM"},
    {W::W_WaveSel, "W_WaveSel"},
    {W::H_MFX, "H_MFX"},
    {W::H_Chorus, "H_Chorus"},
    {W::H_Revb, "H_Revb"},
    {W::H_FXMix, "H_FXMix"},
    {W::MIXER, "MIXER"},
    {W::MixerP, "MixerP"},
    {W::MixerT, "MixerT"},
    {W::MixerR, "MixerR"},
    {W::Lib_Ptch, "Lib_Ptch"},
    {W::Lib_Rhm, "Lib_Rhm"},
    {W::Lib_MFX, "Lib_MFX"},
    {W::Lib_Chorus, "Lib_Chorus"},
    {W::Lib_Rev, "Lib_Rev"},
}};

constexpr bool inOrder() {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // A row out of place fails the static_assert below, so windowName can rely on row i being the
    // window whose value is i.
    if (static_cast<std::size_t>(kNames[i].id) != i) return false;
  }
  return true;
}
static_assert(inOrder(), "the name table follows the enum");

constexpr auto everyWindow() {
  // The array has kWindowCount - 1 slots because row 0 (kNone) is skipped, so row i lands at i -
  // 1: A_SYS goes to slot 0.
  std::array<WindowId, kWindowCount - 1> all{};
  for (std::size_t i = 1; i < kNames.size(); ++i) all[i - 1] = kNames[i].id;
  return all;
}
constexpr auto kAll = everyWindow();

}  // namespace

std::string_view windowName(WindowId id) {
  const auto i = static_cast<std::size_t>(id);
  // A value past the table, which a cast from a wider integer could give, yields an empty view
  // instead of a read outside the array.
  return i < kNames.size() ? kNames[i].name : std::string_view();
}

std::optional<WindowId> windowByName(std::string_view name) {
  // Without this check an empty name would match kNone's row and return kNone.
  if (name.empty()) return std::nullopt;
  for (const Named& n : kNames) {
    if (n.name == name) return n.id;
  }
  return std::nullopt;
}

std::span<const WindowId> allWindows() {
  return kAll;
}

}  // namespace quillon
