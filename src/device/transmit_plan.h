// What a write sends, as a list of whole blocks: the blocks of an item in the order of its
// block table, a patch's tone mix table and tones or its split keys by its type, a
// performance's parts only as far as the module has parts. The senders send a plan; the
// verified write reads the same plan back; a backup before a write fetches it.
#pragma once

#include <span>
#include <vector>

#include "device/image.h"

namespace quillon {

struct PlannedBlock {
  BlockRef ref;
  std::vector<Byte> data;  // the whole block, or the bytes from `offset` on
  std::size_t offset = 0;
};
using WritePlan = std::vector<PlannedBlock>;

// The blocks of `item` (its bytes) sent to item `index` of `kind`. Empty for a wrong length.
WritePlan itemPlan(ItemKind kind, int index, std::span<const Byte> item, int partCount);
// The setup, system common and system EQ blocks of a system item.
WritePlan systemPlan(std::span<const Byte> systemItem);
// The temporary performance and each part's own patch or rhythm set (by the part's bank
// select), from the images.
WritePlan performanceDataPlan(const Images& images, int partCount);
// The same blocks as they now stand in the images (what a read-back must find).
WritePlan planFromImages(const Images& images, const WritePlan& plan);

// The runs of written bytes of one block (disjoint, in offset order) after `written` is sent
// to that block: where they overlap, its bytes win; runs that touch become one.
void writeOver(WritePlan& runs, const PlannedBlock& written);
// What a plan leaves in the module when its data sets arrive in order: a later data set for
// the same bytes wins (a capture of live edits sends one parameter many times). One entry per
// run of written bytes, the blocks in the order they were first written: what a read-back
// must find, and what sending again must send.
WritePlan mergedPlan(const WritePlan& plan);

}  // namespace quillon
