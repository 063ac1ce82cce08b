// A click on a group box (its title: the group label) runs `open`: the tone panels open a
// group's tool window this way.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace quillon {

void onGroupClick(QWidget* box, std::function<void()> open);

}  // namespace quillon
