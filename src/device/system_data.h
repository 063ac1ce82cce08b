// The module's system area: setup (01 00 00 00, 15 bytes), system common (02 00 00 00,
// 33 bytes) and system EQ (02 00 02 00, 17 bytes), kept in the system item of XV_Buffer.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "device/address.h"
#include "device/exchange.h"

namespace quillon {

// The master tune label for the value v (256 x byte 1 + 16 x byte 2 + byte 3): the frequency
// in single precision, its shortest text cut to 5 characters, " Hz". Nothing for v >= 3000.
std::optional<std::string> masterTuneText(int v);
// The texts of the three blocks' values; nothing where a value has no text.
std::optional<std::string> setupText(int offset, int value);
std::optional<std::string> systemCommonText(int offset, int value);
std::optional<std::string> systemEqText(int offset, int value);
// The text of a value of one of the three blocks.
std::optional<std::string> systemText(BlockId block, int offset, int value);

class SystemData {
 public:
  SystemData(Session& session, Exchange& exchange);

  // TransferState 2, then the setup; the chain goes on to system common and system EQ.
  void requestSystemData();

  // The set operations: show, write the value's bytes into the image and, unless Populating,
  // send them as one DT1 (master tune as four nibbles, tempo as two).
  void setupSet(int offset, int value);
  void systemCommonSet(int offset, int value);
  void eqSet(int offset, int value);
  // The set operation of a block (setup 10 to 12: the effect master switch). The sound mode and
  // the chosen sounds (setup 0 to 9) are the module's state, not the user's edit: they are
  // stored without an undo step.
  void set(BlockId block, int offset, int value);
  // Shows a stored value in the open windows, moving their controls; nothing is written or
  // sent.
  void show(BlockId block, int offset, int value);
  // Setup offsets 10, 11, 12: the MFX, chorus and reverb master switches.
  void effectMasterSwitch(int offset, int value);
  // A patch or rhythm set chosen in a bank window: bank select MSB, LSB and program number go
  // to setup offsets 7 to 9 of the image and to the module as one DT1 (unless Populating), and
  // the windows show the choice (action::ShowPatch).
  void selectPatch(int msb, int lsb, int program);
  // A performance chosen in a bank window: setup offsets 4 to 6, as selectPatch does
  // (action::ShowPerformance).
  void selectPerformance(int msb, int lsb, int program);

  // Told when a sound is chosen, by a bank window or at the module: setup offset 4 (a
  // performance) or 7 (a patch or rhythm set), and its bank select MSB, LSB and program.
  std::function<void(int setupOffset, int msb, int lsb, int program)> soundChosen;

  // A system block arrived (from the dispatcher).
  void onBlock(const Located& at, std::span<const Byte> data, bool waitedFor);
  // A short change reported by the module: entry = a1 a2 a3 a4, data, checksum, F7.
  void setupChange(std::span<const Byte> entry);
  void systemChange(std::span<const Byte> entry);

  // Value of a system common parameter as stored (joining the nibbles of offsets 0 and 31).
  int systemCommonValue(int offset) const;

 private:
  void store(BlockId block, int offset, int value);
  // Draws a block from the image into the system windows that are open.
  void showBlock(BlockId block);
  Session& session_;
  Exchange& exchange_;
};

}  // namespace quillon
