/*
 * Drives the parameter editor's module check and shows where it stands. start() borrows the engine
 * verifier's progress handler, chaining the one it replaces, so the bar moves during the
 * read-back, and then asks the check to start. Each ModuleCheck action from the views calls
 * follow(): while reading it shows the bar and disables the buttons, and otherwise it hands the
 * handler back and rebuilds the table through fill(). The mend buttons pass the selected row
 * indexes to the check; these match the check's differences because fill() adds rows in that
 * order. The borrowed handler goes back when the read ends, when the start is refused, or when the
 * window is destroyed.
 */
#include "windows/edit/check_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "device/engine.h"
#include "params/param_editor.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"

namespace quillon {
namespace {

// Uses the view's explicit length, so the text need not end in a null character.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Lowered so an area name can stand in the middle of a sentence.
QString lowerText(std::string_view s) {
  return qtext(s).toLower();
}

// "1 block", "3 blocks".
QString counted(std::size_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

}  // namespace

// Qt::Tool makes this a tool window over `owner`. Building ends with a subscription to ModuleCheck
// actions and one call to follow(), so a window opened later shows the check's present state at
// once.
CheckWindow::CheckWindow(WindowContext& ctx, QWidget* owner) : QWidget(owner, Qt::Tool), ctx_(ctx) {
  setObjectName(QStringLiteral("CheckWindow"));
  setWindowTitle(QStringLiteral("Check Against Module"));
  setAccessibleName(windowTitle());
  auto* column = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("CheckSummary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_->setAccessibleName(QStringLiteral("Check result"));
  column->addWidget(summary_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("CheckProgress"));
  progress_->setAccessibleName(QStringLiteral("Blocks read back"));
  // Qt fills in value and maximum, e.g. "3 of 12 blocks"; the maximum comes from the progress
  // handler set in start().
  progress_->setFormat(QStringLiteral("%v of %m blocks"));
  progress_->hide();
  column->addWidget(progress_);
  table_ = new QTreeWidget(this);
  table_->setObjectName(QStringLiteral("CheckDifferences"));
  table_->setAccessibleName(QStringLiteral("Differences"));
  table_->setAccessibleDescription(
      QStringLiteral("Each parameter in which the module differs from the editor: its name, the "
                     "editor's value and the module's value. Select rows to mend only those."));
  table_->setColumnCount(3);
  table_->setHeaderLabels(
      {QStringLiteral("Parameter"), QStringLiteral("Editor"), QStringLiteral("Module")});
  table_->setRootIsDecorated(false);
  // Shift and Ctrl extend the selection; chosenRows() reads every selected row.
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  column->addWidget(table_, 1);
  auto* hint = new QLabel(
      QStringLiteral("Select the rows whose editor values the module should get. Take "
                     "module's values mends the selected rows, or every row when none is "
                     "selected."),
      this);
  hint->setWordWrap(true);
  column->addWidget(hint);
  auto* buttons = new QHBoxLayout;
  send_ = new QPushButton(QStringLiteral("Send editor's values"), this);
  send_->setObjectName(QStringLiteral("CheckSend"));
  send_->setToolTip(
      QStringLiteral("The module gets the values the editor shows in the selected rows"));
  take_ = new QPushButton(QStringLiteral("Take module's values"), this);
  take_->setObjectName(QStringLiteral("CheckTake"));
  take_->setToolTip(QStringLiteral("The editor shows the values the module holds"));
  again_ = new QPushButton(QStringLiteral("Check Again"), this);
  again_->setObjectName(QStringLiteral("CheckAgain"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(send_);
  buttons->addWidget(take_);
  buttons->addStretch(1);
  buttons->addWidget(again_);
  buttons->addWidget(close);
  column->addLayout(buttons);
  resize(twips(this, 7500), twips(this, 5500));

  connect(send_, &QPushButton::clicked, this, [this] { sendEditorValues(); });
  // The editor may hold blocks it never received (a sound chosen without receiving it): its
  // values go to the module only for rows the user has chosen, never for all at once.
  connect(table_, &QTreeWidget::itemSelectionChanged, this,
          [this] { send_->setEnabled(!table_->selectedItems().isEmpty()); });
  connect(take_, &QPushButton::clicked, this, [this] { takeModuleValues(); });
  // Check Again reuses the area of the last check, not the area being edited now.
  connect(again_, &QPushButton::clicked, this, [this] { start(ctx_.params.moduleCheck().area()); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  ctx_.views.onAction<action::ModuleCheck>(this, [this](const action::ModuleCheck&) { follow(); });
  follow();
}

// Gives the handler back, so the verifier is never left calling a lambda that holds this destroyed
// window.
CheckWindow::~CheckWindow() {
  restoreProgress();
}

// Does nothing unless start() took the handler; otherwise puts the saved one back and drops the
// copy.
void CheckWindow::restoreProgress() {
  if (!watching_) return;
  watching_ = false;
  ctx_.engine.verifier.progress = std::move(progressBefore_);
  progressBefore_ = {};
}

void CheckWindow::start(EditArea area) {
  ModuleCheck& check = ctx_.params.moduleCheck();
  // Takes the handler only when no read runs and it is not already held; saving our own lambda as
  // the "before" handler would make it call itself.
  if (check.state() != CheckState::kReading && !watching_) {
    progressBefore_ = ctx_.engine.verifier.progress;
    watching_ = true;
    ctx_.engine.verifier.progress = [this](std::size_t done, std::size_t total) {
      // The previous handler still gets every report. The maximum is set before the value because
      // QProgressBar ignores a value outside its range: done 150 of 200 against the old maximum of
      // 100 would be dropped.
      if (progressBefore_) progressBefore_(done, total);
      progress_->setMaximum(static_cast<int>(total));
      progress_->setValue(static_cast<int>(done));
    };
  }
  // Clears the last run's count before a new read.
  progress_->setValue(0);
  // A refused start leaves no read for follow() to end, so the handler goes back here and the
  // table keeps the last result.
  if (!check.start(area)) {
    restoreProgress();
    // The check says why in the status bar; the window says it too.
    summary_->setText(qtext(ctx_.views.lastStatus(StatusTarget::kStatus)));
    return;
  }
  // Shows the reading state straight away.
  follow();
}

void CheckWindow::follow() {
  const ModuleCheck& check = ctx_.params.moduleCheck();
  const bool reading = check.state() == CheckState::kReading;
  progress_->setVisible(reading);
  // Check Again needs a finished check to take its area from, so it stays off while reading and
  // before any check.
  again_->setEnabled(!reading && check.state() != CheckState::kIdle);
  if (reading) {
    summary_->setText(QStringLiteral("Reading the %1 back from the module...")
                          .arg(lowerText(areaName(check.area()))));
    table_->clear();
    send_->setEnabled(false);
    take_->setEnabled(false);
    return;
  }
  // Any state other than reading means the read is over, so the handler goes back before the
  // results are listed.
  restoreProgress();
  fill();
}

void CheckWindow::fill() {
  const ModuleCheck& check = ctx_.params.moduleCheck();
  const auto& differences = check.differences();
  // Rows are added in the order of the differences, so row i is difference i, the index that
  // chosenRows() hands to the check.
  table_->clear();
  for (const CheckDifference& d : differences) {
    auto* row = new QTreeWidgetItem(table_, {qtext(d.name), qtext(d.editor), qtext(d.module)});
    row->setData(0, Qt::AccessibleTextRole,
                 QStringLiteral("%1: editor %2, module %3")
                     .arg(qtext(d.name), qtext(d.editor), qtext(d.module)));
  }
  // Send needs a selection. Take works with none (all rows), so it needs only some difference.
  send_->setEnabled(!table_->selectedItems().isEmpty());
  take_->setEnabled(!differences.empty());
  if (check.state() == CheckState::kIdle) {
    summary_->setText(QStringLiteral("Not checked yet."));
    return;
  }
  const QString item = lowerText(areaName(check.area()));
  const std::size_t silent = check.unanswered().size();
  QString text;
  // For example, 2 silent blocks and no differences give "did not answer for 2 blocks of the …",
  // with nothing compared.
  if (silent > 0 && differences.empty()) {
    text = QStringLiteral(
               "The module did not answer for %1 of the %2: nothing could be compared, and "
               "nothing was changed in the editor or the module. Check the MIDI connection and "
               "the module's device ID, then press Check Again.")
               .arg(counted(silent, "block", "blocks"), item);
  } else if (differences.empty()) {
    text = QStringLiteral("The module holds what the editor shows for the %1.").arg(item);
  } else {
    text = QStringLiteral("The editor and the module differ in %1 of the %2.")
               .arg(counted(differences.size(), "parameter", "parameters"), item);
    // For example, 4 differences and 1 silent block give "differ in 4 parameters of the …. 1 block
    // got no answer …".
    if (silent > 0) {
      text += QStringLiteral(" %1 no answer and could not be compared.")
                  .arg(counted(silent, "block got", "blocks got"));
    }
  }
  summary_->setText(text);
  // The list's readers hear the result too: the summary takes no focus.
  table_->setAccessibleDescription(text);
}

std::vector<std::size_t> CheckWindow::chosenRows() const {
  std::vector<std::size_t> rows;
  // The order follows selectedItems(), not the rows. An item that is not top-level gives -1 and is
  // skipped.
  for (QTreeWidgetItem* item : table_->selectedItems()) {
    const int i = table_->indexOfTopLevelItem(item);
    if (i >= 0) rows.push_back(static_cast<std::size_t>(i));
  }
  return rows;
}

void CheckWindow::sendEditorValues() {
  const auto rows = chosenRows();
  // Nothing is sent without a selection; the button is disabled then too.
  if (rows.empty()) return;
  ctx_.params.moduleCheck().sendEditorValues(rows);
}

void CheckWindow::takeModuleValues() {
  // An empty selection is passed on as it is; the window's hint tells the user this mends every
  // row.
  const auto rows = chosenRows();
  ctx_.params.moduleCheck().takeModuleValues(rows);
}

}  // namespace quillon
