// D_Zones, "Performance Keyboard Zones": sixteen parts at a time (page "1 -16" or "17 - 32",
// the second only on a 32-part module) on the shared marker strip: under the keyboard picture
// one strip per part with its lower and upper markers, the part's receive switch picture
// TTMi(i) and its note names TKLv(i), TKUv(i). A drag of a marker sets the part's keyboard
// range (offsets 23 and 24) through the door; a drag that would cross the other bound is
// refused and says so in the status label Stat. From the keyboard, the arrow keys on a note
// name move its bound a key at a time. Nothing is asked for: the window draws from
// the image and follows every change of the parts it shows.
#pragma once

#include <QWidget>
#include <array>

#include "windows/framework/window_context.h"

class QLabel;
class QPushButton;

namespace quillon {

class ClickLabel;
class KeyZones;
class OnOffPicture;

class D_Zones final : public QWidget {
 public:
  explicit D_Zones(WindowContext& context, QWidget* parent = nullptr);

  // The page shown: the first part, 0 or 16. A page the module does not have is refused.
  int page() const { return page_; }
  void choosePage(int first);
  QPushButton* Group(int first) const { return first == 0 ? pages_[0] : pages_[1]; }
  KeyZones* PianoG() const { return zones_; }
  OnOffPicture* TTMi(int row) const { return switches_[static_cast<std::size_t>(row)]; }
  QLabel* TKLv(int row) const { return lower_[static_cast<std::size_t>(row)]; }
  QLabel* TKUv(int row) const { return upper_[static_cast<std::size_t>(row)]; }
  QLabel* Stat() const { return stat_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void activate();
  void bindPage();
  void dragged(int marker, int key);
  void enablePages();

  WindowContext& ctx_;
  int page_ = 0;
  std::array<QPushButton*, 2> pages_{};
  KeyZones* zones_ = nullptr;
  std::array<OnOffPicture*, 16> switches_{};
  std::array<QLabel*, 16> numbers_{};
  std::array<QLabel*, 16> lower_{};
  std::array<QLabel*, 16> upper_{};
  QLabel* stat_ = nullptr;
};

}  // namespace quillon
