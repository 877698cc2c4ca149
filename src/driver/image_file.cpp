// Saving the memory image. An image that replaces a file, or makes a new one, is written to a
// fresh file beside it and renamed into place only once every byte is out and the file is
// closed, so a failed save leaves the old image as it was and no cut-off image behind. What a
// rename cannot replace (a folder, a device, a FIFO, a file with other hard links) is written in
// place, as is everything when the folder takes no new file.
#include "driver.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {
namespace fs = std::filesystem;

// As many hops as the system itself follows before it calls a chain of links a loop.
constexpr int kMostLinkHops = 40;
// Names tried for the new file before the save falls back to writing in place.
constexpr int kMostAsideNames = 100;

// Writes the image whole and closes the file; true when both succeeded.
bool WriteAndClose(std::FILE* file, const std::string& image) {
  const bool isWritten = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  const bool isClosed = std::fclose(file) == 0;
  return isWritten && isClosed;
}

// Creates or empties the file of that name and writes the image into it.
bool WriteInPlace(const fs::path& name, const std::string& image) {
  std::FILE* const file = std::fopen(name.c_str(), "wb");
  return file != nullptr && WriteAndClose(file, image);
}

// The name that a chain of symbolic links finally leads to, whether that file exists or not
// (a relative link counts from its own folder); nothing for a loop.
std::optional<fs::path> FollowLinks(fs::path name) {
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(name, error)))
      return name;
    const fs::path target = fs::read_symlink(name, error);
    if (error)
      return std::nullopt;
    name = target.is_absolute() ? target : name.parent_path() / target;
  }
  return std::nullopt;
}

// Creates a new file of a short name of its own in folder; nullptr when the folder takes none.
std::FILE* CreateAsideFile(const fs::path& folder, fs::path& asideName) {
  for (int number = 0; number < kMostAsideNames; ++number) {
    asideName = folder / (".asm16-" + std::to_string(number) + ".tmp");
    errno = 0;
    std::FILE* const file = std::fopen(asideName.c_str(), "wbx");
    if (file != nullptr || errno != EEXIST)
      return file;
  }
  return nullptr;
}

// Writes the image beside target and renames it over target; the new file gets an old file's
// permission bits first. Any failure removes the new file and leaves target as it was.
bool WriteAside(std::FILE* file, const fs::path& asideName, const fs::path& target,
                bool isReplacing, const std::string& image) {
  std::error_code error;
  bool isSaved = WriteAndClose(file, image);
  if (isSaved && isReplacing) {
    const fs::perms mode = fs::status(target, error).permissions();
    if (!error)
      fs::permissions(asideName, mode & fs::perms::mask, fs::perm_options::replace, error);
    isSaved = !error;
  }
  if (isSaved) {
    fs::rename(asideName, target, error);
    isSaved = !error;
  }
  if (!isSaved)
    fs::remove(asideName, error);
  return isSaved;
}

// True when the file of that name opens for writing; opening it to append changes nothing.
bool IsWritable(const fs::path& name) {
  std::FILE* const file = std::fopen(name.c_str(), "ab");
  return file != nullptr && std::fclose(file) == 0;
}
}  // namespace

bool WriteImageFile(const std::string& name, const std::string& image) {
  // The system would read the name only up to a NUL, so no file has a name that holds one.
  if (name.find('\0') != std::string::npos)
    return false;
  const std::optional<fs::path> target = FollowLinks(name);
  if (!target)
    return false;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(*target, error);
  const bool isAbsent = status.type() == fs::file_type::not_found;
  const bool isSingleFile =
      fs::is_regular_file(status) && fs::hard_link_count(*target, error) == 1 && !error;
  if (!isAbsent && !isSingleFile)
    return WriteInPlace(*target, image);
  if (isSingleFile && !IsWritable(*target))
    return false;
  fs::path asideName;
  std::FILE* const file = CreateAsideFile(target->parent_path(), asideName);
  if (file == nullptr)
    return WriteInPlace(*target, image);
  return WriteAside(file, asideName, *target, isSingleFile, image);
}
