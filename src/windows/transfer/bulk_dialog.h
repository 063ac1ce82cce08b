// The bulk dialogs Com_Rec ("RECEIVE  DATA") and Com_Trn ("TRANSMIT  DATA"): five choices
// that act as one, a progress bar, a status line, START and CANCEL/STOP/EXIT. The logic is
// the core's BulkReceive or BulkTransmit, alive while the dialog is.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quillon {

struct ProgramContext;
class BulkReceive;
class BulkTransmit;
enum class BulkChoice;
struct BulkDialogState;

class BulkDialog final : public QDialog {
 public:
  enum class Kind { kReceive, kTransmit };
  BulkDialog(ProgramContext& app, Kind kind, QWidget* parent);
  ~BulkDialog() override;

  std::array<QCheckBox*, 6> TypeCh{};  // 1-5 are used
  QProgressBar* pbar = nullptr;
  QLabel* StaText = nullptr;
  QPushButton* SSCommand1 = nullptr;  // START
  QPushButton* SSCommand2 = nullptr;  // CANCEL / STOP / EXIT
  // The highest progress value shown since START (what the bar reached).
  int highestProgress() const { return highest_; }

  void choose(int n);
  // The last choice (1-5, 0 none): the dialog ticks it again when shown. The main window keeps
  // it from one dialog to the next.
  int lastChoice() const { return last_; }
  void setLastChoice(int n) { last_ = n >= 1 && n <= 5 ? n : 0; }
  void startPressed();
  void secondPressed();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void done(int result) override;

 private:
  const BulkDialogState& state() const;
  void follow();
  ProgramContext& app_;
  Kind kind_;
  std::unique_ptr<BulkReceive> receive_;
  std::unique_ptr<BulkTransmit> transmit_;
  int last_ = 0;  // the last choice, ticked again on activation
  int highest_ = 0;
  bool guard_ = false;
};

}  // namespace quillon
