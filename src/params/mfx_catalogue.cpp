/*
 * Holds what is known of each MFX type: its name, its control destinations, and a list of
 * parameters and group captions read from tab-separated rows. The built-in table is parsed once,
 * on first use, into one shared catalogue with its problems; loadMfxCatalogue copies it and lets a
 * corrections file in the data directory overwrite rows, reporting each rejected row without
 * stopping. RowReader checks each row against the header's columns and replaces a parameter, adds
 * one in parameter order, or collects a caption. The catalogue then lays out the MFX window, names
 * and encodes parameter values, and builds or reads the preset file of default parameter bytes
 * with a verified flag per type.
 */
#include "params/mfx_catalogue.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "data/tsv_table.h"
#include "files/file_io.h"
#include "files/text_lines.h"
#include "params/string_tables.h"

namespace quillon {
namespace {

// Indexed by the type byte; entry 0 is padded on the left to line up with the numbered names, and
// effectValue strips that padding before showing a single name.
constexpr std::array<std::string_view, kMfxTypeCount> kTypeNames{
    "   THROUGH",
    "01 STEREO-EQ",
    "02 OVERDRIVE",
    "03 DISTORTION",
    "04 PHASER",
    "05 SPECTRUM",
    "06 ENHANCER",
    "07 AUTO WAH",
    "08 ROTARY",
    "09 COMPRESSOR",
    "10 LIMITER",
    "11 HEXA-CHORUS",
    "12 TREMOLO CHORUS",
    "13 SPACE-D",
    "14 STEREO CHORUS",
    "15 STEREO FLANGER",
    "16 STEP FLANGER",
    "17 STEREO DELAY",
    "18 MODULATION DELAY",
    "19 TRIPLE TAP DELAY",
    "20 QUADRUPLE TAP DELAY",
    "21 TIME CONTROL DELAY",
    "22 2VOICE PITCH SHIFTER",
    "23 FBK PITCH SHIFTER",
    "24 REVERB",
    "25 GATED REVERB",
    "26 OVERDRIVE->CHORUS",
    "27 OVERDRIVE->FLANGER",
    "28 OVERDRIVE->DELAY",
    "29 DISTORTION->CHORUS",
    "30 DISTORTION->FLANGER",
    "31 DISTORTION->DELAY",
    "32 ENHANCER->CHORUS",
    "33 ENHANCER->FLANGER",
    "34 ENHANCER->DELAY",
    "35 CHORUS->DELAY",
    "36 FLANGER->DELAY",
    "37 CHORUS->FLANGER",
    "38 CHORUS/DELAY",
    "39 FLANGER/DELAY",
    "40 CHORUS/FLANGER",
    "41 STEREO PHASER",
    "42 KEYSYNC FLANGER",
    "43 FORMANT FILTER",
    "44 RING MODULATOR",
    "45 MULTI TAP DELAY",
    "46 REVERSE DELAY",
    "47 SHUFFLE DELAY",
    "48 3D DELAY",
    "49 3VOICE PITCH SHIFTER",
    "50 LOFI COMPRESS",
    "51 LOFI NOISE",
    "52 SPEAKER SIMULATOR",
    "53 OVERDRIVE",
    "54 DISTORTION",
    "55 STEREO COMPRESSOR",
    "56 STEREO LIMITER",
    "57 GATE",
    "58 SLICER",
    "59 ISOLATOR",
    "60 3D CHORUS",
    "61 3D FLANGER",
    "62 TREMOLO",
    "63 AUTO PAN",
    "64 STEREO PHASER",
    "65 STEREO AUTO WAH",
    "66 ST FORMANT FILTER",
    "67 MULTI TAP DELAY 2",
    "68 REVERSE DELAY 2",
    "69 SHUFFLE DELAY 2",
    "70 3D DELAY 2",
    "71 ROTARY 2",
    "72 ROTARY MULTI",
    "73 KEYBOARD MULTI",
    "74 RHODES MULTI",
    "75 JD MULTI",
    "76 STEREO LOFI COMPRESS",
    "77 STEREO LOFI NOISE",
    "78 GUITAR AMP SIMULATOR",
    "79 STEREO OVERDRIVE",
    "80 STEREO DISTORTION",
    "81 GUITAR MULTI A",
    "82 GUITAR MULTI B",
    "83 GUITAR MULTI C",
    "84 CLEAN GUITAR MULTI A",
    "85 CLEAN GUITAR MULTI B",
    "86 BASS MULTI",
    "87 ISOLATOR 2",
    "88 STEREO SPECTRUM",
    "89 3D AUTO SPIN",
    "90 3D MANUAL",
};

// Each type's control destinations after "OFF" (at most seven; the rest empty).
using DestList = std::array<std::string_view, 8>;
// Shared lists for types with the same destinations; entries not given are empty strings, which
// mark where a list ends.
constexpr DestList kBalance{"OFF", "BALANCE"};
constexpr DestList kLevel{"OFF", "LEVEL"};
constexpr DestList kDrivePan{"OFF", "DRIVE", "PAN"};
constexpr DestList kPanLevel{"OFF", "PAN", "LEVEL"};
constexpr DestList kRateBalance{"OFF", "RATE", "BALANCE"};
constexpr DestList kFeedbackBalance{"OFF", "FEEDBACK", "BALANCE"};
constexpr DestList kChrDly{"OFF", "CHR BALANCE", "DLY BALANCE"};
constexpr DestList kFlgDly{"OFF", "FLG BALANCE", "DLY BALANCE"};
constexpr DestList kRateManualStep{"OFF", "RATE", "MANUAL", "STEP RATE"};
constexpr DestList kReverseDelay{"OFF", "DELAY1 FBK ", "DELAY4 FBK", "BALANCE"};
constexpr DestList kShuffle{"OFF", "DELAY", "SHUFFLE RATE", "FEEDBACK", "BALANCE"};
constexpr DestList kRadio{"OFF", "RADIO DETUNE", "BALANCE"};
constexpr DestList kIsolator{"OFF", "LEVEL HIGH", "LEVEL MID", "LEVEL LOW"};
constexpr DestList kRateDepth{"OFF", "RATE", "DEPTH"};

// One list per type, indexed by the type byte; the trailing numbers count types, so the line
// marked 10 is type 10.
constexpr std::array<DestList, kMfxTypeCount> kDestinations{
    DestList{"OFF"},
    kLevel,
    kDrivePan,
    kDrivePan,
    DestList{"OFF", "MANUAL", "RATE"},
    kPanLevel,
    DestList{"OFF", "SENS", "MIX"},
    DestList{"OFF", "RATE", "MANUAL"},
    DestList{"OFF", "SPEED", "LEVEL"},
    kPanLevel,
    kPanLevel,  // 10
    kRateBalance,
    DestList{"OFF", "TRM RATE", "BALANCE"},
    kRateBalance,
    kRateBalance,
    DestList{"OFF", "RATE", "FEEDBACK"},
    DestList{"OFF", "STEP RATE", "FEEDBACK"},
    kFeedbackBalance,
    kRateBalance,
    kFeedbackBalance,
    kFeedbackBalance,  // 20
    DestList{"OFF", "DELAY", "FEEDBACK"},
    DestList{"OFF", "PITCH A", "PITCH B"},
    DestList{"OFF", "PITCH", "FEEDBACK"},
    DestList{"OFF", "TIME", "BALANCE"},
    DestList{"OFF", "BALANCE", "LEVEL"},
    DestList{"OFF", "OD PAN", "CHR BALANCE"},
    DestList{"OFF", "OD PAN", "FLG BALANCE"},
    DestList{"OFF", "OD PAN", "DLY BALANCE"},
    DestList{"OFF", "DIST PAN", "CHR BALANCE"},
    DestList{"OFF", "DIST PAN", "FLG BALANCE"},  // 30
    DestList{"OFF", "DIST PAN", "DLY BALANCE"},
    DestList{"OFF", "ENHANCER SENS", "CHR BALANCE"},
    DestList{"OFF", "ENHANCER SENS", "FLG BALANCE"},
    DestList{"OFF", "ENHANCER SENS", "DLY BALANCE"},
    kChrDly,
    kFlgDly,
    kChrDly,
    kChrDly,
    kFlgDly,
    kFlgDly,  // 40
    kRateManualStep,
    DestList{"OFF", "STEP RATE", "BALANCE"},
    DestList{"OFF", "DRIVE", "DEPTH", "RATE", "MANUAL"},
    DestList{"OFF", "FREQUENCY", "SENS", "BALANCE"},
    kFeedbackBalance,
    kReverseDelay,
    kShuffle,
    kFeedbackBalance,
    DestList{"OFF", "PITCH 1", "PITCH 2", "PITCH 3", "FEEDBACK 1", "FEEDBACK 2"},
    kBalance,  // 50
    kRadio,
    DestList{"OFF", "MIC LEVEL", "DIRECT LEVEL", "LEVEL"},
    kDrivePan,
    kDrivePan,
    kLevel,
    kLevel,
    kBalance,
    DestList{"OFF", "RESET", "RATE", "SHUFFLE"},
    kIsolator,
    kRateBalance,  // 60
    DestList{"OFF", "RATE", "FEEDBACK", "STEP RATE", "BALANCE"},
    kRateDepth,
    kRateDepth,
    kRateManualStep,
    DestList{"OFF", "RATE", "DEPTH", "SENS", "MANUAL", "PHASE"},
    DestList{"OFF", "DRIVE", "RATE", "DEPTH", "PHASE", "MANUAL"},
    kFeedbackBalance,
    kReverseDelay,
    kShuffle,
    kFeedbackBalance,  // 70
    DestList{"OFF", "SPEED", "BRAKE", "LEVEL"},
    DestList{"OFF", "DRIVE", "SPEED"},
    DestList{"OFF", "RM FREQ", "RM BALANCE", "PS PITCH", "PS FEEDBACK", "PH MANUAL", "PH RATE",
             "DRY BALANCE"},
    DestList{"OFF", "EH SENS", "PH MANUAL", "PH RATE", "CF BALANCE", "TP RATE", "TP DEPTH"},
    DestList{"OFF", "DST DRIVE", "PH MANUAL", "PH RATE", "PH DEPTH", "PH RESO", "PH MIX", "EH MIX"},
    kBalance,
    kRadio,
    DestList{"OFF", "AMP VOLUME", "AMP MASTER", "PAN", "LEVEL"},
    DestList{"OFF", "DRIVE"},
    DestList{"OFF", "DRIVE"},  // 80
    DestList{"OFF", "CMP LEVEL", "ODDS DRIVE", "DLY BALANCE", "CF BALANCE"},
    DestList{"OFF", "CMP LEVEL", "ODDS DRIVE", "CF BALANCE"},
    DestList{"OFF", "ODDS DRIVE", "WAH MANUAL", "DLY BALANCE", "CF BALANCE"},
    DestList{"OFF", "CMP LEVEL", "DLY BALANCE", "CF BALANCE"},
    DestList{"OFF", "WAH MANUAL", "DLY BALANCE", "CF BALANCE"},
    DestList{"OFF", "CMP LEVEL", "ODDS DRIVE", "CF BALANCE"},
    kIsolator,
    kLevel,
    DestList{"OFF", "SPEED", "TURN"},
    DestList{"OFF", "AZIMUTH"},  // 90
};

constexpr std::size_t kMaxLabel = 32;  // bytes: longer captions do not fit a window row

// Returned for a type outside the table, so lookups on a bad type see no parameters and no groups.
const MfxType kNoType{};

bool validType(int t) {
  return t >= 0 && t < kMfxTypeCount;
}

// Accepts only a whole decimal integer: "12" gives 12, while "12a", " 12" and "" give nothing.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Only the exact lower-case words count.
std::optional<bool> parseVerified(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// Where each column of a catalogue file is, from its header row.
struct Columns {
  std::size_t type, p, slot, label, max, rule, def, verified;
};
// Columns may come in any order and extra columns are ignored; the first column with a given name
// is used, and one missing name rejects the whole header.
std::optional<Columns> findColumns(std::span<const std::string_view> header) {
  auto at = [&](std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    return std::nullopt;
  };
  const auto type = at("type"), p = at("p"), slot = at("slot"), label = at("label"),
             max = at("max"), rule = at("rule"), def = at("default"), verified = at("verified");
  if (!type || !p || !slot || !label || !max || !rule || !def || !verified) return std::nullopt;
  return Columns{*type, *p, *slot, *label, *max, *rule, *def, *verified};
}

// Rejects control characters and DEL; bytes above 127 pass, as the cast removes char's sign.
bool printable(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

// The rows of a text: cells split at tabs, with their 1-based line numbers. Blank lines and
// '#' comments are left out.
std::vector<CatalogueRow> splitRows(const std::vector<std::string>& lines) {
  std::vector<CatalogueRow> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // An all-blank line is skipped before front() is read, so front() never sees an empty line;
    // '#' counts only in the first column.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
    // Line numbers are positions in the whole text, skipped lines included, so problems point at
    // the right line.
    CatalogueRow row{i + 1, {}};
    // Each tab ends a cell, so two tabs in a row give an empty cell and a trailing tab gives an
    // empty last cell.
    for (std::size_t tab = line.find('\t');; tab = line.find('\t')) {
      row.cells.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Reads rows into the catalogue; shared by the built-in table and the corrected file.
class RowReader {
 public:
  RowReader(std::array<MfxType, kMfxTypeCount>& types, const std::string& source,
            std::vector<CatalogueProblem>& problems)
      : types_(types), source_(source), problems_(problems) {}

  // Checks run in the order type, slot, label, verified, then p, rule, max and default; the first
  // failure reports the line and drops the row, leaving whatever the catalogue held for it.
  void read(std::size_t line, std::span<const std::string_view> cells, const Columns& c) {
    auto cell = [&](std::size_t i) { return i < cells.size() ? cells[i] : std::string_view(); };
    const auto type = parseInt(cell(c.type));
    // Type 0 is refused, so the through type never has parameters or captions.
    if (!type || *type < 1 || *type >= kMfxTypeCount)
      return report(line, "type '" + std::string(cell(c.type)) + "' is not 1-90");
    const auto slot = parseInt(cell(c.slot));
    if (!slot || *slot < 0 || *slot >= kMfxSlotCount)
      return report(line, "slot '" + std::string(cell(c.slot)) + "' is not 0-30");
    const std::string_view label = cell(c.label);
    if (label.empty() || label.size() > kMaxLabel || !printable(label))
      return report(line, "the label must be 1 to 32 printable characters");
    const auto verified = parseVerified(cell(c.verified));
    if (!verified) return report(line, "verified must be yes or no");
    MfxType& t = types_[static_cast<std::size_t>(*type)];
    // A p of "group" makes the row a caption for its slot; max, rule and default are then not
    // read.
    if (cell(c.p) == "group")
      return readGroup(line, *type, t, {std::string(label), *slot, *verified});

    const auto p = parseInt(cell(c.p));
    if (!p || *p < 0 || *p >= kMfxParamCount)
      return report(line, "p '" + std::string(cell(c.p)) + "' is not 0-31 or group");
    std::string why;
    const auto rule = parseRule(cell(c.rule), &why);
    if (!rule) return report(line, why);
    const auto max = parseInt(cell(c.max));
    if (!max || *max < 0 || *max > kMaxEffectValue)
      return report(line, "max '" + std::string(cell(c.max)) + "' is not 0-32767");
    // The max must also be a value the rule can show, e.g. a rule ending at 100 refuses a max of
    // 127.
    if (*max > rule->highest())
      return report(line, "max " + std::to_string(*max) + " is beyond the rule's last value " +
                              std::to_string(rule->highest()));
    const auto def = parseInt(cell(c.def));
    if (!def || *def < 0 || *def > *max)
      return report(line, "default '" + std::string(cell(c.def)) + "' is not 0 to max");
    // A slot shows one parameter: a different p already in that slot, from any source, refuses the
    // row, while the same p may keep or change its slot.
    for (const MfxParam& other : t.params) {
      if (other.p != *p && other.slot == *slot)
        return report(line, "slot " + std::to_string(*slot) + " already shows parameter " +
                                std::to_string(other.p) + " of type " + std::to_string(*type));
    }
    MfxParam param{*p, *slot, std::string(label), *max, *rule, *def, *verified, line};
    auto same = std::find_if(t.params.begin(), t.params.end(),
                             [&](const MfxParam& q) { return q.p == *p; });
    // An existing p from an earlier source, such as the built-in table under corrections, is
    // replaced; a second row for the same p within this source is refused.
    if (same != t.params.end()) {
      if (seen_.count({*type, *p}) != 0)
        return report(line, "parameter " + std::to_string(*p) + " of type " +
                                std::to_string(*type) + " is given twice");
      *same = std::move(param);
    } else {
      t.params.push_back(std::move(param));
      // New parameters are kept sorted by p, so the list stays in parameter order.
      std::sort(t.params.begin(), t.params.end(),
                [](const MfxParam& a, const MfxParam& b) { return a.p < b.p; });
    }
    seen_.insert({*type, *p});
  }

 private:
  void readGroup(std::size_t line, int type, MfxType& t, MfxGroup group) {
    // The first caption a source gives for a type drops every caption the type had, so corrections
    // replace a type's captions as a whole rather than mixing with built-in ones.
    if (groupsRead_.insert(type).second) t.groups.clear();  // a source gives all or none
    for (const MfxGroup& g : t.groups) {
      // Within one source, a second caption for the same slot is refused.
      if (g.slot == group.slot)
        return report(line, "slot " + std::to_string(group.slot) + " of type " +
                                std::to_string(type) + " already has the caption '" + g.caption +
                                "'");
    }
    t.groups.push_back(std::move(group));
    std::sort(t.groups.begin(), t.groups.end(),
              [](const MfxGroup& a, const MfxGroup& b) { return a.slot < b.slot; });
  }

  void report(std::size_t line, std::string text) {
    problems_.push_back({source_, line, std::move(text)});
  }

  std::array<MfxType, kMfxTypeCount>& types_;
  // A reference to the caller's string: the reader must not outlive it, which readRows keeps by
  // using the reader only within the call.
  const std::string& source_;
  std::vector<CatalogueProblem>& problems_;
  // Kept per reader, so duplicates are caught within one source while a later source can still
  // override an earlier one.
  std::set<std::pair<int, int>> seen_;  // (type, p) given by this source
  std::set<int> groupsRead_;            // types whose captions this source gives
};

}  // namespace

std::span<const std::string_view> MfxTypeTexts() {
  return kTypeNames;
}

std::span<const std::string_view> MfxDestTexts(int type) {
  // An unknown type falls back to type 0's list; n starts at 1 so "OFF" is always included, and
  // counting stops at the first empty entry, e.g. kDrivePan gives three entries.
  const DestList& list = kDestinations[validType(type) ? static_cast<std::size_t>(type) : 0];
  std::size_t n = 1;
  while (n < list.size() && !list[n].empty()) ++n;
  return std::span<const std::string_view>(list).first(n);
}

std::string mfxSourceText(int v) {
  // The matrix control's source list up to "System 4": the same controllers, in the same order.
  constexpr int kLastSource = 101;
  // Sources above 101 give an empty text, which effectValue turns into the number.
  return v > kLastSource ? std::string() : std::string(listText(TextList::kMatrixSourceTexts, v));
}

namespace {

struct BuiltIn {
  MfxCatalogue catalogue;
  std::vector<CatalogueProblem> problems;
};

const BuiltIn& builtInCatalogue() {
  // A function-local static parses the table once, on the first call, so builtIn and
  // builtInProblems share one parse.
  static const BuiltIn built = [] {
    BuiltIn b;
    const data::TsvTable& table = data::kMfxCatalogue;
    std::vector<CatalogueRow> rows;
    // Rows 0 to table.rows() are taken, row r becoming line r + 1; row 0 is the one readRows reads
    // as the header.
    for (std::size_t r = 0; r <= table.rows(); ++r) {
      const auto cells = table.cells.subspan(r * table.columns, table.columns);
      rows.push_back({r + 1, {cells.begin(), cells.end()}});
    }
    b.catalogue.readRows(rows, "built-in catalogue", b.problems);
    return b;
  }();
  return built;
}

}  // namespace

const MfxCatalogue& MfxCatalogue::builtIn() {
  return builtInCatalogue().catalogue;
}

std::span<const CatalogueProblem> MfxCatalogue::builtInProblems() {
  return builtInCatalogue().problems;
}

void MfxCatalogue::readOver(std::string_view text, const std::string& source,
                            std::vector<CatalogueProblem>& problems) {
  // The text is viewed as bytes for splitLines, then split into tab cells; its rows overwrite this
  // catalogue's rows as far as RowReader allows.
  const std::span<const Byte> bytes(reinterpret_cast<const Byte*>(text.data()), text.size());
  const std::vector<std::string> lines = splitLines(bytes);
  readRows(splitRows(lines), source, problems);
}

void MfxCatalogue::readRows(std::span<const CatalogueRow> rows, const std::string& source,
                            std::vector<CatalogueProblem>& problems) {
  // An empty source changes nothing and reports nothing.
  if (rows.empty()) return;
  const auto columns = findColumns(rows.front().cells);
  // Without a usable header no row is read, and one problem is reported at the header's line.
  if (!columns) {
    problems.push_back({source, rows.front().line,
                        "the header must name the columns type, p, slot, label, max, rule, "
                        "default and verified"});
    return;
  }
  RowReader reader(types_, source, problems);
  // Row 0 is the header; each data row is read on its own, so one bad row does not stop the rest.
  for (std::size_t i = 1; i < rows.size(); ++i) reader.read(rows[i].line, rows[i].cells, *columns);
}

const MfxType& MfxCatalogue::type(int t) const {
  // Invalid types get the empty kNoType, so param and paramAtSlot return null for them.
  return validType(t) ? types_[static_cast<std::size_t>(t)] : kNoType;
}

const MfxParam* MfxCatalogue::param(int t, int p) const {
  for (const MfxParam& q : type(t).params) {
    if (q.p == p) return &q;
  }
  return nullptr;
}

const MfxParam* MfxCatalogue::paramAtSlot(int t, int slot) const {
  for (const MfxParam& q : type(t).params) {
    if (q.slot == slot) return &q;
  }
  return nullptr;
}

std::array<Byte, 128> MfxCatalogue::defaults(int t) const {
  std::array<Byte, 128> bytes{};
  for (int p = 0; p < kMfxParamCount; ++p) {
    const MfxParam* q = param(t, p);
    // Each parameter takes four bytes at 4 x p: its catalogue default passed through the rule's
    // adjust, or an encoded 0 where the type has no such parameter.
    const auto four = encodeEffectValue(q ? q->rule.adjust(q->defaultValue) : 0);
    std::copy(four.begin(), four.end(), bytes.begin() + 4 * p);
  }
  return bytes;
}

bool MfxCatalogue::allVerified(int t) const {
  const MfxType& ty = type(t);
  // A type with no rows, including an invalid type, counts as all verified, since all_of holds on
  // an empty range.
  return std::all_of(ty.params.begin(), ty.params.end(),
                     [](const MfxParam& q) { return q.verified; }) &&
         std::all_of(ty.groups.begin(), ty.groups.end(),
                     [](const MfxGroup& g) { return g.verified; });
}

MfxCatalogue loadMfxCatalogue(const std::filesystem::path& dataDir,
                              std::vector<CatalogueProblem>& problems) {
  // Starts from a copy of the built-in catalogue, so corrections never change the shared one.
  MfxCatalogue catalogue = MfxCatalogue::builtIn();
  const std::string path = (dataDir / kMfxCatalogueFile).string();
  // When fileLength gives nothing, the built-in rows are returned with no problem reported.
  if (!fileLength(path)) return catalogue;  // no corrections: the common case
  const ReadResult read = readWholeFile(path, kMfxCatalogueLimit);
  if (!read.bytes) {
    problems.push_back({path, 0, read.error});
    return catalogue;
  }
  const std::string text(read.bytes->begin(), read.bytes->end());
  catalogue.readOver(text, path, problems);
  return catalogue;
}

// Problems are grouped under their source, printed again whenever it changes; at most `shown` are
// listed, then a count of the rest, e.g. 12 problems with shown = 10 end in "and 2 more". Lines
// are joined with CR LF.
std::string catalogueProblemsText(std::span<const CatalogueProblem> problems, std::size_t shown) {
  if (problems.empty()) return {};
  std::string text = "Some MFX catalogue corrections were not taken (the built-in rows stay):";
  std::string source;
  for (std::size_t i = 0; i < problems.size() && i < shown; ++i) {
    const CatalogueProblem& p = problems[i];
    if (p.source != source) {
      source = p.source;
      text += "\r\n" + source;
    }
    text += "\r\n  ";
    if (p.line > 0) text += "line " + std::to_string(p.line) + ": ";
    text += p.text;
  }
  if (problems.size() > shown) {
    text += "\r\n  and " + std::to_string(problems.size() - shown) + " more";
  }
  return text;
}

std::string mfxParamText(const MfxCatalogue& catalogue, int t, int p, int v) {
  const MfxParam* q = catalogue.param(t, p);
  return q ? ruleText(q->rule, v) : std::string();
}

std::optional<MfxParamEdit> mfxParamEdit(const MfxCatalogue& catalogue, int t, int p, int v) {
  // An out-of-range p gives nothing; a p the type lacks still gives an edit, with the value
  // unadjusted and no text or slot.
  if (p < 0 || p >= kMfxParamCount) return std::nullopt;
  MfxParamEdit edit;
  const MfxParam* q = catalogue.param(t, p);
  // The rule's adjust brings v to a value the rule allows before it is encoded, so the bytes and
  // the text agree.
  edit.value = q ? q->rule.adjust(v) : v;
  edit.offset = mfxParamOffset(p);
  edit.bytes = encodeEffectValue(edit.value);
  if (q) {
    edit.text = ruleText(q->rule, edit.value);
    edit.slot = q->slot;
  }
  return edit;
}

MfxWindowLayout SetupMfxWindow(const MfxCatalogue& catalogue, int t) {
  MfxWindowLayout layout;
  // Every slot starts at -1, marking a slot that shows no parameter; an invalid type returns this
  // empty layout.
  layout.SlotParam.fill(-1);
  if (!validType(t)) return layout;
  layout.typePanel = std::string(kTypeNames[static_cast<std::size_t>(t)]) + " ";
  const MfxType& ty = catalogue.type(t);
  std::array<int, 2> row{};
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    // Slots below kMfxFirstColumnSlots go in the left column and the rest in the right; each
    // column counts its rows separately.
    const int column = slot < kMfxFirstColumnSlots ? 0 : 1;
    int& r = row[static_cast<std::size_t>(column)];
    // A slot's captions come first and take their own rows, so a caption sits above its slot's
    // parameter.
    for (const MfxGroup& g : ty.groups) {
      if (g.slot == slot) layout.groups.push_back({g.caption, column, r++});
    }
    const MfxParam* q = catalogue.paramAtSlot(t, slot);
    if (!q) continue;
    MfxSlotLayout& s = layout.slots[static_cast<std::size_t>(slot)];
    s.visible = true;
    // Unverified parameters carry a mark on their label and a tooltip.
    s.label = q->verified ? q->label : q->label + std::string(kUnverifiedMark);
    if (!q->verified) s.toolTip = std::string(kUnverifiedTip);
    s.max = q->max;
    s.column = column;
    s.row = r++;
    layout.SlotParam[static_cast<std::size_t>(slot)] = q->p;
  }
  return layout;
}

MfxDefaults parsePresetMfx(std::span<const Byte> file) {
  MfxDefaults defaults;
  for (std::size_t t = 0; t < defaults.size(); ++t) {
    // Each record is kPresetMfxRecord bytes: a flag byte, skipped here, then 128 parameter bytes;
    // a file too short for a record stops the reading there, leaving later types as MfxDefaults
    // starts them.
    const std::size_t at = t * kPresetMfxRecord;
    if (at + kPresetMfxRecord > file.size()) break;
    const auto data = file.subspan(at + 1, 128);
    // A byte above 127 can't go into a data set: such a record is not used.
    if (std::any_of(data.begin(), data.end(), [](Byte b) { return b > 127; })) continue;
    std::array<Byte, 128> bytes{};
    std::copy(data.begin(), data.end(), bytes.begin());
    defaults[t] = bytes;
  }
  return defaults;
}

MfxDefaults readPresetMfx(const std::filesystem::path& programDir) {
  // A longer file is read as far as its 91 records go.
  const ReadResult read = readWholeFile((programDir / kPresetMfxFile).string(), 1u << 20);
  return read.bytes ? parsePresetMfx(*read.bytes) : MfxDefaults{};
}

std::vector<Byte> buildPresetMfx(const MfxCatalogue& catalogue) {
  std::vector<Byte> file;
  file.reserve(kPresetMfxSize);
  for (int t = 0; t < kMfxTypeCount; ++t) {
    // One flag byte per type, 1 when every row of the type is verified, then its default bytes;
    // type 0 never gets rows, so its flag is 1 and its bytes are encoded zeros.
    file.push_back(catalogue.allVerified(t) ? 1 : 0);
    const auto bytes = catalogue.defaults(t);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  return file;
}

}  // namespace quillon
