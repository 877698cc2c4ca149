// Saving the memory image. Where replacing the file changes nothing about it but its bytes (a
// new name, or the operator's own regular file of one link and no extended attributes of its
// own, such as an ACL, in a folder without a default ACL), the image goes to a new file of a name
// of its own beside it, made with no rights for others, which takes the file's group before its
// first byte and its permission bits after its last (so that a write clears no set-id bit), and
// is renamed over it only once it is whole and on the disk; the folder, opened before the new
// file is made, is then put on the disk too. A save that fails before the rename, the rename
// itself included, leaves the old image as it was and nothing behind, and one that succeeds is
// on the disk, so a crash right after keeps it. The one failure after the rename is a disk that
// fails to take the folder: the save is reported as failed, and the name may hold the new image.
// Every signal that can wait does while that new file exists; SIGKILL cannot, nor can the two
// that the C library keeps for itself (32 and 33), which it takes out of any mask. Every other
// name (a symbolic link, another user's file, a file of several links, a device, a pipe) is
// opened and written in place, as the system resolves it, and put on the disk, so its owner,
// group, inode and attributes stay (but for the capabilities, which the system drops at any
// write) and the system's own checks on links in shared folders apply; so is a name whose
// folder refuses this user a new file or gives up no name, and one whose new file cannot be set
// up, or is refused the rename by a rule (a mount over the name, an immutable or append-only
// file). No open waits for a reader at the other end of a pipe, and a reader that leaves early
// fails the save instead of ending the run.
#include "driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace {
// Opens the file of that name for writing without waiting for a reader, so that a pipe with
// none fails at once, then makes its writes wait as usual; -1 when it does not open.
int OpenWithoutWaiting(const std::string& name, int flags) {
  const int fd = open(name.c_str(), flags | O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return -1;
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Writes every byte of the image; false when a write fails.
bool WriteAll(int fd, const std::string& image) {
  const char* at = image.data();
  std::size_t left = image.size();
  while (left > 0) {
    const ssize_t count = write(fd, at, left);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return false;
    at += count;
    left -= static_cast<std::size_t>(count);
  }
  return true;
}

// Puts what was written through fd on the disk; true also for a file that has no disk to put
// it on (a pipe, a device), which the system refuses to flush.
bool FlushToDisk(int fd) {
  return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// While it lives, a write to a pipe whose reader has gone fails (EPIPE) instead of ending the
// run; at its end that signal acts as it did before.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &earlier_);
  }
  ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &earlier_, nullptr); }
  IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
  IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

 private:
  struct sigaction earlier_ {};
};

// Creates or empties the file of that name and writes the image into it; true when every byte
// was written, put on the disk where there is one, and the file closed.
bool WriteInPlace(const std::string& name, const std::string& image) {
  const IgnoredBrokenPipe ignored;
  const int fd = OpenWithoutWaiting(name, O_CREAT | O_TRUNC);
  if (fd < 0)
    return false;
  const bool isWritten = WriteAll(fd, image) && FlushToDisk(fd);
  const bool isClosed = close(fd) == 0;
  return isWritten && isClosed;
}

// True when the folder certainly has no default ACL; false when it has one or the question
// cannot be answered.
bool HasNoDefaultAcl(const std::string& folder) {
  if (getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) >= 0)
    return false;
  return errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP;
}

// True when the folder takes new names but gives up none (the append-only attribute): a new
// file made there could neither take the target's place nor be removed again. Asked of the name,
// so that a folder that this user may not read answers too.
bool IsAppendOnly(const std::string& folder) {
  struct statx status {};
  return statx(AT_FDCWD, folder.c_str(), 0, 0, &status) == 0 &&
         (status.stx_attributes_mask & status.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// True when the file certainly has no extended attribute that a new file would not carry over,
// an ACL among them; the system's security label, which every file gets where the system keeps
// one, does not count. False when it has one or the question cannot be answered.
bool HasNoOwnAttributes(const std::string& name) {
  const ssize_t size = llistxattr(name.c_str(), nullptr, 0);
  if (size < 0)
    return errno == ENOTSUP || errno == EOPNOTSUPP;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t listed = llistxattr(name.c_str(), names.data(), names.size());
  if (listed < 0)
    return false;
  names.resize(static_cast<std::size_t>(listed));
  // Each name ends in a NUL.
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = std::min(names.find('\0', at), names.size());
    if (names.compare(at, end - at, "security.selinux") != 0)
      return false;
    at = end + 1;
  }
  return true;
}

// True when the existing file of that name opens for writing; opening it to append changes
// nothing.
bool IsWritable(const std::string& name) {
  const int fd = OpenWithoutWaiting(name, O_APPEND);
  return fd >= 0 && close(fd) == 0;
}

// The permission bits that a new file gets: all read and write bits less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// While it lives, every signal that can wait does; at its end the earlier mask comes back, and
// a signal that came meanwhile acts then, as it would have.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigfillset(&held);
    sigprocmask(SIG_BLOCK, &held, &earlier_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &earlier_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t earlier_{};
};

// The target's folder, opened before its new file is made, so that once the new file has taken
// the name nothing is left to fail but putting the folder on the disk. A folder that this user
// may not read is put there with the whole file system of the new file.
class FolderToFlush {
 public:
  explicit FolderToFlush(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        isUnreadable_(fd_ < 0 && errno == EACCES) {}
  ~FolderToFlush() {
    if (fd_ >= 0)
      close(fd_);
  }
  FolderToFlush(const FolderToFlush&) = delete;
  FolderToFlush& operator=(const FolderToFlush&) = delete;

  // False when the folder neither opened nor is merely unreadable: a save there cannot end on
  // the disk.
  bool IsReady() const { return fd_ >= 0 || isUnreadable_; }

  // Puts the folder's names on the disk, so that a crash finds the one that the rename gave;
  // fileFd is the new file, whose file system is flushed whole when the folder is unreadable.
  bool Flush(int fileFd) {
    if (fd_ < 0)
      return syncfs(fileFd) == 0;
    const bool isFlushed = FlushToDisk(fd_);
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 && isFlushed;
  }

 private:
  int fd_;
  bool isUnreadable_;
};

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

  // Gives the file the group of the file that it replaces, if it has another one.
  bool TakeGroupOf(const struct stat* replaced) const {
    if (replaced == nullptr)
      return true;
    struct stat own {};
    if (fstat(fd_, &own) != 0)
      return false;
    return own.st_gid == replaced->st_gid ||
           fchown(fd_, static_cast<uid_t>(-1), replaced->st_gid) == 0;
  }

  bool Write(const std::string& image) const { return WriteAll(fd_, image); }

  // Gives the file the permission bits of the file that it replaces, or, with none, those of a
  // new file.
  bool TakeModeOf(const struct stat* replaced) const {
    return fchmod(fd_, replaced == nullptr ? NewFileMode() : replaced->st_mode & 07777) == 0;
  }

  bool Flush() const { return FlushToDisk(fd_); }

  // Puts the file in the target's place; renameError_ says why it could not.
  bool Replace(const std::string& target) {
    isCreated_ = rename(name_.c_str(), target.c_str()) != 0;
    renameError_ = isCreated_ ? errno : 0;
    return !isCreated_;
  }

  // True when the rename was refused by a rule about the name rather than failed: a mount over
  // it (EBUSY), or a file or folder that the system keeps from being replaced (EPERM: the
  // immutable or append-only attribute, where the file system does not report it beforehand).
  // Only these send the image in place; a rename that failed (a disk error, no room for the
  // name, a quota, a file system now read-only, ...) fails the save, so that the old image
  // stays.
  bool IsRenameRefused() const { return renameError_ == EBUSY || renameError_ == EPERM; }

  int Descriptor() const { return fd_; }

  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  std::string name_;
  int fd_ = -1;
  // Why the file could not be made; 0 when it was.
  int createError_ = 0;
  // Why the rename failed; 0 when it did not.
  int renameError_ = 0;
  // The file exists under name_ and is still ours to remove.
  bool isCreated_ = false;
};

enum class AsideOutcome { kSaved, kFailed, kWriteInPlace };

// Writes the image to a new file beside the name and renames it over the name; replaced is the
// file there, or nullptr for a new name. The new file is gone again, and the signals no longer
// wait, before an in-place write is asked for.
AsideOutcome SaveAside(const std::string& name, const std::string& folder,
                       const struct stat* replaced, const std::string& image) {
  const HeldSignals held;
  FolderToFlush folderToFlush(folder);
  if (!folderToFlush.IsReady())
    return AsideOutcome::kFailed;
  if (IsAppendOnly(folder))
    return AsideOutcome::kWriteInPlace;
  AsideFile aside(folder);
  // Without its new file (no space, no free inode, a name too long, ...) the save keeps the old
  // image; only a folder that takes no new file from this user has the image written in place.
  if (!aside.IsCreated())
    return aside.IsRefused() ? AsideOutcome::kWriteInPlace : AsideOutcome::kFailed;
  // The group comes before the first byte, so that a file that cannot take it has cost no room
  // when the image goes in place instead; the permission bits come after the last, since a
  // change of group, and a write by a user who is not root, clear the set-id bits.
  if (!aside.TakeGroupOf(replaced))
    return AsideOutcome::kWriteInPlace;
  if (!aside.Write(image))
    return AsideOutcome::kFailed;
  if (!aside.TakeModeOf(replaced))
    return AsideOutcome::kWriteInPlace;
  if (!aside.Flush())
    return AsideOutcome::kFailed;
  if (!aside.Replace(name))
    return aside.IsRenameRefused() ? AsideOutcome::kWriteInPlace : AsideOutcome::kFailed;
  // The new image holds the name now, but until the folder is on the disk a crash could take
  // the rename back; a save whose folder the disk fails to take is reported as failed, though
  // the name may keep the new image.
  const bool isFlushed = folderToFlush.Flush(aside.Descriptor());
  return aside.Close() && isFlushed ? AsideOutcome::kSaved : AsideOutcome::kFailed;
}
}  // namespace

bool SaveImageFile(const std::string& name, const std::string& image) {
  struct stat target {};
  const bool isFound = lstat(name.c_str(), &target) == 0;
  const bool isAbsent = !isFound && errno == ENOENT;
  const bool isOwnFile = isFound && S_ISREG(target.st_mode) && target.st_nlink == 1 &&
                         target.st_uid == geteuid() && HasNoOwnAttributes(name);
  const std::string folder = FolderOf(name);
  if ((!isAbsent && !isOwnFile) || !HasNoDefaultAcl(folder))
    return WriteInPlace(name, image);
  if (isOwnFile && !IsWritable(name))
    return false;
  switch (SaveAside(name, folder, isOwnFile ? &target : nullptr, image)) {
    case AsideOutcome::kSaved:
      return true;
    case AsideOutcome::kFailed:
      return false;
    case AsideOutcome::kWriteInPlace:
      break;
  }
  return WriteInPlace(name, image);
}
