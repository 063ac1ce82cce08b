/*
 * Builds the Help tool window: one margin-free column holding a text browser that opens the manual
 * page from the program's built-in resources.
 */
#include "windows/main/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "windows/framework/look.h"

namespace quillon {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("Help"));
  setWindowTitle(QStringLiteral("Quillon Help"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  browser_ = new QTextBrowser(this);
  // Links to outside addresses open in the system's browser instead of replacing the manual here.
  browser_->setOpenExternalLinks(true);
  browser_->setSource(QUrl(QStringLiteral("qrc:/docs/manual.html")));
  column->addWidget(browser_);
  resize(twips(this, 10000), twips(this, 9000));
}

}  // namespace quillon
