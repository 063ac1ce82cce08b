/*
 * Wires a slider both ways: the views registry moves the slider and writes the core's text into
 * its label, while the slider's own valueChanged forwards the new value to the edit callback.
 */
#include "windows/framework/bound_controls.h"

#include <QLabel>
#include <QSlider>

namespace quillon {

void bindSlider(QtViews& views, const BlockRef& ref, std::size_t offset, QSlider* slider,
                QLabel* valueLabel, EditCallback edit) {
  views.bind(
      ref, offset, slider,
      [slider, valueLabel](int value, std::string_view text, bool moveControl) {
        // With moveControl false only the label text changes, and the slider stays where it is.
        if (moveControl) slider->setValue(value);
        if (valueLabel != nullptr) {
          valueLabel->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
      });
  // The callback is moved into the lambda. The slider is the connection's context, so the
  // connection ends with the slider, and an empty callback makes changes do nothing.
  QObject::connect(slider, &QSlider::valueChanged, slider, [edit = std::move(edit)](int value) {
    if (edit) edit(value);
  });
}

}  // namespace quillon
