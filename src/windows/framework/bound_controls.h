// Controls bound to one parameter through the views registry: the core moves them (signals
// blocked, so nothing echoes back) and their own changes go to the edit callback, which is
// the one door of the core. The editor windows declare rows of these.
#pragma once

#include <functional>

#include "windows/framework/qt_views.h"

class QLabel;
class QSlider;

namespace quillon {

// The edit a control makes: value of the parameter it is bound to.
using EditCallback = std::function<void(int value)>;

// A slider and its value label: the core's text shows in the label.
void bindSlider(QtViews& views, const BlockRef& ref, std::size_t offset, QSlider* slider,
                QLabel* valueLabel, EditCallback edit);

}  // namespace quillon
