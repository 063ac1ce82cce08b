/*
 * Turns a left-button release on a box into a call of `open`. A filter object, parented to the
 * box, is installed on it and consumes that release.
 */
#include "windows/framework/group_click.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace quillon {
namespace {

class GroupClick final : public QObject {
 public:
  GroupClick(QObject* parent, std::function<void()> open)
      : QObject(parent), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      open_();
      // Returning true keeps the release from the box. Presses, other buttons and all other events
      // pass on.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> open_;
};

}  // namespace

void onGroupClick(QWidget* box, std::function<void()> open) {
  box->installEventFilter(new GroupClick(box, std::move(open)));
}

}  // namespace quillon
