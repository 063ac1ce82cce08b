// ShowMessage: the program's message box, caption "Quillon", the text centred and one "OK"
// button; it beeps when shown. A modal flag of -1 waits for the OK, anything else does not.
// Without a user (the smoke run, tests, an offscreen platform) the text goes to the error
// stream instead.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace quillon {

inline constexpr int kModal = -1;

void ShowMessage(const std::string& text, int modal = kModal);
// The window that owns message boxes (the main window once it exists).
void setMessageOwner(QWidget* owner);
// Messages go to the error stream and never wait (no user to answer them).
void setMessagesToStream(bool on);
bool messagesToStream();
// The texts shown on the stream since the start, oldest first (tests read them).
const std::vector<std::string>& streamedMessages();

}  // namespace quillon
