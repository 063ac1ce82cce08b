// The operation window RPQ: a caller names an operation by a short mode code and a number;
// the window shows itself, waits one 10 ms tick so that it is drawn, then starts the
// operation. Receiving operations end when their chain's last block arrives.
#pragma once

#include <functional>
#include <string>

#include "device/exchange.h"
#include "device/transmit.h"

namespace quillon {

class OperationQueue : private ExchangeObserver {
 public:
  OperationQueue(Session& session, Scheduler& scheduler, Exchange& exchange, Transmit& transmit);
  ~OperationQueue() override;
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  // Queues mode `mode` with its number; the operation starts 10 ms later.
  void SendDatas(const std::string& mode, int number);
  // The window's "x": hides the window; the operation goes on.
  void CloseP();

  struct WindowState {
    bool visible = false;
    std::string label;  // "Receiving...", "Writing...", "Pasting...", or why it stopped
    bool progressVisible = false;
    int progress = 0;
    int progressMax = 0;
  };
  const WindowState& window() const { return window_; }
  const std::string& Modex() const { return Modex_; }
  int PassX() const { return PassX_; }

  // The copy ("C") and paste ("P") operations of the clipboard (the parameter editor's copy
  // and paste sets them), with the number. They return false when they did nothing; the
  // window then hides, as it does after a paste.
  std::function<bool(int number)> copy;
  std::function<bool(int number)> paste;

 private:
  // A normal end hides the window; otherwise it stays and says what got no answer.
  void operationEnded(const std::string& reason) override;
  void tick();
  void changed();
  void hide();
  Session& session_;
  Scheduler& scheduler_;
  Exchange& exchange_;
  Transmit& transmit_;
  WindowState window_;
  std::string Modex_;
  int PassX_ = 0;
  bool timerOn_ = false;
  Scheduler::TimerId timer_ = 0;
};

// The write window's "&Write": without a selected location (-1) the label turns bold and
// nothing else happens; otherwise the write starts and the window closes (returns true).
bool writePressed(WriteWindow& window, int selected, OperationQueue& queue);

}  // namespace quillon
