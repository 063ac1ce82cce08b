// Sending data from the images to the module: single blocks and whole items to the temporary
// area, whole items into user memory, all performance data, and the write of the shown item
// to a user location. One DT1 per block, in the order of the item's block table.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "device/exchange.h"
#include "device/session.h"
#include "device/transmit_plan.h"

namespace quillon {

class Transmit : private ExchangeObserver {
 public:
  Transmit(Session& session, Exchange& exchange);
  ~Transmit() override;
  Transmit(const Transmit&) = delete;
  Transmit& operator=(const Transmit&) = delete;

  // Progress of a write: value, maximum.
  using Progress = std::function<void(int value, int maximum)>;

  // One block, or the bytes of it from `offset`, to any item; the address follows the
  // parameter rule. With loopBack the message also goes through the dispatcher.
  void sendBlock(const BlockRef& ref, std::size_t offset, std::span<const Byte> data,
                 bool loopBack);

  // The patch or rhythm-set item that edits go to: the current part's in performance mode,
  // the temporary one in its own mode, none in the other mode.
  std::optional<int> editedItem(ItemKind kind) const;

  // Block senders by block code (00h common, 02h MFX, ... as in requests). The temporary
  // performance and the edited patch or rhythm set always loop back.
  bool sendPerformanceBlock(int code, int index, std::size_t offset, std::span<const Byte> data);
  bool sendPatchBlock(int part, int code, int index, std::size_t offset,
                      std::span<const Byte> data);
  bool sendRhythmBlock(int part, int code, int key, std::size_t offset, std::span<const Byte> data);
  // User block senders write the data into XV_UserData first.
  bool sendUserBlock(ItemKind kind, int n, int code, int index, std::size_t offset,
                     std::span<const Byte> data, bool loopBack);

  // Whole items, in the order of the block table. A patch sends its tone mix table and tones
  // or its split keys by its type (common offset 13). Nothing is sent for a wrong length.
  bool sendItem(ItemKind kind, int index, std::span<const Byte> item, bool loopBackAll,
                const Progress& progress = {});
  // Every block of a plan as a paced burst, in order.
  void sendPlan(const WritePlan& plan, bool loopBack);
  // The send-patch and send-rhythm senders: to the item being edited (see editedItem).
  bool sendPatch(int part, std::span<const Byte> item);
  bool sendRhythm(int part, std::span<const Byte> item);
  // Write user item n: XV_UserData first, then the module; the common block loops back, the
  // others only with loopBackAll.
  bool writeUserItem(ItemKind userKind, int n, std::span<const Byte> item, bool loopBackAll,
                     const Progress& progress = {});

  // The temporary performance and each part's own patch or rhythm set, from XV_Buffer.
  void sendAllPerformanceData(const Progress& progress);

  // Writes the shown performance, patch or rhythm set to user location `location`: fetches it
  // from the module's temporary area, then copies it into XV_UserData and sends it.
  void writeToUser(ItemKind userKind, int location);
  // Paste and write: the first item of the copy kind's whole-item clipboard to user location
  // `location`, every block looped back (the bank window's row follows its common block).
  bool pasteAndWrite(CopyKind kind, int location);

  // A write to user memory has been sent (what it sent): a verified write reads it back.
  std::function<void(const WritePlan& sent)> written;
  // Progress and end of a write to user memory (the operation window listens).
  Progress writeProgress;
  std::function<void()> writeDone;
  // A user bank list changed (paste and write).
  std::function<void(ItemKind userKind, int location)> bankChanged;

 private:
  // The item a patch or rhythm-set block of `part` goes to under the edit mode.
  std::optional<int> targetOf(ItemKind kind, int part) const;
  bool sendByCode(ItemKind kind, std::optional<int> index, int code, int repeat, std::size_t offset,
                  std::span<const Byte> data, bool loopBack);
  void finishWrite(ItemKind kind, int index);
  bool writeItem(ItemKind kind, int index) override {
    finishWrite(kind, index);
    return true;
  }
  Session& session_;
  Exchange& exchange_;
};

// What a list of messages that never left would have done, for the user: "Not sent: 40
// messages (5,420 bytes) for User Rhythm: 3, Rhythm." Empty for an empty list.
std::string unsentText(std::span<const Message> dropped);

// The user kind that holds items of this kind's layout.
ItemKind userKindOf(Layout layout);

// The write window: where the shown item goes, and its name.
struct WriteWindow {
  std::string caption;                 // "Write Patch to XV-5080", ...
  std::string name;                    // the shown item's name
  std::vector<std::string> locations;  // "001 " + user name, ...
  ItemKind userKind = ItemKind::kUserPatch;
  bool labelBold = false;
};
// WriteXV: the window's content for data of 2,004, 17,282 or 1,581 bytes.
std::optional<WriteWindow> WriteXV(const Session& session, std::size_t dataLength);
// Renaming in the window: the name, cut or padded to 12 characters, goes into the shown item
// in XV_Buffer and to the module as one DT1.
void renameShownItem(Session& session, const WriteWindow& window, std::string_view text);

}  // namespace quillon
