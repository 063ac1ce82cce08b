// The mixer, a panel of the main window shown and hidden by "MIXER": one face per edit mode,
// each a list of parameter rows and vertical strips that show the chosen row's parameter for
// every part (MixerP), tone (MixerT) or wave (MixerR); the tone and wave faces add the group
// slider that moves their four strips together. The rows and what the controls do are the
// core's mixer (params/mixer.h); a strip held by the mouse or the keys is never pulled away by
// a value that arrives meanwhile, only its value label follows.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "params/mixer.h"

class QLabel;
class QListWidget;
class QSlider;

namespace quillon {

class ClickLabel;
class WindowHost;
struct WindowContext;

class MixerPanel final : public QWidget {
 public:
  explicit MixerPanel(WindowContext& context, QWidget* parent = nullptr);

  // ShowMixer: the face of the edit mode, its rows built the first time it is shown.
  void showFace();
  QWidget* face(MixerFace f) const { return faces_[index(f)].widget; }
  QListWidget* rows(MixerFace f) const { return faces_[index(f)].list; }
  QSlider* strip(MixerFace f, int n) const;
  ClickLabel* value(MixerFace f, int n) const;
  // The group slider of the tone and wave faces (PTMix(0), PTMix(1)).
  QSlider* group(MixerFace f) const { return faces_[index(f)].group; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Face {
    QWidget* widget = nullptr;
    QListWidget* list = nullptr;
    std::vector<QSlider*> strips;
    std::vector<QLabel*> numbers;
    std::vector<ClickLabel*> values;
    QSlider* group = nullptr;
  };
  static std::size_t index(MixerFace f) { return static_cast<std::size_t>(f); }
  void build(MixerFace f, int strips);
  void fillRows(MixerFace f);
  // The chosen row: the strips take its range, are bound to its parameter of each tone, wave
  // or part, and show their values.
  void selectRow(MixerFace f, int row);
  // A strip's value applied as the user's own change (a release, a step, a value cycle).
  void apply(MixerFace f, int strip, int value);
  void placeStrips(MixerFace f, const Mixer::Four& values);
  void updateWinStates();
  MixerFace current() const;

  WindowContext& ctx_;
  Mixer& mixer_;
  std::array<Face, 3> faces_;
};

// Builds the mixer and registers it with the host as the panel "MIXER".
MixerPanel* loadMixer(WindowContext& context, WindowHost& host);

}  // namespace quillon
