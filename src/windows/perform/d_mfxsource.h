// D_MFXsource: the source of one of the performance's effects (MFX 1-3, chorus or reverb:
// performance common offsets 48-52), modal. The grid PFGrid has row 0 "PERFORM" and rows 1-32
// "PART 1" to "PART 32"; beside each, what that source is: the performance's name, or the
// part's patch or rhythm set. Choosing a row sets the source; "OK" (SSDone) closes. RecMen
// asks the module what each of its parts plays, and the descriptions follow the answers.
#pragma once

#include <QStringList>
#include <QWidget>

#include "windows/framework/window_context.h"

class QPushButton;

namespace quillon {

class GridModel;
class GridView;

class D_MFXsource final : public QWidget {
 public:
  explicit D_MFXsource(WindowContext& context, QWidget* parent = nullptr);
  // The effect whose source the window chooses: its common offset, 48-52 (the window's tag).
  void setOffset(int offset);
  int offset() const { return offset_; }
  GridView* PFGrid() const { return grid_; }
  QPushButton* SSDone() const { return done_; }
  QPushButton* RecMen() const { return receive_; }
  // RecMen: the caption again, and the bank select and program of each of the module's parts
  // asked for.
  void receiveParts();
  // Row r chosen: 0 the performance, r part r. A part the module does not have is refused.
  void chooseRow(int row);
  // The caption for an offset: "Select MFX 2 Source", "Select Chorus Source", ...
  static QString captionFor(int offset);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fill();
  void describePart(int part);

  WindowContext& ctx_;
  GridModel* model_ = nullptr;
  GridView* grid_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* receive_ = nullptr;
  int offset_ = 48;
  bool filling_ = false;
  bool describing_ = false;
  // What each source is, column 1.
  QStringList what_;
};

}  // namespace quillon
