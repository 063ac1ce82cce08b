// The two image files that carry XV_Buffer and XV_UserData from one run to the next:
// buffxv5.dat and userxv5.dat in the per-user data folder, each the whole image with nothing
// added. They are read at start and written at exit; each write keeps the previous file as
// <name>.bak.
//
// A file that is there but can't be loaded (another length, unreadable) is the user's data all
// the same: the caller says so at start, and at exit the file is kept aside (renamed with its
// date) before a new one is written, so neither it nor the .bak generation is replaced by an
// image the program never loaded.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "device/image.h"
#include "files/file_io.h"

namespace quillon {

inline constexpr std::string_view kBufferImageFile = "buffxv5.dat";
inline constexpr std::string_view kUserImageFile = "userxv5.dat";

struct ImageFileRead {
  std::string path;
  bool loaded = false;                // the image came from its file
  bool present = false;               // something is there under the file's name
  std::optional<std::size_t> length;  // the file's length, when it is a plain file
  std::size_t expected = 0;           // the image's length
  std::string error;                  // why a present file was not loaded
  // There is a file, and it was not loaded: it must not be replaced at exit.
  bool unused() const { return present && !loaded; }
};
struct ImageFilesRead {
  ImageFileRead buffer;  // XV_Buffer, buffxv5.dat
  ImageFileRead user;    // XV_UserData, userxv5.dat
};
// Reads both files into the images. A missing or unreadable file, or one whose length is not
// its image's, leaves that image all zero bytes. Nothing is shown and nothing written.
ImageFilesRead readImageFiles(Images& images, const std::filesystem::path& dataDir);

// What to tell the user at start about a file that is there but was not loaded: the file, its
// length and the image's length (or why it could not be read), and that it will be kept aside
// at exit. Empty for a loaded or missing file.
std::string imageFileProblem(const ImageFileRead& read);

struct ImageFileWritten {
  BackedUpWrite write;
  std::string keptAs;  // where the file that was not loaded at start went
};
struct ImageFilesWritten {
  ImageFileWritten user;
  ImageFileWritten buffer;
  bool ok() const { return user.write.write.ok && buffer.write.write.ok; }
};
// Writes userxv5.dat from XV_UserData, then buffxv5.dat from XV_Buffer, each to a temporary
// file renamed over the old one, which becomes <name>.bak. A file that was there but not loaded
// at start (see `atStart`) is first renamed with its date; it then leaves no .bak, so the .bak
// stays the last generation the program did load. If it can't be moved, its image is not
// written. A failed write leaves that file and its .bak as they were; the other file is still
// written.
[[nodiscard]] ImageFilesWritten writeImageFiles(const Images& images,
                                                const std::filesystem::path& dataDir,
                                                const ImageFilesRead& atStart = {});
}  // namespace quillon
