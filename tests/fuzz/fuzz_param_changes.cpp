// Any sequence of edits (effect and mixer operations included), received changes and arriving
// blocks, in any edit context and with every editor window open: no crash, no image size change,
// the spare bytes untouched, every byte sent a well-framed data set, and a received change never
// sent back.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/engine.h"
#include "midi/midi_port.h"
#include "params/param_editor.h"

using namespace quillon;

namespace {

// Hands out the input one byte at a time. Once the input is used up, next() gives 0, so an
// operation whose arguments run past the end still runs with zeros, and more() then ends the loop.
struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  bool more() const { return at < in.size(); }
  int next() { return at < in.size() ? in[at++] : 0; }
};

using W = WindowId;
// The windows opened once at start-up, and the set the fill operation picks from. The picking byte
// is taken modulo the array's length, so every id can be reached.
constexpr WindowId kWindows[] = {
    W::F_Patch,  W::F_ComOut,  W::F_PchMatrix, W::F_TMT,    W::E_Tone,    W::E_TonePar, W::E_Send,
    W::E_CntSw,  W::E_PIT,     W::E_TVF,       W::E_TVA,    W::E_LFO,     W::G_Partial, W::G_Split,
    W::N_Patch,  W::RR_Rhythm, W::RR_ComOut,   W::R_Tone,   W::R_TonePar, W::R_Send,    W::R_WMT,
    W::R_PIT,    W::R_TVF,     W::R_TVA,       W::N_Rhythm, W::D_Perform, W::D_Part,    W::D_Reserv,
    W::D_Midi,   W::D_Zones,   W::D_MFXsource, W::MixerT,   W::MixerR,    W::MixerP,    W::H_MFX,
    W::H_Chorus, W::H_Revb,    W::H_FXMix,     W::R_pMix};

// The first address bytes a received change may start with. The other three address bytes range
// from 0 to 127, so both known and unknown addresses arrive.
constexpr int kFirstBytes[] = {0x10, 0x11, 0x12, 0x15, 0x18, 0x1F, 0x20, 0x30, 0x40};

// Counts what is handed to the module's port (the sent log keeps only the last 250).
class CountingPort final : public MidiPort {
 public:
  // An output port that is always open and only counts. Each message that reaches sendNow adds one
  // to sent, which the received-change and fill operations compare with the count taken before
  // them.
  CountingPort() : MidiPort(Direction::kOutput) {}
  std::vector<std::string> portNames() override { return {}; }
  PortResult open(int) override { return PortResult::success(); }
  void close() override {}
  bool isOpen() const override { return true; }
  std::string openName() const override { return {}; }
  std::size_t sent = 0;

 protected:
  void sendNow(std::span<const std::uint8_t>) override { ++sent; }
};

// True only when the message parses as an exclusive message whose command is DT1. Any other entry
// in the sent log ends the run.
bool wellFramed(const Message& m) {
  const Parsed p = parseExclusive(m);
  return p.message && p.message->command == kCommandDT1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the clock, session, engine, editor and port outlive one input, and later inputs
  // edit the state earlier ones left. They are declared in the order in which each needs the one
  // before it.
  static ManualScheduler clock;
  static Session session;
  static Engine engine(session, clock);
  static ParamEditor editor(engine);
  static CountingPort port;
  // Runs once. It opens every listed window, builds the rows of the three mixer faces, and gives
  // the effect editor defaults parsed from preset data built from the built-in catalogue. Only
  // after that does it point the session's output at the counting port.
  static const bool windows = [] {
    for (WindowId w : kWindows) session.windows.setWinState(w, 1);
    editor.mixer().buildToneRows();
    editor.mixer().buildRhythmRows();
    editor.mixer().buildPartRows();
    editor.effects().setMfxDefaults(parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn())));
    session.setOutput(&port);
    return true;
  }();
  (void)windows;

  Reader r{std::span<const std::uint8_t>(data, size)};
  while (r.more()) {
    // The first byte picks one of five operations, and the byte after the last one consumed starts
    // the next.
    const int op = r.next() % 5;
    const std::size_t sentBefore = port.sent;
    switch (op) {
      case 0: {  // the edit context
        // Gives 1, 2 or 3 as the mode, so every edit mode is reached.
        session.edit.EditMode = static_cast<Mode>(1 + r.next() % 3);
        session.edit.CurPart = r.next() % 32;
        session.edit.CurTone = r.next() % 4;
        session.edit.CurRhythmKey = r.next() % 88;
        session.edit.CurSplitKey = r.next() % 88;
        // Effect sources and slots beyond their ranges, and either module.
        session.edit.CurMfxSlot = r.next() % 5 - 1;
        // Any of the three sources, set to a value from -4 to 35.
        session.edit.MfxSource[static_cast<std::size_t>(r.next() % 3)] = r.next() % 40 - 4;
        session.edit.ChorusSource = r.next() % 40 - 4;
        session.edit.ReverbSource = r.next() % 40 - 4;
        // An even byte gives 16 parts and an odd one gives 32.
        session.setPartCount(r.next() % 2 == 0 ? 16 : 32);
        break;
      }
      case 1: {  // an edit of any table row, with any value
        const auto tables = paramTables();
        const ParamTable& t = tables[static_cast<std::size_t>(r.next()) % tables.size()];
        // The table's layout decides the kind of item: patch, rhythm, or, for any other layout, a
        // performance.
        const ItemKind kind = t.layout == Layout::kPatch    ? ItemKind::kPatch
                              : t.layout == Layout::kRhythm ? ItemKind::kRhythm
                                                            : ItemKind::kPerformance;
        // The item index runs from 0 to 33 and the last field from 0 to 89, and either may lie
        // outside what the block allows.
        const BlockRef ref{kind, r.next() % 34, t.block, r.next() % 90};
        // Two bytes kept as a signed 16-bit number, so any value from -32768 to 32767, negatives
        // included, reaches change.
        const int value = static_cast<std::int16_t>(r.next() << 8 | r.next());
        editor.change(ref, r.next(), value);
        break;
      }
      case 2:  // a named operation with arguments out of every range
        // Subtracting from a byte gives values below zero and above every range; the first
        // argument, for example, runs from -100 to 155.
        editor.SetPartPatch(r.next() - 100, r.next(), r.next(), r.next());
        editor.SetTmtKeyRange(r.next() % 12 - 2, r.next());
        editor.SetPerfMidiPar(r.next() - 30, r.next());
        editor.AuditionKey(r.next());
        {
          EffectEditor& fx = editor.effects();
          fx.SetMfxPar(r.next() - 20, r.next() - 8, r.next() << 8 | r.next());
          fx.SetMfxCommon(r.next() % 100 - 4, r.next() - 8, r.next());
          fx.SetChorusPar(r.next() % 5 - 1, r.next() % 10 - 1, r.next() << 4 | r.next());
          fx.SetReverbPar(r.next() % 7 - 1, r.next() % 12 - 1, r.next() << 4 | r.next());
          fx.SetChorusType(r.next() % 5 - 1);
          fx.SetReverbLevel(r.next() - 64);
          fx.chooseMfxType(r.next() - 10);
          // A run of 0 to 159 data bytes, each from 0 to 127, shown as received data for the MFX,
          // the chorus and the reverb.
          std::vector<Byte> run(static_cast<std::size_t>(r.next() % 160));
          for (Byte& b : run) b = static_cast<Byte>(r.next() % 128);
          fx.ShowMfxData(r.next() - 8, run);
          fx.ShowChorusData(r.next() % 70 - 4, run);
          fx.ShowReverbData(r.next() % 90 - 4, run);
        }
        {
          Mixer& mixer = editor.mixer();
          const auto face = static_cast<MixerFace>(r.next() % 3);
          mixer.SelectToneRow(r.next() % 130 - 4);
          mixer.SelectRhythmRow(r.next() % 20 - 2);
          mixer.SelectPartRow(r.next() % 35 - 2);
          // Set before the strip moves, so both the held strip and the free strip get driven.
          session.edit.MixerDrag = r.next() % 2 == 0;
          mixer.stripChanged(face, r.next() % 40 - 4, r.next() << 4 | r.next());
          // Press, move and release come in that order, so each move has a pressed group to act
          // on.
          mixer.pressGroup(face, {r.next(), r.next(), r.next(), r.next()}, r.next(),
                           r.next() % 2 == 0);
          mixer.MoveGroup(face, r.next() - 64);
          mixer.releaseGroup();
        }
        break;
      case 3: {  // a received change (queued) or block (stored), applied on the tick
        const int a1 = kFirstBytes[static_cast<std::size_t>(r.next()) % std::size(kFirstBytes)];
        const auto address = Address::of(a1, r.next() % 128, r.next() % 128, r.next() % 128);
        std::vector<Byte> body(static_cast<std::size_t>(r.next() % 40));
        for (Byte& b : body) b = static_cast<Byte>(r.next() % 128);
        // Framed as a DT1 from device 0x10 and handed to the dispatcher as if the module had sent
        // it.
        engine.dispatcher.onModuleInput(frameDT1(makeSyxHeader(0x10), *address, body));
        // One tick, so the queued change is applied within this operation and any echo is counted
        // before the check below.
        clock.advance(std::chrono::milliseconds(1));
        if (port.sent != sentBefore) std::abort();  // never echoed
        break;
      }
      default: {
        // The parameter editor and the effect editor each fill the same window.
        const WindowId w = kWindows[static_cast<std::size_t>(r.next()) % std::size(kWindows)];
        editor.fillWindow(w);
        editor.effects().fillWindow(w);
        if (port.sent != sentBefore) std::abort();  // filling sends nothing
        break;
      }
    }
    // No operation may leave the session still populating windows.
    if (session.edit.Populating) std::abort();
  }
  // After the last operation, the images keep their sizes and their last bytes stay zero.
  if (session.XV_Buffer.size() != kBufferSize || session.XV_UserData.size() != kUserSize ||
      session.XV_Buffer.bytes().back() != 0 || session.XV_UserData.bytes().back() != 0) {
    std::abort();
  }
  // Every message logged as sent must parse as a DT1 data set.
  for (const Message& m : session.SentLog.entries()) {
    if (!wellFramed(m)) std::abort();
  }
  return 0;
}
