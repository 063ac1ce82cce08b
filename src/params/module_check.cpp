/*
 * Checks the edited item against the module by reading its blocks back through the verifier,
 * keeping them aside and comparing them with the editor's image. start builds a write plan from
 * the image, records one ReadBack per planned block and registers as the kModuleCheck observer, so
 * each read-back block reaches comparedOnly instead of the image. It also wraps the verifier's
 * finished callback; when that fires, a zero-delay timer runs finish, which puts the old callback
 * back and turns the read-back into differences_ and unanswered_. sendEditorValues and
 * takeModuleValues then act on indices into differences_ and remove the rows they mend.
 */
#include "params/module_check.h"

#include <algorithm>

#include "device/engine.h"
#include "params/param_editor.h"

namespace quillon {

namespace {

// Joins the count and a noun phrase, using the singular text only for exactly 1: 1 gives "1
// parameter differs", while 0 and 3 take the plural.
std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ModuleCheck::ModuleCheck(ParamEditor& door, Engine& engine) : door_(door), engine_(engine) {}

// Cancels a pending finish timer, because its lambda captures this. If a read is still running,
// leaves the exchange and gives the verifier back its previous finished callback, so neither calls
// into a destroyed check.
ModuleCheck::~ModuleCheck() {
  if (finishTimer_) engine_.exchange.scheduler().cancel(*finishTimer_);
  if (state_ == CheckState::kReading) {
    engine_.exchange.forget(ExchangeRole::kModuleCheck, this);
    engine_.verifier.finished = std::move(verifierFinished_);
  }
}

// Returns false and sets a status text when refused; otherwise starts an asynchronous read and
// returns true before any block comes back.
bool ModuleCheck::start(EditArea area) {
  Session& s = engine_.session;
  if (area == EditArea::kSystem) {
    status("Check works on a patch, a rhythm set or a performance");
    return false;
  }
  // The module counts as busy while this check is reading, while the verifier runs anything else,
  // and while any session transfer is in progress.
  if (state_ == CheckState::kReading || engine_.verifier.running() ||
      s.TransferState != transfer::kNone) {
    status("Check: the module is busy. Check again when the transfer has ended");
    return false;
  }
  // The plan is built from the editor's own image, so it lists exactly the blocks the editor would
  // send for this item. That is the set of blocks that gets compared.
  WritePlan plan;
  const int parts = s.partCount();
  if (area == EditArea::kPerformance) {
    plan = performanceDataPlan(s.images, parts);
  } else {
    const ItemKind kind = area == EditArea::kPatch ? ItemKind::kPatch : ItemKind::kRhythm;
    plan = itemPlan(kind, kTemporaryIndex, readItem(s.images, kind, kTemporaryIndex), parts);
  }
  // One ReadBack per planned block, in plan order, starts with no bytes and no answer. This order
  // is the order in which differences_ and unanswered_ are filled later.
  blocks_.clear();
  for (const PlannedBlock& b : plan) blocks_.push_back({b.ref, {}, false});
  differences_.clear();
  unanswered_.clear();
  area_ = area;
  state_ = CheckState::kReading;
  // While registered, the exchange offers each received block to comparedOnly first.
  engine_.exchange.observe(ExchangeRole::kModuleCheck, this);
  // The verified read ends inside its own callback: the check ends a moment later.
  verifierFinished_ = engine_.verifier.finished;
  // Calls the saved callback first so earlier listeners still hear the end. The finishTimer_ test
  // means a second finished signal, arriving before the timer fires, does not schedule finish
  // twice. finish runs from the timer rather than here because it replaces
  // engine_.verifier.finished, the function that is running at that moment.
  engine_.verifier.finished = [this] {
    if (verifierFinished_) verifierFinished_();
    if (finishTimer_) return;
    finishTimer_ = engine_.exchange.scheduler().after(Micros{0}, [this] {
      finishTimer_.reset();
      finish();
    });
  };
  // Lower-cases ASCII capitals only, by adding 32: "Performance" becomes "performance".
  std::string what(areaName(area));
  std::transform(what.begin(), what.end(), what.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  status("Check: reading the " + what + " back from the module");
  notify();
  engine_.verifier.add(plan);
  return true;
}

// Returns false outside a read, for a block not in the plan, or for one the memory map cannot
// locate. In those cases the data is not taken here.
bool ModuleCheck::comparedOnly(const Located& at, std::span<const Byte> data) {
  if (state_ != CheckState::kReading) return false;
  const auto it = std::find_if(blocks_.begin(), blocks_.end(),
                               [&](const ReadBack& b) { return b.ref == at.ref; });
  const auto span = locate(at.ref);
  if (it == blocks_.end() || !span) return false;
  // The first data for a block seeds the copy with the editor's whole block. Bytes the module
  // never sends therefore compare equal instead of showing up as differences.
  if (it->bytes.empty()) it->bytes = readBlock(engine_.session.images, at.ref, 0, span->size);
  // Copies at the data's offset, clipped at the block's end. Example: in a 10-byte block, 4 bytes
  // at offset 8 write only bytes 8 and 9.
  for (std::size_t i = 0; i < data.size() && at.offset + i < it->bytes.size(); ++i) {
    it->bytes[at.offset + i] = data[i];
  }
  it->answered = true;
  return true;
}

void ModuleCheck::finish() {
  // Stops the interception and restores the verifier's callback before comparing, so later
  // verified reads behave as they did before the check.
  engine_.exchange.forget(ExchangeRole::kModuleCheck, this);
  engine_.verifier.finished = std::move(verifierFinished_);
  verifierFinished_ = {};
  state_ = CheckState::kDone;
  const MfxCatalogue& catalogue = door_.effects().catalogue();
  for (const ReadBack& b : blocks_) {
    if (!b.answered) {
      unanswered_.push_back(b.ref);
      continue;
    }
    const auto editor = readBlock(engine_.session.images, b.ref, 0, b.bytes.size());
    // A differing byte range can span several fields of which only some differ. Each field inside
    // it is compared again, and equal ones are skipped.
    for (const ByteRange& r : differingFields(b.ref, 0, editor, b.bytes)) {
      for (const ParamField& f : fieldsIn(b.ref, r.offset, r.length)) {
        const auto from = static_cast<std::ptrdiff_t>(f.offset);
        const auto to = static_cast<std::ptrdiff_t>(f.offset + f.size);
        if (std::equal(editor.begin() + from, editor.begin() + to, b.bytes.begin() + from)) {
          continue;
        }
        // The name and both value texts are rendered the same way, one from the editor's bytes and
        // one from the module's, with the effect catalogue for effect parameters.
        differences_.push_back({b.ref, f, fieldName(b.ref, f, editor, catalogue),
                                fieldValue(b.ref, f, editor, catalogue),
                                fieldValue(b.ref, f, b.bytes, catalogue)});
      }
    }
  }
  // With 2 differences and 1 silent block, the text reads "Check: 2 parameters differ, 1 block got
  // no answer".
  if (differences_.empty() && unanswered_.empty()) {
    status("Check: the module holds what the editor shows");
  } else {
    std::string text = "Check: ";
    if (!differences_.empty())
      text += counted(differences_.size(), "parameter differs", "parameters differ");
    if (!differences_.empty() && !unanswered_.empty()) text += ", ";
    if (!unanswered_.empty())
      text += counted(unanswered_.size(), "block got no answer", "blocks got no answer");
    status(text);
  }
  notify();
}

// An empty selection means every difference. Otherwise out-of-range indices are dropped and the
// rest sorted and de-duplicated: with 6 differences, {5, 1, 5, 99} gives {1, 5}.
std::vector<std::size_t> ModuleCheck::chosen(std::span<const std::size_t> which) const {
  std::vector<std::size_t> rows;
  if (which.empty()) {
    for (std::size_t i = 0; i < differences_.size(); ++i) rows.push_back(i);
    return rows;
  }
  for (std::size_t i : which) {
    if (i < differences_.size()) rows.push_back(i);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void ModuleCheck::drop(const std::vector<std::size_t>& rows) {
  // Erases from the highest index down so earlier erasures do not shift the indices still to come.
  // This relies on the rows being sorted and unique, as chosen returns them.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    differences_.erase(differences_.begin() + static_cast<std::ptrdiff_t>(*it));
  }
}

std::size_t ModuleCheck::sendEditorValues(std::span<const std::size_t> which) {
  const auto rows = chosen(which);
  if (rows.empty()) return 0;
  std::vector<ByteRange> ranges;
  // Every chosen row contributes a byte range to send, even when its read-back block is not found
  // below.
  for (std::size_t i : rows) {
    const CheckDifference& d = differences_[i];
    ranges.push_back({d.ref, d.field.offset, d.field.size});
    // From now on the module holds the editor's values.
    const auto it = std::find_if(blocks_.begin(), blocks_.end(),
                                 [&](const ReadBack& b) { return b.ref == d.ref; });
    if (it == blocks_.end()) continue;
    const auto editor = readBlock(engine_.session.images, d.ref, d.field.offset, d.field.size);
    std::copy(editor.begin(), editor.end(),
              it->bytes.begin() + static_cast<std::ptrdiff_t>(d.field.offset));
  }
  sendRanges(door_, std::move(ranges));
  // Rows are dropped only after the loop, because the loop reads differences_ by these indices.
  drop(rows);
  status("Check: sent the editor's values of " + counted(rows.size(), "parameter", "parameters") +
         " to the module");
  notify();
  return rows.size();
}

std::size_t ModuleCheck::takeModuleValues(std::span<const std::size_t> which) {
  const auto rows = chosen(which);
  if (rows.empty()) return 0;
  std::vector<ByteRun> runs;
  for (std::size_t i : rows) {
    const CheckDifference& d = differences_[i];
    const auto it = std::find_if(blocks_.begin(), blocks_.end(),
                                 [&](const ReadBack& b) { return b.ref == d.ref; });
    if (it == blocks_.end()) continue;
    // Each run points into the read-back bytes of blocks_ without copying them, so blocks_ must
    // stay unchanged until showRuns returns.
    runs.push_back(
        {d.ref, d.field.offset, std::span(it->bytes).subspan(d.field.offset, d.field.size)});
  }
  showRuns(door_, runs);
  drop(rows);
  status("Check: took the module's values of " + counted(rows.size(), "parameter", "parameters"));
  notify();
  return rows.size();
}

// Tells the windows the area, the state and how many differences remain.
void ModuleCheck::notify() {
  engine_.session.views().windowAction(
      action::ModuleCheck{area_, state_, static_cast<int>(differences_.size())});
}

void ModuleCheck::status(const std::string& text) {
  engine_.session.views().statusText(StatusTarget::kStatus, text);
}

}  // namespace quillon
