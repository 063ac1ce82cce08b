// Any bytes as a corrected effect catalogue read over the built-in one, both as raw text and
// as rows built from the bytes: no input crashes the reader, and whatever it takes still gives
// a catalogue whose every parameter can be shown and edited. The same bytes as presetmfx.dat.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

#include "params/mfx_catalogue.h"

using namespace quillon;

namespace {

constexpr std::array<const char*, 16> kRules{"number",
                                             "gain",
                                             "balance A B",
                                             "pan",
                                             "rate",
                                             "synced-rate 0.1 zero-is-one",
                                             "step-rate",
                                             "long-delay 900",
                                             "words A|B|C",
                                             "linear 5 5 mS",
                                             "steps 200/5*70 550/10*46 mS",
                                             "q",
                                             "steps 0/0.1*",
                                             "linear 1",
                                             "words",
                                             "long-delay 99999"};

// The types a round's rows touched; the raw bytes can only reach others by spelling out a
// whole row, which the rows built from bytes cover.
void check(const MfxCatalogue& c, const std::set<int>& types) {
  for (int t : types) {
    std::set<int> slots;
    const MfxWindowLayout layout = SetupMfxWindow(c, t);
    std::size_t visible = 0;
    for (const MfxSlotLayout& s : layout.slots) visible += s.visible ? 1 : 0;
    if (visible != c.type(t).params.size()) std::abort();
    for (const MfxParam& q : c.type(t).params) {
      if (q.p < 0 || q.p > 31 || q.slot < 0 || q.slot > 30 || !slots.insert(q.slot).second)
        std::abort();
      if (q.max > q.rule.highest() || q.defaultValue > q.max || q.max > kMaxEffectValue)
        std::abort();
      for (int v : {0, q.defaultValue, q.max}) {
        const auto edit = mfxParamEdit(c, t, q.p, v);
        if (!edit || ruleText(q.rule, edit->value).empty()) std::abort();
        for (Byte b : edit->bytes) {
          if (b > 127) std::abort();
        }
      }
    }
    for (Byte b : c.defaults(t)) {
      if (b > 127) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  std::string text = "type\tp\tslot\tlabel\tmax\trule\tdefault\tverified\n";
  std::set<int> types{0, 1, 2};
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const auto b = bytes.subspan(i, 8);
    types.insert(b[0] % 92 < kMfxTypeCount ? b[0] % 92 : 0);
    const int max = (b[3] << 8 | b[4]) % 3100;
    text += std::to_string(b[0] % 92) + "\t" +
            (b[1] % 34 == 33 ? std::string("group") : std::to_string(b[1] % 34)) + "\t" +
            std::to_string(b[2] % 33) + "\tL" + std::to_string(b[2]) + "\t" + std::to_string(max) +
            "\t" + kRules[b[5] % kRules.size()] + "\t" + std::to_string(b[6] % (max + 2)) + "\t" +
            (b[7] % 3 == 0   ? "yes"
             : b[7] % 3 == 1 ? "no"
                             : "maybe") +
            "\n";
  }
  text.append(reinterpret_cast<const char*>(data), size);
  // A small catalogue to read over (copying the whole built-in one every round is slow).
  static const MfxCatalogue base = [] {
    MfxCatalogue c;
    std::vector<CatalogueProblem> none;
    c.readOver(
        "type\tp\tslot\tlabel\tmax\trule\tdefault\tverified\n"
        "1\t0\t0\tLow Freq\t1\tlinear 200 200 Hz\t1\tyes\n"
        "1\t1\t1\tLow Gain\t30\tgain\t15\tyes\n"
        "1\tgroup\t0\tEQ Low\t\t\t\tyes\n"
        "2\t0\t0\tDrive\t127\tnumber\t64\tno\n"
        "2\t1\t16\tPan\t127\tpan\t64\tno\n",
        "base", none);
    return c;
  }();
  MfxCatalogue catalogue = base;
  std::vector<CatalogueProblem> problems;
  catalogue.readOver(text, "fuzz", problems);
  check(catalogue, types);
  std::string why;
  (void)parseRule(std::string_view(reinterpret_cast<const char*>(data), size), &why);
  for (const auto& record : parsePresetMfx(bytes)) {
    if (!record) continue;
    for (Byte b : *record) {
      if (b > 127) std::abort();
    }
  }
  return 0;
}
