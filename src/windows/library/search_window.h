// "Find a Sound": one box to type a part of a name or a category, and the sounds that match
// from every library file in the librarians' lists, the user banks and the bank catalogue,
// with where each lives. Enter or a double click on a hit opens a library item in its
// librarian window, or chooses a bank sound on the module as its bank window does. The index
// is built when the window is shown; each keystroke only asks it.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "banks/sound_search.h"
#include "windows/framework/grid_model.h"

class QLineEdit;
class QLabel;

namespace quillon {

struct WindowContext;

class SearchWindow final : public QWidget {
 public:
  SearchWindow(WindowContext& context, std::string dataDir, QWidget* parent = nullptr);

  QLineEdit* Find() const { return find_; }
  GridView* Hits() const { return hits_; }
  QLabel* Count() const { return count_; }
  const SoundIndex& index() const { return index_; }
  // The index anew: the library files of every list, the user banks, the catalogue.
  void rebuild();
  // The hits of the box's text.
  void search();
  // The hit of a row: opened in its librarian window, or chosen on the module.
  void openHit(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const SoundEntry* hit(int row) const;
  WindowContext& ctx_;
  std::string dataDir_;
  SoundIndex index_;
  std::vector<std::size_t> found_;
  QLineEdit* find_ = nullptr;
  GridView* hits_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace quillon
