/*
 * Shows a Librarian of one kind: its files in an upper grid and the current file's items in a
 * lower one, with a find field that hides items. Choosing a file row goes through enterFileRow,
 * then showFiles, showItems and itemsChanged, which reapplies the find and refreshes the
 * duplicates entry and dialog. Edits act on the chosen block of item rows and the session
 * clipboard slot of the window's kind. Librarian edits return a Changed, which afterChange turns
 * into a refilled grid, a selected block and any auto-save outcome. The free functions create one
 * registered window per kind, list or write the files, and route a finished module transfer into a
 * paste.
 */
#include "windows/library/library_window.h"

#include <QAction>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "banks/sound_search.h"
#include "device/engine.h"
#include "device/identity.h"
#include "device/names.h"
#include "device/requests.h"
#include "files/library_import.h"
#include "params/copy_paste.h"
#include "windows/files/data_file_window.h"
#include "windows/framework/look.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/show_message.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/library/duplicates_dialog.h"

namespace quillon {
namespace {

constexpr int kFirstRhythmNote = 21;  // rhythm key 0 plays note 21 (A0)
constexpr int kFileNameLength = 128;  // a renamed file's new name, at most

// The view's length is used rather than a terminator, so a view into a larger string converts only
// its own part.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The files a drag carries when every one of them is a local file to import; else none.
std::vector<std::string> droppedFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    const std::string path = url.toLocalFile().toStdString();
    // One non-local or non-importable URL refuses the whole drop, not just that file.
    if (!url.isLocalFile() || !isImportPath(path)) return {};
    paths.push_back(path);
  }
  return paths;
}

// A message's list of lines, the first few of a long one and how many more there were.
void addLines(std::string& text, const std::vector<std::string>& lines) {
  // Fourteen lines show the first ten and then "... and 4 more".
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) {
    text += std::string(Session::LineBreak) + lines[i];
  }
  if (lines.size() > kShown) {
    text += std::string(Session::LineBreak) + "... and " + groupedNumber(lines.size() - kShown) +
            " more";
  }
}

WindowId windowOf(LibraryKind kind) {
  switch (kind) {
    case LibraryKind::kPatch:
      return WindowId::Lib_Ptch;
    case LibraryKind::kRhythmTone:
      return WindowId::Lib_Rhm;
    case LibraryKind::kMfx:
      return WindowId::Lib_MFX;
    case LibraryKind::kChorus:
      return WindowId::Lib_Chorus;
    case LibraryKind::kReverb:
      // kReverb leaves the switch for the return below, which also serves any value outside the
      // enum.
      break;
  }
  return WindowId::Lib_Rev;
}

// The windows' back colours: patches dark blue, rhythm tones dark teal, effects dark red.
const char* backColour(LibraryKind kind) {
  switch (kind) {
    case LibraryKind::kPatch:
      return "#101a40";
    case LibraryKind::kRhythmTone:
      return "#0c3a3a";
    default:
      return "#401010";
  }
}

// State 89 ended: the patch or rhythm tone the module sent is in the clipboard, for the
// window of its kind. Lives as long as the window that owns it.
class LibraryArrivals final : public QObject, private ExchangeObserver {
 public:
  LibraryArrivals(Exchange& exchange, QObject* owner, QPointer<LibraryWindow> patch,
                  QPointer<LibraryWindow> rhythm)
      : QObject(owner), exchange_(exchange), patch_(std::move(patch)), rhythm_(std::move(rhythm)) {
    // Registering here and forgetting in the destructor keeps the exchange from holding this
    // observer after it is destroyed.
    exchange_.observe(ExchangeRole::kLibrarian, this);
  }
  ~LibraryArrivals() override { exchange_.forget(ExchangeRole::kLibrarian, this); }
  LibraryArrivals(const LibraryArrivals&) = delete;
  LibraryArrivals& operator=(const LibraryArrivals&) = delete;

 private:
  void toLibrarian(Layout layout) override {
    // A rhythm layout goes to the rhythm window and every other layout to the patch window. The
    // QPointer reads null once that window is deleted, and the arrival is then dropped.
    LibraryWindow* w = layout == Layout::kRhythm ? rhythm_.data() : patch_.data();
    if (w != nullptr) w->currentArrived();
  }

  Exchange& exchange_;
  QPointer<LibraryWindow> patch_;
  QPointer<LibraryWindow> rhythm_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

LibraryNameBox::LibraryNameBox(QWidget* parent) : QLineEdit(parent) {
  // The box stays hidden except while a rename is open.
  hide();
}

void LibraryNameBox::open(QRect area, const QString& text, int maxLength) {
  QString name = text;
  while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QChar(0))) name.chop(1);
  setMaxLength(maxLength);
  setGeometry(area);
  setText(name);
  selectAll();
  show();
  raise();
  setFocus();
}

void LibraryNameBox::end(bool keep) {
  // A hidden box returns at once, so a focus-out that follows a finished rename does nothing more.
  if (!isVisible()) return;
  hide();
  // The handler runs only when the text is kept, a handler is set and a row was given. The row is
  // reset either way, so a later end cannot rename a stale row.
  if (keep && finished && row_ >= 0) finished(text());
  row_ = -1;
}

void LibraryNameBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  end(true);
}

void LibraryNameBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter || event->key() == Qt::Key_Escape) {
    // The grid under the box takes the keys again.
    if (QWidget* grid = parentWidget() ? parentWidget()->parentWidget() : nullptr) {
      grid->setFocus();
    }
    end(enter);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

LibraryWindow::FileChooser& LibraryWindow::fileChooser() {
  // Empty by default; chooseFile then shows the real file dialog.
  static FileChooser chooser;
  return chooser;
}

LibraryWindow::LibraryWindow(WindowContext& context, LibraryKind kind, std::string dataDir,
                             std::function<void(bool)> setReceiving, QWidget* parent)
    : QWidget(parent),
      ctx_(context),
      kind_(kind),
      lib_(kind, std::move(dataDir)),
      setReceiving_(std::move(setReceiving)) {
  const LibraryKindDef& def = lib_.def();
  setObjectName(qtext(def.window));
  setWindowTitle(qtext(def.caption));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(QString::fromLatin1(backColour(kind))));
  setPalette(colours);
  setMinimumWidth(twips(this, 3375));
  // Drops are vetted by dragEnterEvent and dropEvent, which import sound files.
  setAcceptDrops(true);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new QMenuBar(this);
  column->setMenuBar(bar);

  // The file list: number, name, full path, number again.
  fileGrid_ = new GridView(
      this, new GridModel(this, 0,
                          {{[](int r) { return QString::number(r + 1); }, Qt::AlignCenter},
                           {[this](int r) {
                             const auto& files = lib_.files();
                             return r < static_cast<int>(files.size())
                                        ? QString::fromStdString(libraryFileCaption(
                                              files[static_cast<std::size_t>(r)]))
                                        : QString();
                           }},
                           {[this](int r) {
                             const auto& files = lib_.files();
                             return r < static_cast<int>(files.size())
                                        ? QString::fromStdString(files[static_cast<std::size_t>(r)])
                                        : QString();
                           }},
                           {[](int r) { return QString::number(r + 1); }, Qt::AlignCenter}}));
  fileGrid_->setObjectName(QStringLiteral("FileGrid"));
  fileGrid_->setAccessibleName(QStringLiteral("Library files"));
  fileGrid_->setColumnWidths({460, 1800, 2400, 0}, 2);
  fileGrid_->setMinimumHeight(twips(this, 795));
  // Entering a cell is ignored while showFiles moves the current cell. Otherwise FileGridLeaveCell
  // would enter the file again and call showFiles again.
  fileGrid_->entered = [this](int row, int) {
    if (!filling_) FileGridLeaveCell(row);
  };
  fileGrid_->doubleClicked = [this](int row, int c) {
    if (c == 1) startRenameFile(row);
  };

  // The items: number, name, the send picture.
  libGrid_ = new GridView(
      this, new GridModel(this, 0,
                          {{[](int r) { return QString::number(r + 1); }, Qt::AlignCenter},
                           {[this](int r) {
                             QString name =
                                 QString::fromStdString(lib_.itemName(static_cast<std::size_t>(r)));
                             while (name.endsWith(QLatin1Char(' '))) name.chop(1);
                             return name;
                           }},
                           {[](int) { return QStringLiteral("\u25B6"); }, Qt::AlignCenter}}));
  libGrid_->setObjectName(QStringLiteral("LibGrid"));
  libGrid_->setAccessibleName(QStringLiteral("Library items"));
  libGrid_->setColumnWidths({405, 1800, 460}, 1);
  // A block of rows can be chosen for copy, cut and delete.
  libGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  libGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A left press on the send picture opens the Send menu under its cell; a right press on a name
  // opens the Edit menu at the cursor.
  libGrid_->pressed = [this](int row, int c, Qt::MouseButton button) {
    if (button == Qt::LeftButton && c == 2) {
      const QRect cell = libGrid_->cellRect(row, c);
      sendMenu(row)->popup(libGrid_->viewport()->mapToGlobal(cell.bottomLeft()));
    } else if (button == Qt::RightButton && c == 1) {
      editMenu_->popup(QCursor::pos());
    }
  };
  libGrid_->doubleClicked = [this](int row, int c) {
    if (c == 1) startRenameItem(row);
  };
  // The filter turns Enter into a rename or the Send menu (see eventFilter).
  libGrid_->installEventFilter(this);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("SSBar"));
  // Neither pane can be dragged down to nothing.
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(fileGrid_);
  // The find field and its count stand above the items.
  auto* itemsPane = new QWidget(this);
  auto* itemsColumn = new QVBoxLayout(itemsPane);
  itemsColumn->setContentsMargins(0, 0, 0, 0);
  auto* findRow = new QHBoxLayout();
  libFind_ = new QLineEdit(itemsPane);
  libFind_->setObjectName(QStringLiteral("LibFind"));
  libFind_->setAccessibleName(QStringLiteral("Find in library"));
  libFind_->setPlaceholderText(QStringLiteral("Find by name or category"));
  libFind_->setToolTip(
      QStringLiteral("Shows only the items whose name or category holds these words (Ctrl+L); "
                     "Escape shows them all"));
  libFind_->setClearButtonEnabled(true);
  // The filter handles Escape, Enter and Down in the field.
  libFind_->installEventFilter(this);
  // Each change of the text filters the items again.
  connect(libFind_, &QLineEdit::textChanged, this, [this] { applyFind(); });
  libFindCount_ = new QLabel(itemsPane);
  libFindCount_->setObjectName(QStringLiteral("LibFindCount"));
  libFindCount_->setAccessibleName(QStringLiteral("Items shown"));
  QPalette countColours = libFindCount_->palette();
  countColours.setColor(QPalette::WindowText, Qt::white);
  libFindCount_->setPalette(countColours);
  // Room for the count from the start, so the field does not jump as it shows.
  libFindCount_->setMinimumWidth(
      libFindCount_->fontMetrics().horizontalAdvance(QStringLiteral("9999 of 9999 items")));
  findRow->addWidget(libFind_, 1);
  findRow->addWidget(libFindCount_);
  itemsColumn->addLayout(findRow);
  itemsColumn->addWidget(libGrid_, 1);
  splitter_->addWidget(itemsPane);
  splitter_->setStretchFactor(1, 1);
  // The file list takes at most three quarters of the window.
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    QList<int> sizes = splitter_->sizes();
    const int total = sizes[0] + sizes[1];
    // With a total of 800 and the file list dragged to 700, it is set back to 600 and the items
    // get 200.
    if (sizes[0] > total * 3 / 4) {
      sizes[0] = total * 3 / 4;
      sizes[1] = total - sizes[0];
      splitter_->setSizes(sizes);
    }
  });
  auto* body = new QVBoxLayout();
  // The window's colour shows around the grids.
  const int margin = twips(this, 60);
  body->setContentsMargins(margin, margin, margin, margin);
  body->addWidget(splitter_, 1);
  column->addLayout(body, 1);
  // The file list starts a few rows high; the items take the rest.
  splitter_->setSizes({twips(this, 1100), twips(this, 4000)});
  status_ = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("StatusBar"));
  status_->setSizeGripEnabled(false);
  column->addWidget(status_);

  // Each rename box is a child of its grid's viewport, so cellRect coordinates place it over the
  // cell and it scrolls with the grid.
  renFile_ = new LibraryNameBox(fileGrid_->viewport());
  renFile_->setObjectName(QStringLiteral("RenFile"));
  renFile_->setAccessibleName(QStringLiteral("File name"));
  renFile_->finished = [this](const QString& text) {
    const int row = renFile_->row();
    const auto& files = lib_.files();
    // A row that no longer exists, an empty name, a single space or the unchanged caption renames
    // nothing.
    if (row < 0 || row >= static_cast<int>(files.size())) return;
    const std::string old = files[static_cast<std::size_t>(row)];
    const std::string name = text.toStdString();
    if (name.empty() || name == " " || qtext(libraryFileCaption(old)) == text) return;
    if (!lib_.renameFile(static_cast<std::size_t>(row), name)) {
      ShowMessage("Can't rename " + old + std::string(Session::LineBreak) + "to \"" + name +
                      "\": the name is taken or can't be a file name here.",
                  kModal);
    }
    // The file grid is refilled whether or not the rename succeeded.
    showFiles();
  };
  renText_ = new LibraryNameBox(libGrid_->viewport());
  renText_->setObjectName(QStringLiteral("RenText"));
  renText_->setAccessibleName(QStringLiteral("Item name"));
  renText_->finished = [this](const QString& text) {
    const int row = renText_->row();
    // A refused rename changes nothing shown.
    if (row < 0 || !lib_.renameItem(static_cast<std::size_t>(row), text.toStdString())) return;
    libGrid_->grid()->refreshRow(row);
    itemsChanged();  // the new name may match the find field, or no longer
    // With auto save on, the result goes through afterSave, which may open Save As or report a
    // failure.
    if (lib_.autoSave()) afterSave(lib_.QuickSave());
  };

  buildMenus(bar);
  ctx_.playerKeys().attach(this);
  resize(twips(this, 5200), twips(this, 6000));
}

QAction* LibraryWindow::entry(const char* name) const {
  // Actions are found by the object names buildMenus gives them; a name not set there yields null.
  return findChild<QAction*>(QString::fromLatin1(name));
}

void LibraryWindow::buildMenus(QMenuBar* bar) {
  auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                    auto slot) {
    // The object name set here is what entry() looks up, and the returned action lets a caller
    // make it checkable.
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    // Also the window's own: its shortcuts work while the window is active.
    addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  fileMenu_ = bar->addMenu(QStringLiteral("&File"));
  add(fileMenu_, "mnuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
      [this] { createLibrary(); });
  add(fileMenu_, "mnuLoad", qtext(libraryLoadEntry(kind_)), QKeySequence(Qt::CTRL | Qt::Key_O),
      [this] { loadLibrary(); });
  add(fileMenu_, "mnuImport", QStringLiteral("&Import Sound Files..."), QKeySequence(),
      [this] { importSoundFiles(); });
  QAction* autoSave = add(fileMenu_, "mnuAutoSave", QStringLiteral("&Auto Save Changes"),
                          QKeySequence(), [this](bool on) { lib_.setAutoSave(on); });
  autoSave->setCheckable(true);
  autoSave->setChecked(false);
  add(fileMenu_, "mnuSave", qtext(librarySaveEntry(kind_)), QKeySequence(Qt::CTRL | Qt::Key_S),
      [this] { QuickSave(); });
  add(fileMenu_, "mnuSaveAs", qtext(librarySaveAsEntry(kind_)), QKeySequence(),
      [this] { saveLibraryAs(); });
  add(fileMenu_, "mnuRemove", QStringLiteral("Remove File From Librarian"), QKeySequence(),
      [this] { RemoveFileClick(); });
  fileMenu_->addSeparator();
  add(fileMenu_, "mnuExit", QStringLiteral("&Exit"), QKeySequence(), [this] { close(); });
  connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
    QAction* remove = entry("mnuRemove");
    // Checked each time the menu opens: Remove works only while a file row is current.
    remove->setEnabled(lib_.currentFileRow().has_value());
    remove->setToolTip(remove->isEnabled() ? QString()
                                           : QStringLiteral("Choose a file in the list first"));
  });
  fileMenu_->setToolTipsVisible(true);

  editMenu_ = bar->addMenu(QStringLiteral("&Edit"));
  editMenu_->setToolTipsVisible(true);
  // Only patch and rhythm-tone windows get Add, matching addCurrent, which returns for the other
  // kinds.
  if (kind_ == LibraryKind::kPatch || kind_ == LibraryKind::kRhythmTone) {
    add(editMenu_, "mnuAdd",
        kind_ == LibraryKind::kPatch ? QStringLiteral("&Add Current Patch")
                                     : QStringLiteral("&Add Current Rhythm Tone"),
        QKeySequence(Qt::CTRL | Qt::Key_A), [this] { addCurrent(); });
    editMenu_->addSeparator();
  }
  add(editMenu_, "mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
      [this] { copyItems(); });
  add(editMenu_, "mnuPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
      [this] { pasteItems(); });
  add(editMenu_, "mnuCut", QStringLiteral("C&ut"), QKeySequence(Qt::CTRL | Qt::Key_X),
      [this] { cutItems(); });
  add(editMenu_, "mnuDelete", QStringLiteral("&Delete"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
      [this] { deleteItems(); });
  editMenu_->addSeparator();
  add(editMenu_, "mnuFind", QStringLiteral("&Find in Library"), QKeySequence(Qt::CTRL | Qt::Key_L),
      [this] {
        libFind_->setFocus(Qt::ShortcutFocusReason);
        libFind_->selectAll();
      });
  add(editMenu_, "mnuDuplicates", QStringLiteral("Find &Duplicates"), QKeySequence(),
      [this] { findDuplicates(); });
  // Kept current here, on each opening of the Edit menu and on each change of the items.
  updateDuplicatesEntry();
  connect(editMenu_, &QMenu::aboutToShow, this, [this] { prepareEditMenu(); });
}

void LibraryWindow::prepareEditMenu() {
  // Paste depends on the clipboard slot of this window's kind.
  const bool clip = !clipboard().empty();
  const bool items = !lib_.items().empty();
  QAction* paste = entry("mnuPaste");
  paste->setEnabled(clip);
  paste->setToolTip(clip ? QString() : QStringLiteral("The clipboard holds nothing of this kind"));
  const auto block = chosenRows();
  const bool hiding = block && hidesRowsIn(*block);
  for (const char* name : {"mnuCopy", "mnuCut", "mnuDelete"}) {
    QAction* a = entry(name);
    // Copy, Cut and Delete follow only whether items exist; with no chosen row those methods
    // return without acting.
    a->setEnabled(items);
    a->setToolTip(!items   ? QStringLiteral("The library holds no items")
                  : hiding ? QStringLiteral("Acts on the items shown; the find field hides the "
                                            "others in the chosen block")
                           : QString());
  }
  updateDuplicatesEntry();
}

void LibraryWindow::updateDuplicatesEntry() {
  QAction* a = entry("mnuDuplicates");
  // Duplicates need at least two items.
  const bool two = lib_.items().size() >= 2;
  a->setEnabled(two);
  a->setToolTip(two ? QString() : QStringLiteral("The library holds fewer than two items"));
}

ClipSlot& LibraryWindow::clipboard() const {
  // Each kind has one slot in the session's clipboards; patches use the whole-patch slot. kReverb
  // falls through the break to the return below.
  Clipboards& clips = ctx_.session.clips;
  switch (kind_) {
    case LibraryKind::kPatch:
      return clips.PatchClip.whole;
    case LibraryKind::kRhythmTone:
      return clips.RhythmClip.rhythmTone;
    case LibraryKind::kMfx:
      return clips.MfxClip;
    case LibraryKind::kChorus:
      return clips.ChorusClip;
    case LibraryKind::kReverb:
      break;
  }
  return clips.ReverbClip;
}

void LibraryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The librarian is opened only on the first show; opened_ is also read by showItem and
  // libraryFiles.
  if (opened_) return;  // shown again: it keeps what it showed
  opened_ = true;
  showMessages(lib_.open());
  showFiles();
  tellRefused();
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == libFind_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Escape clears a non-empty field and is consumed; on an empty field it passes on.
    if (key->key() == Qt::Key_Escape && !libFind_->text().isEmpty()) {
      libFind_->clear();
      return true;
    }
    // Enter or Down goes on to the items found.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down) {
      libGrid_->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  if (watched == libGrid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = libGrid_->currentRow();
    // Enter is taken only while an item row is current.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 0) {
      // From the keyboard: Enter on the send picture opens the Send menu, on a name renames.
      if (libGrid_->currentColumn() == 2) {
        sendMenu(row)->popup(
            libGrid_->viewport()->mapToGlobal(libGrid_->cellRect(row, 2).bottomLeft()));
      } else {
        startRenameItem(row);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool LibraryWindow::renaming() const {
  return renText_->isVisible();
}

std::optional<std::string> LibraryWindow::chooseFile(const FileDialogSetup& setup, DialogUse use) {
  // The module's messages wait while the dialog is open.
  if (setReceiving_) setReceiving_(false);
  std::optional<std::string> chosen =
      fileChooser() ? fileChooser()(setup, use) : showFileDialog(this, setup, use);
  if (setReceiving_) setReceiving_(true);
  return chosen;
}

void LibraryWindow::showMessages(const Messages& messages) {
  for (const std::string& m : messages) ShowMessage(m, kModal);
}

void LibraryWindow::tellRefused() {
  // A message appears only when the librarian refused the current file.
  if (!lib_.currentRefused()) return;
  const LibraryKindDef& def = lib_.def();
  ShowMessage(lib_.currentPath() + std::string(Session::LineBreak) + "is not a " +
                  std::string(def.caption) + " file: its length is not a whole number of " +
                  std::to_string(def.LibItemSize) + "-byte items. Nothing was loaded.",
              kModal);
}

void LibraryWindow::showFiles() {
  // filling_ stops the grid's entered callback from reloading the file while the rows and current
  // cell are set.
  filling_ = true;
  fileGrid_->grid()->setRows(static_cast<int>(lib_.files().size()));
  if (const auto row = lib_.currentFileRow()) {
    fileGrid_->setCurrentCell(static_cast<int>(*row), 1);
  } else {
    fileGrid_->setCurrentCell(-1, -1);
  }
  filling_ = false;
  status_->showMessage(QString::fromStdString(lib_.currentPath()));
  // The items start at row 0, or with no current row when the file has none.
  showItems(lib_.items().empty() ? std::nullopt : std::optional<std::size_t>(0));
}

void LibraryWindow::showItems(std::optional<std::size_t> current) {
  // Any open item rename ends without being kept, since the rows it was opened on may change.
  renText_->end(false);
  libGrid_->grid()->setRows(static_cast<int>(lib_.items().size()));
  // A current row beyond the item count leaves no current cell.
  if (current && *current < lib_.items().size()) {
    libGrid_->setCurrentCell(static_cast<int>(*current), 1);
    libGrid_->scrollTo(libGrid_->grid()->index(static_cast<int>(*current), 1));
  } else {
    libGrid_->setCurrentCell(-1, -1);
  }
  itemsChanged();
}

void LibraryWindow::itemsChanged() {
  applyFind();
  updateDuplicatesEntry();
  // A hidden dialog is not refreshed here; findDuplicates refreshes it before showing it.
  if (duplicates_ != nullptr && duplicates_->isVisible()) duplicates_->refresh();
}

void LibraryWindow::applyFind() {
  const std::string query = libFind_->text().toStdString();
  const auto& items = lib_.items();
  // A query with no words shows every item and no count.
  const bool finding = !queryWords(query).empty();
  std::vector<bool> shown(items.size(), !finding);
  std::size_t count = items.size();
  if (finding) {
    const auto found = matchingItems(kind_, items, query);
    for (const std::size_t r : found) shown[r] = true;
    count = found.size();
  }
  for (std::size_t r = 0; r < shown.size(); ++r) {
    libGrid_->setRowHidden(static_cast<int>(r), !shown[r]);
  }
  // For example "3 of 120 items" while finding.
  libFindCount_->setText(finding ? QStringLiteral("%1 of %2 items").arg(count).arg(items.size())
                                 : QString());
  // A hidden row is not left current: the next shown one is, or the one before.
  const int current = libGrid_->currentRow();
  if (current >= 0 && static_cast<std::size_t>(current) < shown.size() &&
      !shown[static_cast<std::size_t>(current)]) {
    const auto at = shown.begin() + current;
    auto next = std::find(at, shown.end(), true);
    if (next == shown.end()) {
      // The reverse iterator made from at starts at the row before the current one. Its base()
      // points one past the row found, hence std::prev.
      const auto before = std::find(std::make_reverse_iterator(at), shown.rend(), true);
      next = before == shown.rend() ? shown.end() : std::prev(before.base());
    }
    if (next == shown.end()) {
      libGrid_->setCurrentCell(-1, -1);
    } else {
      const int row = static_cast<int>(next - shown.begin());
      libGrid_->setCurrentCell(row, 1);
      libGrid_->scrollTo(libGrid_->grid()->index(row, 1));
    }
  }
}

void LibraryWindow::FileGridLeaveCell(int row) {
  // A negative row comes from clearing the current cell and loads nothing.
  if (row < 0) return;
  // A file rename in progress is kept before the list may change under it.
  renFile_->end(true);
  setCursor(Qt::WaitCursor);
  showMessages(lib_.enterFileRow(static_cast<std::size_t>(row)));
  unsetCursor();
  showFiles();
  tellRefused();
}

void LibraryWindow::createLibrary() {
  // Nothing starts while an item is being renamed; a cancelled dialog changes nothing.
  if (renaming()) return;
  const auto path = chooseFile(lib_.createDialog(), DialogUse::kSave);
  if (!path) return;
  showMessages(lib_.createLibrary(*path));
  showFiles();
}

void LibraryWindow::loadLibrary() {
  if (renaming()) return;
  const auto path = chooseFile(lib_.loadDialog(), DialogUse::kLoad);
  if (!path) return;
  showMessages(lib_.loadLibrary(*path));
  showFiles();
  // A loaded file of the wrong size is reported after the grids show it.
  tellRefused();
}

void LibraryWindow::importSoundFiles() {
  if (renaming()) return;
  const auto path = chooseFile(importDialog(), DialogUse::kLoad);
  if (!path) return;
  importFiles({*path});
}

void LibraryWindow::importFiles(const std::vector<std::string>& paths) {
  // Nothing starts while an item is being renamed, and an empty list imports nothing.
  if (renaming() || paths.empty()) return;
  setCursor(Qt::WaitCursor);
  std::vector<LibraryItem> items;
  std::string summary;
  std::string message;
  bool tell = false;
  for (const std::string& path : paths) {
    LibraryImport got = importLibraryFile(kind_, path);
    // Summaries are joined by spaces for the status bar, and by line breaks for the message that
    // also lists the lines.
    summary += (summary.empty() ? "" : " ") + got.summary;
    message += (message.empty() ? "" : std::string(Session::LineBreak)) + got.summary;
    addLines(message, got.notAdded);
    addLines(message, got.problems);
    // The message is shown when a file gave no items, or when some were not added or had problems.
    tell = tell || got.items.empty() || !got.notAdded.empty() || !got.problems.empty();
    std::move(got.items.begin(), got.items.end(), std::back_inserter(items));
  }
  unsetCursor();
  // Added at the end whatever row is current, as a paste with no row current.
  std::optional<Librarian::Changed> changed = lib_.pasteItems(items, std::nullopt);
  // The grid then jumps to the first imported item rather than the paste's own current row.
  if (changed) changed->current = changed->first;
  afterChange(changed, true);
  status_->showMessage(qtext(summary));
  if (tell) ShowMessage(message, kModal);
}

void LibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted only while no item rename is open and every URL is a local importable file.
  if (!renaming() && !droppedFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void LibraryWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = droppedFiles(event->mimeData());
  if (paths.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // After the drop has ended: the import may show a message, which must not hold the drag.
  QMetaObject::invokeMethod(
      this, [this, paths] { importFiles(paths); }, Qt::QueuedConnection);
}

void LibraryWindow::afterSave(const Librarian::Saved& saved) {
  switch (saved.result) {
    case Librarian::SaveResult::kSaved:
      break;
    case Librarian::SaveResult::kNeedsSaveAs:
      // A file that can't be quick-saved goes to Save As.
      saveLibraryAs();
      break;
    case Librarian::SaveResult::kFailed:
      ShowMessage("Can't save " + lib_.currentPath() + std::string(Session::LineBreak) + "(" +
                      saved.error + "). The file on disk is as it was.",
                  kModal);
      break;
  }
}

void LibraryWindow::QuickSave() {
  afterSave(lib_.QuickSave());
}

void LibraryWindow::saveLibraryAs() {
  if (renaming()) return;
  const FileDialogSetup setup = lib_.beginSaveAs();
  // beginSaveAs may propose a path, which the status bar shows before the dialog opens.
  status_->showMessage(QString::fromStdString(lib_.currentPath()));
  const auto path = chooseFile(setup, DialogUse::kSave);
  if (!path) return;
  // showFiles puts the grid on row 0, so the current row is remembered and restored afterwards.
  const auto current = currentItemRow();
  const Librarian::Saved saved = lib_.saveLibraryAs(*path);
  // On failure the grids stay as they were.
  if (saved.result == Librarian::SaveResult::kFailed) {
    ShowMessage("Can't save " + *path + std::string(Session::LineBreak) + "(" + saved.error + ")",
                kModal);
    return;
  }
  showFiles();
  if (current) showItems(current);
}

void LibraryWindow::RemoveFileClick() {
  if (renaming()) return;
  const auto row = lib_.currentFileRow();
  // Remove needs a current file row.
  if (!row) return;
  showMessages(lib_.RemoveFileClick(*row));
  showFiles();
}

std::optional<std::size_t> LibraryWindow::currentItemRow() const {
  const int row = libGrid_->currentRow();
  // No current row (-1) or a stale row past the items gives nullopt.
  if (row < 0 || row >= static_cast<int>(lib_.items().size())) return std::nullopt;
  return static_cast<std::size_t>(row);
}

std::optional<std::pair<std::size_t, std::size_t>> LibraryWindow::chosenRows() const {
  const auto current = currentItemRow();
  if (!current) return std::nullopt;
  std::size_t first = *current;
  std::size_t last = *current;
  // The block spans the current row and every selected index. With row 3 current and rows 5 to 7
  // selected it is {3, 7}; the selection is contiguous, so the minimum and maximum bound it.
  for (const QModelIndex& i : libGrid_->selectionModel()->selectedIndexes()) {
    const auto r = static_cast<std::size_t>(i.row());
    first = std::min(first, r);
    last = std::max(last, r);
  }
  return std::pair{first, last};
}

bool LibraryWindow::hidesRowsIn(const std::pair<std::size_t, std::size_t>& block) const {
  for (std::size_t r = block.first; r <= block.second && r < lib_.items().size(); ++r) {
    // One hidden row inside the block is enough.
    if (libGrid_->isRowHidden(static_cast<int>(r))) return true;
  }
  return false;
}

std::vector<std::size_t> LibraryWindow::chosenShownRows() const {
  std::vector<std::size_t> rows;
  const auto block = chosenRows();
  if (!block) return rows;
  for (std::size_t r = block->first; r <= block->second && r < lib_.items().size(); ++r) {
    if (!libGrid_->isRowHidden(static_cast<int>(r))) rows.push_back(r);
  }
  return rows;
}

void LibraryWindow::copyItems() {
  const auto rows = chosenRows();
  if (renaming() || lib_.items().empty() || !rows) return;
  // While the find field hides rows of the block, only the rows shown are copied.
  if (hidesRowsIn(*rows)) {
    const auto shown = chosenShownRows();
    // A block whose rows are all hidden copies nothing and leaves the clipboard as it was.
    if (!shown.empty()) clipboard() = lib_.copyItems(shown);
    return;
  }
  clipboard() = lib_.copyItems(rows->first, rows->second);
}

void LibraryWindow::afterChange(const std::optional<Librarian::Changed>& changed,
                                bool selectBlock) {
  // nullopt means the librarian changed nothing.
  if (!changed) return;
  // Paste with no file current may have proposed one: the status bar shows it.
  status_->showMessage(QString::fromStdString(lib_.currentPath()));
  showItems(changed->current);
  // The block is selected across columns 0 to 2 only when its last row still exists.
  if (selectBlock && changed->last < lib_.items().size()) {
    const QItemSelection block(libGrid_->grid()->index(static_cast<int>(changed->first), 0),
                               libGrid_->grid()->index(static_cast<int>(changed->last), 2));
    libGrid_->selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
  }
  if (changed->autoSaved) afterSave(*changed->autoSaved);
}

void LibraryWindow::pasteItems() {
  if (renaming() || clipboard().empty()) return;
  const auto current = currentItemRow();
  // With 10 items and row 9 current the paste appends, leaving no block selected; with row 4
  // current it goes inside the list and its block is selected.
  const bool appends = !current || *current + 1 >= lib_.items().size();
  afterChange(lib_.pasteItems(clipboard(), current), !appends);
}

void LibraryWindow::deleteItems() {
  const auto rows = chosenRows();
  if (renaming() || lib_.items().empty() || !rows) return;
  // While the find field hides rows of the block, only the rows shown go.
  if (hidesRowsIn(*rows)) {
    deleteRows(chosenShownRows());
    return;
  }
  // The current row goes along, and the Changed that comes back says which row is current
  // afterwards.
  afterChange(lib_.deleteItems(rows->first, rows->second, currentItemRow()), false);
}

void LibraryWindow::deleteRows(const std::vector<std::size_t>& rows) {
  // Shared by deleteItems and the duplicates dialog's Delete Later Copies.
  if (renaming() || rows.empty()) return;
  afterChange(lib_.deleteItems(std::span<const std::size_t>(rows), currentItemRow()), false);
}

void LibraryWindow::findDuplicates() {
  if (renaming() || lib_.items().size() < 2) return;
  // One dialog is created and kept as the window's child, then refreshed each time it is opened.
  if (duplicates_ == nullptr) duplicates_ = new DuplicatesDialog(this);
  duplicates_->refresh();
  duplicates_->show();
  duplicates_->raise();
  duplicates_->activateWindow();
}

void LibraryWindow::showRow(std::size_t row) {
  if (row >= lib_.items().size()) return;
  const int r = static_cast<int>(row);
  // The row asked for is shown even when the find field hides it.
  if (libGrid_->isRowHidden(r)) libFind_->clear();
  libGrid_->setCurrentCell(r, 1);
  libGrid_->scrollTo(libGrid_->grid()->index(r, 1));
}

void LibraryWindow::cutItems() {
  // Both calls act on the same chosen block, and each returns while a rename is open.
  copyItems();
  deleteItems();
}

void LibraryWindow::addCurrent() {
  const Session& session = ctx_.session;
  const EditContext& edit = session.edit;
  const bool patch = kind_ == LibraryKind::kPatch;
  if (!patch && kind_ != LibraryKind::kRhythmTone) return;
  // A running transfer would compete with the request below, so nothing is added.
  if (session.TransferState != transfer::kNone) {
    ShowMessage("A transfer with the module is running: add the sound when it has ended.", kModal);
    return;
  }
  const auto item =
      patch ? editedPatchItem(session.images, edit) : editedRhythmToneItem(session.images, edit);
  if (!item) {
    ShowMessage(patch ? "No patch is being edited: choose the patch or performance view first."
                      : "No rhythm tone is being edited: choose the rhythm or performance view "
                        "first.",
                kModal);
    return;
  }
  if (!patch && lib_.currentPath().empty()) {
    // A rhythm tone with no current file gets the proposed file name, so the paste has a file to
    // go into.
    static_cast<void>(lib_.beginSaveAs());  // the proposed name becomes current
    status_->showMessage(QString::fromStdString(lib_.currentPath()));
  }
  // The editor's version fills the clipboard first. When the module answers, LibraryArrivals calls
  // currentArrived, which pastes the clipboard.
  clipboard() = {*item};
  // What the module holds replaces it when it arrives; then it is pasted.
  const int index = sendTargetIndex(edit);
  const BlockRef first =
      patch ? BlockRef{ItemKind::kPatch, index, BlockId::kCommon, 0}
            : BlockRef{ItemKind::kRhythm, index, BlockId::kRhythmTone, edit.CurRhythmKey};
  Exchange& exchange = ctx_.engine.exchange;
  exchange.startOperation(transfer::kLibrarian);
  if (!exchange.ask(requestForBlock(first))) {
    exchange.endOperation();
    // Nothing could be asked (no module): the sound as the editor holds it.
    pasteItems();
  }
}

void LibraryWindow::showItem(const std::string& file, int item) {
  // show() on a window never shown triggers showEvent, which opens the librarian first.
  if (!opened_) show();
  const auto& files = lib_.files();
  auto at = std::find(files.begin(), files.end(), file);
  // A file not yet listed is loaded; a listed one is entered as if its row were chosen.
  if (at == files.end()) {
    showMessages(lib_.loadLibrary(file));
    showFiles();
  } else {
    FileGridLeaveCell(static_cast<int>(at - files.begin()));
  }
  // A negative item only opens the file.
  if (item >= 0) showRow(static_cast<std::size_t>(item));
}

void LibraryWindow::currentArrived() {
  pasteItems();
}

void LibraryWindow::startRenameFile(int row) {
  const auto& files = lib_.files();
  if (row < 0 || row >= static_cast<int>(files.size())) return;
  // The row is set before open, so finished knows which file to rename.
  renFile_->setRow(row);
  renFile_->open(fileGrid_->cellRect(row, 1),
                 QString::fromStdString(libraryFileCaption(files[static_cast<std::size_t>(row)])),
                 kFileNameLength);
}

void LibraryWindow::startRenameItem(int row) {
  if (row < 0 || row >= static_cast<int>(lib_.items().size())) return;
  renText_->setRow(row);
  renText_->open(libGrid_->cellRect(row, 1),
                 QString::fromStdString(lib_.itemName(static_cast<std::size_t>(row))),
                 static_cast<int>(lib_.def().LibRenSize));
}

QMenu* LibraryWindow::sendMenu(int row) {
  // The menu is rebuilt on every call, so its actions always carry the row asked for.
  delete sendMenu_;
  sendMenu_ = new QMenu(QStringLiteral("&Send"), this);
  sendMenu_->setObjectName(QStringLiteral("SendMenu"));
  if (row < 0 || row >= static_cast<int>(lib_.items().size())) return sendMenu_;
  const LibraryItem& item = lib_.items()[static_cast<std::size_t>(row)];
  // The current rhythm key names the note in captions: key 0 gives note 21, key 3 gives note 24.
  const std::string key = noteName(kFirstRhythmNote + ctx_.session.edit.CurRhythmKey);
  for (const SendMenuEntry& e : quillon::sendMenu(kind_)) {
    if (!sendEntryShown(e, item)) continue;
    const QString caption = qtext(sendCaption(e, key));
    // Entries other than Send Tone send the item with tones 0 and 0.
    if (e.action != SendAction::kTone) {
      connect(sendMenu_->addAction(caption), &QAction::triggered, this,
              [this, row, &e] { send(row, e, 0, 0); });
      continue;
    }
    // "Send Tone": which tone of the item, then into which tone of the edited patch.
    QMenu* sources = sendMenu_->addMenu(caption);
    const auto from = sendToneSourceCaptions();
    const auto to = sendToneTargetCaptions();
    for (std::size_t f = 0; f < from.size(); ++f) {
      QMenu* targets = sources->addMenu(qtext(from[f]));
      for (std::size_t t = 0; t < to.size(); ++t) {
        connect(targets->addAction(qtext(to[t])), &QAction::triggered, this,
                [this, row, &e, f, t] { send(row, e, static_cast<int>(f), static_cast<int>(t)); });
      }
    }
  }
  return sendMenu_;
}

void LibraryWindow::send(int row, const SendMenuEntry& entry, int toneFrom, int toneTo) {
  if (row < 0 || row >= static_cast<int>(lib_.items().size())) return;
  // The item is copied, so the plan does not depend on the list staying as it is.
  const LibraryItem item = lib_.items()[static_cast<std::size_t>(row)];
  const auto plan =
      sendPlan(kind_, entry.action, item, toneFrom, toneTo, ctx_.session.edit.CurRhythmKey);
  if (!ctx_.clipboard.sendLibraryPlan(plan, item)) {
    ShowMessage(
        "Not sent: the sound being edited can't take it now (a part the module lacks, or an "
        "area a compare holds).",
        kModal);
  }
}

// ---------------------------------------------------------------------------------------------

void loadLibraryWindows(WindowContext& context, WindowHost& host, const std::string& dataDir,
                        std::function<void(bool on)> setReceiving) {
  QPointer<LibraryWindow> patch;
  QPointer<LibraryWindow> rhythm;
  for (const LibraryKindDef& def : libraryKinds()) {
    auto* w = new LibraryWindow(context, def.kind, dataDir, setReceiving);
    // A kind whose window identity is already registered loses its new window.
    if (!host.registerToolWindow(windowOf(def.kind), w)) {
      delete w;
      continue;
    }
    if (def.kind == LibraryKind::kPatch) patch = w;
    if (def.kind == LibraryKind::kRhythmTone) rhythm = w;
  }
  // The arrivals object lives as long as the patch window, or the rhythm window when there is no
  // patch window; with neither, none is made.
  QObject* owner = patch != nullptr ? static_cast<QObject*>(patch) : rhythm.data();
  if (owner != nullptr) new LibraryArrivals(context.engine.exchange, owner, patch, rhythm);
}

std::vector<std::string> libraryFiles(const WindowHost& host, LibraryKind kind,
                                      const std::string& dataDir) {
  const auto* w = dynamic_cast<const LibraryWindow*>(host.window(windowOf(kind)));
  // An opened window's list is current. Otherwise a temporary librarian opens the lists, and its
  // messages are discarded.
  if (w != nullptr && w->opened()) return w->librarian().files();
  Librarian lib(kind, dataDir);
  static_cast<void>(lib.open());
  return lib.files();
}

std::vector<std::string> writeLibraryLists(const WindowHost& host) {
  std::vector<std::string> failed;
  for (const LibraryKindDef& def : libraryKinds()) {
    const auto* w = dynamic_cast<const LibraryWindow*>(host.window(windowOf(def.kind)));
    if (w == nullptr) continue;
    // Each registered window writes its list, and failures come back as "listFile (error)".
    if (const WriteResult r = w->writeFileList(); !r.ok) {
      failed.push_back(std::string(def.listFile) + " (" + r.error + ")");
    }
  }
  return failed;
}

}  // namespace quillon
