// Turns a tab-separated reference file into a C++ source file holding its cells as string
// views, so the program carries the module's lists without reading them at run time and
// nobody retypes them.
//   embed_tsv <in.tsv> <out.cpp> <variable name>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (char c : line) {
    if (c == '\t') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  cells.push_back(cell);
  return cells;
}

// A C++ string literal; bytes outside printable ASCII become three-digit octal escapes, which
// never run into the next character.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126 || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_tsv <in.tsv> <out.cpp> <name>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "embed_tsv: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    rows.push_back(split(line));
  }
  if (rows.empty()) {
    std::cerr << "embed_tsv: " << argv[1] << " is empty\n";
    return 1;
  }
  const std::size_t columns = rows.front().size();
  std::ostringstream out;
  out << "// Generated from " << argv[1] << " by embed_tsv. Do not edit.\n"
      << "#include \"data/tsv_table.h\"\n\nnamespace quillon::data {\nnamespace {\n"
      << "constexpr std::string_view kCells[] = {\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    auto cells = rows[r];
    if (cells.size() > columns) {
      std::cerr << "embed_tsv: " << argv[1] << " line " << r + 1 << " has " << cells.size()
                << " cells, the header " << columns << "\n";
      return 1;
    }
    cells.resize(columns);
    out << "   ";
    for (const auto& c : cells) out << " " << literal(c) << ",";
    out << "\n";
  }
  out << "};\n}  // namespace\n\nextern const TsvTable " << argv[3] << ";\nconst TsvTable "
      << argv[3] << "{kCells, " << columns << "};\n\n}  // namespace quillon::data\n";
  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file) {
      std::cerr << "embed_tsv: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << "embed_tsv: cannot rename " << tmp << "\n";
    return 1;
  }
  return 0;
}
