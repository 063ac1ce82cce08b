// How long the bulk receives take over a modelled MIDI cable (31,250 baud both ways) in
// virtual time, against the wire limit: the bytes the module must send at 3,125 bytes a second.
#include <cstdio>

#include "tests/support/rig.h"

using namespace quillon;

namespace {

struct Job {
  const char* name;
  BulkChoice choice;
  Byte patchType;
};

void run(const Job& job, const LinkModel& model, ExchangeSettings settings, const char* link) {
  test::Rig rig(model, settings);
  test::setPatchTypes(rig.module.memory(), ItemKind::kUserPatch, job.patchType);
  BulkReceive receive(rig.session, rig.engine.exchange);
  receive.choose(job.choice);
  receive.start();
  rig.run();
  const double seconds = static_cast<double>(rig.clock.now().count()) / 1e6;
  const auto& stats = rig.link.stats();
  const double wireLimit = static_cast<double>(stats.bytesFromModule) / 3125.0;
  std::printf(
      "%-32s %-8s %3lld ms  window %d  %7.1f s  %6zu requests  %7zu bytes from module  "
      "limit %6.1f s  ratio %4.2f  %s\n",
      job.name, link, static_cast<long long>(model.replyLatency.count() / 1000), settings.window,
      seconds, stats.messagesToModule, stats.bytesFromModule, wireLimit, seconds / wireLimit,
      receive.state().status.c_str());
}

void run(const Job& job, Micros latency, int window) {
  ExchangeSettings settings;
  settings.window = window;
  run(job, LinkModel::din(latency), settings, "DIN");
}

}  // namespace

int main() {
  const Job jobs[] = {
      {"Performance User Bank", BulkChoice::kPerformanceBank, 0},
      {"Patch User Bank (4 tones)", BulkChoice::kPatchBank, 0},
      {"Patch User Bank (split keys)", BulkChoice::kPatchBank, 1},
      {"Rhythm User Bank", BulkChoice::kRhythmBank, 0},
      {"All User Data (4-tone patches)", BulkChoice::kAllUserData, 0},
  };
  std::printf("bulk receive over a modelled DIN cable (virtual time)\n");
  for (int ms : {0, 5, 20}) {
    for (const Job& job : jobs) {
      for (int window : {1, 2, 4}) run(job, std::chrono::milliseconds(ms), window);
    }
  }
  // A module that loses one answer in twenty: on a DIN cable with the default time-out, and
  // on a virtual port as xv-module has it (no time on the wire, an answer 1 ms after its
  // request) with a short time-out and more retries, as a software module is asked.
  std::printf("\nthe same with 5 %% of the answers lost (window 1 the reference)\n");
  const Job lossy[] = {jobs[3], jobs[1]};
  for (const Job& job : lossy) {
    for (int window : {1, 4, 8}) {
      LinkModel din = LinkModel::din(std::chrono::milliseconds(5));
      din.dropAnswers = 0.05;
      din.seed = 7;
      ExchangeSettings settings;
      settings.window = window;
      run(job, din, settings, "DIN");
    }
    for (int window : {1, 4, 8}) {
      LinkModel port;
      port.replyLatency = std::chrono::milliseconds(1);
      port.dropAnswers = 0.05;
      port.seed = 7;
      ExchangeSettings settings;
      settings.window = window;
      settings.answerTimeout = std::chrono::milliseconds(300);
      settings.retries = 5;
      run(job, port, settings, "virtual");
    }
  }
  return 0;
}
