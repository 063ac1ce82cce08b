// Writes a user image and a temporary-area image of random sounds, in which every byte that a
// backup of a 16-part module does not carry is zero (unused patch blocks, parts 17-32, the
// part sound a part does not play, the system bytes without an address), so that a backup
// converted back to image files equals these files byte for byte.
//   make_images <seed> <userxv5.dat> <buffxv5.dat>
#include <iostream>
#include <string>

#include "files/file_io.h"
#include "tests/support/rig.h"

using namespace quillon;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_images <seed> <user image> <buffer image>\n";
    return 2;
  }
  const auto seed = static_cast<std::uint32_t>(std::stoul(argv[1]));
  Images images;
  test::fillRandom(images.XV_UserData, seed);
  test::fillRandom(images.XV_Buffer, seed + 1);
  // One patch in eight plays split keys (88 blocks each): enough to walk both kinds of patch.
  std::mt19937 random(seed + 2);
  auto type = [&] { return static_cast<Byte>(random() % 8 == 0 ? 1 : 0); };
  for (int n = 0; n < 128; ++n) {
    const Byte t[] = {type()};
    writeBlock(images, {ItemKind::kUserPatch, n, BlockId::kCommon, 0}, 13, t);
  }
  test::clearUntransferred(images);
  // The temporary area: parts 1-16 play a patch (MSB 87) or a rhythm set (86), in turn.
  for (int p = 0; p <= kTemporaryIndex; ++p) {
    const Byte t[] = {type()};
    writeBlock(images, {ItemKind::kPatch, p, BlockId::kCommon, 0}, 13, t);
  }
  test::clearUnusedPatchBlocks(images, ItemKind::kPatch);
  for (int p = 0; p < 32; ++p) {
    const BlockRef part{ItemKind::kPerformance, 0, BlockId::kPart, p};
    const bool rhythm = p % 2 == 1;
    if (p < 16) {
      const Byte msb[] = {static_cast<Byte>(rhythm ? 86 : 87)};
      writeBlock(images, part, 4, msb);
    } else {
      writeBlock(images, part, 0, std::vector<Byte>(33, 0));
    }
    for (const ItemKind kind : {ItemKind::kPatch, ItemKind::kRhythm}) {
      const bool plays = p < 16 && rhythm == (kind == ItemKind::kRhythm);
      if (!plays) writeItem(images, kind, p, std::vector<Byte>(itemDef(kind).size, 0));
    }
  }
  // The system item's bytes past its three blocks have no address.
  std::vector<Byte> system = readItem(images, ItemKind::kSystem, 0);
  std::fill(system.begin() + 65, system.end(), Byte{0});
  writeItem(images, ItemKind::kSystem, 0, system);

  for (const auto& [path, image] :
       {std::pair{argv[2], &images.XV_UserData}, std::pair{argv[3], &images.XV_Buffer}}) {
    const auto written = writeFileAtomic(path, image->bytes());
    if (!written.ok) {
      std::cerr << "make_images: " << path << ": " << written.error << "\n";
      return 1;
    }
  }
  return 0;
}
