// D_Midi, "Performance Midi Filters": the twelve bytes of each of the sixteen MIDI channel
// blocks as one table, a line per channel. The eleven receive switches are pictures PMi(i), the
// velocity curve type a value label PMv(i) that steps from 0 to 4 and back to 0 (i = 12 x
// channel + offset). "Receive" (SSRec) asks for channel 0 and the answers chain through all
// sixteen; becoming active fills the table from the image and asks the same way.
#pragma once

#include "windows/framework/editor_window.h"

class QPushButton;

namespace quillon {

class D_Midi final : public EditorWindow {
 public:
  explicit D_Midi(WindowContext& context, QWidget* parent = nullptr);
  QPushButton* SSRec() const { return receive_; }
  // The picture or value label of index 12 x channel + offset.
  OnOffPicture* PMi(int index) const;
  ClickLabel* PMv(int index) const;
  // "Receive": TransferState 1, and the request for channel block 0.
  void receiveChannels();

 private:
  QPushButton* receive_ = nullptr;
};

}  // namespace quillon
