#include "emulator/virtual_module_file.h"

#include "files/file_io.h"

namespace quillon {

bool loadVirtualModule(VirtualModule& module, const std::string& dataDir) {
  const std::string path = dataDir + "/" + kVirtualModuleFile;
  const ReadResult r = readWholeFile(path, kBufferSize + kUserSize);
  if (r.bytes && r.bytes->size() == kBufferSize + kUserSize) {
    const std::span<const Byte> all(*r.bytes);
    if (module.memory().XV_Buffer.assign(all.first(kBufferSize)) &&
        module.memory().XV_UserData.assign(all.subspan(kBufferSize))) {
      return true;
    }
  }
  module.memory().XV_Buffer.fill(0);
  module.memory().XV_UserData.fill(0);
  module.initialiseSounds();
  return false;
}

bool saveVirtualModule(const VirtualModule& module, const std::string& dataDir) {
  std::vector<Byte> all;
  all.reserve(kBufferSize + kUserSize);
  const auto b = module.memory().XV_Buffer.bytes();
  const auto u = module.memory().XV_UserData.bytes();
  all.insert(all.end(), b.begin(), b.end());
  all.insert(all.end(), u.begin(), u.end());
  return writeFileAtomic(dataDir + "/" + kVirtualModuleFile, all).ok;
}

}  // namespace quillon
