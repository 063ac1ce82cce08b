/*
 * Builds, at compile time, the parameter tables that map each byte offset of a patch, rhythm,
 * performance or system data block to a row giving its name, value range, display rule, window,
 * control and byte encoding. Small constexpr builders start a row and chain settings onto it, join
 * concatenates row arrays, and repeat or loops stamp out groups of rows at fixed strides. Each
 * finished array is wrapped, with its layout, block and byte size, into a ParamTable. Lookups go
 * through rowAt, which uses a per-byte index built on first use for the nine non-system tables and
 * scans the rows otherwise. encodeValue and decodeValue turn a number into and out of its one-,
 * two- or four-nibble byte form, and the PartPar helpers read the performance part table.
 */
#include "params/param_tables.h"

#include <algorithm>
#include <array>

namespace quillon {
namespace {

using D = Display;
using L = TextList;
using C = Control;
using E = Encoding;
using P = Pictures;
using W = WindowId;

// A row: offset, name, range and display rule; the builders add the window and control.
constexpr ParamRow row(int offset, std::string_view name, int min, int max, Display display,
                       TextList list = L::kNone) {
  // r starts from ParamRow's defaults; only the offset, index, name, range and rule are set here,
  // and everything else comes from the chained calls at each use.
  ParamRow r;
  // Offsets are narrowed to 16 bits and the index to signed 16 bits; every offset in these tables
  // is below 193.
  r.offset = static_cast<std::uint16_t>(offset);
  // The index starts equal to the offset. Rows that sit in a grid or carry a bound number replace
  // it with .at(), as the part rows do with their grid column.
  r.index = static_cast<std::int16_t>(offset);
  r.name = name;
  r.min = min;
  r.max = max;
  // Most displays pass no text list, so their rule carries L::kNone.
  r.rule = DisplayRule{display, list};
  return r;
}

// Joins constexpr row arrays into one table.
template <std::size_t... N>
constexpr auto join(const std::array<ParamRow, N>&... parts) {
  // The result's length is the sum of all part lengths. For example, joining the 19-row first wave
  // group with the 1-row last wave row gives 20 rows.
  std::array<ParamRow, (N + ...)> all{};
  // i is the running write position. Each part is copied at i, then i grows by that part's length,
  // and the comma fold runs these steps left to right in argument order.
  std::size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(i)), i += N),
   ...);
  return all;
}

// Repeats a group of rows `times` times, each copy `stride` bytes further on.
template <std::size_t N>
constexpr auto repeat(const std::array<ParamRow, N>& group, int times, int stride) {
  // The result always has room for four copies, whatever times is. Slots for copies that are not
  // made stay default-constructed rows.
  std::array<ParamRow, N * 4> all{};
  // t runs to the smaller of times and 4, which matches the fixed four-copy size.
  for (int t = 0; t < times && t < 4; ++t) {
    for (std::size_t i = 0; i < N; ++i) {
      // Copy t lands in slots t*N to t*N+N-1 and is moved by t*stride. For the rhythm waves (N =
      // 20, stride 29), copy 2 holds offsets 91 to 119.
      all[static_cast<std::size_t>(t) * N + i] = group[i].moved(t * stride);
    }
  }
  return all;
}

// ---------------------------------------------------------------------------------------------
// Patch tone (137 bytes, tones 0-3). Names are the tone mixer's row names; captions the tool
// windows' labels.

constexpr auto tp(const ParamRow& r, WindowId window) {
  // Every patch tone row built through tp goes into the given window with family "TP" and a slider
  // control.
  return r.in(window, "TP", C::kSlider);
}

// Offset 11 has no row of its own. Delay Time at 10 uses the two-nibble encoding, which
// encodeValue writes as two bytes, so the next row starts at 12. Its top value 149 goes out as 9
// and 5.
constexpr auto kToneHead = std::to_array<ParamRow>({
    tp(row(0, "Level", 0, 127, D::kNumber), W::E_TonePar).as(C::kVSlider),
    tp(row(1, "Coarse Tune", 16, 112, D::kCentre64), W::E_TonePar),
    tp(row(2, "Fine Tune", 14, 114, D::kCentre64), W::E_TonePar),
    tp(row(3, "Random Pitch Dph", 0, 30, D::kPitchDepth), W::E_TonePar).cap("Random Pitch Depth"),
    tp(row(4, "Pan", 0, 127, D::kPan), W::E_TonePar),
    tp(row(5, "Pan Keyfollow", 54, 74, D::kKeyfollow), W::E_TonePar).cap("Tone Pan Keyfollow"),
    tp(row(6, "Random Pan Dph", 0, 63, D::kNumber), W::E_TonePar).cap("Random Pan Depth"),
    tp(row(7, "Alt Pan Depth", 1, 127, D::kPan), W::E_TonePar).cap("Alternate Pan Depth"),
    tp(row(8, "Envelope Mode", 0, 1, D::kList, L::kEnvModeTexts), W::E_TonePar)
        .cap("Tone Env Mode"),
    tp(row(9, "Delay Mode", 0, 3, D::kList, L::kDelayModeTexts), W::E_TonePar)
        .cap("Tone Delay Mode")
        .popup("ToneDly"),
    tp(row(10, "Delay Time", 0, 149, D::kSync), W::E_TonePar)
        .cap("Tone Delay Time")
        .enc(E::kTwoNibbles),
    tp(row(12, "Dry Send Level", 0, 127, D::kNumber), W::E_Send),
    tp(row(13, "Chorus Send MFX", 0, 127, D::kNumber), W::E_Send).cap("Chorus MFX"),
    tp(row(14, "Reverb Send MFX", 0, 127, D::kNumber), W::E_Send).cap("Reverb MFX"),
    tp(row(15, "Chorus Send", 0, 127, D::kNumber), W::E_Send).cap("Chorus non MFX"),
    tp(row(16, "Reverb Send", 0, 127, D::kNumber), W::E_Send).cap("Reverb non MFX"),
    tp(row(17, "Output Assign", 0, 12, D::kList, L::kOutputTexts), W::E_TonePar).popup("OutAss"),
    tp(row(18, "Receive Bender", 0, 1, D::kList, L::kSwitchTexts), W::E_Send).cap("Bender"),
    tp(row(19, "Receive Express", 0, 1, D::kList, L::kSwitchTexts), W::E_Send).cap("Expression"),
});

// Offsets 20 to 22 follow the head directly, so the joined tone table stays in offset order.
constexpr auto kToneReceive = std::to_array<ParamRow>({
    tp(row(20, "Receive Hold-1", 0, 1, D::kList, L::kSwitchTexts), W::E_Send).cap("Hold-1"),
    tp(row(21, "Receive Pan Mode", 0, 1, D::kList, L::kPanModeTexts), W::E_Send).cap("Pan Mode"),
    tp(row(22, "Redumper Sw.", 0, 1, D::kList, L::kSwitchTexts), W::E_Send),
});

// Builds one controller switch row, each a 0 to 2 list in window E_CntSw. The caption only names
// the switch and repeats for every controller, so only the row name tells the four controllers
// apart.
constexpr auto cs(int offset, std::string_view name, std::string_view caption) {
  return tp(row(offset, name, 0, 2, D::kList, L::kSwitchTexts), W::E_CntSw).cap(caption);
}
// Sixteen rows at offsets 23 to 38, four per controller, in controller order.
constexpr auto kToneControlSwitches = std::to_array<ParamRow>({
    cs(23, "Cont. 1 Sw. 1", "Switch 1"),
    cs(24, "Cont. 1 Sw. 2", "Switch 2"),
    cs(25, "Cont. 1 Sw. 3", "Switch 3"),
    cs(26, "Cont. 1 Sw. 4", "Switch 4"),
    cs(27, "Cont. 2 Sw. 1", "Switch 1"),
    cs(28, "Cont. 2 Sw. 2", "Switch 2"),
    cs(29, "Cont. 2 Sw. 3", "Switch 3"),
    cs(30, "Cont. 2 Sw. 4", "Switch 4"),
    cs(31, "Cont. 3 Sw. 1", "Switch 1"),
    cs(32, "Cont. 3 Sw. 2", "Switch 2"),
    cs(33, "Cont. 3 Sw. 3", "Switch 3"),
    cs(34, "Cont. 3 Sw. 4", "Switch 4"),
    cs(35, "Cont. 4 Sw. 1", "Switch 1"),
    cs(36, "Cont. 4 Sw. 2", "Switch 2"),
    cs(37, "Cont. 4 Sw. 3", "Switch 3"),
    cs(38, "Cont. 4 Sw. 4", "Switch 4"),
});

// The wave fields: set by the wave selection, never by a set operation (except the group type).
constexpr auto kToneWave = std::to_array<ParamRow>({
    row(39, "Wave Group Type", 0, 3, D::kNone).in(W::W_WaveSel, "TP", C::kWave),
    row(40, "Wave Group ID", 0, 65535, D::kNone)
        .in(W::W_WaveSel, "TP", C::kWave)
        .enc(E::kFourNibbles)
        .notStored(),
    row(44, "Wave Number L", 0, 65535, D::kNone)
        .in(W::W_WaveSel, "TP", C::kWave)
        .enc(E::kFourNibbles)
        .notStored(),
    row(48, "Wave Number R", 0, 65535, D::kNone)
        .in(W::W_WaveSel, "TP", C::kWave)
        .enc(E::kFourNibbles)
        .notStored(),
});

// Group ID and the two wave numbers each take four bytes (40-43, 44-47, 48-51), so the wave
// parameters resume at 52.
constexpr auto kToneWaveParams = std::to_array<ParamRow>({
    tp(row(52, "Wave Gain", 0, 3, D::kList, L::kGainTexts), W::E_TonePar),
    tp(row(53, "Wave FXM Sw.", 0, 1, D::kList, L::kSwitchTexts), W::E_TonePar)
        .cap("Wave FXM Switch"),
    tp(row(54, "Wave FXM Color", 0, 3, D::kPlusOne), W::E_TonePar),
    tp(row(55, "Wave FXM Depth", 0, 16, D::kNumber), W::E_TonePar),
    tp(row(56, "Wave Tempo Sync", 0, 1, D::kList, L::kSwitchTexts), W::E_TonePar),
    tp(row(57, "Wave Pitch KFollow", 44, 84, D::kKeyfollow), W::E_TonePar)
        .cap("Wave Pitch Keyfollow"),
});

// Levels 0 to 4 use vertical sliders, while depth, sensitivities and times stay horizontal. All
// pitch envelope rows go to window E_PIT.
constexpr auto kTonePitch = std::to_array<ParamRow>({
    tp(row(58, "Pitch Env Depth", 52, 76, D::kCentre64), W::E_PIT).cap("Env Depth"),
    tp(row(59, "Pitch Env Vel Sens", 1, 127, D::kCentre64), W::E_PIT).cap("Velocity Sens"),
    tp(row(60, "Pitch Env Tm1 V.Sens", 1, 127, D::kCentre64), W::E_PIT).cap("Time 1 Vel Sen"),
    tp(row(61, "Pitch Env Tm4 V.Sens", 1, 127, D::kCentre64), W::E_PIT).cap("Time 4 Vel Sen"),
    tp(row(62, "Pitch Env Time Keyfw", 54, 74, D::kKeyfollow), W::E_PIT).cap("Time Keyfollow"),
    tp(row(63, "Pitch Env Time 1", 0, 127, D::kNumber), W::E_PIT).cap("Tm 1"),
    tp(row(64, "Pitch Env Time 2", 0, 127, D::kNumber), W::E_PIT).cap("Tm 2"),
    tp(row(65, "Pitch Env Time 3", 0, 127, D::kNumber), W::E_PIT).cap("Tm 3"),
    tp(row(66, "Pitch Env Time 4", 0, 127, D::kNumber), W::E_PIT).cap("Tm 4"),
    tp(row(67, "Pitch Env Level 0", 1, 127, D::kCentre64), W::E_PIT).cap("Lv 0").as(C::kVSlider),
    tp(row(68, "Pitch Env Level 1", 1, 127, D::kCentre64), W::E_PIT).cap("Lv 1").as(C::kVSlider),
    tp(row(69, "Pitch Env Level 2", 1, 127, D::kCentre64), W::E_PIT).cap("Lv 2").as(C::kVSlider),
    tp(row(70, "Pitch Env Level 3", 1, 127, D::kCentre64), W::E_PIT).cap("Lv 3").as(C::kVSlider),
    tp(row(71, "Pitch Env Level 4", 1, 127, D::kCentre64), W::E_PIT).cap("Lv 4").as(C::kVSlider),
});

// The TVF rows fill 72 to 93 without gaps, all in window E_TVF. Captions such as "Tm 1" repeat
// across windows, so only the name tells these rows from the pitch ones.
constexpr auto kToneTvf = std::to_array<ParamRow>({
    tp(row(72, "TVF Filter Type", 0, 6, D::kList, L::kFilterTexts), W::E_TVF)
        .cap("Filter Type")
        .popup("Ftype"),
    tp(row(73, "TVF Cutoff Freq", 0, 127, D::kNumber), W::E_TVF).cap("Frequency"),
    tp(row(74, "TVF Cutoff Keyfw", 44, 84, D::kKeyfollow), W::E_TVF).cap("Keyfollow"),
    tp(row(75, "TVF Cutoff Vel Curv", 0, 7, D::kFix), W::E_TVF).cap("Velocity Curve"),
    tp(row(76, "TVF Cutoff Vel Sens", 1, 127, D::kCentre64), W::E_TVF).cap("Velocity Sens"),
    tp(row(77, "TVF Resonance", 0, 127, D::kNumber), W::E_TVF).cap("Resonance"),
    tp(row(78, "TVF Reson Vel Sens", 1, 127, D::kCentre64), W::E_TVF).cap("Res. Vel Sens"),
    tp(row(79, "TVF Env Depth", 1, 127, D::kCentre64), W::E_TVF).cap("Env Depth"),
    tp(row(80, "TVF Env Vel Curve", 0, 7, D::kFix), W::E_TVF).cap("Velocity Curve"),
    tp(row(81, "TVF Env Vel Sens", 1, 127, D::kCentre64), W::E_TVF).cap("Velocity Sens"),
    tp(row(82, "TVF Env Tm1 Vel Sens", 1, 127, D::kCentre64), W::E_TVF).cap("Time 1 Vel Sen"),
    tp(row(83, "TVF Env Tm4 Vel Sens", 1, 127, D::kCentre64), W::E_TVF).cap("Time 4 Vel Sen"),
    tp(row(84, "TVF Env Time Keyfw", 54, 74, D::kKeyfollow), W::E_TVF).cap("Time Keyfollow"),
    tp(row(85, "TVF Env Time 1", 0, 127, D::kNumber), W::E_TVF).cap("Tm 1"),
    tp(row(86, "TVF Env Time 2", 0, 127, D::kNumber), W::E_TVF).cap("Tm 2"),
    tp(row(87, "TVF Env Time 3", 0, 127, D::kNumber), W::E_TVF).cap("Tm 3"),
    tp(row(88, "TVF Env Time 4", 0, 127, D::kNumber), W::E_TVF).cap("Tm 4"),
    tp(row(89, "TVF Env Level 0", 0, 127, D::kNumber), W::E_TVF).cap("Lv 0").as(C::kVSlider),
    tp(row(90, "TVF Env Level 1", 0, 127, D::kNumber), W::E_TVF).cap("Lv 1").as(C::kVSlider),
    tp(row(91, "TVF Env Level 2", 0, 127, D::kNumber), W::E_TVF).cap("Lv 2").as(C::kVSlider),
    tp(row(92, "TVF Env Level 3", 0, 127, D::kNumber), W::E_TVF).cap("Lv 3").as(C::kVSlider),
    tp(row(93, "TVF Env Level 4", 0, 127, D::kNumber), W::E_TVF).cap("Lv 4").as(C::kVSlider),
});

// The TVA envelope has levels 1 to 3 only and ends at 108; the bias rows come first, at 94 to 96.
constexpr auto kToneTva = std::to_array<ParamRow>({
    tp(row(94, "Bias Level", 54, 74, D::kKeyfollow), W::E_TVA),
    tp(row(95, "Bias Position", 0, 127, D::kNote), W::E_TVA),
    tp(row(96, "Bias Direction", 0, 3, D::kList, L::kBiasDirTexts), W::E_TVA).popup("Bias"),
    tp(row(97, "TVA Level Vel Curve", 0, 7, D::kFix), W::E_TVA).cap("Level Vel. Curve"),
    tp(row(98, "TVA Level Vel Sens", 1, 127, D::kCentre64), W::E_TVA).cap("Level Vel Sens"),
    tp(row(99, "TVA Env Tm1 Vel Sens", 1, 127, D::kCentre64), W::E_TVA).cap("Time 1 Vel Sen"),
    tp(row(100, "TVA Env Tm4 Vel Sens", 1, 127, D::kCentre64), W::E_TVA).cap("Time 4 Vel Sen"),
    tp(row(101, "TVA Env Time Keyfw", 54, 74, D::kKeyfollow), W::E_TVA).cap("Time Keyfollow"),
    tp(row(102, "TVA Env Time 1", 0, 127, D::kNumber), W::E_TVA).cap("Tm 1"),
    tp(row(103, "TVA Env Time 2", 0, 127, D::kNumber), W::E_TVA).cap("Tm 2"),
    tp(row(104, "TVA Env Time 3", 0, 127, D::kNumber), W::E_TVA).cap("Tm 3"),
    tp(row(105, "TVA Env Time 4", 0, 127, D::kNumber), W::E_TVA).cap("Tm 4"),
    tp(row(106, "TVA Env Level 1", 0, 127, D::kNumber), W::E_TVA).cap("Lv 1").as(C::kVSlider),
    tp(row(107, "TVA Env Level 2", 0, 127, D::kNumber), W::E_TVA).cap("Lv 2").as(C::kVSlider),
    tp(row(108, "TVA Env Level 3", 0, 127, D::kNumber), W::E_TVA).cap("Lv 3").as(C::kVSlider),
});

// LFO1 Rate at 110 is two-nibble, so 111 has no row and Offset sits at 112. The 13 rows run to
// 122.
constexpr auto kToneLfo1 = std::to_array<ParamRow>({
    tp(row(109, "LFO1 Wave Form", 0, 10, D::kList, L::kLfoWaveTexts), W::E_LFO)
        .cap("Wave Form")
        .popup("LFOWF"),
    tp(row(110, "LFO1 Rate", 0, 149, D::kSync), W::E_LFO).cap("LFO Rate").enc(E::kTwoNibbles),
    tp(row(112, "LFO1 Offset", 0, 4, D::kLfoOffset), W::E_LFO).cap("Offset"),
    tp(row(113, "LFO1 Rate Detune", 0, 127, D::kNumber), W::E_LFO).cap("Rate Detune"),
    tp(row(114, "LFO1 Delay Time", 0, 127, D::kNumber), W::E_LFO).cap("Delay Time"),
    tp(row(115, "LFO1 Delay Time Keyfw", 54, 74, D::kKeyfollow), W::E_LFO).cap("Delay Time Keyf"),
    tp(row(116, "LFO1 Fade Mode", 0, 3, D::kList, L::kFadeModeTexts), W::E_LFO).cap("Fade Mode"),
    tp(row(117, "LFO1 Fade Time", 0, 127, D::kNumber), W::E_LFO).cap("Fade Time"),
    tp(row(118, "LFO1 Key Trigger", 0, 1, D::kList, L::kSwitchTexts), W::E_LFO).cap("Key Trigger"),
    tp(row(119, "LFO1 Pitch Depth", 1, 127, D::kCentre64), W::E_LFO).cap("Pitch Depth"),
    tp(row(120, "LFO1 TVF Depth", 1, 127, D::kCentre64), W::E_LFO).cap("TVF Depth"),
    tp(row(121, "LFO1 TVA Depth", 1, 127, D::kCentre64), W::E_LFO).cap("TVA Depth"),
    tp(row(122, "LFO1 Pan Depth", 1, 127, D::kCentre64), W::E_LFO).cap("Pan Depth"),
});

// LFO 2 is LFO 1's layout 14 bytes on, with its own names.
constexpr std::array<std::string_view, 13> kLfo2Names{
    "LFO2 Wave Form",   "LFO2 Rate",       "LFO2 Offset",
    "LFO2 Rate Detune", "LFO2 Delay Time", "LFO2 Delay Time Keyfw",
    "LFO2 Fade Mode",   "LFO2 Fade Time",  "LFO2 Key Trigger",
    "LFO2 Pitch Depth", "LFO2 TVF Depth",  "LFO2 TVA Depth",
    "LFO2 Pan Depth"};
// Builds LFO2 by moving each LFO1 row 14 bytes and then replacing only its name, so LFO2 spans 123
// to 136, the last byte of the 137-byte tone block.
constexpr auto lfo2() {
  std::array<ParamRow, 13> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows and kLfo2Names are matched by position, so the two arrays must keep LFO1's order.
    rows[i] = kToneLfo1[i].moved(14);
    rows[i].name = kLfo2Names[i];
  }
  return rows;
}

// The parts are joined in offset order, 0 to 136, and RowIndex maps each byte to a position in
// this joined array.
constexpr auto kToneRows = join(kToneHead, kToneReceive, kToneControlSwitches, kToneWave,
                                kToneWaveParams, kTonePitch, kToneTvf, kToneTva, kToneLfo1, lfo2());

// ---------------------------------------------------------------------------------------------
// Patch common (79 bytes).

constexpr auto pc(const ParamRow& r, C control = C::kSlider) {
  // Patch common rows built here go to window F_ComOut with family "PC_Cm"; the name and category
  // rows bypass this helper and use window F_Patch.
  return r.in(W::F_ComOut, "PC_Cm", control);
}

// The name starts at 0 with the name encoding and Category is at 12, so bytes 0 to 11 belong to
// the name row. Patch Tempo at 31 takes two nibbles (31 and 32), so One Shot Mode is at 33.
constexpr auto kPatchCommonHead = std::to_array<ParamRow>({
    row(0, "Patch Name", 0, 127, D::kName).in(W::F_Patch, "", C::kNameBox).enc(E::kName),
    row(12, "Category", 0, 38, D::kList, L::kCategoryNames)
        .in(W::F_Patch, "", C::kMenu)
        .popup("Cat"),
    pc(row(13, "Patch Type", 0, 1, D::kList, L::kTypeTexts)).cap("Type").popup("Type"),
    pc(row(14, "Patch Level", 0, 127, D::kNumber), C::kVSlider).cap("Level"),
    pc(row(15, "Patch Pan", 0, 127, D::kPan)).cap("Pan"),
    pc(row(16, "Voice Priority", 0, 1, D::kList, L::kPriorityTexts)).cap("Priority").popup("Prior"),
    pc(row(17, "Coarse Tune", 16, 112, D::kCentre64)).cap("Coarse"),
    pc(row(18, "Fine Tune", 14, 114, D::kCentre64)).cap("Fine"),
    pc(row(19, "Octave Shift", 61, 67, D::kCentre64)),
    pc(row(20, "Stretch Tune Depth", 0, 3, D::kNumber)).cap("Stretch Tune Dp"),
    pc(row(21, "Analog Feel", 0, 127, D::kNumber)),
    pc(row(22, "Mono/Poly", 0, 1, D::kMonoPoly)).popup("MonP"),
    pc(row(23, "Legato Switch", 0, 1, D::kPicture)).cap("Legato").pic(P::kA),
    pc(row(24, "Legato Retrigger", 0, 1, D::kPicture)).cap("Retrigger").pic(P::kA),
    pc(row(25, "Portamento Switch", 0, 1, D::kPicture)).cap("Portamento").pic(P::kB),
    pc(row(26, "Portamento Mode", 0, 1, D::kList, L::kPortaModeTexts)).cap("Mode").popup("PortM"),
    pc(row(27, "Portamento Type", 0, 1, D::kList, L::kPortaTypeTexts)).cap("Type").popup("PortT"),
    pc(row(28, "Portamento Start", 0, 1, D::kList, L::kPortaStartTexts))
        .cap("Start")
        .popup("PortS"),
    pc(row(29, "Portamento Time", 0, 127, D::kNumber)).cap("Portam Time"),
    pc(row(30, "Clock Source", 0, 1, D::kList, L::kClockTexts)).popup("PCKS"),
    pc(row(31, "Patch Tempo", 20, 250, D::kNumber)).cap("Tempo").enc(E::kTwoNibbles),
    pc(row(33, "One Shot Mode", 0, 1, D::kPicture)).pic(P::kB),
    pc(row(34, "Cutoff Offset", 1, 127, D::kCentre64)).cap("Cutoff"),
    pc(row(35, "Resonance Offset", 1, 127, D::kCentre64)).cap("Resonance"),
    pc(row(36, "Attack Time Offset", 1, 127, D::kCentre64)).cap("Attack"),
    pc(row(37, "Release Time Offset", 1, 127, D::kCentre64)).cap("Release"),
    pc(row(38, "Velocity Sens Offset", 1, 127, D::kCentre64)).cap("Velocity Sens"),
    pc(row(39, "Output Assign", 0, 13, D::kList, L::kOutputTexts))
        .cap("Output Assign -->")
        .popup("OutAss"),
    pc(row(40, "TMT Control Switch", 0, 1, D::kPicture)).cap("TMT Control").pic(P::kA),
    pc(row(41, "Pitch Bend Range Up", 0, 48, D::kNumber)).cap("Up"),  // an upward range
    pc(row(42, "Pitch Bend Range Down", 0, 48, D::kNegated)).cap("Down"),
});

// Matrix control m at 43 + 9m: a source, then four destination and sense pairs. Sources and
// destinations are list cells PMv(n); senses a label PcMv(n) with a slider PcMc(n).
constexpr std::array<std::string_view, 36> kMatrixNames{
    "Matrix 1 Source",        "Matrix 1 Destination 1", "Matrix 1 Sense 1",
    "Matrix 1 Destination 2", "Matrix 1 Sense 2",       "Matrix 1 Destination 3",
    "Matrix 1 Sense 3",       "Matrix 1 Destination 4", "Matrix 1 Sense 4",
    "Matrix 2 Source",        "Matrix 2 Destination 1", "Matrix 2 Sense 1",
    "Matrix 2 Destination 2", "Matrix 2 Sense 2",       "Matrix 2 Destination 3",
    "Matrix 2 Sense 3",       "Matrix 2 Destination 4", "Matrix 2 Sense 4",
    "Matrix 3 Source",        "Matrix 3 Destination 1", "Matrix 3 Sense 1",
    "Matrix 3 Destination 2", "Matrix 3 Sense 2",       "Matrix 3 Destination 3",
    "Matrix 3 Sense 3",       "Matrix 3 Destination 4", "Matrix 3 Sense 4",
    "Matrix 4 Source",        "Matrix 4 Destination 1", "Matrix 4 Sense 1",
    "Matrix 4 Destination 2", "Matrix 4 Sense 2",       "Matrix 4 Destination 3",
    "Matrix 4 Sense 3",       "Matrix 4 Destination 4", "Matrix 4 Sense 4"};
// Builds the 36 matrix rows from offset 43, one byte each, ending at 78, the last byte of the
// 79-byte block.
constexpr auto matrix() {
  std::array<ParamRow, 36> rows{};
  // i counts rows across all four controls, so the offset is simply 43 + i, with 9 rows per
  // control.
  for (int i = 0; i < 36; ++i) {
    const int offset = 43 + i;
    // within is the position inside a 9-byte control: 0 is the source, the odd positions 1, 3, 5
    // and 7 are destinations, and the even ones 2, 4, 6 and 8 are senses. For example, i = 13
    // gives offset 56 and within 4, the second sense of matrix 2.
    const int within = i % 9;
    ParamRow r;
    if (within == 0) {
      // The name is left empty here and set from kMatrixNames below, so all three kinds share one
      // naming step.
      r = row(offset, {}, 0, 109, D::kList, L::kMatrixSourceTexts)
              .in(W::F_PchMatrix, "PM", C::kMenu)
              .cap("Source");
      // The menu tag is written straight into the field after the row is built.
      r.menu = "SourC";
    } else if (within % 2 == 1) {
      r = row(offset, {}, 0, 33, D::kList, L::kMatrixDestTexts)
              .in(W::F_PchMatrix, "PM", C::kMenu)
              .cap("Destination");
      r.menu = "DestC";
    } else {
      // Senses use family "PcM" with a slider and a range of 1 to 127; their index stays the
      // offset.
      r = row(offset, {}, 1, 127, D::kNumber).in(W::F_PchMatrix, "PcM", C::kSlider).cap("Sense");
    }
    // kMatrixNames is laid out in the same i order, so the name at i matches the kind chosen from
    // i % 9.
    r.name = kMatrixNames[static_cast<std::size_t>(i)];
    rows[static_cast<std::size_t>(i)] = r;
  }
  return rows;
}

// The head covers 0 to 42 and the matrix 43 to 78, so the join keeps offset order.
constexpr auto kPatchCommonRows = join(kPatchCommonHead, matrix());

// ---------------------------------------------------------------------------------------------
// Tone mix table (41 bytes).

constexpr auto tmt(const ParamRow& r, C control = C::kSlider) {
  // TMT rows built here go to window F_TMT with family "TMTF", and are sliders unless another
  // control is given.
  return r.in(W::F_TMT, "TMTF", control);
}

// Offsets 0 to 4. The velocity control row uses family "TTM" and a picture, as each tone's switch
// does.
constexpr auto kTmtHead = std::to_array<ParamRow>({
    tmt(row(0, "Structure Type 1 - 2", 0, 9, D::kPlusOne)),
    tmt(row(1, "Booster 1 - 2", 0, 3, D::kListPlusOne, L::kGainTexts)).cap("Booster"),
    tmt(row(2, "Structure Type 3 - 4", 0, 9, D::kPlusOne)),
    tmt(row(3, "Booster 3 - 4", 0, 3, D::kListPlusOne, L::kGainTexts)).cap("Booster"),
    row(4, "TMT Velocity Control", 0, 1, D::kPicture).in(W::F_TMT, "TTM", C::kPicture).pic(P::kA),
});

// One tone's nine bytes from 5 + 9t; the key and velocity bounds are markers with the bound
// number 2t (lower) and 2t + 1 (upper) as their index.
constexpr std::array<std::string_view, 36> kTmtToneNames{
    "Tone 1 Switch",         "Tone 1 Key Lower",           "Tone 1 Key Upper",
    "Tone 1 Key Fade Lower", "Tone 1 Key Fade Upper",      "Tone 1 Velocity Lower",
    "Tone 1 Velocity Upper", "Tone 1 Velocity Fade Lower", "Tone 1 Velocity Fade Upper",
    "Tone 2 Switch",         "Tone 2 Key Lower",           "Tone 2 Key Upper",
    "Tone 2 Key Fade Lower", "Tone 2 Key Fade Upper",      "Tone 2 Velocity Lower",
    "Tone 2 Velocity Upper", "Tone 2 Velocity Fade Lower", "Tone 2 Velocity Fade Upper",
    "Tone 3 Switch",         "Tone 3 Key Lower",           "Tone 3 Key Upper",
    "Tone 3 Key Fade Lower", "Tone 3 Key Fade Upper",      "Tone 3 Velocity Lower",
    "Tone 3 Velocity Upper", "Tone 3 Velocity Fade Lower", "Tone 3 Velocity Fade Upper",
    "Tone 4 Switch",         "Tone 4 Key Lower",           "Tone 4 Key Upper",
    "Tone 4 Key Fade Lower", "Tone 4 Key Fade Upper",      "Tone 4 Velocity Lower",
    "Tone 4 Velocity Upper", "Tone 4 Velocity Fade Lower", "Tone 4 Velocity Fade Upper"};
// Builds nine rows per tone t, starting at b = 5 + 9t, so tone 4 (t = 3) ends at 40, the last byte
// of the 41-byte block.
constexpr auto tmtTones() {
  std::array<ParamRow, 36> rows{};
  for (int t = 0; t < 4; ++t) {
    const int b = 5 + 9 * t;
    // The bound rows take .at(2t) or .at(2t + 1) as their index. For example, t = 2 puts Key Lower
    // at offset 24 with index 4 and Key Upper at 25 with index 5, and the velocity bounds at 28
    // and 29 get the same two indices in family "Vim".
    const std::array<ParamRow, 9> one{{
        row(b, {}, 0, 1, D::kPicture).in(W::F_TMT, "TTM", C::kPicture).pic(P::kC).cap("Switch"),
        row(b + 1, {}, 0, 127, D::kNote).in(W::F_TMT, "LimL", C::kKeyBound).at(2 * t).cap("Lower"),
        row(b + 2, {}, 0, 127, D::kNote)
            .in(W::F_TMT, "LimL", C::kKeyBound)
            .at(2 * t + 1)
            .cap("Upper"),
        tmt(row(b + 3, {}, 1, 127, D::kNumber)).cap("Key Fade Lower"),
        tmt(row(b + 4, {}, 1, 127, D::kNumber)).cap("Key Fade Upper"),
        row(b + 5, {}, 0, 127, D::kNumber).in(W::F_TMT, "Vim", C::kVelBound).at(2 * t).cap("Lower"),
        row(b + 6, {}, 0, 127, D::kNumber)
            .in(W::F_TMT, "Vim", C::kVelBound)
            .at(2 * t + 1)
            .cap("Upper"),
        tmt(row(b + 7, {}, 1, 127, D::kNumber)).cap("Vel Fade Lower"),
        tmt(row(b + 8, {}, 1, 127, D::kNumber)).cap("Vel Fade Upper"),
    }};
    for (int i = 0; i < 9; ++i) {
      // Each row is copied out of the per-tone template before renaming, and its name is taken
      // from position 9t + i, matching kTmtToneNames' order.
      ParamRow r = one[static_cast<std::size_t>(i)];
      r.name = kTmtToneNames[static_cast<std::size_t>(9 * t + i)];
      rows[static_cast<std::size_t>(9 * t + i)] = r;
    }
  }
  return rows;
}

// The head covers 0 to 4 and the tones 5 to 40.
constexpr auto kTmtRows = join(kTmtHead, tmtTones());

// ---------------------------------------------------------------------------------------------
// Split key (12 bytes, keys 0-87), window G_Split on CurSplitKey.

constexpr auto gs(const ParamRow& r) {
  // Split key rows are all sliders in window G_Split, family "TP".
  return r.in(W::G_Split, "TP", C::kSlider);
}
// Partial Number spans 0 to 3 as four nibbles, so Assign Type starts at 4; the last row, at 11,
// ends the 12-byte block.
constexpr auto kSplitKeyRows = std::to_array<ParamRow>({
    gs(row(0, "Partial Number", 0, 4096, D::kNumber)).enc(E::kFourNibbles).cap("Wave"),
    gs(row(4, "Assign Type", 0, 1, D::kList, L::kAssignTexts)).popup("WASS"),
    gs(row(5, "Mute Group", 0, 31, D::kOffOrNumber)),
    gs(row(6, "Dry Send Level", 0, 127, D::kNumber)),
    gs(row(7, "Chorus MFX", 0, 127, D::kNumber)),
    gs(row(8, "Reverb MFX", 0, 127, D::kNumber)),
    gs(row(9, "Chorus non MFX", 0, 127, D::kNumber)),
    gs(row(10, "Reverb non MFX", 0, 127, D::kNumber)),
    gs(row(11, "Output Assign", 0, 13, D::kList, L::kOutputTexts))
        .cap("Output Assign -->")
        .popup("OutAss"),
});

// ---------------------------------------------------------------------------------------------
// Rhythm common (18 bytes).

constexpr auto kRhythmCommonRows = std::to_array<ParamRow>({
    row(0, "Rhythm Name", 0, 127, D::kName).in(W::RR_Rhythm, "", C::kNameBox).enc(E::kName),
    row(12, "Level", 0, 127, D::kNumber).in(W::RR_ComOut, "PC_Cm", C::kVSlider),
    row(13, "Clock Source", 0, 1, D::kList, L::kRhyClockTexts)
        .in(W::RR_ComOut, "PC_Cm", C::kMenu)
        .popup("RPCKS"),
    row(14, "Tempo", 20, 250, D::kNumber).in(W::RR_ComOut, "PC_Cm", C::kSlider).enc(E::kTwoNibbles),
    row(16, "One Shot Mode", 0, 1, D::kPicture)
        .in(W::RR_ComOut, "PC_Cm", C::kPicture)
        .pic(P::kB)
        .cap("One Shot"),
    row(17, "Output Assign", 0, 13, D::kList, L::kOutputTexts)
        .in(W::RR_ComOut, "PC_Cm", C::kMenu)
        .cap("Output Assign -->")
        .popup("OutAss"),
});

// ---------------------------------------------------------------------------------------------
// Rhythm tone (193 bytes, keys 0-87), windows on CurRhythmKey.

constexpr auto rt(const ParamRow& r, WindowId window, C control = C::kSlider) {
  // Rhythm tone helper: family "TP" in the given window, with a slider unless another control is
  // passed.
  return r.in(window, "TP", control);
}

// The name takes bytes 0 to 11, then one row per byte from 12 to 32; the wave mix table starts at
// 33.
constexpr auto kRhyToneHead = std::to_array<ParamRow>({
    row(0, "Tone Name", 0, 127, D::kName).in(W::R_Tone, "", C::kNameBox).enc(E::kName),
    rt(row(12, "Assign Type", 0, 1, D::kList, L::kAssignTexts), W::R_TonePar).popup("WASS"),
    rt(row(13, "Mute Group", 0, 31, D::kOffOrNumber), W::R_TonePar),
    rt(row(14, "Level", 0, 127, D::kNumber), W::R_TonePar, C::kVSlider),
    rt(row(15, "Coarse Tune", 0, 127, D::kNote), W::R_TonePar),
    rt(row(16, "Fine Tune", 14, 114, D::kCentre64), W::R_TonePar),
    rt(row(17, "Random Pitch Depth", 0, 30, D::kPitchDepth), W::R_TonePar),
    rt(row(18, "Pan", 0, 127, D::kPan), W::R_TonePar),
    rt(row(19, "Random Pan Depth", 0, 63, D::kNumber), W::R_TonePar),
    rt(row(20, "Alternate Pan Depth", 1, 127, D::kPan), W::R_TonePar),
    rt(row(21, "Tone Env Mode", 0, 1, D::kList, L::kEnvModeTexts), W::R_TonePar),
    rt(row(22, "Dry Send Level", 0, 127, D::kNumber), W::R_Send),
    rt(row(23, "Chorus MFX", 0, 127, D::kNumber), W::R_Send),
    rt(row(24, "Reverb MFX", 0, 127, D::kNumber), W::R_Send),
    rt(row(25, "Chorus non MFX", 0, 127, D::kNumber), W::R_Send),
    rt(row(26, "Reverb non MFX", 0, 127, D::kNumber), W::R_Send),
    rt(row(27, "Output Assign", 0, 12, D::kList, L::kOutputTexts), W::R_TonePar).popup("OutAss"),
    rt(row(28, "Bender Range", 0, 127, D::kNumber), W::R_Send),
    rt(row(29, "Expression", 0, 1, D::kList, L::kSwitchTexts), W::R_Send).pic(P::kC),
    rt(row(30, "Hold-1", 0, 1, D::kList, L::kSwitchTexts), W::R_Send).pic(P::kC),
    rt(row(31, "Pan Mode", 0, 1, D::kList, L::kPanModeTexts), W::R_Send),
    rt(row(32, "WMT Velocity Control", 0, 2, D::kRandomOrSwitch), W::R_TonePar),
});

// Wave 0 of the wave mix table (29 bytes from 33); waves 1 to 3 follow every 29 bytes.
constexpr auto wm(const ParamRow& r, C control = C::kSlider) {
  // Wave mix rows all go to window R_WMT, family "TP".
  return r.in(W::R_WMT, "TP", control);
}
// Group ID (35-38), Wave L (39-42) and Wave R (43-46) are four-nibble values, which is why Gain
// sits at 47.
constexpr auto kRhyWave0 = std::to_array<ParamRow>({
    wm(row(33, "Wave Switch", 0, 1, D::kOnIfOne)).pic(P::kD),
    wm(row(34, "Wave Group Type", 0, 3, D::kList, L::kWaveGroupTexts)).cap("Group Type"),
    wm(row(35, "Wave Group ID", 0, 65535, D::kNumber), C::kLabel)
        .enc(E::kFourNibbles)
        .cap("Group ID")
        .notStored(),
    wm(row(39, "Wave Number L", 0, 65535, D::kNone), C::kWave)
        .enc(E::kFourNibbles)
        .cap("Wave Left")
        .notStored(),
    wm(row(43, "Wave Number R", 0, 65535, D::kNone), C::kWave)
        .enc(E::kFourNibbles)
        .cap("Wave Right")
        .notStored(),
    wm(row(47, "Gain", 0, 3, D::kList, L::kGainTexts)).cap("Wave Gain"),
    wm(row(48, "FXM Switch", 0, 1, D::kList, L::kSwitchTexts)),
    wm(row(49, "FXM Color", 0, 3, D::kPlusOne)),
    wm(row(50, "FXM Depth", 0, 16, D::kNumber)),
    wm(row(51, "Tempo Sync", 0, 1, D::kList, L::kSwitchTexts)),
    wm(row(52, "Coarse Tune", 16, 112, D::kCentre64)),
    wm(row(53, "Fine Tune", 14, 114, D::kCentre64)),
    wm(row(54, "Pan", 0, 127, D::kPan)),
    wm(row(55, "Random Pan Sw.", 0, 1, D::kList, L::kSwitchTexts)),
    wm(row(56, "Alternate Pan Sw.", 0, 2, D::kList, L::kSwitchTexts)),
    wm(row(57, "Level", 0, 127, D::kNumber), C::kVSlider),
    wm(row(58, "Vel Range Lower", 1, 127, D::kUpperVelocity)).cap("Range Lower"),
    wm(row(59, "Vel Range Upper", 1, 127, D::kLowerVelocity)).cap("Range Upper"),
    wm(row(60, "Vel Fade Wth Lower", 0, 127, D::kNumber)).cap("Fade Width L"),
});
// Kept apart and joined back on, giving a 20-row group covering 33 to 61, one 29-byte wave.
constexpr auto kRhyWave0Last = std::to_array<ParamRow>({
    wm(row(61, "Vel Fade Wth Upper", 0, 127, D::kNumber)).cap("Fade Width U"),
});
// Four copies at stride 29 give 80 rows over offsets 33 to 148: wave 1 starts at 62, wave 2 at 91
// and wave 3 at 120.
constexpr auto kRhyWaves = repeat(join(kRhyWave0, kRhyWave0Last), 4, 29);

constexpr auto rp(int offset, std::string_view name, std::string_view caption, int min, int max,
                  Display display, WindowId window, C control = C::kSlider) {
  // Shorthand for an envelope row with a caption and no text list.
  return rt(row(offset, name, min, max, display), window, control).cap(caption);
}
// Starts at 149, right after the fourth wave, and runs to 192, the last byte of the 193-byte
// block.
constexpr auto kRhyToneEnvelopes = std::to_array<ParamRow>({
    rp(149, "Pitch Env Depth", "Env Depth", 52, 76, D::kCentre64, W::R_PIT),
    rp(150, "Pitch Env Vel Sens", "Velocity Sens", 1, 127, D::kCentre64, W::R_PIT),
    rp(151, "Pitch Env Tm1 V.Sens", "Time 1 Vel Sen", 1, 127, D::kCentre64, W::R_PIT),
    rp(152, "Pitch Env Tm4 V.Sens", "Time 4 Vel Sen", 1, 127, D::kCentre64, W::R_PIT),
    rp(153, "Pitch Env Time 1", "Tm 1", 0, 127, D::kNumber, W::R_PIT),
    rp(154, "Pitch Env Time 2", "Tm 2", 0, 127, D::kNumber, W::R_PIT),
    rp(155, "Pitch Env Time 3", "Tm 3", 0, 127, D::kNumber, W::R_PIT),
    rp(156, "Pitch Env Time 4", "Tm 4", 0, 127, D::kNumber, W::R_PIT),
    rp(157, "Pitch Env Level 0", "Lv 0", 1, 127, D::kCentre64, W::R_PIT, C::kVSlider),
    rp(158, "Pitch Env Level 1", "Lv 1", 1, 127, D::kCentre64, W::R_PIT, C::kVSlider),
    rp(159, "Pitch Env Level 2", "Lv 2", 1, 127, D::kCentre64, W::R_PIT, C::kVSlider),
    rp(160, "Pitch Env Level 3", "Lv 3", 1, 127, D::kCentre64, W::R_PIT, C::kVSlider),
    rp(161, "Pitch Env Level 4", "Lv 4", 1, 127, D::kCentre64, W::R_PIT, C::kVSlider),
    rt(row(162, "TVF Filter Type", 0, 6, D::kList, L::kFilterTexts), W::R_TVF)
        .cap("Filter Type")
        .popup("Ftype"),
    rp(163, "TVF Cutoff Freq", "Frequency", 0, 127, D::kNumber, W::R_TVF),
    rp(164, "TVF Cutoff Vel Curv", "Velocity Curve", 0, 7, D::kFix, W::R_TVF),
    rp(165, "TVF Cutoff Vel Sens", "Velocity Sens", 1, 127, D::kCentre64, W::R_TVF),
    rp(166, "TVF Resonance", "Resonance", 0, 127, D::kNumber, W::R_TVF),
    rp(167, "TVF Reson Vel Sens", "Res. Vel Sens", 1, 127, D::kCentre64, W::R_TVF),
    rp(168, "TVF Env Depth", "Env Depth", 1, 127, D::kCentre64, W::R_TVF),
    rp(169, "TVF Env Vel Curve", "Velocity Curve", 0, 7, D::kFix, W::R_TVF),
    rp(170, "TVF Env Vel Sens", "Velocity Sens", 1, 127, D::kCentre64, W::R_TVF),
    rp(171, "TVF Env Tm1 Vel Sens", "Time 1 Vel Sen", 1, 127, D::kCentre64, W::R_TVF),
    rp(172, "TVF Env Tm4 Vel Sens", "Time 4 Vel Sen", 1, 127, D::kCentre64, W::R_TVF),
    rp(173, "TVF Env Time 1", "Tm 1", 0, 127, D::kNumber, W::R_TVF),
    rp(174, "TVF Env Time 2", "Tm 2", 0, 127, D::kNumber, W::R_TVF),
    rp(175, "TVF Env Time 3", "Tm 3", 0, 127, D::kNumber, W::R_TVF),
    rp(176, "TVF Env Time 4", "Tm 4", 0, 127, D::kNumber, W::R_TVF),
    rp(177, "TVF Env Level 0", "Lv 0", 0, 127, D::kNumber, W::R_TVF, C::kVSlider),
    rp(178, "TVF Env Level 1", "Lv 1", 0, 127, D::kNumber, W::R_TVF, C::kVSlider),
    rp(179, "TVF Env Level 2", "Lv 2", 0, 127, D::kNumber, W::R_TVF, C::kVSlider),
    rp(180, "TVF Env Level 3", "Lv 3", 0, 127, D::kNumber, W::R_TVF, C::kVSlider),
    rp(181, "TVF Env Level 4", "Lv 4", 0, 127, D::kNumber, W::R_TVF, C::kVSlider),
    rp(182, "TVA Level Vel Curve", "Level Vel. Curve", 0, 7, D::kFix, W::R_TVA),
    rp(183, "TVA Level Vel Sens", "Level Vel Sens", 1, 127, D::kCentre64, W::R_TVA),
    rp(184, "TVA Env Tm1 Vel Sens", "Time 1 Vel Sen", 1, 127, D::kCentre64, W::R_TVA),
    rp(185, "TVA Env Tm4 Vel Sens", "Time 4 Vel Sen", 1, 127, D::kCentre64, W::R_TVA),
    rp(186, "TVA Env Time 1", "Tm 1", 0, 127, D::kNumber, W::R_TVA),
    rp(187, "TVA Env Time 2", "Tm 2", 0, 127, D::kNumber, W::R_TVA),
    rp(188, "TVA Env Time 3", "Tm 3", 0, 127, D::kNumber, W::R_TVA),
    rp(189, "TVA Env Time 4", "Tm 4", 0, 127, D::kNumber, W::R_TVA),
    rp(190, "TVA Env Level 1", "Lv 1", 0, 127, D::kNumber, W::R_TVA, C::kVSlider),
    rp(191, "TVA Env Level 2", "Lv 2", 0, 127, D::kNumber, W::R_TVA, C::kVSlider),
    rp(192, "TVA Env Level 3", "Lv 3", 0, 127, D::kNumber, W::R_TVA, C::kVSlider),
});

// The head covers 0-32, the waves 33-148 and the envelopes 149-192. This is the largest table and
// sets RowIndex's 193-slot width.
constexpr auto kRhyToneRows = join(kRhyToneHead, kRhyWaves, kRhyToneEnvelopes);

// ---------------------------------------------------------------------------------------------
// Performance common (53 bytes).

constexpr auto pf(const ParamRow& r, C control = C::kLabel) {
  // Performance common rows default to a label control in window D_Perform, family "PF_Cm".
  return r.in(W::D_Perform, "PF_Cm", control);
}
// Makes one Voice Reserve row per part p at 16 + p, so parts 0 to 31 fill 16 to 47; .at(p) makes
// the index the grid row.
constexpr auto reserves() {
  std::array<ParamRow, 32> rows{};
  for (int p = 0; p < 32; ++p) {
    // Grid PFGrid of D_Reserv: row p, the value in column 1.
    rows[static_cast<std::size_t>(p)] = row(16 + p, "Voice Reserve", 0, 64, D::kVoiceReserve)
                                            .in(W::D_Reserv, "PFGrid", C::kCell)
                                            .at(p);
  }
  return rows;
}
// The name takes bytes 0 to 11, then four single bytes 12 to 15, ending where the reserves begin.
constexpr auto kPerfCommonHead = std::to_array<ParamRow>({
    row(0, "Performance Name", 0, 127, D::kName).in(W::D_Perform, "", C::kNameBox).enc(E::kName),
    pf(row(12, "Solo Part Select", 0, 32, D::kOffOrNumber)).popup("Solp"),
    pf(row(13, "MFX Control Channel ", 0, 16, D::kMfxChannel)).popup("MFXcc"),
    pf(row(14, "MIDI 1", 0, 1, D::kPicture)).pic(P::kB),
    pf(row(15, "MIDI 2", 0, 1, D::kPicture)).pic(P::kB),
});
// The sources sit at 48 to 52, after the last reserve at 47, and end the 53-byte block.
constexpr auto kPerfSources = std::to_array<ParamRow>({
    pf(row(48, "MFX A Source", 0, 32, D::kSource)),
    pf(row(49, "MFX B Source", 0, 32, D::kSource)),
    pf(row(50, "MFX C Source", 0, 32, D::kSource)),
    pf(row(51, "Chorus Source", 0, 32, D::kSource)).cap("Source"),
    pf(row(52, "Reverb Source", 0, 32, D::kSource)).cap("Source"),
});
constexpr auto kPerfCommonRows = join(kPerfCommonHead, reserves(), kPerfSources);

// ---------------------------------------------------------------------------------------------
// Performance MIDI channel (12 bytes, channels 0-15). The window's controls are numbered
// 12 x channel + offset.

constexpr auto md(int offset, std::string_view name) {
  // Every MIDI switch is a 0/1 picture in window D_Midi, family "PM"; the row index stays its
  // offset within the channel.
  return row(offset, name, 0, 1, D::kPicture).in(W::D_Midi, "PM", C::kPicture).pic(P::kA);
}
// Twelve rows, offsets 0 to 11, one per byte of the channel block.
constexpr auto kMidiRows = std::to_array<ParamRow>({
    md(0, "Program Change"),
    md(1, "Bank Select"),
    md(2, "Bender"),
    md(3, "Poly Key Pressure"),
    md(4, "Channel Pressure"),
    md(5, "Modulation"),
    md(6, "Volume"),
    md(7, "Pan"),
    md(8, "Expression"),
    md(9, "Hold-1"),
    md(10, "Phase Lock"),
    row(11, "Velocity Curve Type", 0, 4, D::kCurveOrBlank).in(W::D_Midi, "PM", C::kLabel),
});

// ---------------------------------------------------------------------------------------------
// Performance part (33 bytes, parts 0-31). The part grid PrGrid of D_Part shows each offset in
// one column; the index is that column.

constexpr auto pp(int offset, std::string_view name, int min, int max, Display display, int column,
                  TextList list = L::kNone) {
  // Every part row is a grid cell in D_Part, and the column passed in replaces the index.
  return row(offset, name, min, max, display, list).in(W::D_Part, "PrGrid", C::kCell).at(column);
}
// Sound at 4 uses the program select encoding and the next row is at 7. Portamento Time at 15
// takes two nibbles, so 16 has no row and Cutoff Offset is at 17. Columns do not follow offset
// order.
constexpr auto kPartRows = std::to_array<ParamRow>({
    pp(0, "Receive Channel", 0, 15, D::kPlusOne, 6),
    pp(1, "Receive Switch", 0, 1, D::kList, 13, L::kSwitchTexts),
    pp(2, "Receive Midi1", 0, 1, D::kList, 14, L::kSwitchTexts),
    pp(3, "Receive Midi2", 0, 1, D::kList, 15, L::kSwitchTexts),
    pp(4, "Sound", 0, 127, D::kSound, 1).enc(E::kProgramSelect),
    pp(7, "Level", 0, 127, D::kNumber, 8),
    pp(8, "Pan", 0, 127, D::kPan, 9),
    pp(9, "Coarse Tune", 16, 112, D::kCentre64, 23),
    pp(10, "Fine Tune", 14, 114, D::kCentre64, 24),
    pp(11, "Mono / Poly", 0, 2, D::kPartMonoPoly, 25),
    pp(12, "Legato Switch", 0, 2, D::kSwitchOrPatch, 26),
    pp(13, "Pitch Bend Range", 0, 25, D::kBendOrPatch, 27),
    pp(14, "Portamento Switch", 0, 2, D::kSwitchOrPatch, 28),
    pp(15, "Portamento Time", 0, 128, D::kPortaTimeOrPatch, 29).enc(E::kTwoNibbles),
    pp(17, "Cutoff Offset", 0, 127, D::kCentre64, 16),
    pp(18, "Resonance Offset", 0, 127, D::kCentre64, 17),
    pp(19, "Attack Time Offset", 0, 127, D::kCentre64, 18),
    pp(20, "Release Time Offset", 0, 127, D::kCentre64, 19),
    pp(21, "Octave Shift", 61, 67, D::kCentre64, 22),
    pp(22, "Velocity Sens Offset", 1, 127, D::kCentre64, 30),
    pp(23, "Keyboard Range Lower", 0, 127, D::kNote, 31),
    pp(24, "Keyboard Range Upper", 0, 127, D::kNote, 32),
    pp(25, "Keybrd Fade Width LO", 0, 127, D::kNumber, 33),
    pp(26, "Keybrd Fade Width UP", 0, 127, D::kNumber, 34),
    pp(27, "Mute Switch", 0, 1, D::kMute, 7),
    pp(28, "Dry Send Level", 0, 127, D::kNumber, 10),
    pp(29, "Chorus Send Level", 0, 127, D::kNumber, 11),
    pp(30, "Reverb Send Level", 0, 127, D::kNumber, 12),
    pp(31, "Output Assign", 0, 13, D::kOutputOrPatch, 20),
    pp(32, "MFX Select", 0, 2, D::kMfxSelect, 21),
});

// ---------------------------------------------------------------------------------------------
// The system area: setup, system common and system EQ. Their texts are the system data's own
// (device/system_data.h); the rows say ranges, encodings and the system windows' controls.

constexpr auto sy(int offset, std::string_view name, int min, int max, WindowId window,
                  Control control, std::string_view family = "S_C") {
  // The display is fixed to kNumber here. The window and control are the caller's, and the family
  // defaults to "S_C".
  return row(offset, name, min, max, D::kNumber).in(window, family, control);
}

// Reserved bytes 1 to 3 stay in the table as not-stored rows. Performance Select starts at 4 and
// Patch Select at 7, each a program select, and single bytes follow up to 14 in the 15-byte block.
constexpr auto kSetupRows = std::to_array<ParamRow>({
    // The sound mode panels are the system window's own buttons.
    sy(0, "Sound Mode", 0, 4, W::A_SYS, C::kNone, "SMv"),
    sy(1, "Setup Reserved 1", 0, 127, W::A_SYS, C::kNone).notStored(),
    sy(2, "Setup Reserved 2", 0, 127, W::A_SYS, C::kNone).notStored(),
    sy(3, "Setup Reserved 3", 0, 127, W::A_SYS, C::kNone).notStored(),
    // The sounds chosen on the module or in a bank window.
    sy(4, "Performance Select", 0, 127, W::A_SYS, C::kNone).enc(E::kProgramSelect),
    sy(7, "Patch Select", 0, 127, W::A_SYS, C::kNone).enc(E::kProgramSelect),
    sy(10, "MFX Master", 0, 1, W::A_SYS, C::kPicture).pic(P::kA),
    sy(11, "Chorus Master", 0, 1, W::A_SYS, C::kPicture).pic(P::kA),
    sy(12, "Reverb Master", 0, 1, W::A_SYS, C::kPicture).pic(P::kA),
    sy(13, "Transpose Value", 59, 70, W::A_SYS, C::kSlider),
    sy(14, "Octave Shift", 61, 67, W::A_SYS, C::kSlider),
});

constexpr auto scale(int note, std::string_view name, std::string_view caption) {
  // Scale note 0 (C) maps to offset 12 and note 11 (B) to 23, in window A_Tune, family "SCL".
  return sy(12 + note, name, 0, 127, W::A_Tune, C::kSlider, "SCL").cap(caption);
}

// Master Tune is four nibbles over bytes 0 to 3, ranging 24 to 2024; 2024 is sent as 0, 7, 14, 8.
// Tempo at 31 takes 31 and 32, the block's last two bytes.
constexpr auto kSystemCommonRows = std::to_array<ParamRow>({
    sy(0, "Master Tune", 24, 2024, W::A_SYS, C::kSlider).cap("Tune").enc(E::kFourNibbles),
    sy(4, "Master Key Shift", 40, 88, W::A_SYS, C::kSlider).cap("Key Shift"),
    sy(5, "Master Level", 0, 127, W::A_SYS, C::kVSlider).cap("M Lev"),
    sy(6, "Scale Tune Switch", 0, 1, W::A_SYS, C::kPicture).cap("Scale Tune Sw.").pic(P::kA),
    sy(7, "Patch Remain", 0, 1, W::A_SYS, C::kPicture).pic(P::kA),
    sy(8, "Mix/Parallel", 0, 1, W::A_SYS, C::kMenu).popup("Mix"),
    sy(9, "Perform Control Channel", 0, 16, W::A_SYS, C::kSlider)
        .cap(" Performance Control Channel"),
    sy(10, "System Common 10", 0, 127, W::A_SYS, C::kNone).notStored(),
    sy(11, "Patch Receive Channel", 0, 15, W::A_SYS, C::kSlider)
        .cap(" Patch  Receive Control Channel"),
    scale(0, "Scale Tune C", "C"),
    scale(1, "Scale Tune C#", "C#"),
    scale(2, "Scale Tune D", "D"),
    scale(3, "Scale Tune D#", "D#"),
    scale(4, "Scale Tune E", "E"),
    scale(5, "Scale Tune F", "F"),
    scale(6, "Scale Tune F#", "F#"),
    scale(7, "Scale Tune G", "G"),
    scale(8, "Scale Tune G#", "G#"),
    scale(9, "Scale Tune A", "A"),
    scale(10, "Scale Tune A#", "A#"),
    scale(11, "Scale Tune B", "B"),
    sy(24, "System Control Source 1", 0, 97, W::A_SYS, C::kSlider).cap("Source 1"),
    sy(25, "System Control Source 2", 0, 97, W::A_SYS, C::kSlider).cap("Source 2"),
    sy(26, "System Control Source 3", 0, 97, W::A_SYS, C::kSlider).cap("Source 3"),
    sy(27, "System Control Source 4", 0, 97, W::A_SYS, C::kSlider).cap("Source 4"),
    sy(28, "Receive Program Change", 0, 1, W::A_SYS, C::kPicture).pic(P::kA),
    sy(29, "Receive Bank Select", 0, 1, W::A_SYS, C::kPicture).pic(P::kA),
    sy(30, "Clock Source", 0, 2, W::A_SYS, C::kMenu).cap("Clock").popup("Clk"),
    sy(31, "Tempo", 20, 250, W::A_SYS, C::kSlider).enc(E::kTwoNibbles),
});

constexpr auto eq(int offset, std::string_view name, std::string_view caption, int max) {
  // The EQ sliders share family "S_EQ". Frequency rows top out at 2 and gain rows at 30.
  return sy(offset, name, 0, max, W::A_SYS, C::kSlider, "S_EQ").cap(caption);
}

// Offset 0 is the switch, and 1 to 16 hold four bands of four values each, 17 bytes in all.
constexpr auto kSystemEqRows = std::to_array<ParamRow>({
    sy(0, "EQ Switch", 0, 1, W::A_SYS, C::kPicture, "S_EQ").pic(P::kA),
    eq(1, "EQ1 Low Freq", "Low Freq", 2),
    eq(2, "EQ1 Low Gain", "Low Gain", 30),
    eq(3, "EQ1 High Freq", "Hi Freq", 2),
    eq(4, "EQ1 High Gain", "Hi Gain", 30),
    eq(5, "EQ2 Low Freq", "Low Freq", 2),
    eq(6, "EQ2 Low Gain", "Low Gain", 30),
    eq(7, "EQ2 High Freq", "Hi Freq", 2),
    eq(8, "EQ2 High Gain", "Hi Gain", 30),
    eq(9, "EQ3 Low Freq", "Low Freq", 2),
    eq(10, "EQ3 Low Gain", "Low Gain", 30),
    eq(11, "EQ3 High Freq", "Hi Freq", 2),
    eq(12, "EQ3 High Gain", "Hi Gain", 30),
    eq(13, "EQ4 Low Freq", "Low Freq", 2),
    eq(14, "EQ4 Low Gain", "Low Gain", 30),
    eq(15, "EQ4 High Freq", "Hi Freq", 2),
    eq(16, "EQ4 High Gain", "Hi Gain", 30),
});

// ---------------------------------------------------------------------------------------------

template <std::size_t N>
constexpr ParamTable table(Layout layout, BlockId block, std::size_t size,
                           const std::array<ParamRow, N>& rows) {
  // The span points into a static constexpr row array, which outlives every table. size is the
  // block's byte length, not the row count.
  return ParamTable{layout, block, size, std::span<const ParamRow>(rows.data(), N)};
}

// Order matters here. RowIndex's slots and rowAt's table search are matched to kTables by
// position, so adding a table here also adds an index slot for it. The sizes are block bytes,
// which rowAt uses to reject offsets.
constexpr std::array<ParamTable, 9> kTables{{
    table(Layout::kPatch, BlockId::kCommon, 79, kPatchCommonRows),
    table(Layout::kPatch, BlockId::kTmt, 41, kTmtRows),
    table(Layout::kPatch, BlockId::kTone, 137, kToneRows),
    table(Layout::kPatch, BlockId::kSplitKey, 12, kSplitKeyRows),
    table(Layout::kRhythm, BlockId::kCommon, 18, kRhythmCommonRows),
    table(Layout::kRhythm, BlockId::kRhythmTone, 193, kRhyToneRows),
    table(Layout::kPerformance, BlockId::kCommon, 53, kPerfCommonRows),
    table(Layout::kPerformance, BlockId::kMidiChannel, 12, kMidiRows),
    table(Layout::kPerformance, BlockId::kPart, 33, kPartRows),
}};

// These three tables are not in kTables, so RowIndex never covers them and rowAt scans their rows.
constexpr std::array<ParamTable, 3> kSystemTables{{
    table(Layout::kSystem, BlockId::kSetup, 15, kSetupRows),
    table(Layout::kSystem, BlockId::kSystemCommon, 33, kSystemCommonRows),
    table(Layout::kSystem, BlockId::kSystemEq, 17, kSystemEqRows),
}};

// Offset -> row, per table, built once: the set operations never search.
struct RowIndex {
  // Holds one 193-entry slot array per table in kTables, 193 being the largest block size; each
  // slot holds a row position or -1.
  std::array<std::array<std::int16_t, 193>, kTables.size()> at{};
  // Built at run time on the first call to rowIndex(), not at compile time.
  RowIndex() {
    for (std::size_t t = 0; t < kTables.size(); ++t) {
      // Bytes that no row covers stay -1, which rowAt turns into nullptr.
      at[t].fill(-1);
      const auto rows = kTables[t].rows;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // Every byte a row spans points to that row, so a two-nibble row marks both its bytes.
        // Where spans overlap, the later row wins.
        for (int b = 0; b < rows[i].size(); ++b) {
          // The offset is absolute within the block: the row's start plus b.
          const std::size_t offset = rows[i].offset + static_cast<std::size_t>(b);
          // Offsets past 192 are dropped rather than written outside the array.
          if (offset < at[t].size()) at[t][offset] = static_cast<std::int16_t>(i);
        }
      }
    }
  }
};
const RowIndex& rowIndex() {
  // The function-local static is built once, on the first call, and shared by every later call.
  static const RowIndex index;
  return index;
}

}  // namespace

const ParamRow* ParamTable::rowAt(std::size_t offset) const {
  // Offsets at or past the block size never have a row, whatever the rows say.
  if (offset >= size) return nullptr;
  for (std::size_t t = 0; t < kTables.size(); ++t) {
    // The table is identified by its row storage, so any ParamTable whose span points at one of
    // kTables' arrays uses that array's index.
    if (kTables[t].rows.data() != rows.data()) continue;
    // t is the same position used when RowIndex was filled, so the slot belongs to this table.
    const std::int16_t i = rowIndex().at[t][offset];
    // A negative slot means no row covers the byte, so the result is nullptr.
    return i < 0 ? nullptr : &rows[static_cast<std::size_t>(i)];
  }
  // Tables outside kTables, the system ones included, fall back to a linear scan that returns the
  // first row whose span holds the offset.
  for (const ParamRow& r : rows) {
    if (offset >= r.offset && offset < r.offset + static_cast<std::size_t>(r.size())) return &r;
  }
  return nullptr;
}

const ParamRow* ParamTable::rowStarting(std::size_t offset) const {
  const ParamRow* r = rowAt(offset);
  // Only a row's first byte counts. A byte inside a row, such as the second byte of a two-nibble
  // value, gives nullptr here even though rowAt finds the row.
  return r != nullptr && r->offset == offset ? r : nullptr;
}

std::span<const ParamTable> paramTables() {
  // Returns a view over the static array, valid for the whole run of the program.
  return kTables;
}

std::span<const ParamTable> systemTables() {
  return kSystemTables;
}

const ParamTable* paramTable(Layout layout, BlockId block) {
  // The system layout searches only systemTables, and every other layout searches only kTables.
  // The first table whose layout and block both match is returned, and nullptr if none does.
  for (const ParamTable& t : layout == Layout::kSystem ? systemTables() : paramTables()) {
    if (t.layout == layout && t.block == block) return &t;
  }
  return nullptr;
}

const ParamTable* paramTable(const BlockRef& ref) {
  // The layout comes from itemDef for the reference's kind, and the block straight from the
  // reference.
  return paramTable(itemDef(ref.kind).layout, ref.block);
}

std::vector<Byte> encodeValue(Encoding encoding, int value) {
  // clip clamps to 0..hi, so negative values become 0 and large ones become the top of the
  // encoding's range.
  auto clip = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
  auto b = [](int v) { return static_cast<Byte>(v); };
  // There is no default case, so any encoding not named below reaches the single-byte return after
  // the switch.
  switch (encoding) {
    case Encoding::kByte:
      // One byte, 0 to 127.
      return {b(clip(value, 127))};
    case Encoding::kTwoNibbles: {
      // Two 4-bit bytes, high first, up to 127*16 + 15 = 2047. For example, 250 gives 15 and 10.
      const int v = clip(value, 127 * 16 + 15);
      return {b(v / 16), b(v % 16)};
    }
    case Encoding::kFourNibbles:
    case Encoding::kOffsetFourNibbles: {
      // The offset variant adds 32768 first so that signed values fit; -1 becomes 32767 and is
      // sent as 7, 15, 15, 15. Values are then clamped to 0..65535.
      const int v = clip(encoding == Encoding::kOffsetFourNibbles ? value + 32768 : value, 0xFFFF);
      // The most significant nibble comes first: 2024 becomes 0, 7, 14, 8.
      return {b(v / 4096), b((v / 256) % 16), b((v / 16) % 16), b(v % 16)};
    }
    case Encoding::kProgramSelect:
    case Encoding::kName:
      break;  // carried as their bytes, never as one number
  }
  // Program select, name and any other encoding end here as one clamped byte.
  return {b(clip(value, 127))};
}

int decodeValue(Encoding encoding, std::span<const Byte> d) {
  switch (encoding) {
    case Encoding::kByte:
      // Each case returns 0 when the data is shorter than its encoding needs.
      return d.empty() ? 0 : d[0];
    case Encoding::kTwoNibbles:
      // This is the inverse of the two-nibble encoding: 15 and 10 give 250.
      return d.size() < 2 ? 0 : 16 * d[0] + d[1];
    case Encoding::kFourNibbles:
    case Encoding::kOffsetFourNibbles: {
      if (d.size() < 4) return 0;
      const int v = 4096 * d[0] + 256 * d[1] + 16 * d[2] + d[3];
      // The offset variant subtracts 32768, so 7, 15, 15, 15 decodes to -1.
      return encoding == Encoding::kOffsetFourNibbles ? v - 32768 : v;
    }
    case Encoding::kProgramSelect:
    case Encoding::kName:
      break;
  }
  // Program select and name give only their first byte here, or 0 when the data is empty.
  return d.empty() ? 0 : d[0];
}

std::string_view PartParName(int offset) {
  // Offsets 4 to 6 are the Sound bytes, and this function always returns an empty name for them.
  if (offset >= 4 && offset <= 6) return {};
  const ParamTable* t = paramTable(Layout::kPerformance, BlockId::kPart);
  // rowStarting is used, so only an offset where a row begins yields a name. Any other offset, and
  // any negative one, gives an empty view.
  const ParamRow* r = offset < 0 ? nullptr : t->rowStarting(static_cast<std::size_t>(offset));
  return r != nullptr ? r->name : std::string_view();
}

int PartParMin(int offset) {
  const ParamTable* t = paramTable(Layout::kPerformance, BlockId::kPart);
  // rowAt is used, so any byte inside a row reports that row's minimum; 21 gives 61 for Octave
  // Shift. Unknown or negative offsets give 0.
  const ParamRow* r = offset < 0 ? nullptr : t->rowAt(static_cast<std::size_t>(offset));
  return r != nullptr ? r->min : 0;
}

int PartParMax(int offset) {
  const ParamTable* t = paramTable(Layout::kPerformance, BlockId::kPart);
  // Unknown or negative offsets give 127, while 15 gives 128 for Portamento Time.
  const ParamRow* r = offset < 0 ? nullptr : t->rowAt(static_cast<std::size_t>(offset));
  return r != nullptr ? r->max : 127;
}

}  // namespace quillon
