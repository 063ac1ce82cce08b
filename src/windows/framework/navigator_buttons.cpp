/*
 * Builds a navigator's button grid inside a box. It makes one button per tool code, four to a row
 * in the given order, each calling the host's tool switch with the layout and its code. Below them
 * is a last row with RECEIVE and WRITE, each spanning two columns. The buttons are returned so
 * callers can enable them or find a tool button by its code.
 */
#include "windows/framework/navigator_buttons.h"

#include <QGridLayout>
#include <QPushButton>
#include <string>

#include "device/engine.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {

// Linear search in insertion order: the first button with the code wins, and nullptr is returned
// when there is none.
QPushButton* NavigatorButtons::tool(int code) const {
  for (const auto& [c, b] : tools) {
    if (c == code) return b;
  }
  return nullptr;
}

NavigatorButtons addNavigatorButtons(WindowContext& context, QWidget* box, Layout layout,
                                     std::span<const std::pair<int, const char*>> tools,
                                     const char* receiveMode, const char* receiveTip,
                                     std::function<void()> write) {
  NavigatorButtons made;
  auto* grid = new QGridLayout(box);
  auto button = [box](const QString& text, const QString& name) {
    auto* b = new QPushButton(text, box);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  int i = 0;
  for (const auto& [code, text] : tools) {
    QPushButton* b = button(QString::fromLatin1(text), QStringLiteral("PatCM%1").arg(code));
    const int c = code;
    QObject::connect(b, &QPushButton::clicked, box,
                     [&context, layout, c] { context.host.toolSwitch(layout, c); });
    grid->addWidget(b, i / 4, i % 4);
    made.tools.emplace_back(code, b);
    ++i;
  }
  // The row after the last tool row. With 5 tools, rows 0 and 1 are filled and (5 + 3) / 4 = 2.
  // With no tools it is row 0.
  const int line = (i + 3) / 4;
  made.receive[0] = button(QStringLiteral("RECEIVE"), QStringLiteral("SSRec0"));
  made.receive[1] = button(QStringLiteral("WRITE"), QStringLiteral("SSRec1"));
  if (receiveTip != nullptr) made.receive[0]->setToolTip(QString::fromLatin1(receiveTip));
  grid->addWidget(made.receive[0], line, 0, 1, 2);
  grid->addWidget(made.receive[1], line, 2, 1, 2);
  // Copied into a std::string, so the lambda does not hold the caller's pointer.
  const std::string mode = receiveMode;
  QObject::connect(made.receive[0], &QPushButton::clicked, box,
                   [&context, mode] { context.engine.RPQ.SendDatas(mode, 0); });
  QObject::connect(made.receive[1], &QPushButton::clicked, box, std::move(write));
  return made;
}

}  // namespace quillon
