// quillon-cli: the editor's core from the command line.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/event_loop.h"
#include "midi/midi_systems.h"

namespace {

void onSignal(int) {
  quillon::EventLoop::requestStop();
}

void usage(std::ostream& out) {
  out << "usage: quillon-cli <command> [arguments]\n"
         "  ports [--api jack|alsa]            list MIDI inputs and outputs\n"
         "  rq1 <address> <size> [--device-id N]\n"
         "                                     print the data request, framed, as hex\n"
         "  dt1 <address> <data...> [--device-id N]\n"
         "                                     print the data set, framed, as hex\n"
         "  info <file>                        kind of a data, .syx or .mid file, what it holds\n"
         "  convert <in> <out>                 between data files (.xv5, .xbt, ...) and .syx\n"
         "  check <file>                       exit 1, with the reason, on anything malformed\n"
         "  demo [--api jack|alsa]             list ports and talk to the virtual module\n"
         "  names <bank> [patch|rhythm|perf] [--data-dir DIR]\n"
         "                                     the bank catalogue's names of a bank\n"
         "  identify                           who the module is: maker, family, software,\n"
         "                                     device id, parts\n"
         "  backup --what W --out FILE [--partial] [--quiet]\n"
         "                                     receive W (user, performances, patches, rhythms,\n"
         "                                     temporary, system, all) into a data file, .syx\n"
         "                                     or .mid; --partial (.syx or .mid) keeps the items\n"
         "                                     that arrived whole when the backup is cut short\n"
         "  restore FILE [--to-user N] [--no-verify] [--no-backup] [--repair N] [--yes]\n"
         "          [--quiet]                  send a file to the module and read it back\n"
         "                                     (--yes: send a file that takes minutes)\n"
         "  --verbose (anywhere) also prints what the MIDI libraries say\n"
         "  the module commands take [--port NAME|INDEX] [--api jack|alsa] [--window N]\n"
         "  [--parts 16|32] [--data-dir DIR] [--timeout MS] [--retries N] [--gap MS] [--baud N]\n"
         "  (time-out 1500 ms and 2 retries a request; --gap 0 --baud 0 only for a software\n"
         "  module on a virtual port)\n"
         "addresses and sizes are 8 hex digits (1F000000) or 4 hex bytes (1F 00 00 00);\n"
         "N is the device id the module shows (17-32) or its byte (0x10-0x1F).\n"
         "backup and restore exit 0 when everything arrived (restore: every item read back\n"
         "equal), 1 when not (stopped, no answer, damaged data, a difference), 2 when misused.\n";
}

}  // namespace

// Takes the first argument as the command and hands the rest to the matching function in
// quillon::cli, whose int result becomes the exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    usage(std::cout);
    // No arguments at all is misuse and exits 2, like an unknown command, while an explicit
    // request for help exits 0.
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  // The command word is removed so each command sees only its own options and operands.
  args.erase(args.begin());
  // The MIDI libraries' own messages reach the terminal only with --verbose.
  const auto verbose = std::find(args.begin(), args.end(), "--verbose");
  quillon::setMidiLibraryEcho(verbose != args.end());
  // The echo setting is made first; then only the first --verbose found is removed, so the
  // commands never see it among their arguments.
  if (verbose != args.end()) args.erase(verbose);
  // Message routing is set up after the echo choice and before any command runs.
  quillon::routeMidiLibraryMessages();
  using namespace quillon::cli;
  // Each command gets standard output for results and standard error for problems.
  if (command == "ports") return ports(args, std::cout, std::cerr);
  if (command == "rq1") return rq1(args, std::cout, std::cerr);
  if (command == "dt1") return dt1(args, std::cout, std::cerr);
  if (command == "info") return info(args, std::cout, std::cerr);
  if (command == "convert") return convert(args, std::cout, std::cerr);
  if (command == "check") return check(args, std::cout, std::cerr);
  if (command == "demo") return demo(args, std::cout, std::cerr);
  if (command == "names") return names(args, std::cout, std::cerr);
  // Handlers are installed only for these three commands; the other commands keep the default
  // behaviour, where Ctrl+C ends the program at once.
  if (command == "identify" || command == "backup" || command == "restore") {
    // Ctrl+C ends the command between messages, and what is queued is still sent.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (command == "identify") return identify(args, std::cout, std::cerr);
    if (command == "backup") return backup(args, std::cout, std::cerr);
    // Only restore is left in this branch.
    return restore(args, std::cout, std::cerr);
  }
  // Any other word is misuse: the usage goes to standard error and the exit status is 2, as the
  // usage text says.
  std::cerr << "quillon-cli: unknown command '" << command << "'\n";
  usage(std::cerr);
  return 2;
}
