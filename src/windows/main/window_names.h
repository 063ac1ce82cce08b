// The names under which panels and tool windows register with the main window's switches.
// A window of a later issue registers under its name; until then the switches skip it.
#pragma once

namespace quillon::names {

// Panels (borderless, placed in the main window's frame).
inline constexpr const char* D_Perform = "D_Perform";
// Every string in this namespace is distinct, panels and tool windows alike, so no two windows
// share a registration name; a new entry must keep that.
inline constexpr const char* D_Part = "D_Part";
inline constexpr const char* F_Patch = "F_Patch";
inline constexpr const char* E_Tone = "E_Tone";
inline constexpr const char* G_Partial = "G_Partial";
inline constexpr const char* RR_Rhythm = "RR_Rhythm";
inline constexpr const char* R_Tone = "R_Tone";
inline constexpr const char* N_Patch = "N_Patch";
inline constexpr const char* N_Rhythm = "N_Rhythm";
inline constexpr const char* Bn_PERF = "Bn_PERF";
inline constexpr const char* Bn_PATCH = "Bn_PATCH";
inline constexpr const char* Bn_RHYTHM = "Bn_RHYTHM";
// The identifier and the string differ here: at run time only "MIXER" exists, so anything that
// spells the name must use that.
inline constexpr const char* Mixer = "MIXER";

// Tool windows (floating, owned by the main window).
inline constexpr const char* A_System = "A_System";
inline constexpr const char* A_ScaleTune = "A_ScaleTune";
// The registered name is "W_WaveSel", not the identifier WaveSelector.
inline constexpr const char* WaveSelector = "W_WaveSel";
inline constexpr const char* D_MfxSource = "D_MfxSource";
inline constexpr const char* D_MidiFilter = "D_MidiFilter";
inline constexpr const char* D_KeyZone = "D_KeyZone";
// This tool window shares the Bn_ prefix with the three panels above. The prefix does not make a
// window a panel; the host call that registers it decides that.
inline constexpr const char* Bn_PatchSelect = "Bn_PatchSelect";
inline constexpr const char* D_VoiceReserve = "D_VoiceReserve";
inline constexpr const char* H_EffectsMix = "H_EffectsMix";
inline constexpr const char* H_Chorus = "H_Chorus";
inline constexpr const char* H_Reverb = "H_Reverb";
inline constexpr const char* H_Mfx = "H_Mfx";
inline constexpr const char* F_ComOut = "F_ComOut";
inline constexpr const char* F_PchMatrix = "F_PchMatrix";
inline constexpr const char* E_TonePar = "E_TonePar";
inline constexpr const char* F_TMT = "F_TMT";
inline constexpr const char* E_Send = "E_Send";
inline constexpr const char* E_CntSw = "E_CntSw";
inline constexpr const char* E_LFO = "E_LFO";
inline constexpr const char* E_PIT = "E_PIT";
inline constexpr const char* E_TVF = "E_TVF";
inline constexpr const char* E_TVA = "E_TVA";
inline constexpr const char* G_Split = "G_Split";
// The strings "RR_ComOut" and "F_ComOut" differ, so the two switches keep these windows apart.
inline constexpr const char* RR_ComOut = "RR_ComOut";
inline constexpr const char* R_TonePar = "R_TonePar";
inline constexpr const char* R_Send = "R_Send";
inline constexpr const char* R_WMT = "R_WMT";
inline constexpr const char* R_PIT = "R_PIT";
inline constexpr const char* R_TVF = "R_TVF";
inline constexpr const char* R_TVA = "R_TVA";
inline constexpr const char* R_pMix = "R_pMix";
// The three librarian identifiers and their "Lib_" strings differ, so searches by name must use
// the strings.
inline constexpr const char* PatchLibrarian = "Lib_Patch";
inline constexpr const char* MfxLibrarian = "Lib_Mfx";
inline constexpr const char* RhythmLibrarian = "Lib_Rhythm";

}  // namespace quillon::names
