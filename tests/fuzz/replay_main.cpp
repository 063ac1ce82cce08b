// Runs a fuzz target without libFuzzer: the files named on the command line, then N seeded
// random inputs (mostly well-formed exclusive messages with random fields).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  long rounds = 10'000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
      rounds = std::stol(arg);
      continue;
    }
    std::ifstream in(arg, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::mt19937 random(12345);
  std::vector<std::uint8_t> bytes;
  for (long r = 0; r < rounds; ++r) {
    const std::size_t n = random() % 300;
    bytes.resize(n);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 128);
    if (n > 12 && random() % 2) {
      // A Roland header, so the deeper paths are reached.
      const std::uint8_t head[] = {0xF0, 0x41, 0x10, 0x00, 0x10, 0x12};
      std::copy(std::begin(head), std::end(head), bytes.begin());
      bytes[6] = static_cast<std::uint8_t>(
          std::array<int, 8>{1, 2, 0x10, 0x11, 0x1F, 0x20, 0x30, 0x40}[random() % 8]);
      bytes.back() = 0xF7;
    }
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  return EXIT_SUCCESS;
}
