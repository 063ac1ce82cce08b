// The chorus window "Chorus" and the reverb window "Reverb": the type list (and the reverb's
// character list), the level, the parameter rows laid out per type, the output panels (and the
// chorus's output select panels), the receive picture and the master switch.
#pragma once

#include <QStringList>
#include <functional>

#include "device/edit_context.h"
#include "windows/effects/effect_window.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quillon {

class SlotRows;

// What the two windows share, built from what tells them apart.
class SendEffectWindow : public EffectWindow {
 public:
  SlotRows* rows() const { return rows_; }

 protected:
  struct Parts {
    QString prefix;  // of the controls' names: "CH" for CHlist, CHLs1, CHl0 ...
    QString typeName;
    QStringList types;
    std::function<void(int type)> chooseType;
    BlockId block = BlockId::kChorus;
    std::function<void(int value)> setLevel;
    int slots = 0;
    // A row moved by the user, for the type the list shows.
    std::function<void(int type, int slot, int value)> setParameter;
    QString outputPrefix;
    std::function<void(int output)> setOutput;
    // The operation whose effect layouts lay this window's rows out.
    TransferCode window = transfer::kNone;
    // The reverb's character list under the type list; the chorus's select panels before the
    // output panels.
    std::function<void(QVBoxLayout* left)> underTypes;
    std::function<void(QHBoxLayout* routing)> beforeOutputs;
  };
  SendEffectWindow(WindowContext& context, EffectWindowSpec spec, QWidget* parent);
  // Builds the window's controls; from the derived constructor.
  void build(const Parts& parts);
  // A list of `items` as tall as its entries.
  QListWidget* makeFullList(const QString& name, const QString& accessible,
                            const QStringList& items, std::function<void(int)> choose);
  // Lays the rows out for a type (and the reverb's character).
  virtual void layOut(int type, int character) = 0;

  QListWidget* list_ = nullptr;
  QSlider* level_ = nullptr;
  SlotRows* rows_ = nullptr;
};

class H_Chorus final : public SendEffectWindow {
 public:
  explicit H_Chorus(WindowContext& context, QWidget* parent = nullptr);
  QListWidget* CHlist() const { return list_; }
  QSlider* CHLs() const { return level_; }
  RoutingPanels* selects() const { return selects_; }

 private:
  void layOut(int type, int character) override;
  RoutingPanels* selects_ = nullptr;
};

class H_Revb final : public SendEffectWindow {
 public:
  explicit H_Revb(WindowContext& context, QWidget* parent = nullptr);
  QListWidget* RBlist() const { return list_; }
  QListWidget* RBTlist() const { return characters_; }
  QSlider* RBLs() const { return level_; }

 private:
  void layOut(int type, int character) override;
  QListWidget* characters_ = nullptr;
};

}  // namespace quillon
