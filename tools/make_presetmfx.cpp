// Writes presetmfx.dat, the default parameter bytes of every multi-effect type, from the
// effect catalogue compiled into the program. Fails (and so fails the build) when a row of
// the catalogue can't be read.
//   make_presetmfx <out>
#include <iostream>

#include "files/file_io.h"
#include "params/mfx_catalogue.h"

int main(int argc, char** argv) {
  using namespace quillon;
  if (argc != 2) {
    std::cerr << "usage: make_presetmfx <out>\n";
    return 2;
  }
  const auto problems = MfxCatalogue::builtInProblems();
  for (const CatalogueProblem& p : problems)
    std::cerr << "data/mfx-catalogue.tsv line " << p.line << ": " << p.text << "\n";
  if (!problems.empty()) return 1;
  const WriteResult written = writeFileAtomic(argv[1], buildPresetMfx(MfxCatalogue::builtIn()));
  if (!written.ok) {
    std::cerr << "make_presetmfx: " << written.error << "\n";
    return 1;
  }
  return 0;
}
