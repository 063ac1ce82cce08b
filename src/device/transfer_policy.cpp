/*
 * Maps each transfer code to a policy: a set of flags that code running an operation reads as
 * blocks arrive. The flags cover how the operation follows on (chain, effect window, clip, verify,
 * name scan or card name), how an item ends, whether it asks ahead, and which side effects apply.
 * Examples of those side effects are noting the patch type, effect labels, a temporary reverb, or
 * the system chain that SystemData::onBlock uses. transferPolicy looks one code up, and
 * transferPolicies exposes the whole table.
 */
#include "device/transfer_policy.h"

#include <algorithm>
#include <array>

namespace quillon {
namespace {

using transfer::kBulk;
using transfer::kCardNames;
using transfer::kCopyBlock;
using transfer::kCopyItem;
using transfer::kEffectChorus;
using transfer::kEffectMfx;
using transfer::kEffectReverb;
using transfer::kItem;
using transfer::kLibrarian;
using transfer::kNameScan;
using transfer::kNone;
using transfer::kPatchLabels;
using transfer::kPatchToReverb;
using transfer::kPerformanceEffects;
using transfer::kRhythmKeyNames;
using transfer::kRhythmToReverb;
using transfer::kSystem;
using transfer::kVerify;
using transfer::kWriteUser;

// A copy keeps the patch type bookkeeping as it was: the copied item is not the one the
// editor chose its chain by. A name scan reads only names, not a user patch's type.
constexpr std::array<TransferPolicy, 19> kPolicies{{
    {.code = kNone},
    {.code = kItem,
     .follow = FollowOn::kChain,
     .asksAhead = true,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .endsAfterMidiChannels = true},
    {.code = kSystem, .notesPatchType = true, .notesUserPatchType = true, .systemChain = true},
    {.code = kBulk,
     .follow = FollowOn::kChain,
     .itemEnd = ItemEnd::kNextBulkItem,
     .asksAhead = true,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .reportsBulkProgress = true,
     .partsLeadToTheirSounds = true},
    {.code = kPatchLabels,
     .follow = FollowOn::kChain,
     .asksAhead = true,
     .effectLabels = Layout::kPatch,
     .currentToneOnly = true,
     .notesPatchType = true,
     .notesUserPatchType = true},
    {.code = kPatchToReverb,
     .follow = FollowOn::kChain,
     .asksAhead = true,
     .effectLabels = Layout::kPatch,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .endsAfterTemporaryReverb = Layout::kPatch},
    {.code = kPerformanceEffects,
     .follow = FollowOn::kChain,
     .asksAhead = true,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .endsAfterTemporaryReverb = Layout::kPerformance},
    {.code = kEffectChorus,
     .follow = FollowOn::kEffectWindow,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .effectBlock = BlockId::kChorus},
    {.code = kEffectReverb,
     .follow = FollowOn::kEffectWindow,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .effectBlock = BlockId::kReverb},
    {.code = kEffectMfx,
     .follow = FollowOn::kEffectWindow,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .effectBlock = BlockId::kMfx},
    {.code = kCopyBlock, .follow = FollowOn::kBlockToClip},
    {.code = kCopyItem,
     .follow = FollowOn::kChain,
     .itemEnd = ItemEnd::kWholeToClip,
     .asksAhead = true},
    {.code = kLibrarian,
     .follow = FollowOn::kChain,
     .itemEnd = ItemEnd::kPatchToLibrarian,
     .asksAhead = true,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .rhythmToneToLibrarian = true},
    {.code = kNameScan, .follow = FollowOn::kNameScan, .asksAhead = true, .notesPatchType = true},
    {.code = kRhythmKeyNames,
     .follow = FollowOn::kChain,
     .asksAhead = true,
     .effectLabels = Layout::kRhythm,
     .keyListNames = true,
     .notesPatchType = true,
     .notesUserPatchType = true},
    {.code = kRhythmToReverb,
     .follow = FollowOn::kChain,
     .asksAhead = true,
     .effectLabels = Layout::kRhythm,
     .notesPatchType = true,
     .notesUserPatchType = true,
     .endsAfterTemporaryReverb = Layout::kRhythm},
    {.code = kVerify,
     .follow = FollowOn::kVerify,
     .asksAhead = true,
     .notesPatchType = true,
     .notesUserPatchType = true},
    {.code = kCardNames,
     .follow = FollowOn::kCardName,
     .notesPatchType = true,
     .notesUserPatchType = true},
    {.code = kWriteUser,
     .follow = FollowOn::kChain,
     .itemEnd = ItemEnd::kWriteUser,
     .asksAhead = true,
     .notesPatchType = true,
     .notesUserPatchType = true},
}};

}  // namespace

// The search runs in table order over 19 entries. The first entry with the code wins, so a later
// duplicate would never be returned.
const TransferPolicy& transferPolicy(TransferCode code) {
  const auto it = std::find_if(kPolicies.begin(), kPolicies.end(),
                               [code](const TransferPolicy& p) { return p.code == code; });
  // An unknown code gets the first entry, the kNone policy. Every field of that entry except its
  // code keeps the struct's default, so callers need no separate missing case.
  return it != kPolicies.end() ? *it : kPolicies.front();
}

// The span covers the static table in declared order, starting with kNone, and stays valid for the
// whole run of the program.
std::span<const TransferPolicy> transferPolicies() {
  return kPolicies;
}

}  // namespace quillon
