// The views registry with a tiny window of two bound rows, as the editor windows will bind.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "windows/framework/bound_controls.h"
#include "windows/framework/qt_views.h"

namespace quillon {
namespace {

const BlockRef kCommon{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};

struct TinyWindow : QWidget {
  explicit TinyWindow(QtViews& views) {
    auto* column = new QVBoxLayout(this);
    for (std::size_t row = 0; row < 2; ++row) {
      sliders[row] = new QSlider(Qt::Horizontal, this);
      sliders[row]->setRange(0, 127);
      labels[row] = new QLabel(this);
      column->addWidget(sliders[row]);
      column->addWidget(labels[row]);
      bindSlider(views, kCommon, 14 + row, sliders[row], labels[row],
                 [this, row](int v) { edits.emplace_back(row, v); });
    }
    views.listen(this, ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon,
                 [this](const BlockRef& ref, Refresh) { rereads.push_back(ref); });
  }
  std::array<QSlider*, 2> sliders{};
  std::array<QLabel*, 2> labels{};
  std::vector<std::pair<std::size_t, int>> edits;
  std::vector<BlockRef> rereads;
};

TEST(QtViews, TheCoreMovesBoundControlsWithoutAnEchoAndTheirOwnChangesGoThroughTheDoor) {
  QtViews views;
  auto window = std::make_unique<TinyWindow>(views);
  EXPECT_EQ(views.boundCount(), 2u);

  views.paramShown(kCommon, 15, 100, "R36", true);
  EXPECT_EQ(window->sliders[1]->value(), 100);
  EXPECT_EQ(window->labels[1]->text(), QStringLiteral("R36"));
  EXPECT_TRUE(window->edits.empty());  // moved with its signals blocked
  EXPECT_EQ(window->sliders[0]->value(), 0);

  // A change the control made itself: the text follows, the control is not moved again.
  views.paramShown(kCommon, 14, 90, "90", false);
  EXPECT_EQ(window->labels[0]->text(), QStringLiteral("90"));
  EXPECT_EQ(window->sliders[0]->value(), 0);

  window->sliders[0]->setValue(64);
  EXPECT_EQ(window->edits, (std::vector<std::pair<std::size_t, int>>{{0, 64}}));

  // Another item's block or offset finds nothing.
  views.paramShown({ItemKind::kPatch, 0, BlockId::kCommon, 0}, 14, 5, "5", true);
  views.paramShown(kCommon, 16, 5, "5", true);
  EXPECT_EQ(window->sliders[0]->value(), 64);

  views.blockArrived(kCommon, Refresh::kBlock);
  views.blockArrived({ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 1}, Refresh::kBlock);
  ASSERT_EQ(window->rereads.size(), 1u);
  EXPECT_EQ(window->rereads[0], kCommon);

  window.reset();
  EXPECT_EQ(views.boundCount(), 0u);
  views.paramShown(kCommon, 14, 1, "1", true);  // nothing left to move
  views.blockArrived(kCommon, Refresh::kBlock);
}

}  // namespace
}  // namespace quillon
