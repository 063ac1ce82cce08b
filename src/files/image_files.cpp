#include "files/image_files.h"

#include <sys/stat.h>

#include "device/session.h"

namespace quillon {
namespace {

std::string pathIn(const std::filesystem::path& dataDir, std::string_view name) {
  return (dataDir / name).string();
}

// An image whose file is missing, unreadable or of another length starts from zero bytes.
// Padding or cutting a file of the wrong length would put its bytes at places they were never
// meant for, so none of it is used.
ImageFileRead readImage(Image& image, const std::string& path) {
  ImageFileRead out;
  out.path = path;
  out.expected = image.size();
  struct stat st {};
  out.present = ::stat(path.c_str(), &st) == 0;  // through a link; a dangling link is missing
  out.length = fileLength(path);
  if (out.present) {
    // A longer file is refused without reading it.
    const ReadResult read = readWholeFile(path, image.size());
    if (read.bytes && image.assign(*read.bytes)) {
      out.loaded = true;
      return out;
    }
    out.error =
        read.bytes || (out.length && *out.length != image.size()) ? "wrong length" : read.error;
  }
  image.fill(0);
  return out;
}

ImageFileWritten writeImage(const Image& image, const std::string& path,
                            const ImageFileRead* atStart) {
  ImageFileWritten out;
  if (atStart != nullptr && atStart->unused()) {
    const KeptAside kept = keepAside(path);
    if (!kept.path.empty()) {
      out.keptAs = kept.path;
    } else {
      struct stat st {};
      if (::lstat(writeTargetOf(path).c_str(), &st) == 0) {
        // Still there and it could not be moved: it is not replaced either.
        out.write.write = {
            false, "the file that was not loaded could not be kept aside (" + kept.error + ")"};
        return out;
      }
      // Gone meanwhile (the user moved it): nothing to keep.
    }
  }
  out.write = writeFileKeepingBackup(path, image.bytes());
  return out;
}

}  // namespace

ImageFilesRead readImageFiles(Images& images, const std::filesystem::path& dataDir) {
  ImageFilesRead out;
  out.buffer = readImage(images.XV_Buffer, pathIn(dataDir, kBufferImageFile));
  out.user = readImage(images.XV_UserData, pathIn(dataDir, kUserImageFile));
  return out;
}

std::string imageFileProblem(const ImageFileRead& read) {
  if (!read.unused()) return {};
  const std::string br(Session::LineBreak);
  const bool user = read.expected == kUserSize;
  std::string text = "File: " + read.path + br;
  if (read.length && *read.length != read.expected) {
    text += "is " + std::to_string(*read.length) + " bytes long; the " +
            (user ? "user memory" : "temporary area") + " image is " +
            std::to_string(read.expected) + " bytes.";
  } else {
    text += "cannot be read (" + read.error + ").";
  }
  text += br + "It was not loaded: the " + std::string(user ? "user memory" : "temporary area") +
          " starts empty." + br + "At exit it is kept aside, renamed with its date (" +
          std::filesystem::path(read.path).filename().string() +
          ".YYYYMMDD-HHMMSS), and a new file is written.";
  return text;
}

ImageFilesWritten writeImageFiles(const Images& images, const std::filesystem::path& dataDir,
                                  const ImageFilesRead& atStart) {
  ImageFilesWritten out;
  out.user = writeImage(images.XV_UserData, pathIn(dataDir, kUserImageFile), &atStart.user);
  out.buffer = writeImage(images.XV_Buffer, pathIn(dataDir, kBufferImageFile), &atStart.buffer);
  return out;
}

}  // namespace quillon
