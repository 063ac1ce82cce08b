// A list of problems found in outside input that stays small whatever the input: the first
// ones are kept word for word, the rest only counted, so a hostile file of millions of broken
// messages costs memory for a thousand lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

class ProblemList {
 public:
  static constexpr std::size_t kKept = 1000;

  // Whether the next problem's text will be kept (build the text only then).
  bool keepsNext() const { return kept_.size() < kKept; }
  void add(std::string text) {
    if (keepsNext()) kept_.push_back(std::move(text));
    ++total_;
  }
  // Counts a problem without its text (when keepsNext() is false).
  void count() { add({}); }

  bool empty() const { return total_ == 0; }
  std::size_t total() const { return total_; }
  const std::vector<std::string>& kept() const { return kept_; }
  const std::string& operator[](std::size_t i) const { return kept_[i]; }
  const std::string& front() const { return kept_.front(); }
  // The kept lines, and "... and 2,345,678 more" when some were only counted.
  std::vector<std::string> lines() const;

 private:
  std::vector<std::string> kept_;
  std::size_t total_ = 0;
};

}  // namespace quillon
