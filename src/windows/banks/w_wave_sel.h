// W_WaveSel, "Wave Select": picks the wave a patch tone or a rhythm tone's wave plays, or a
// split key's sample, from the internal waves, the expansion boards' lists and the sample list,
// by name and by instrument family. What it chooses for (WavSelType, WavSelLR) is the edit
// context's, set by the window that opens it (openWaveSelector). A pick is stored and sent at
// once by the core's wave selection; the tone windows follow through the views.
#pragma once

#include <QWidget>
#include <array>

#include "banks/wave_select.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;

namespace quillon {

struct WindowContext;

class W_WaveSel final : public QWidget {
 public:
  explicit W_WaveSel(WindowContext& context, QWidget* parent = nullptr);

  WaveTarget type() const;
  int side() const;

  // Fills the window from the image (Populating on: nothing is sent).
  void Set_Form();
  void chooseGroup(int group);
  // A click on the list's entry at `position`.
  void chooseWave(int position);
  void chooseSide(int lr);
  // SSTONE(t): the tone (or the rhythm tone's wave) becomes the editor's current one.
  void chooseTone(int t);
  // A family menu's entry: the internal list scrolled so that `position` is its first line.
  void jumpTo(int position);
  // The family menus: button label, then (entry, list position) pairs; position -1 has none.
  struct FamilyEntry {
    const char* text;
    int position;
  };
  static const std::vector<std::pair<const char*, std::vector<FamilyEntry>>>& families();

  QLabel* WaveN(int side) const { return waveN_[static_cast<std::size_t>(side)]; }
  QPushButton* WGroup(int g) const { return wGroup_[static_cast<std::size_t>(g)]; }
  QPushButton* SSTONE(int t) const { return ssTone_[static_cast<std::size_t>(t)]; }
  QPushButton* mnpCat(int n) const { return mnpCat_[static_cast<std::size_t>(n)]; }
  QSlider* GRS() const { return grs_; }
  QLabel* GRV() const { return grv_; }
  QLabel* TWSel() const { return twSel_; }
  QTreeWidget* WVList() const { return list_; }
  QWidget* BeatMe() const { return beatMe_; }
  int group() const { return group_; }
  int firstVisible() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fillList();
  void showSides();
  void selectCurrent();
  int toneOrWave() const;
  WindowContext& app_;
  std::array<QLabel*, 2> waveN_{};
  std::array<QPushButton*, 4> wGroup_{};
  std::array<QPushButton*, 4> ssTone_{};
  std::array<QPushButton*, 11> mnpCat_{};
  QLabel* image1_ = nullptr;
  QGridLayout* sides_ = nullptr;
  QSlider* grs_ = nullptr;
  QLabel* grv_ = nullptr;
  QLabel* twSel_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QWidget* beatMe_ = nullptr;
  QWidget* toneRow_ = nullptr;
  QWidget* groupRow_ = nullptr;
  int group_ = 0;
  int groupId_ = 0;
  int left_ = 0;
  int right_ = 0;
  int tone_ = 0;
};

}  // namespace quillon
