// The file commands: info, convert and check. A file's kind is told by its content first and
// its length second (classifyContent), as the program's loader tells it.
#include <algorithm>
#include <iomanip>
#include <iostream>

#include "cli/commands.h"
#include "device/engine.h"
#include "device/memory_map.h"
#include "device/names.h"
#include "device/scratch_engine.h"
#include "device/session.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "files/sysex_file.h"

namespace quillon::cli {
namespace {

// Exclusive files may be long; data files are at most an image.
constexpr std::size_t kMaxSysexFile = kMaxExclusiveFile;

// A file read whole (up to kMaxSysexFile) with what its content says it is.
struct ReadFile {
  std::vector<Byte> bytes;
  FileKind kind;
};

// The length is read first so a missing file is told apart from a read error. At most the larger
// of the two file limits is read, and the kind is judged from the first bytes (up to four) and the
// full length.
std::optional<ReadFile> readClassified(const std::string& path, std::ostream& err) {
  const auto length = fileLength(path);
  if (!length) {
    err << "quillon-cli: " << path << ": not found\n";
    return std::nullopt;
  }
  // Only as much as the largest file of either sort is ever read.
  const auto read = readWholeFile(path, std::max<std::size_t>(kMaxSysexFile, kBufferSize));
  if (!read.bytes) {
    err << "quillon-cli: " << path << ": " << read.error << "\n";
    return std::nullopt;
  }
  ReadFile f;
  f.bytes = std::move(*read.bytes);
  f.kind = classifyContent(
      std::span<const Byte>(f.bytes).first(std::min<std::size_t>(f.bytes.size(), 4)),
      f.bytes.size());
  return f;
}

bool isExclusive(const FileKind& kind) {
  // A Standard MIDI File counts as exclusive because readSysexFile reads both sorts.
  return kind.format == FileFormat::kExclusive || kind.format == FileFormat::kMidiFile;
}

void printLines(std::ostream& out, const char* tag, const std::vector<std::string>& lines) {
  for (const auto& line : lines) out << tag << line << "\n";
}

std::string itemLabel(const SliceItem& item) {
  return describeItem(item.kind, item.index);
}

}  // namespace

// For a data file, prints its description, extension and length and then each named item; for an
// exclusive file, prints one line per message and then what importing it would give. A file of any
// other kind gives 1; reported problems still give 0.
int info(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "quillon-cli: info takes one file\n";
    return 2;
  }
  const auto file = readClassified(args[0], err);
  if (!file) return 1;
  if (file->kind.format == FileFormat::kDataFile) {
    const DataKindDef& def = dataKindDef(*file->kind.dataKind);
    out << args[0] << ": " << def.description << " (." << def.extension << ", " << def.length
        << " bytes)\n";
    for (const auto& item : namesIn(def.kind, file->bytes)) {
      out << "  " << std::left << std::setw(22) << item.label << " " << item.name << "\n";
    }
    return 0;
  }
  if (!isExclusive(file->kind)) {
    out << args[0] << ": " << file->bytes.size() << " bytes: not a data file of this module\n";
    return 1;
  }
  const auto read = readSysexFile(file->bytes);
  out << args[0] << ": "
      << (file->kind.format == FileFormat::kMidiFile ? "Standard MIDI File" : "exclusive file")
      << ", " << read.messages.size() << " messages\n";
  for (std::size_t i = 0; i < read.messages.size(); ++i) {
    const Message& m = read.messages[i];
    const Parsed p = parseExclusive(m);
    out << "  " << std::setw(5) << i + 1 << "  " << std::setw(4) << m.size() << " bytes  ";
    if (p.message) {
      // Any parsed command other than DT1 is printed as RQ1.
      out << (p.message->command == kCommandDT1 ? "DT1 " : "RQ1 ") << toHex(p.message->address);
      if (const auto at = decodeAddress(p.message->address)) out << "  " << describe(at->ref);
    } else {
      // A message that does not parse is shown by its first bytes, up to eight.
      out << hexBytes(std::span<const Byte>(m).first(std::min<std::size_t>(m.size(), 8)));
    }
    out << "\n";
  }
  // The messages are imported into the ScratchEngine's own engine to find out which items they
  // fill and what is damaged or skipped.
  ScratchEngine h;
  const auto report = importSysex(h.engine, read);
  out << "items:\n";
  for (const auto& line : report.items) out << "  " << line << "\n";
  printLines(out, "problem: ", read.problems.lines());
  printLines(out, "damaged: ", report.damaged.lines());
  printLines(out, "skipped: ", report.skipped.lines());
  return 0;
}

// The output's extension picks the direction: .syx or .mid converts a data file into exclusive
// messages; a data-file extension converts an exclusive or MIDI file into that kind. A bad
// extension gives 2 before the input is read.
int convert(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "quillon-cli: convert takes an input and an output file\n";
    return 2;
  }
  const std::string& in = args[0];
  const std::string& to = args[1];
  const auto toKind = kindByExtension(to);
  if (!isSysexPath(to) && !toKind) {
    err << "quillon-cli: " << to << ": give the output one of the extensions .syx, .mid, .xv5, "
        << ".xvb, .xbp, .xbt, .xbr, .xvp, .xvt, .xvr, .xvs\n";
    return 2;
  }
  const auto file = readClassified(in, err);
  if (!file) return 1;

  if (isSysexPath(to)) {
    if (file->kind.format != FileFormat::kDataFile) {
      err << "quillon-cli: " << in << ": not a data file of this module\n";
      return 1;
    }
    const DataKind kind = *file->kind.dataKind;
    // The messages are framed with kDefaultDeviceId.
    const auto messages = exportSysex(kind, file->bytes, kDefaultDeviceId);
    const auto written = writeFileAtomic(to, exclusiveFileBytes(to, messages));
    if (!written.ok) {
      err << "quillon-cli: " << to << ": " << written.error << "\n";
      return 1;
    }
    out << to << ": " << messages.size() << " data sets (" << dataKindDef(kind).description
        << ")\n";
    // A non-zero count of bytes without an address is reported, since those bytes are lost from
    // the output.
    if (const std::size_t lost = bytesWithoutAddress(kind)) {
      out << groupedNumber(lost) << " bytes of " << in
          << " have no address in the module and are not in " << to << "\n";
    }
    return 0;
  }

  if (!isExclusive(file->kind)) {
    err << "quillon-cli: " << in << ": not an exclusive or MIDI file\n";
    return 1;
  }
  // toKind is set here: the output is not an exclusive path, and the check above rejected any path
  // that was neither.
  const DataKind kind = *toKind;
  const auto read = readSysexFile(file->bytes);
  ScratchEngine h;
  const auto report = importSysex(h.engine, read);
  // The reader's and the import's problems go to `err`, so `out` keeps only the result.
  printLines(err, "problem: ", read.problems.lines());
  printLines(err, "damaged: ", report.damaged.lines());
  printLines(err, "skipped: ", report.skipped.lines());
  // Only the data sets that fall into the output's slice count.
  const auto wanted = itemsOf(kind);
  const bool any =
      std::any_of(report.touched.begin(), report.touched.end(), [&](const SliceItem& t) {
        return std::find(wanted.begin(), wanted.end(), t) != wanted.end();
      });
  if (!any) {
    err << "quillon-cli: " << in << " holds no data for a " << dataKindDef(kind).description
        << " file\n";
    return 1;
  }
  // The slice is taken from the scratch session's images, which hold the imported data.
  const auto slice = takeSlice(h.session.images, kind);
  const auto written = writeFileAtomic(to, slice);
  if (!written.ok) {
    err << "quillon-cli: " << to << ": " << written.error << "\n";
    return 1;
  }
  out << to << ": " << dataKindDef(kind).description << ", from " << report.imported
      << " data sets\n";
  if (const std::size_t unaddressed = bytesWithoutAddress(kind)) {
    out << groupedNumber(unaddressed)
        << " bytes that no data set can carry are 0, as in a new image\n";
  }
  // Damage still leaves the output written but makes the exit code 1, and the incomplete items
  // that belong to the output's slice are named.
  const bool damaged = read.damage > 0 || report.refused > 0 || !report.damaged.empty();
  if (!damaged) return 0;
  std::vector<std::string> incomplete;
  for (const SliceItem& item : report.incomplete) {
    if (std::find(wanted.begin(), wanted.end(), item) != wanted.end()) {
      incomplete.push_back(itemLabel(item));
    }
  }
  err << "quillon-cli: " << in << " has damaged data; " << to << " is incomplete";
  if (!incomplete.empty()) {
    err << ":";
    for (const auto& item : incomplete) err << (item == incomplete.front() ? " " : ", ") << item;
  }
  err << "\n";
  return 1;
}

// For a data file, every parameter byte must be 0-127. For an exclusive file, the reader's
// problems and each message's check must both be clean, and at least one data set must be present.
// Problems past the list's keeping limit are only counted.
int check(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "quillon-cli: check takes one file\n";
    return 2;
  }
  const std::string& path = args[0];
  const auto file = readClassified(path, err);
  if (!file) return 1;
  if (file->kind.format == FileFormat::kDataFile) {
    const DataKind kind = *file->kind.dataKind;
    // Every parameter byte is 0-127; the images' spare last byte is carried as it is.
    const bool whole = kind == DataKind::kUserData || kind == DataKind::kBuffer;
    // For user-data and buffer files the last byte is not checked: a file of N bytes has bytes 0
    // to N-2 checked.
    const std::size_t checked = file->bytes.size() - (whole ? 1 : 0);
    ProblemList problems;
    for (std::size_t i = 0; i < checked; ++i) {
      if (file->bytes[i] <= 127) continue;
      // Once the list keeps no more lines, further bad bytes are only counted, so the report stays
      // short on a badly broken file.
      if (problems.keepsNext()) {
        problems.add("byte " + std::to_string(i) + " is " + std::to_string(file->bytes[i]) +
                     ", above 127");
      } else {
        problems.count();
      }
    }
    if (!problems.empty()) {
      printLines(out, (path + ": ").c_str(), problems.lines());
      out << path << ": not a data file of this module\n";
      return 1;
    }
    out << path << ": ok, " << dataKindDef(kind).description << "\n";
    return 0;
  }
  if (!isExclusive(file->kind)) {
    out << path << ": " << file->bytes.size() << " bytes: not a data file of this module\n";
    return 1;
  }
  const auto read = readSysexFile(file->bytes);
  ProblemList problems;
  // The reader's problems are copied into a fresh list: kept lines as lines, the rest only as
  // counts. The per-message problems then share the same keeping limit.
  for (const auto& line : read.problems.kept()) problems.add(line);
  for (std::size_t n = read.problems.kept().size(); n < read.problems.total(); ++n) {
    problems.count();
  }
  std::size_t data = 0, skipped = 0;
  for (std::size_t i = 0; i < read.messages.size(); ++i) {
    const DataSetCheck c = checkDataSet(read.messages[i]);
    // Data sets and skipped messages are counted separately; any other fate is a problem with its
    // reason.
    if (c.fate == SetFate::kData) {
      ++data;
    } else if (c.fate == SetFate::kSkipped) {
      ++skipped;
    } else if (problems.keepsNext()) {
      problems.add("message " + std::to_string(i + 1) + ": " + c.why);
    } else {
      problems.count();
    }
  }
  if (!problems.empty()) {
    printLines(out, (path + ": ").c_str(), problems.lines());
    return 1;
  }
  // A file with no problems but no data sets of this module still fails.
  if (data == 0) {
    out << path << ": no data sets of this module\n";
    return 1;
  }
  out << path << ": ok, " << data << " data sets";
  if (skipped > 0) out << " (" << skipped << " other messages passed over)";
  out << "\n";
  return 0;
}

}  // namespace quillon::cli
