// The two image files that carry XV_Buffer and XV_UserData from one run to the next:
// buffxv5.dat and userxv5.dat in the per-user data folder, each the whole image with nothing
// added. They are read at start and written at exit; each write keeps the previous file as
// <name>.bak.
#pragma once

#include <filesystem>
#include <string_view>

#include "device/image.h"
#include "files/file_io.h"

namespace quillon {

inline constexpr std::string_view kBufferImageFile = "buffxv5.dat";
inline constexpr std::string_view kUserImageFile = "userxv5.dat";

struct ImageFilesRead {
  bool buffer = false;  // XV_Buffer came from its file
  bool user = false;    // XV_UserData came from its file
};
// Reads both files into the images. A missing or unreadable file, or one whose length is not
// its image's, leaves that image all zero bytes; nothing is shown (the caller may log).
ImageFilesRead readImageFiles(Images& images, const std::filesystem::path& dataDir);

struct ImageFilesWritten {
  BackedUpWrite user;
  BackedUpWrite buffer;
};
// Writes userxv5.dat from XV_UserData, then buffxv5.dat from XV_Buffer, each to a temporary
// file renamed over the old one, which becomes <name>.bak. A failed write leaves that file
// and its .bak as they were; the other file is still written.
[[nodiscard]] ImageFilesWritten writeImageFiles(const Images& images,
                                                const std::filesystem::path& dataDir);

}  // namespace quillon
