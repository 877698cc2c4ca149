// Saving the memory image. Where replacing the file changes nothing about it but its bytes (a
// new name, or the operator's own regular file of one link and no access ACL, in a folder
// without a default ACL), the image goes to a new file of a name of its own beside it, which
// takes the file's group and permission bits before a byte is written and is renamed over it
// only once it is whole and closed: a save that fails for any reason leaves the old image as it
// was and nothing behind. Every other name (a symbolic link, another user's file, a file of
// several links, a device) is opened and written in place, as the system resolves it, so its
// owner, group, inode and ACLs stay and the system's own checks on links in shared folders
// apply; so is a name whose folder refuses this user a new file, and one whose new file cannot
// be set up or renamed over it.
#include "driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Creates or empties the file of that name and writes the image into it; true when every byte
// was written and the file closed.
bool WriteInPlace(const std::string& name, const std::string& image) {
  std::FILE* const file = std::fopen(name.c_str(), "wb");
  if (file == nullptr)
    return false;
  const bool isWritten = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  const bool isClosed = std::fclose(file) == 0;
  return isWritten && isClosed;
}

// True when the file or folder certainly has no ACL of that kind; false when it has one or the
// question cannot be answered.
bool HasNoAcl(const std::string& path, const char* kind) {
  if (getxattr(path.c_str(), kind, nullptr, 0) >= 0)
    return false;
  return errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP;
}

// True when the file of that name opens for writing; opening it to append changes nothing.
bool IsWritable(const std::string& name) {
  std::FILE* const file = std::fopen(name.c_str(), "ab");
  return file != nullptr && std::fclose(file) == 0;
}

// The permission bits that a new file gets: all read and write bits less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// A new file in the target's folder, of a name that nobody can guess or hold in advance, made
// and opened exclusively with no rights for others; files that others or earlier runs left
// there are never touched. It is removed when it goes out of scope before it has taken the
// target's place, so an early return or an exception leaves nothing behind.
class AsideFile {
 public:
  explicit AsideFile(const std::string& folder) : name_(folder + "/.asm16-XXXXXX") {
    fd_ = mkostemp(name_.data(), O_CLOEXEC);
    createError_ = fd_ < 0 ? errno : 0;
    isCreated_ = fd_ >= 0;
  }
  ~AsideFile() {
    if (fd_ >= 0)
      close(fd_);
    if (isCreated_)
      unlink(name_.c_str());
  }
  AsideFile(const AsideFile&) = delete;
  AsideFile& operator=(const AsideFile&) = delete;

  bool IsCreated() const { return isCreated_; }
  // True when the file was not made only because the folder takes no new file from this user.
  bool IsRefused() const { return createError_ == EACCES || createError_ == EPERM; }

  // Gives the file the group and permission bits that it is to keep: those of the file that it
  // replaces, or, with none, those of a new file.
  bool TakeModeOf(const struct stat* replaced) {
    if (replaced == nullptr)
      return fchmod(fd_, NewFileMode()) == 0;
    struct stat own {};
    if (fstat(fd_, &own) != 0)
      return false;
    if (own.st_gid != replaced->st_gid &&
        fchown(fd_, static_cast<uid_t>(-1), replaced->st_gid) != 0)
      return false;
    return fchmod(fd_, replaced->st_mode & 07777) == 0;
  }

  // Writes the image whole and closes the file; true when both succeeded.
  bool WriteAndClose(const std::string& image) {
    const char* at = image.data();
    std::size_t left = image.size();
    while (left > 0) {
      const ssize_t count = write(fd_, at, left);
      if (count < 0 && errno == EINTR)
        continue;
      if (count <= 0)
        return false;
      at += count;
      left -= static_cast<std::size_t>(count);
    }
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

  // Puts the file in the target's place.
  bool Replace(const std::string& target) {
    isCreated_ = rename(name_.c_str(), target.c_str()) != 0;
    return !isCreated_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  // Why the file could not be made; 0 when it was.
  int createError_ = 0;
  // The file exists under name_ and is still ours to remove.
  bool isCreated_ = false;
};

bool SaveImage(const std::string& name, const std::string& image) {
  struct stat target {};
  const bool isFound = lstat(name.c_str(), &target) == 0;
  const bool isAbsent = !isFound && errno == ENOENT;
  const bool isOwnFile = isFound && S_ISREG(target.st_mode) && target.st_nlink == 1 &&
                         target.st_uid == geteuid() && HasNoAcl(name, "system.posix_acl_access");
  const std::string folder = FolderOf(name);
  if ((!isAbsent && !isOwnFile) || !HasNoAcl(folder, "system.posix_acl_default"))
    return WriteInPlace(name, image);
  if (isOwnFile && !IsWritable(name))
    return false;
  AsideFile aside(folder);
  // Without its new file (no space, no free inode, a name too long, ...) the save keeps the old
  // image; only a folder that takes no new file from this user has the image written in place.
  if (!aside.IsCreated())
    return aside.IsRefused() && WriteInPlace(name, image);
  if (!aside.TakeModeOf(isOwnFile ? &target : nullptr))
    return WriteInPlace(name, image);
  if (!aside.WriteAndClose(image))
    return false;
  return aside.Replace(name) || WriteInPlace(name, image);
}
}  // namespace

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool WriteImageFile(const std::string& name, const std::string& image) {
  if (!CanNameFile(name))
    return false;
  try {
    return SaveImage(name, image);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
