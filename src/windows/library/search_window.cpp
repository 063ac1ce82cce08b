/*
 * Builds a searchable index of sounds from each librarian kind's library files and, when present,
 * the bank catalogue. It shows the entries that match the typed text in a three-column grid of
 * name, category and place. Showing the window rebuilds the index and refills the hits, while each
 * text change only reruns the query against the index, capped at kShownHits rows. found_ holds
 * positions into index_, so rebuild() always ends by recomputing it. Enter or a double click takes
 * a hit either to its librarian window or, through the catalogue, to a bank selection on the
 * module.
 */
#include "windows/library/search_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/system_data.h"
#include "windows/framework/look.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/show_message.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/library/library_window.h"

namespace quillon {
namespace {

constexpr std::size_t kShownHits = 1000;  // more than anyone reads; the count says the rest

// Passes an explicit byte length, so a view that is not null-terminated is still read whole as
// UTF-8.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Indexes the array by the enum's numeric value, so kind must be one of the five values 0 to 4,
// and the array's order must match the LibraryKind enumerators.
WindowId libraryWindow(LibraryKind kind) {
  static constexpr WindowId kIds[] = {WindowId::Lib_Ptch, WindowId::Lib_Rhm, WindowId::Lib_MFX,
                                      WindowId::Lib_Chorus, WindowId::Lib_Rev};
  return kIds[static_cast<std::size_t>(kind)];
}

}  // namespace

SearchWindow::SearchWindow(WindowContext& context, std::string dataDir, QWidget* parent)
    : QWidget(parent, Qt::Tool), ctx_(context), dataDir_(std::move(dataDir)) {
  setObjectName(QStringLiteral("SearchWindow"));
  setWindowTitle(QStringLiteral("Find a Sound"));
  auto* column = new QVBoxLayout(this);
  find_ = new QLineEdit(this);
  find_->setObjectName(QStringLiteral("Find"));
  find_->setAccessibleName(QStringLiteral("Find a sound by name or category"));
  find_->setPlaceholderText(QStringLiteral("Name or category, e.g. pad or strings"));
  find_->setClearButtonEnabled(true);
  column->addWidget(find_);
  // The model starts with 0 rows and search() sets the count. Each column lambda looks its row up
  // again through hit() on every paint, so a row outside found_ shows empty text.
  hits_ = new GridView(
      this, new GridModel(this, 0,
                          {{[this](int r) { return hit(r) ? qtext(hit(r)->name) : QString(); }},
                           {[this](int r) {
                             const SoundEntry* e = hit(r);
                             // Category 0 is shown blank and is never passed to categoryName.
                             return e && e->category > 0 ? qtext(categoryName(e->category))
                                                         : QString();
                           }},
                           {[this](int r) {
                             return hit(r) ? QString::fromStdString(hit(r)->place()) : QString();
                           }}}));
  hits_->setObjectName(QStringLiteral("Hits"));
  hits_->setAccessibleName(QStringLiteral("Sounds found"));
  hits_->setColumnWidths({1900, 1800, 2600}, 2);
  // Room for about sixteen rows of 240 twips each.
  hits_->setMinimumHeight(twips(this, 240) * 16);
  hits_->doubleClicked = [this](int row, int) { openHit(row); };
  hits_->installEventFilter(this);
  // The box and the grid both send their key presses through eventFilter, so Enter works from
  // either.
  find_->installEventFilter(this);
  column->addWidget(hits_, 1);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("Count"));
  column->addWidget(count_);
  // Every edit reruns the query, including a clear with the clear button.
  connect(find_, &QLineEdit::textChanged, this, [this] { search(); });
  resize(twips(this, 6800), twips(this, 6000));
}

const SoundEntry* SearchWindow::hit(int row) const {
  // Any row outside found_ yields null, which the column lambdas and openHit rely on for empty or
  // out-of-range rows.
  if (row < 0 || row >= static_cast<int>(found_.size())) return nullptr;
  return &index_.entry(found_[static_cast<std::size_t>(row)]);
}

void SearchWindow::rebuild() {
  // Starting from an empty index keeps entries from files no longer in a list from lingering. The
  // final search() makes found_ refer to the new index.
  index_ = SoundIndex();
  for (const LibraryKindDef& def : libraryKinds()) {
    for (const std::string& file : libraryFiles(ctx_.host, def.kind, dataDir_)) {
      index_.addLibraryFile(def.kind, file);
    }
  }
  if (ctx_.catalogue != nullptr) index_.addCatalogue(*ctx_.catalogue);
  search();
}

void SearchWindow::search() {
  // Asks for one more than kShownHits so a cut can be detected. With 1001 results, found_ is
  // trimmed to 1000 and the label reads "The first 1000 sounds found".
  found_ = index_.find(find_->text().toStdString(), kShownHits + 1);
  const bool more = found_.size() > kShownHits;
  if (more) found_.resize(kShownHits);
  hits_->grid()->setRows(static_cast<int>(found_.size()));
  // Putting the cursor on the first hit lets Enter open it straight from the box.
  if (!found_.empty()) hits_->setCurrentCell(0, 0);
  // An empty box shows the index's total size; otherwise the label shows either the capped message
  // or the exact count.
  count_->setText(find_->text().isEmpty() ? QStringLiteral("%1 sounds").arg(index_.size())
                  : more ? QStringLiteral("The first %1 sounds found").arg(kShownHits)
                         : QStringLiteral("%1 found").arg(found_.size()));
}

void SearchWindow::openHit(int row) {
  const SoundEntry* e = hit(row);
  if (e == nullptr) return;
  if (e->source == SoundEntry::Source::kLibrary) {
    // The librarian window is shown before it is looked up; if the cast fails, the window still
    // appears but no item is picked.
    const WindowId id = libraryWindow(e->kind);
    ctx_.host.show(id);
    if (auto* w = dynamic_cast<LibraryWindow*>(ctx_.host.window(id))) w->showItem(e->file, e->item);
    return;
  }
  const BankCatalogue* c = ctx_.catalogue.get();
  if (c == nullptr) return;
  const Mode mode = ctx_.session.edit.EditMode;
  // A rhythm entry can only be chosen in rhythm mode and any other entry only in patch mode;
  // otherwise the user is told to switch and nothing is sent.
  if (e->rhythm ? mode != Mode::kRhythm : mode != Mode::kPatch) {
    ShowMessage(e->rhythm ? "A rhythm set is chosen in the rhythm view: switch to it first."
                          : "A patch is chosen in the patch view: switch to it first.",
                kModal);
    return;
  }
  // The catalogue turns the entry's row and column into bank-select and program values; an empty
  // result leaves the module untouched.
  const auto select =
      e->rhythm ? c->rhythmSelect(e->row, e->column) : c->patchSelect(e->row, e->column);
  if (!select) return;
  // The bank window is told of the choice before the selection goes to the module as MSB, LSB and
  // program.
  ctx_.host.bankChosen(e->rhythm ? Layout::kRhythm : Layout::kPatch);
  ctx_.engine.system.selectPatch(select->msb, select->lsb, select->program);
}

void SearchWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Rebuilt on every show, so files added to a list while the window was hidden appear. Selecting
  // the text lets a new query replace the old one by typing.
  rebuild();
  find_->setFocus();
  find_->selectAll();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Return and Enter are consumed from either widget and open the current hit.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    openHit(hits_->currentRow());
    return true;
  }
  // Up and Down in the box move through the hits.
  if (watched == find_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
    // From row 0, Up gives -1 and is ignored, but the key is still consumed so the box's text
    // cursor never moves.
    const int row = hits_->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1);
    if (row >= 0 && row < static_cast<int>(found_.size())) hits_->setCurrentCell(row, 0);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillon
