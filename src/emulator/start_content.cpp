/*
 * Fills the module's memory images with what a freshly started emulated module holds. That is
 * initialised system settings, and every patch, rhythm set and performance built from one
 * initialised item and copied. Then come a few hand-made user patches, kits and performances, and
 * the temporary sounds that the first user performance plays. Writer writes parameters by their
 * names in the parameter tables and keeps each inside its range, and settle gives every row still
 * outside its range a legal value. Names or values the tables reject are not fatal: each is
 * collected once in a list that startContentProblems returns.
 */
#include "emulator/start_content.h"

#include <algorithm>
#include <array>

#include "banks/bank_catalogue.h"
#include "data/tsv_table.h"
#include "device/names.h"
#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"
#include "params/param_tables.h"

namespace quillon {
namespace {

std::vector<std::string>& problemList() {
  // A function-local static: the list outlives every call and is never cleared, so it gathers
  // problems from every fill in the process.
  static std::vector<std::string> list;
  return list;
}

void problem(std::string text) {
  auto& list = problemList();
  // A text already in the list is not added again, so a missing wave used by many keys appears
  // once.
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

// The stored number of an internal wave, by its name in the module's wave list.
int intWave(std::string_view name) {
  // Looks the name up row by row and reads that row's index cell as a decimal number, so a cell
  // "123" gives 123.
  const data::TsvTable& waves = data::kIntWaves;
  const auto index = waves.column("index");
  const auto names = waves.column("name");
  if (index && names) {
    for (std::size_t r = 0; r < waves.rows(); ++r) {
      if (waves.cell(r, *names) == name) {
        const std::string_view cell = waves.cell(r, *index);
        int n = 0;
        for (char c : cell) n = 10 * n + (c - '0');
        return n;
      }
    }
  }
  // An unknown name, or a table without these columns, is reported and gives wave number 0, and
  // the fill goes on.
  problem("no internal wave \"" + std::string(name) + "\"");
  return 0;
}

// Writes the parameters of one block by their names in the parameter tables, each inside its
// range.
class Writer {
 public:
  // The table is looked up once. For a block with no table, set and wave report every name as
  // missing and settle does nothing.
  Writer(Images& memory, BlockRef ref) : memory_(memory), ref_(ref), table_(paramTable(ref)) {}

  Writer& set(std::string_view name, int value) { return put(name, value, 0, 0); }
  // A parameter of wave w (0-3) of a rhythm tone: the waves lie 29 bytes apart from offset 33,
  // and some of their names are the tone's own ("Level", "Pan").
  Writer& wave(int w, std::string_view name, int value) { return put(name, value, 33, 29 * w); }

 private:
  // The first row of that name from offset `from` on, written `shift` bytes further on.
  Writer& put(std::string_view name, int value, int from, int shift) {
    // `from` skips rows before that offset. Wave names start the search at 33, so a name the tone
    // also has, such as "Level", finds the wave's row and not the tone's. `shift` then moves the
    // write into wave w: wave 2's copy of a row at offset 35 is written at 35 + 58 = 93.
    const ParamRow* row = find(name, from);
    if (row == nullptr) {
      problem("no parameter \"" + std::string(name) + "\"");
      return *this;
    }
    // An out-of-range value is still written, clamped to the nearest end, and reported: Level 200
    // on a row of 0-127 writes 127.
    const int v = std::clamp(value, row->min, row->max);
    if (v != value) {
      problem(std::string(name) + " " + std::to_string(value) + " is outside " +
              std::to_string(row->min) + "-" + std::to_string(row->max));
    }
    writeBlock(memory_, ref_, static_cast<std::size_t>(row->offset + shift),
               encodeValue(row->encoding, v));
    return *this;
  }

 public:
  Writer& name(std::string_view text) {
    // Written at offset 0 with no table lookup, so it works on any block.
    writeBlock(memory_, ref_, 0, nameBytes(text));
    return *this;
  }
  // Bytes no table describes (effect blocks, the system area).
  Writer& bytes(std::size_t offset, std::initializer_list<int> values) {
    std::vector<Byte> b;
    // Each value is clamped to 0-127 before it becomes a byte, so -1 writes 0 and 200 writes 127;
    // nothing is reported.
    for (int v : values) b.push_back(static_cast<Byte>(std::clamp(v, 0, 127)));
    writeBlock(memory_, ref_, offset, b);
    return *this;
  }
  Writer& bytes(std::size_t offset, std::span<const Byte> values) {
    // Raw bytes, neither clamped nor checked; this is how a whole stored key is copied.
    writeBlock(memory_, ref_, offset, values);
    return *this;
  }
  // Every parameter not yet inside its range to its centre (a signed one) or its least value.
  void settle() {
    // Run after the named sets, so only what they left out of range is changed. Because
    // writeStartContent zeroes memory first, this is what gives a legal value to rows that are
    // never named.
    if (table_ == nullptr) return;
    for (const ParamRow& row : table_->rows) {
      if (row.encoding == Encoding::kName || row.encoding == Encoding::kProgramSelect) continue;
      const auto at = static_cast<std::size_t>(row.offset);
      const auto stored = readBlock(memory_, ref_, at, static_cast<std::size_t>(row.size()));
      // A short read, where the block ends before the row does, is skipped rather than decoded.
      if (stored.size() != static_cast<std::size_t>(row.size())) continue;
      const int value = decodeValue(row.encoding, stored);
      if (value >= row.min && value <= row.max) continue;
      // Signed rows go to 64, clamped into their range, and other rows to their least value. A
      // stored 0 on a row of 1-127 becomes 1; on a centred row of 1-127 it becomes 64.
      const bool centred =
          row.rule.display == Display::kCentre64 || row.rule.display == Display::kKeyfollow;
      writeBlock(memory_, ref_, at,
                 encodeValue(row.encoding, std::clamp(centred ? 64 : row.min, row.min, row.max)));
    }
  }

 private:
  const ParamRow* find(std::string_view name, int from) const {
    if (table_ == nullptr) return nullptr;
    for (const ParamRow& row : table_->rows) {
      // The first matching row at or past `from` wins, so table order decides between rows that
      // share a name.
      if (row.name == name && row.offset >= from) return &row;
    }
    return nullptr;
  }
  Images& memory_;
  BlockRef ref_;
  const ParamTable* table_;
};

// ---------------------------------------------------------------------------------------------
// Envelopes, by the names patch tones and rhythm tones share.

void pitchEnvelope(Writer& w, int depth, std::array<int, 4> times, std::array<int, 5> levels) {
  // Times fill Time 1-4 and levels fill Level 0-4 in order; each set is looked up, clamped and
  // reported by the Writer.
  w.set("Pitch Env Depth", depth);
  static constexpr std::array<const char*, 4> kTimes{"Pitch Env Time 1", "Pitch Env Time 2",
                                                     "Pitch Env Time 3", "Pitch Env Time 4"};
  static constexpr std::array<const char*, 5> kLevels{"Pitch Env Level 0", "Pitch Env Level 1",
                                                      "Pitch Env Level 2", "Pitch Env Level 3",
                                                      "Pitch Env Level 4"};
  for (std::size_t i = 0; i < 4; ++i) w.set(kTimes[i], times[i]);
  for (std::size_t i = 0; i < 5; ++i) w.set(kLevels[i], levels[i]);
}

void filterEnvelope(Writer& w, int depth, std::array<int, 4> times, std::array<int, 5> levels) {
  // Same layout as the pitch envelope, under the filter's names.
  w.set("TVF Env Depth", depth);
  static constexpr std::array<const char*, 4> kTimes{"TVF Env Time 1", "TVF Env Time 2",
                                                     "TVF Env Time 3", "TVF Env Time 4"};
  static constexpr std::array<const char*, 5> kLevels{"TVF Env Level 0", "TVF Env Level 1",
                                                      "TVF Env Level 2", "TVF Env Level 3",
                                                      "TVF Env Level 4"};
  for (std::size_t i = 0; i < 4; ++i) w.set(kTimes[i], times[i]);
  for (std::size_t i = 0; i < 5; ++i) w.set(kLevels[i], levels[i]);
}

void ampEnvelope(Writer& w, std::array<int, 4> times, std::array<int, 3> levels) {
  // The amplifier envelope has no depth and only Levels 1-3.
  static constexpr std::array<const char*, 4> kTimes{"TVA Env Time 1", "TVA Env Time 2",
                                                     "TVA Env Time 3", "TVA Env Time 4"};
  static constexpr std::array<const char*, 3> kLevels{"TVA Env Level 1", "TVA Env Level 2",
                                                      "TVA Env Level 3"};
  for (std::size_t i = 0; i < 4; ++i) w.set(kTimes[i], times[i]);
  for (std::size_t i = 0; i < 3; ++i) w.set(kLevels[i], levels[i]);
}

void filter(Writer& w, int type, int cutoff, int resonance) {
  w.set("TVF Filter Type", type).set("TVF Cutoff Freq", cutoff).set("TVF Resonance", resonance);
}

// The effects of a patch or rhythm set: the multi-effect passes the sound through, the chorus
// (0 off, 1 chorus, 2 delay) with its own defaults, the reverb (type 1 with character
// `character`, or off for -1) and the sends into them.
void effects(Images& memory, ItemKind kind, int index, int chorusType, int chorusLevel,
             int reverbCharacter, int reverbLevel, int chorusSend, int reverbSend) {
  // The multi-effect block gets its first five bytes: 0, 127, then the chorus and reverb sends
  // into it, then 0.
  Writer mfx(memory, {kind, index, BlockId::kMfx, 0});
  mfx.bytes(0, {0, 127, chorusSend, reverbSend, 0});
  Writer chorus(memory, {kind, index, BlockId::kChorus, 0});
  chorus.bytes(0, {chorusType, chorusLevel, 0, 0});
  // The chorus type's own parameter defaults are written from the first chorus parameter's offset
  // on, so each of chorus types 0, 1 and 2 starts from its own defaults.
  const auto defaults = chorusTypeDefaults(chorusType);
  chorus.bytes(chorusParamOffset(0), defaults);
  Writer reverb(memory, {kind, index, BlockId::kReverb, 0});
  if (reverbCharacter < 0) {
    // With reverb off, only the first three bytes are zeroed and the reverb parameters keep what
    // they held.
    reverb.bytes(0, {0, 0, 0});
    return;
  }
  reverb.bytes(0, {1, reverbLevel, 0});
  // Character, time, high-frequency damping, feedback.
  const int values[] = {reverbCharacter, 80, 12, 0};
  // Each value is encoded by encodeEffectValue and written at the offset that reverbParamOffset
  // gives for parameter index p, 0 to 3.
  for (int p = 0; p < 4; ++p) {
    const auto b = encodeEffectValue(values[p]);
    reverb.bytes(reverbParamOffset(p), b);
  }
}

// ---------------------------------------------------------------------------------------------
// Patches.

void setToneWave(Writer& tone, std::string_view left, std::string_view right) {
  // Both wave numbers are looked up by name in the internal wave list; an unknown name is reported
  // and gives 0.
  tone.set("Wave Group Type", 0).set("Wave Group ID", 1);
  tone.set("Wave Number L", intWave(left)).set("Wave Number R", intWave(right));
}

void switchTone(Images& memory, ItemKind kind, int index, int tone, bool on) {
  Writer tmt(memory, {kind, index, BlockId::kTmt, 0});
  // The switch row is found by name, so tone 0 writes "Tone 1 Switch" and tone 3 writes "Tone 4
  // Switch".
  tmt.set("Tone " + std::to_string(tone + 1) + " Switch", on ? 1 : 0);
}

}  // namespace

void initialisePatch(Images& memory, ItemKind kind, int index) {
  // Rows that no set names keep whatever the item held unless settle finds them out of range, so
  // the result is only fully defined on memory that was zeroed or initialised before.
  Writer common(memory, {kind, index, BlockId::kCommon, 0});
  common.name("INIT PATCH");
  common.set("Category", 0)
      .set("Patch Type", 0)
      .set("Patch Level", 127)
      .set("Patch Pan", 64)
      .set("Voice Priority", 0)
      .set("Coarse Tune", 64)
      .set("Fine Tune", 64)
      .set("Octave Shift", 64)
      .set("Stretch Tune Depth", 0)
      .set("Analog Feel", 0)
      .set("Mono/Poly", 1)
      .set("Legato Switch", 0)
      .set("Legato Retrigger", 1)
      .set("Portamento Switch", 0)
      .set("Portamento Time", 20)
      .set("Clock Source", 0)
      .set("Patch Tempo", 120)
      .set("One Shot Mode", 0)
      .set("Output Assign", 0)
      .set("TMT Control Switch", 0)
      .set("Pitch Bend Range Up", 2)
      .set("Pitch Bend Range Down", 2);
  for (const char* offset : {"Cutoff Offset", "Resonance Offset", "Attack Time Offset",
                             "Release Time Offset", "Velocity Sens Offset"}) {
    common.set(offset, 64);
  }
  common.settle();  // the matrix: no source, no destination, senses at their centre

  Writer tmt(memory, {kind, index, BlockId::kTmt, 0});
  tmt.set("Structure Type 1 - 2", 0)
      .set("Booster 1 - 2", 0)
      .set("Structure Type 3 - 4", 0)
      .set("Booster 3 - 4", 0)
      .set("TMT Velocity Control", 0);
  // Only Tone 1 is switched on. All four tones span keys 0-127 and velocities 1-127, so a tone
  // switched on later sounds over the whole keyboard.
  for (int t = 0; t < 4; ++t) {
    const std::string tone = "Tone " + std::to_string(t + 1);
    tmt.set(tone + " Switch", t == 0 ? 1 : 0)
        .set(tone + " Key Lower", 0)
        .set(tone + " Key Upper", 127)
        .set(tone + " Velocity Lower", 1)
        .set(tone + " Velocity Upper", 127);
  }
  tmt.settle();

  {
    // Tone 0 is built in full here; tones 1-3 become byte copies of it below.
    Writer tone(memory, {kind, index, BlockId::kTone, 0});
    tone.set("Level", 127)
        .set("Coarse Tune", 64)
        .set("Fine Tune", 64)
        .set("Random Pitch Dph", 0)
        .set("Pan", 64)
        .set("Pan Keyfollow", 64)
        .set("Random Pan Dph", 0)
        .set("Alt Pan Depth", 64)
        .set("Envelope Mode", 1)
        .set("Delay Mode", 0)
        .set("Delay Time", 0)
        .set("Dry Send Level", 127)
        .set("Output Assign", 0)
        .set("Receive Bender", 1)
        .set("Receive Express", 1)
        .set("Receive Hold-1", 1)
        .set("Receive Pan Mode", 0);
    // All 16 controller switches, Cont. 1-4 by Sw. 1-4, are turned on.
    for (int c = 1; c <= 4; ++c) {
      for (int s = 1; s <= 4; ++s) {
        tone.set("Cont. " + std::to_string(c) + " Sw. " + std::to_string(s), 1);
      }
    }
    setToneWave(tone, "StGrand pA L", "StGrand pA R");
    tone.set("Wave Gain", 1).set("Wave Pitch KFollow", 74);  // +100: the keyboard's own tuning
    pitchEnvelope(tone, 64, {0, 0, 0, 0}, {64, 64, 64, 64, 64});
    filter(tone, 1, 127, 0);
    tone.set("TVF Cutoff Keyfw", 64);
    filterEnvelope(tone, 64, {0, 30, 40, 30}, {0, 127, 110, 110, 0});
    tone.set("Bias Position", 60).set("TVA Level Vel Curve", 1).set("TVA Level Vel Sens", 96);
    ampEnvelope(tone, {0, 20, 20, 30}, {127, 127, 127});  // full sustain
    tone.set("LFO1 Wave Form", 1).set("LFO1 Rate", 80).set("LFO1 Offset", 2);
    tone.set("LFO2 Wave Form", 0).set("LFO2 Rate", 60).set("LFO2 Offset", 2);
    tone.settle();  // every depth and sensitivity at its centre
  }
  // The first 137 bytes of tone 0 are copied to tones 1-3, so anything set on tone 0 after this
  // would not reach them.
  const auto firstTone = readBlock(memory, {kind, index, BlockId::kTone, 0}, 0, 137);
  for (int t = 1; t < 4; ++t) writeBlock(memory, {kind, index, BlockId::kTone, t}, 0, firstTone);
  {
    Writer key(memory, {kind, index, BlockId::kSplitKey, 0});
    key.set("Partial Number", 0).set("Dry Send Level", 127).set("Output Assign", 0);
    key.settle();
  }
  // The first 12 bytes of split key 0 are copied the same way to keys 1-87, 88 keys in all.
  const auto firstKey = readBlock(memory, {kind, index, BlockId::kSplitKey, 0}, 0, 12);
  for (int k = 1; k < 88; ++k)
    writeBlock(memory, {kind, index, BlockId::kSplitKey, k}, 0, firstKey);
  // Chorus off, reverb off (character -1) and every send at 0.
  effects(memory, kind, index, 0, 0, -1, 0, 0, 0);
}

void initialiseRhythmSet(Images& memory, ItemKind kind, int index) {
  Writer common(memory, {kind, index, BlockId::kCommon, 0});
  common.name("INIT RHYTHM");
  common.set("Level", 127)
      .set("Clock Source", 0)
      .set("Tempo", 120)
      .set("One Shot Mode", 0)
      .set("Output Assign", 0);
  // Key 0 is built; the others are copies of it tuned to their own note.
  {
    Writer key(memory, {kind, index, BlockId::kRhythmTone, 0});
    key.name("INIT TONE");
    // Key 0 gets Coarse Tune 21; each copy below adds its key number, so key k plays at 21 + k,
    // and key 39 gets 60.
    key.set("Assign Type", 1)
        .set("Mute Group", 0)
        .set("Level", 127)
        .set("Coarse Tune", 21)
        .set("Fine Tune", 64)
        .set("Pan", 64)
        .set("Alternate Pan Depth", 64)
        .set("Tone Env Mode", 0)
        .set("Dry Send Level", 127)
        .set("Output Assign", 0)
        .set("Bender Range", 0)
        .set("Expression", 1)
        .set("Hold-1", 0)
        .set("WMT Velocity Control", 0);
    // All four waves get the same settings but stay switched off (Wave Switch 0), so a key made
    // from this sounds only once a wave is switched on.
    for (int w = 0; w < 4; ++w) {
      key.wave(w, "Wave Switch", 0)
          .wave(w, "Wave Group Type", 0)
          .wave(w, "Wave Group ID", 1)
          .wave(w, "Gain", 1)
          .wave(w, "Coarse Tune", 64)
          .wave(w, "Fine Tune", 64)
          .wave(w, "Pan", 64)
          .wave(w, "Level", 127)
          .wave(w, "Vel Range Lower", 1)
          .wave(w, "Vel Range Upper", 127);
    }
    pitchEnvelope(key, 64, {0, 0, 0, 0}, {64, 64, 64, 64, 64});
    filter(key, 0, 127, 0);
    filterEnvelope(key, 64, {0, 30, 40, 30}, {0, 127, 110, 110, 0});
    key.set("TVA Level Vel Curve", 1).set("TVA Level Vel Sens", 96);
    // The last amplifier level is 0 here, where the patch tone keeps 127.
    ampEnvelope(key, {0, 40, 60, 30}, {127, 100, 0});
    key.settle();
  }
  // The first 193 bytes of key 0 are copied, and key k then gets only its own Coarse Tune, so keys
  // 1-87 differ from key 0 in that one row.
  const auto first = readBlock(memory, {kind, index, BlockId::kRhythmTone, 0}, 0, 193);
  for (int k = 1; k < 88; ++k) {
    Writer key(memory, {kind, index, BlockId::kRhythmTone, k});
    key.bytes(0, first).set("Coarse Tune", 21 + k);
  }
  effects(memory, kind, index, 0, 0, -1, 0, 0, 0);
}

void initialisePerformance(Images& memory, ItemKind kind, int index) {
  Writer common(memory, {kind, index, BlockId::kCommon, 0});
  common.name("INIT PERFORM");
  common.set("Solo Part Select", 0)
      .set("MFX Control Channel ", 16)
      .set("MIDI 1", 1)
      .set("MIDI 2", 1);
  for (const char* source :
       {"MFX A Source", "MFX B Source", "MFX C Source", "Chorus Source", "Reverb Source"}) {
    common.set(source, 0);
  }
  common.settle();  // no voices reserved
  // All 16 channel blocks receive the ten listed message types, with phase lock and velocity curve
  // type at 0.
  for (int c = 0; c < 16; ++c) {
    Writer channel(memory, {kind, index, BlockId::kMidiChannel, c});
    for (const char* rx :
         {"Program Change", "Bank Select", "Bender", "Poly Key Pressure", "Channel Pressure",
          "Modulation", "Volume", "Pan", "Expression", "Hold-1"}) {
      channel.set(rx, 1);
    }
    channel.set("Phase Lock", 0).set("Velocity Curve Type", 0);
  }
  for (int p = 0; p < 32; ++p) {
    Writer part(memory, {kind, index, BlockId::kPart, p});
    // Part p on channel p (parts 17-32 on 1-16 again); part 10 plays the first rhythm set.
    const bool drums = p == 9;
    // Written raw: the bank MSB (86 for a user rhythm set, 87 for a user patch, as PartShape
    // notes), then 0, then the program. So part index 5 plays user patch 5 and part index 9 plays
    // user rhythm set 0.
    part.bytes(4, {drums ? 86 : 87, 0, drums ? 0 : p});
    // p % 16 puts part index 17 on channel index 1, the same channel as part index 1.
    part.set("Receive Channel", p % 16)
        .set("Receive Switch", 1)
        .set("Receive Midi1", 1)
        .set("Receive Midi2", 1)
        .set("Level", 100)
        .set("Pan", 64)
        .set("Coarse Tune", 64)
        .set("Fine Tune", 64)
        .set("Mono / Poly", 2)  // as the patch has it
        .set("Legato Switch", 2)
        .set("Pitch Bend Range", 25)
        .set("Portamento Switch", 2)
        .set("Portamento Time", 128)
        .set("Cutoff Offset", 64)
        .set("Resonance Offset", 64)
        .set("Attack Time Offset", 64)
        .set("Release Time Offset", 64)
        .set("Octave Shift", 64)
        .set("Velocity Sens Offset", 64)
        .set("Keyboard Range Lower", 0)
        .set("Keyboard Range Upper", 127)
        .set("Mute Switch", 0)
        .set("Dry Send Level", 127)
        .set("Chorus Send Level", 0)
        .set("Reverb Send Level", 40)
        .set("Output Assign", 13)
        .set("MFX Select", 0);
    part.settle();
  }
  // Chorus off and reverb on, with character 4 at level 70; no sends into the multi-effect.
  effects(memory, kind, index, 0, 0, 4, 70, 0, 0);
}

void initialiseSystem(Images& memory) {
  // The system blocks are written as raw bytes from these lists; no parameter row is looked up,
  // and values are only clamped to 0-127.
  Writer setup(memory, {ItemKind::kSystem, 0, BlockId::kSetup, 0});
  // Patch mode; user performance 1 and no patch chosen yet; the effects on; no transpose.
  setup.bytes(0, {1, 0, 0, 0, 85, 0, 0, 0, 0, 0, 1, 1, 1, 64, 64});
  Writer common(memory, {ItemKind::kSystem, 0, BlockId::kSystemCommon, 0});
  // Master tune 1024 (440 Hz) in nibbles, key shift 0, level 127, scale tune off, patch remain
  // off, mix; performances on channel 16, patches on channel 1.
  common.bytes(0, {0, 4, 0, 0, 64, 127, 0, 0, 0, 15, 0, 0});
  common.bytes(12, {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64});  // scale tune
  // Control sources: modulation, foot, breath, aftertouch; program change and bank select
  // received; internal clock at 120.
  common.bytes(24, {1, 4, 2, 97, 1, 1, 0, 7, 8});
  Writer eq(memory, {ItemKind::kSystem, 0, BlockId::kSystemEq, 0});
  eq.bytes(0, {0});
  // The EQ block's first byte is written, then four groups of four bytes at offsets 1, 5, 9 and
  // 13, each written alike.
  for (int n = 0; n < 4; ++n) eq.bytes(static_cast<std::size_t>(1 + 4 * n), {1, 15, 1, 15});
}

namespace {

// ---------------------------------------------------------------------------------------------
// The user patches.

struct ToneShape {
  // Names in the internal wave list, looked up by intWave.
  const char* left;
  const char* right;
  int level;
  int coarse;  // 64: none
  int fine;    // 64: none
  int pan;
  int filterType;
  int cutoff;
  int resonance;
  int filterDepth;  // 64: none
  // Passed in order to filterEnvelope and ampEnvelope: Time 1-4 and Level 0-4 for the filter, Time
  // 1-4 and Level 1-3 for the amplifier.
  std::array<int, 4> filterTimes;
  std::array<int, 5> filterLevels;
  std::array<int, 4> ampTimes;
  std::array<int, 3> ampLevels;
  int envelopeMode;  // 0 decays away while held, 1 holds
  int vibrato;       // LFO 1 pitch depth, 64: none
};

struct PatchShape {
  const char* name;
  // A category name, turned into its code by categoryCode.
  const char* category;
  // A mono patch also gets legato switched on.
  bool mono;
  int portamentoTime;  // 0: portamento off
  int analogFeel;
  // 0 off, 1 chorus, 2 delay, as effects takes it; a nonzero type also gives each tone a chorus
  // send of 40.
  int chorusType;
  int chorusSend;
  int reverbCharacter;  // -1: reverb off
  int reverbSend;
  // makePatch uses at most the first four.
  std::vector<ToneShape> tones;
};

// clang-format off
const std::vector<PatchShape>& userPatches() {
  // Built once, on first use. User patch i is entry i, so the performances below refer to patches
  // by position: program 0 is Warm Piano and program 3 is Round Bass.
  static const std::vector<PatchShape> kPatches = {
      {"Warm Piano", "Acoustic Piano", false, 0, 0, 0, 0, 4, 50, {
          {"StGrand pA L", "StGrand pA R", 127, 64, 64, 64, 1, 100, 0, 84,
           {0, 60, 90, 40}, {0, 127, 80, 60, 0}, {0, 70, 100, 40}, {127, 90, 0}, 1, 64},
          {"Piano Thump", "Piano Thump", 70, 64, 64, 64, 1, 90, 0, 64,
           {0, 20, 20, 20}, {0, 127, 127, 127, 0}, {0, 20, 30, 20}, {127, 40, 0}, 0, 64}}},
      {"Soft Strings", "Strings", false, 0, 10, 1, 40, 5, 70, {
          {"JV Strings L", "JV Strings R", 110, 64, 60, 44, 1, 90, 10, 72,
           {40, 60, 40, 70}, {0, 127, 110, 110, 90}, {60, 40, 40, 70}, {127, 120, 120}, 1, 70},
          {"DolceStr.A L", "DolceStr.A R", 100, 64, 68, 84, 1, 96, 5, 64,
           {30, 50, 40, 70}, {0, 127, 110, 110, 90}, {70, 40, 40, 75}, {127, 120, 120}, 1, 70}}},
      {"Saw Lead", "Hard Lead", true, 30, 30, 1, 30, 0, 40, {
          {"JP-8 Saw A", "JP-8 Saw A", 120, 64, 57, 54, 1, 70, 50, 96,
           {0, 40, 50, 30}, {0, 127, 80, 70, 0}, {0, 30, 30, 30}, {127, 120, 115}, 1, 76},
          {"FAT Saw", "FAT Saw", 110, 64, 71, 74, 1, 75, 40, 96,
           {0, 40, 50, 30}, {0, 127, 80, 70, 0}, {0, 30, 30, 30}, {127, 120, 115}, 1, 76}}},
      {"Round Bass", "Synth Bass", true, 0, 0, 0, 0, -1, 0, {
          {"Syn Bass A", "Syn Bass A", 127, 64, 64, 64, 1, 45, 60, 110,
           {0, 35, 40, 20}, {0, 127, 40, 30, 0}, {0, 40, 50, 20}, {127, 100, 90}, 1, 64},
          {"Low Sine", "Low Sine", 90, 52, 64, 64, 1, 127, 0, 64,
           {0, 20, 20, 20}, {0, 127, 127, 127, 0}, {0, 30, 40, 20}, {127, 120, 110}, 1, 64}}},
      {"Jazz Organ", "Organ", false, 0, 20, 1, 50, 4, 30, {
          {"Jazz Organ 1", "Jazz Organ 2", 120, 64, 64, 64, 0, 127, 0, 64,
           {0, 10, 10, 10}, {127, 127, 127, 127, 127}, {0, 5, 5, 10}, {127, 127, 127}, 1, 70}}},
      {"Bell Pad", "Bright Pad", false, 0, 0, 1, 40, 5, 80, {
          {"Fanta Bell A", "Fanta Bell A", 110, 76, 64, 40, 1, 110, 0, 64,
           {0, 40, 60, 80}, {0, 127, 100, 90, 60}, {0, 60, 90, 90}, {127, 70, 0}, 0, 64},
          {"Soft Pad A", "Soft Pad B", 100, 64, 64, 88, 1, 80, 20, 80,
           {70, 60, 60, 90}, {0, 127, 100, 100, 70}, {80, 60, 60, 95}, {127, 110, 110}, 1, 68}}},
      {"Brass Stab", "Synth Brass", false, 0, 20, 0, 0, 3, 40, {
          {"D-50 Brass A", "D-50 Brass A", 120, 64, 61, 54, 1, 60, 30, 104,
           {5, 40, 50, 30}, {0, 127, 70, 60, 0}, {5, 30, 40, 30}, {127, 110, 100}, 1, 64},
          {"P5 Saw A", "P5 Saw A", 100, 64, 67, 74, 1, 65, 25, 100,
           {5, 40, 50, 30}, {0, 127, 70, 60, 0}, {5, 30, 40, 30}, {127, 110, 100}, 1, 64}}},
      {"Tine EPiano", "Electric Piano", false, 0, 0, 1, 60, 2, 40, {
          {"E.Piano 1A", "E.Piano 1A", 127, 64, 64, 64, 1, 105, 0, 80,
           {0, 50, 80, 40}, {0, 127, 90, 70, 0}, {0, 60, 95, 45}, {127, 95, 0}, 1, 64}}},
  };
  return kPatches;
}
// clang-format on

void makePatch(Images& memory, ItemKind kind, int index, const PatchShape& shape) {
  // The patch starts from the initialised one, so whatever the shape leaves out keeps its INIT
  // PATCH value; for example, tones the shape does not list stay switched off.
  initialisePatch(memory, kind, index);
  Writer common(memory, {kind, index, BlockId::kCommon, 0});
  common.name(shape.name);
  // Mono patches get legato on. A portamento time of 0 turns portamento off and leaves the time at
  // 20.
  common.set("Category", categoryCode(shape.category))
      .set("Mono/Poly", shape.mono ? 0 : 1)
      .set("Legato Switch", shape.mono ? 1 : 0)
      .set("Portamento Switch", shape.portamentoTime > 0 ? 1 : 0)
      .set("Portamento Time", shape.portamentoTime > 0 ? shape.portamentoTime : 20)
      .set("Analog Feel", shape.analogFeel);
  // A shape with one tone, such as Jazz Organ, keeps tones 2-4 as the initialised copies, switched
  // off.
  for (std::size_t t = 0; t < shape.tones.size() && t < 4; ++t) {
    const ToneShape& s = shape.tones[t];
    const int toneIndex = static_cast<int>(t);
    switchTone(memory, kind, index, toneIndex, true);
    Writer tone(memory, {kind, index, BlockId::kTone, toneIndex});
    setToneWave(tone, s.left, s.right);
    // Each tone sends 40 into the chorus when the patch has one, and 50 into the reverb when its
    // reverb is on.
    tone.set("Level", s.level)
        .set("Coarse Tune", s.coarse)
        .set("Fine Tune", s.fine)
        .set("Pan", s.pan)
        .set("Envelope Mode", s.envelopeMode)
        .set("Chorus Send MFX", shape.chorusType != 0 ? 40 : 0)
        .set("Reverb Send MFX", shape.reverbCharacter >= 0 ? 50 : 0);
    filter(tone, s.filterType, s.cutoff, s.resonance);
    // Cutoff keyfollow and velocity sensitivity are the same for every user patch tone.
    tone.set("TVF Cutoff Keyfw", 74).set("TVF Cutoff Vel Sens", 84);
    filterEnvelope(tone, s.filterDepth, s.filterTimes, s.filterLevels);
    ampEnvelope(tone, s.ampTimes, s.ampLevels);
    // A vibrato of 64 means no LFO depth and no delay; any other depth starts after a delay time
    // of 60.
    tone.set("LFO1 Pitch Depth", s.vibrato).set("LFO1 Delay Time", s.vibrato != 64 ? 60 : 0);
  }
  // The chorus level is 80 and the reverb level 90 when each is on, and 0 otherwise; the sends
  // come from the shape.
  effects(memory, kind, index, shape.chorusType, shape.chorusType != 0 ? 80 : 0,
          shape.reverbCharacter, shape.reverbCharacter >= 0 ? 90 : 0, shape.chorusSend,
          shape.reverbSend);
}

// ---------------------------------------------------------------------------------------------
// The user rhythm sets: a key by its note number, its name, its waves and how it sounds.

struct DrumKey {
  // The note number; the key index is note - 21, so note 35 is key 14.
  int note;
  const char* name;
  const char* left;
  const char* right;
  int pan;
  int level;
  int decay;       // TVA time 2 and 3: how long it rings
  int muteGroup;   // 0: none; the hi-hats close each other
  int coarse = 0;  // semitones from the key's own note
};

struct KitShape {
  const char* name;
  // Every kit here has reverb on, character 0 included, since effects only turns reverb off for a
  // negative character.
  int reverbCharacter;
  // Used both as every listed key's "Reverb MFX" and as the kit's reverb send.
  int reverbSend;
  std::vector<DrumKey> keys;
};

// clang-format off
const std::vector<KitShape>& userKits() {
  // Each kit lists only the keys it plays; kit i becomes user rhythm set i.
  static const std::vector<KitShape> kKits = {
      {"Studio Kit", 1, 30, {
          {35, "Jazz Kick", "Jazz Kick mf", "Jazz Kick mf", 64, 120, 40, 0},
          {36, "Rock Kick", "Rock Kick mf", "Rock Kick mf", 64, 127, 40, 0},
          {37, "Side Stick", "Side Stick", "Side Stick", 60, 100, 30, 0},
          {38, "Rock Snare", "Rock SN mf L", "Rock SN mf R", 64, 120, 50, 0},
          {39, "Hand Claps", "Hand Claps", "Hand Claps", 70, 100, 40, 0},
          {40, "Natural SN", "Natural SN1", "Natural SN1", 64, 115, 50, 0},
          {41, "Floor Tom L", "Rock TomL1 p", "Rock TomL1 p", 34, 115, 70, 0},
          {42, "Closed HH", "Rock ClHH1mf", "Rock ClHH1mf", 80, 105, 25, 1},
          {43, "Floor Tom H", "Rock TomL2 p", "Rock TomL2 p", 42, 115, 70, 0},
          {44, "Pedal HH", "Rock PdHH p", "Rock PdHH p", 80, 100, 25, 1},
          {45, "Low Tom", "Rock Tom M p", "Rock Tom M p", 50, 115, 65, 0},
          {46, "Open HH", "Rock OpHH p", "Rock OpHH p", 80, 105, 70, 1},
          {47, "Mid Tom", "Rock Tom M f", "Rock Tom M f", 60, 115, 60, 0},
          {48, "High Mid Tom", "Rock Tom H p", "Rock Tom H p", 70, 115, 60, 0},
          {49, "Crash 1", "Rock CrCym1p", "Rock CrCym1p", 44, 110, 100, 0},
          {50, "High Tom", "Rock Tom H f", "Rock Tom H f", 80, 115, 55, 0},
          {51, "Ride", "Rock RdCym1p", "Rock RdCym1p", 88, 105, 95, 0},
          {52, "China", "China Cym", "China Cym", 40, 100, 95, 0},
          {53, "Ride Bell", "Ride Bell", "Ride Bell", 88, 105, 90, 0},
          {54, "Tambourine", "Tambourine 1", "Tambourine 1", 74, 100, 40, 0},
          {55, "Splash", "Rock Splash", "Rock Splash", 50, 105, 80, 0},
          {56, "Cowbell", "Cowbell", "Cowbell", 70, 100, 40, 0},
          {57, "Crash 2", "Rock CrCym2p", "Rock CrCym2p", 86, 110, 100, 0},
          {59, "Ride 2", "Rock RdCym2p", "Rock RdCym2p", 90, 105, 95, 0},
          {60, "Bongo Hi", "Bongo Hi", "Bongo Hi", 76, 100, 35, 0},
          {61, "Bongo Lo", "Bongo Lo", "Bongo Lo", 70, 100, 40, 0},
          {62, "Conga Mute", "Cga Mute Hi", "Cga Mute Hi", 54, 100, 30, 0},
          {63, "Conga Open", "Cga Open Hi", "Cga Open Hi", 54, 100, 45, 0},
          {64, "Conga Low", "Cga Open Lo", "Cga Open Lo", 48, 100, 50, 0},
          {65, "Timbale", "Timbale", "Timbale", 80, 100, 50, 0},
          {69, "Cabasa", "Cabasa Up", "Cabasa Up", 84, 95, 30, 0},
          {70, "Maracas", "Maracas", "Maracas", 44, 95, 30, 0},
          {75, "Claves", "Claves", "Claves", 84, 100, 25, 0},
          {76, "Wood Block", "Wood Block", "Wood Block", 40, 100, 25, 0},
          {81, "Triangle", "Open Triangl", "Open Triangl", 90, 95, 90, 0}}},
      {"Dance Kit", 0, 20, {
          {35, "808 Kick", "808 Kick", "808 Kick", 64, 127, 70, 0},
          {36, "909 Kick", "909 Kick 1", "909 Kick 1", 64, 127, 45, 0},
          {37, "Rim Shot", "Dry Stick", "Dry Stick", 58, 100, 25, 0},
          {38, "909 Snare", "909 SN 1", "909 SN 1", 64, 120, 45, 0},
          {39, "808 Claps", "808 Claps", "808 Claps", 68, 110, 45, 0},
          {40, "808 Snare", "808 SN", "808 SN", 64, 115, 40, 0},
          {41, "808 Tom 1", "808 Tom", "808 Tom", 38, 110, 70, 0, -12},
          {42, "909 Cl HH", "909 Cl HiHat", "909 Cl HiHat", 78, 105, 20, 1},
          {43, "808 Tom 2", "808 Tom", "808 Tom", 46, 110, 70, 0, -9},
          {44, "606 Cl HH", "606 Cl HiHat", "606 Cl HiHat", 78, 100, 20, 1},
          {45, "808 Tom 3", "808 Tom", "808 Tom", 54, 110, 65, 0, -6},
          {46, "909 Op HH", "909 Op HiHat", "909 Op HiHat", 78, 105, 60, 1},
          {47, "808 Tom 4", "808 Tom", "808 Tom", 70, 110, 60, 0, -3},
          {48, "808 Tom 5", "808 Tom", "808 Tom", 80, 110, 60, 0},
          {49, "Crash", "Crash Cymbal", "Crash Cymbal", 46, 105, 100, 0},
          {51, "Ride", "Ride 1", "Ride 1", 84, 100, 90, 0},
          {54, "Tambourine", "Tambourine 2", "Tambourine 2", 74, 100, 40, 0},
          {56, "Cowbell", "JD Cowbell", "JD Cowbell", 70, 100, 40, 0},
          {70, "Shaker", "Maracas", "Maracas", 50, 95, 30, 0},
          {75, "Claves", "Claves", "Claves", 84, 100, 25, 0}}},
      {"Percussion", 2, 40, {
          {60, "Bongo Hi", "Bongo Hi", "Bongo Hi", 76, 105, 35, 0},
          {61, "Bongo Lo", "Bongo Lo", "Bongo Lo", 70, 105, 40, 0},
          {62, "Conga Mute", "Cga Mute Hi", "Cga Mute Hi", 54, 105, 30, 0},
          {63, "Conga Hi", "Cga Open Hi", "Cga Open Hi", 54, 105, 45, 0},
          {64, "Conga Lo", "Cga Open Lo", "Cga Open Lo", 48, 105, 50, 0},
          {65, "Conga Slap", "Cga Slap", "Cga Slap", 58, 100, 35, 0},
          {66, "Timbale", "Timbale", "Timbale", 80, 100, 50, 0},
          {67, "Cabasa", "Cabasa Down", "Cabasa Down", 84, 95, 30, 0},
          {68, "Guiro", "Long Guiro", "Long Guiro", 40, 95, 50, 0},
          {69, "Maracas", "Maracas", "Maracas", 88, 95, 30, 0},
          {70, "Claves", "Claves", "Claves", 84, 100, 25, 0},
          {71, "Wood Block", "Wood Block", "Wood Block", 40, 100, 25, 0},
          {72, "Cuica", "Cuica", "Cuica", 60, 95, 50, 0},
          {73, "Vibraslap", "Vibraslap", "Vibraslap", 70, 95, 80, 0},
          {74, "Triangle", "Open Triangl", "Open Triangl", 90, 95, 90, 0},
          {75, "Agogo", "AgogoBells", "AgogoBells", 50, 100, 45, 0},
          {76, "Timpani", "Timpani", "Timpani", 64, 110, 100, 0, -24}}},
  };
  return kKits;
}
// clang-format on

void makeKit(Images& memory, ItemKind kind, int index, const KitShape& kit) {
  // Starts from the initialised set, whose waves are all switched off, so only the keys listed
  // below make any sound.
  initialiseRhythmSet(memory, kind, index);
  Writer common(memory, {kind, index, BlockId::kCommon, 0});
  common.name(kit.name);
  // Keys the kit does not use are silent and unnamed.
  for (int k = 0; k < 88; ++k) {
    // The names of all 88 keys are cleared first, so unlisted keys show no name.
    Writer key(memory, {kind, index, BlockId::kRhythmTone, k});
    key.name("");
  }
  for (const DrumKey& d : kit.keys) {
    // The notes listed here, 35 to 81, all fall inside 21-108, the range that maps onto keys 0-87.
    const int k = d.note - 21;
    Writer key(memory, {kind, index, BlockId::kRhythmTone, k});
    key.name(d.name);
    // Coarse Tune is the note plus the key's offset: Timpani at note 76 with -24 plays at 52, and
    // 808 Tom 1 at note 41 with -12 plays at 29. Mute-grouped keys, the hi-hats, get a Random
    // Pitch Depth of 1.
    key.set("Level", d.level)
        .set("Pan", d.pan)
        .set("Mute Group", d.muteGroup)
        .set("Coarse Tune", d.note + d.coarse)
        .set("Random Pitch Depth", d.muteGroup != 0 ? 1 : 0)
        .set("Reverb MFX", kit.reverbCharacter >= 0 ? kit.reverbSend : 0);
    // Only wave 0 is switched on and given the key's waves; waves 1-3 stay off as initialised.
    key.wave(0, "Wave Switch", 1)
        .wave(0, "Wave Number L", intWave(d.left))
        .wave(0, "Wave Number R", intWave(d.right));
    filter(key, 1, 110, 0);
    key.set("TVF Cutoff Vel Sens", 90);
    // Decay 40 gives times 0, 20, 40, then 30 for the filter and 40 for the amplifier; integer
    // halving makes a decay of 25 give 12.
    filterEnvelope(key, 80, {0, d.decay / 2, d.decay, 30}, {0, 127, 90, 60, 40});
    ampEnvelope(key, {0, d.decay / 2, d.decay, 40}, {127, 90, 0});
  }
  // Chorus stays off; the reverb gets level 80 with the kit's character, and the kit's send.
  effects(memory, kind, index, 0, 0, kit.reverbCharacter, kit.reverbCharacter >= 0 ? 80 : 0, 0,
          kit.reverbSend);
}

// ---------------------------------------------------------------------------------------------
// The user performances: which user sound each part plays, on which channel, over which keys.

struct PartShape {
  int part;
  int msb;  // 87 a user patch, 86 a user rhythm set
  int program;
  // A channel index, written as Receive Channel; initialisePerformance uses 0-15 for it.
  int channel;
  int level;
  int pan;
  // Key range as note numbers: in Band Setup the bass plays 0-47 and the piano 48-127.
  int keyLower;
  int keyUpper;
  int chorusSend;
  int reverbSend;
};

struct PerformanceShape {
  const char* name;
  std::vector<PartShape> parts;  // the other parts stay as initialised, switched off
};

// clang-format off
const std::vector<PerformanceShape>& userPerformances() {
  // Parts refer to user items by position: msb 87 with program 3 is Round Bass, and msb 86 with
  // program 0 is Studio Kit.
  static const std::vector<PerformanceShape> kPerformances = {
      {"Band Setup", {
          {0, 87, 0, 0, 110, 64, 48, 127, 20, 50},     // Warm Piano from C3
          {1, 87, 3, 1, 115, 64, 0, 47, 0, 10},        // Round Bass below C3
          {2, 87, 2, 2, 95, 70, 60, 127, 40, 40},      // Saw Lead from C4
          {3, 87, 4, 3, 90, 56, 36, 96, 30, 60},       // Jazz Organ
          {9, 86, 0, 9, 120, 64, 0, 127, 0, 30}}},     // Studio Kit
      {"Piano Layer", {
          {0, 87, 0, 0, 115, 64, 0, 127, 10, 60},      // Warm Piano
          {1, 87, 1, 0, 80, 64, 0, 127, 50, 80}}},     // Soft Strings
      {"Bass & Keys", {
          {0, 87, 3, 0, 120, 64, 0, 54, 0, 10},        // Round Bass below F#3
          {1, 87, 7, 0, 105, 64, 55, 127, 30, 50}}},   // Tine EPiano from G3
  };
  return kPerformances;
}
// clang-format on

void makePerformance(Images& memory, ItemKind kind, int index, const PerformanceShape& shape) {
  // Starts from the initialised performance, so unlisted parts keep their initial settings but are
  // switched off by the loop below.
  initialisePerformance(memory, kind, index);
  Writer common(memory, {kind, index, BlockId::kCommon, 0});
  common.name(shape.name);
  for (int p = 0; p < 32; ++p) {
    Writer part(memory, {kind, index, BlockId::kPart, p});
    part.set("Receive Switch", 0);
  }
  for (const PartShape& s : shape.parts) {
    Writer part(memory, {kind, index, BlockId::kPart, s.part});
    // Raw sound bytes, laid out as in initialisePerformance: MSB, 0, program.
    part.bytes(4, {s.msb, 0, s.program});
    part.set("Receive Switch", 1)
        .set("Receive Channel", s.channel)
        .set("Level", s.level)
        .set("Pan", s.pan)
        .set("Keyboard Range Lower", s.keyLower)
        .set("Keyboard Range Upper", s.keyUpper)
        .set("Chorus Send Level", s.chorusSend)
        .set("Reverb Send Level", s.reverbSend);
  }
}

}  // namespace

void writeStartContent(Images& memory) {
  // Both images are zeroed first, so every row that no initialiser names holds 0 until settle
  // lifts it into range.
  memory.XV_Buffer.fill(0);
  memory.XV_UserData.fill(0);
  initialiseSystem(memory);
  // Each kind's first item is built; the others are copies of it.
  auto build = [&memory](ItemKind kind, auto initialise) {
    initialise(memory, kind, 0);
    const std::vector<Byte> first = readItem(memory, kind, 0);
    for (int i = 1; i < itemDef(kind).count; ++i) writeItem(memory, kind, i, first);
  };
  build(ItemKind::kPatch, initialisePatch);
  build(ItemKind::kRhythm, initialiseRhythmSet);
  build(ItemKind::kPerformance, initialisePerformance);
  build(ItemKind::kUserPatch, initialisePatch);
  build(ItemKind::kUserRhythm, initialiseRhythmSet);
  build(ItemKind::kUserPerformance, initialisePerformance);

  // User items are made after the copies, so they overwrite the first few user items while the
  // rest stay initialised.
  const auto& patches = userPatches();
  for (std::size_t i = 0; i < patches.size(); ++i) {
    makePatch(memory, ItemKind::kUserPatch, static_cast<int>(i), patches[i]);
  }
  const auto& kits = userKits();
  for (std::size_t i = 0; i < kits.size(); ++i) {
    makeKit(memory, ItemKind::kUserRhythm, static_cast<int>(i), kits[i]);
  }
  const auto& performances = userPerformances();
  for (std::size_t i = 0; i < performances.size(); ++i) {
    makePerformance(memory, ItemKind::kUserPerformance, static_cast<int>(i), performances[i]);
  }
  // What the module plays when it is switched on: the first kit in rhythm mode, the first
  // performance with its parts' sounds.
  writeItem(memory, ItemKind::kRhythm, kTemporaryIndex, readItem(memory, ItemKind::kUserRhythm, 0));
  // Performance 0 gets the first user performance; the sounds its parts name are then copied to
  // where the module plays them.
  writeItem(memory, ItemKind::kPerformance, 0, readItem(memory, ItemKind::kUserPerformance, 0));
  // Each part of Band Setup copies the user item it names into the patch or rhythm item at its own
  // part index. Part 3 (msb 87, program 4) gets user patch 4, Jazz Organ, as patch 3, and part 9
  // (msb 86, program 0) gets Studio Kit as rhythm item 9. These copies must come after makePatch
  // and makeKit, whose results they read.
  for (const PartShape& s : performances.front().parts) {
    if (s.msb == 87) {
      writeItem(memory, ItemKind::kPatch, s.part,
                readItem(memory, ItemKind::kUserPatch, s.program));
    } else {
      writeItem(memory, ItemKind::kRhythm, s.part,
                readItem(memory, ItemKind::kUserRhythm, s.program));
    }
  }
}

const std::vector<std::string>& startContentProblems() {
  // Holds every problem found since the process started, across all fills, each text once; an
  // empty list means every name and value was accepted.
  return problemList();
}

}  // namespace quillon
