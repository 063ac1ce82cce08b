#include "files/image_files.h"

namespace quillon {
namespace {

std::string pathIn(const std::filesystem::path& dataDir, std::string_view name) {
  return (dataDir / name).string();
}

// An image whose file is missing, unreadable or of another length starts from zero bytes.
// Padding or cutting a file of the wrong length would put its bytes at places they were never
// meant for, so none of it is used.
bool readImage(Image& image, const std::string& path) {
  const ReadResult read = readWholeFile(path, image.size());
  if (read.bytes && image.assign(*read.bytes)) return true;
  image.fill(0);
  return false;
}

}  // namespace

ImageFilesRead readImageFiles(Images& images, const std::filesystem::path& dataDir) {
  ImageFilesRead out;
  out.buffer = readImage(images.XV_Buffer, pathIn(dataDir, kBufferImageFile));
  out.user = readImage(images.XV_UserData, pathIn(dataDir, kUserImageFile));
  return out;
}

ImageFilesWritten writeImageFiles(const Images& images, const std::filesystem::path& dataDir) {
  ImageFilesWritten out;
  out.user = writeFileKeepingBackup(pathIn(dataDir, kUserImageFile), images.XV_UserData.bytes());
  out.buffer = writeFileKeepingBackup(pathIn(dataDir, kBufferImageFile), images.XV_Buffer.bytes());
  return out;
}

}  // namespace quillon
