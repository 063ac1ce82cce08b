#include "emulator/virtual_module_file.h"

#include <sys/stat.h>

#include "device/session.h"
#include "files/file_io.h"

namespace quillon {

VirtualModuleLoad loadVirtualModule(VirtualModule& module, const std::string& dataDir) {
  // Keeps the module's temporary area and user memory between runs as one file, the buffer bytes
  // followed by the user bytes. Loading accepts only a file of exactly the combined length whose
  // two parts both assign. Otherwise the memory is zeroed and initialised. A file that exists but
  // cannot be used yields a message for the user and is moved aside.
  VirtualModuleLoad out;
  const std::string path = dataDir + "/" + kVirtualModuleFile;
  constexpr std::size_t kLength = kBufferSize + kUserSize;
  const ReadResult r = readWholeFile(path, kLength);
  if (r.bytes && r.bytes->size() == kLength) {
    const std::span<const Byte> all(*r.bytes);
    if (module.memory().XV_Buffer.assign(all.first(kBufferSize)) &&
        module.memory().XV_UserData.assign(all.subspan(kBufferSize))) {
      out.loaded = true;
      return out;
    }
  }
  // Zeroed first, so nothing left by a failed assign survives under the start content.
  module.memory().XV_Buffer.fill(0);
  module.memory().XV_UserData.fill(0);
  module.initialiseSounds();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return out;  // no file: a first start
  const auto length = fileLength(path);
  const std::string br(Session::LineBreak);
  out.problem = "File: " + path + br +
                (length && *length != kLength
                     ? "is " + std::to_string(*length) + " bytes long; the virtual module's " +
                           "memory is " + std::to_string(kLength) + " bytes."
                     : "cannot be read (" + r.error + ").") +
                br + "The virtual module starts with its initial sounds.";
  const KeptAside kept = keepAside(path);
  // An empty path from keepAside means the move failed, so the caller must not overwrite the file.
  out.keepFile = kept.path.empty();
  out.problem += br + (out.keepFile ? "It could not be kept aside (" + kept.error +
                                          "): the virtual module's memory is not saved at exit."
                                    : "The file is kept as " + kept.path + ".");
  return out;
}

WriteResult saveVirtualModule(const VirtualModule& module, const std::string& dataDir) {
  std::vector<Byte> all;
  all.reserve(kBufferSize + kUserSize);
  const auto b = module.memory().XV_Buffer.bytes();
  const auto u = module.memory().XV_UserData.bytes();
  all.insert(all.end(), b.begin(), b.end());
  all.insert(all.end(), u.begin(), u.end());
  return writeFileAtomic(dataDir + "/" + kVirtualModuleFile, all);
}

}  // namespace quillon
