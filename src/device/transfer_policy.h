// What each operation does with the blocks that arrive while it runs: one row per
// TransferCode. The exchange, the system data and the parameter editor read the running
// operation's row and never compare operation codes, nor their order.
#pragma once

#include <optional>
#include <span>

#include "device/edit_context.h"
#include "device/layout.h"

namespace quillon {

// What a block that was waited for leads to.
enum class FollowOn : std::uint8_t {
  kNothing,       // stored and shown only
  kChain,         // the next block of the item's chain, or the item's end
  kEffectWindow,  // the row's effect block goes to the effect window's display and the
                  // operation ends; any other block goes on as the chain
  kBlockToClip,   // the block into its clipboard slot, and the operation ends
  kNameScan,      // a user common: the next item's name, or the end after the last item
  kVerify,        // read back for a verified write, which decides what follows
  kCardName,      // a temporary common is an expansion card's name; the image keeps what it had
};

// What the chain does after an item's last block.
enum class ItemEnd : std::uint8_t {
  kEnd,               // the operation ends
  kNextBulkItem,      // the next item of the user bank, or the next part of the temporary
                      // performance; after the last one the bulk job decides
  kWholeToClip,       // the whole item into its clipboard slot, and the operation ends
  kPatchToLibrarian,  // a patch into the patch clipboard's whole slot, then to the librarian
  kWriteUser,         // the item now holds what the module has; the user write sends it on
};

struct TransferPolicy {
  TransferCode code = TransferCode::kNone;
  FollowOn follow = FollowOn::kNothing;
  ItemEnd itemEnd = ItemEnd::kEnd;
  // The blocks the chain will ask next are asked ahead of it (up to the exchange's window).
  bool asksAhead = false;

  // ---- What an arrival refreshes.
  // The temporary item of this layout refreshes its window's effect labels when its MFX,
  // chorus or reverb arrives.
  std::optional<Layout> effectLabels = std::nullopt;
  // A part's or the temporary rhythm set's tone writes its name into the key list instead of
  // redrawing the tone windows.
  bool keyListNames = false;
  // A patch tone redraws the tone windows only when it is the current tone.
  bool currentToneOnly = false;
  // A patch common notes the patch type of the part or temporary patch; and of a user patch.
  bool notesPatchType = false;
  bool notesUserPatchType = false;
  // User commons and temporary performance parts move the bulk receive's progress.
  bool reportsBulkProgress = false;

  // ---- What follows.
  // The block an effect window asked for (kEffectWindow).
  std::optional<BlockId> effectBlock = std::nullopt;
  // The chain of the temporary item of this layout ends after its reverb.
  std::optional<Layout> endsAfterTemporaryReverb = std::nullopt;
  // A performance's chain ends after MIDI channel 16, before the parts.
  bool endsAfterMidiChannels = false;
  // After each part of the temporary performance, that part's own patch or rhythm set.
  bool partsLeadToTheirSounds = false;
  // The first rhythm tone that arrives goes to the rhythm tone librarian and the operation
  // ends.
  bool rhythmToneToLibrarian = false;
  // The system blocks chain: setup, then system common, then system EQ, then the end.
  bool systemChain = false;
};

// The running operation's row; an unknown code has the row of no operation.
const TransferPolicy& transferPolicy(TransferCode code);
// Every row, one per operation code.
std::span<const TransferPolicy> transferPolicies();

}  // namespace quillon
