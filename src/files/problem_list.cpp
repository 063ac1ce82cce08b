/*
 * Turns a problem list into report lines: the kept texts, then one line counting the problems
 * whose text was dropped.
 */
#include "files/problem_list.h"

#include "device/names.h"

namespace quillon {

std::vector<std::string> ProblemList::lines() const {
  std::vector<std::string> out = kept_;
  if (total_ > kept_.size())
    out.push_back("... and " + groupedNumber(total_ - kept_.size()) + " more");
  return out;
}

}  // namespace quillon
