// What the effect windows (MFX, chorus, reverb and the effect level mix) have in common: the
// tool strip ("&File", "&Library", "&Edit" and the receive control), the effect master switch,
// the output panels, becoming active (WinState 2, Set_Form, then the receive), the close box
// that only hides, the keys to the player and the controls bound to the effect block being
// edited. The windows hold no data of their own: every control calls an effect set operation
// and every value comes back through the views. Window thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "device/layout.h"
#include "device/window_id.h"
#include "windows/framework/active_window.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"

class QHBoxLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace quillon {

class ClickLabel;
class EffectEditor;
class OnOffPicture;
class RoutingPanels;
class WindowHost;

// Opens the librarian window of an effect (Lib_MFX, Lib_Chorus, Lib_Rev) through the host.
// False, and nothing shown, when no such window is registered.
bool openLibrarian(WindowHost& host, WindowId librarian);

struct EffectWindowSpec {
  WindowId id = WindowId::kNone;
  BlockId block = BlockId::kMfx;  // the block the window edits (and receives, copies, pastes)
  QString title;
  // The tool strip: with the receive control and the File, Library and Edit panels.
  bool strip = true;
  WindowId librarian = WindowId::kNone;
  QString receiveName;  // "SSRec0", "RecMen"
  QString receiveTip;
  QString exitText;  // "&Exit", "E&xit"
  // The master switch S_Ci(offset): 10 MFX, 11 chorus, 12 reverb; its tool tip.
  int masterOffset = 10;
  QString masterTip;
  // The background colour.
  QString background = QStringLiteral("#233c69");
};

class EffectWindow : public ActiveWindow {
 public:
  EffectWindow(WindowContext& context, EffectWindowSpec spec, QWidget* parent = nullptr);
  ~EffectWindow() override;

  WindowId id() const { return spec_.id; }
  WindowContext& ctx() const { return ctx_; }
  EffectEditor& fx() const;

  // Set_Form: the caption, the controls bound to the blocks being edited now, every value from
  // the image (Populating on; nothing is sent).
  void Set_Form();
  // The receive control: asks the module for the block the window edits. Nothing while another
  // operation runs (its blocks refresh the window as they arrive).
  void receive();

  QPushButton* filePanel() const { return file_; }
  QPushButton* libraryPanel() const { return library_; }
  QPushButton* editPanel() const { return edit_; }
  QPushButton* receivePanel() const { return receive_; }
  OnOffPicture* masterSwitch() const { return master_; }
  RoutingPanels* outputs() const { return outputs_; }
  // The Edit menu at `global` (copy and paste of the effect); the menu shown.
  QMenu* showEditMenu(QPoint global) override;
  // The "&File" menu under its panel; the menu shown.
  QMenu* showFileMenu();

 protected:
  // Becoming active (WinState 2 is set): Set_Form, then the receive control's request (none
  // for the effect level mix).
  void activated() override;
  // The window's own part of Set_Form, with Populating on: by default the effect editor's fill.
  virtual void fillValues();
  // Whether becoming active asks the module for the block.
  virtual bool asksOnActivation() const { return spec_.strip; }

  // The body under the tool strip.
  QVBoxLayout* body() const { return body_; }
  // Binds a control to a parameter of the effect block `block` being edited (bound again on
  // every Set_Form).
  void bindEffect(BlockId block, int offset, QWidget* control, QtViews::Setter setter);
  // The output panels "A" to "D", named `prefix` + index; a click calls `choose`. Their mark
  // follows offset `offset` of the window's block.
  RoutingPanels* makeOutputs(const QString& prefix, int offset, std::function<void(int)> choose,
                             QWidget* parent);
  // A slider row: caption, slider and value label (the value cycle on a click), bound to
  // `offset` of `block`; a user's move calls `moved`.
  struct SliderRow {
    ClickLabel* caption = nullptr;
    QSlider* slider = nullptr;
    ClickLabel* value = nullptr;
  };
  SliderRow makeSliderRow(const QString& caption, const QString& valueName,
                          const QString& sliderName, int min, int max, BlockId block, int offset,
                          std::function<void(int)> moved, QWidget* parent);
  // A list of types or characters: a click or a key chooses an entry, a click on the entry
  // shown chooses it again; nothing is chosen while populating.
  QListWidget* makeList(const QString& name, const QString& accessible, const QStringList& items,
                        std::function<void(int)> choose, QWidget* parent);
  // Shows entry i of a list as chosen, without choosing it.
  static void selectQuietly(QListWidget* list, int i);
  bool populating() const;

  void closeEvent(QCloseEvent* event) override;

 private:
  void enableLibrary();
  void bindAll();
  // In performance mode the window follows the sources and the MFX slot the performance
  // chooses: a source shown anew that changes a block the window shows fills it again.
  void followSources();
  std::array<std::optional<BlockRef>, 3> shownBlocks() const;

  WindowContext& ctx_;
  EffectWindowSpec spec_;
  QVBoxLayout* body_ = nullptr;
  QPushButton* file_ = nullptr;
  QPushButton* library_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* receive_ = nullptr;
  OnOffPicture* master_ = nullptr;
  RoutingPanels* outputs_ = nullptr;
  struct Bound {
    BlockId block;
    int offset;
    QPointer<QWidget> control;
    QtViews::Setter setter;
  };
  std::vector<Bound> bound_;
  std::array<std::optional<BlockRef>, 3> filled_{};
};

}  // namespace quillon
