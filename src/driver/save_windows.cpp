// Saving the memory image on Windows, its lines ended by CR LF. A new name, or the operator's
// own plain file (no reparse point such as a symbolic link or junction, one link, not
// read-only), gets the image through a new file of a name of its own beside it, made with
// CREATE_NEW, written whole and flushed, which only then takes the name: ReplaceFileW over an
// image, which keeps its ACL, streams and creation time (its hidden, system, archive and
// not-indexed attributes the new file takes itself), MoveFileExW for a new name, which fails
// rather than replace a file made meanwhile. A replacement that another program's open file
// holds up is tried again for about a second. A save that fails before the image has the name
// leaves the old image as it was and no new file; a read-only image is never replaced. Every
// other name (a link, a file of several links, a device) is written in place as the system
// resolves it, and so is a name whose folder takes no new file from this user. A console
// control event (Ctrl+C, Ctrl+Break, closing the window) waits while the new file exists.
#define _CRT_RAND_S  // rand_s, the system's random numbers: stdlib.h declares it only so
#include "driver.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
namespace fs = std::filesystem;

// The attributes that a replaced image keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// How often, and how many milliseconds apart, a replacement held up by another program's open
// file is tried: about a second in all.
constexpr int kReplaceTries = 10;
constexpr DWORD kReplaceWait = 100;
// New names tried for the new file before the save gives up; one that exists is never opened.
constexpr int kAsideNameTries = 8;
// The most bytes handed to one WriteFile.
constexpr std::size_t kWriteChunk = std::size_t{1} << 30;

// The image with each line ended by CR LF.
std::string WithCrLf(const std::string& image) {
  std::string text;
  text.reserve(image.size() + image.size() / 4);
  for (const char letter : image) {
    if (letter == '\n')
      text += '\r';
    text += letter;
  }
  return text;
}

// Writes every byte; false when a write fails.
bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min(bytes.size() - at, kWriteChunk));
    DWORD written = 0;
    if (WriteFile(file, bytes.data() + at, wanted, &written, nullptr) == 0 || written == 0)
      return false;
    at += written;
  }
  return true;
}

// Puts what was written on the disk; true also for a file that has none (a device, a pipe),
// which is not flushed, since a pipe's flush waits for its reader.
bool FlushToDisk(HANDLE file) {
  return GetFileType(file) != FILE_TYPE_DISK || FlushFileBuffers(file) != 0;
}

// Creates or empties the file of that name and writes the text into it; true when every byte
// was written, put on the disk where there is one, and the file closed.
bool WriteInPlace(const fs::path& target, const std::string& text) {
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  // Emptied here rather than by CREATE_ALWAYS, which refuses a hidden or system file.
  const bool isEmptied = GetFileType(file) != FILE_TYPE_DISK || SetEndOfFile(file) != 0;
  const bool isWritten = isEmptied && WriteAll(file, text) && FlushToDisk(file);
  const bool isClosed = CloseHandle(file) != 0;
  return isWritten && isClosed;
}

// What the name holds before the save, seen without following a link.
struct Target {
  bool isAbsent = false;   // no file of that name
  bool isOwnFile = false;  // a plain file of one link on a disk: replaced through a new file
  DWORD attributes = 0;    // of the own file
};

Target ExamineTarget(const fs::path& target) {
  Target found;
  const HANDLE file = CreateFileW(
      target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A missing folder, too: its new file then fails to be made, and the save with it.
    found.isAbsent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return found;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool isKnown =
      GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  constexpr DWORD kNotPlain = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
  found.isOwnFile = isKnown && (info.dwFileAttributes & kNotPlain) == 0 && info.nNumberOfLinks == 1;
  found.attributes = info.dwFileAttributes;
  return found;
}

// True while a save has a new file of its own; the console control handler, which the system
// runs on a thread of its own, waits until it turns false. The one state that the save shares
// with that thread, so it cannot be handed over and lives here.
std::atomic<bool> isSaveUnderway{false};

// Holds a console control event until the save is done, then hands it on (FALSE) to the
// handler that would have taken it, which ends the run.
BOOL WINAPI WaitForSave(DWORD /*event*/) {
  isSaveUnderway.wait(true);
  return FALSE;
}

// While it lives, console control events wait; at its end one that came meanwhile acts.
class HeldConsoleEvents {
 public:
  HeldConsoleEvents() {
    isSaveUnderway.store(true);
    SetConsoleCtrlHandler(WaitForSave, TRUE);
  }
  ~HeldConsoleEvents() {
    isSaveUnderway.store(false);
    isSaveUnderway.notify_all();
    SetConsoleCtrlHandler(WaitForSave, FALSE);
  }
  HeldConsoleEvents(const HeldConsoleEvents&) = delete;
  HeldConsoleEvents& operator=(const HeldConsoleEvents&) = delete;
};

// A name of 16 random hexadecimal digits after ".asm16-"; empty when the system gives no
// random number.
std::string RandomName() {
  std::string name = ".asm16-";
  for (int half = 0; half < 2; ++half) {
    unsigned int number = 0;
    if (rand_s(&number) != 0)
      return {};
    for (int digit = 0; digit < 8; ++digit) {
      name += "0123456789abcdef"[number & 0xFu];
      number >>= 4;
    }
  }
  return name;
}

// The path from the root of its drive; the path as given when it has none.
fs::path FullPath(const fs::path& path) {
  std::error_code error;
  fs::path full = fs::absolute(path, error);
  return error ? path : full;
}

// True when no other program holds the file open without letting it be deleted, which its
// replacement needs; otherwise the last error says why.
bool IsReplaceable(const fs::path& target) {
  const HANDLE file =
      CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

// True for an error that another program's open file gives a replacement, which may pass.
bool IsHeldUp(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
         error == ERROR_USER_MAPPED_FILE;
}

// A new file in the target's folder, of a name that nobody can guess, made with CREATE_NEW and
// opened with no sharing, so that files others left there are never touched. It is removed when
// it goes out of scope before it has taken the target's name.
class AsideFile {
 public:
  AsideFile(const std::string& folder, DWORD attributes) : attributes_(attributes) {
    for (int tries = 0; tries < kAsideNameTries && handle_ == INVALID_HANDLE_VALUE; ++tries) {
      const std::string name = RandomName();
      path_ = name.empty() ? fs::path() : FilePath(folder + "\\" + name);
      if (path_.empty())
        return;
      handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes, nullptr);
      createError_ = handle_ == INVALID_HANDLE_VALUE ? GetLastError() : 0;
      if (createError_ != ERROR_FILE_EXISTS && createError_ != ERROR_ALREADY_EXISTS)
        break;
    }
    isCreated_ = handle_ != INVALID_HANDLE_VALUE;
  }
  ~AsideFile() {
    if (handle_ != INVALID_HANDLE_VALUE)
      CloseHandle(handle_);
    if (isCreated_)
      DeleteFileW(path_.c_str());
  }
  AsideFile(const AsideFile&) = delete;
  AsideFile& operator=(const AsideFile&) = delete;

  bool IsCreated() const { return isCreated_; }
  // True when the file was not made only because the folder takes no new file from this user.
  bool IsRefused() const { return createError_ == ERROR_ACCESS_DENIED; }

  bool Write(const std::string& text) const { return WriteAll(handle_, text); }
  bool Flush() const { return FlushFileBuffers(handle_) != 0; }

  // Closes the file and gives it exactly the kept attributes of the image it replaces (writing
  // may have set the archive attribute).
  bool Close() {
    const HANDLE file = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    const bool isClosed = CloseHandle(file) != 0;
    return isClosed && SetFileAttributesW(path_.c_str(), attributes_ == 0 ? FILE_ATTRIBUTE_NORMAL
                                                                          : attributes_) != 0;
  }

  // Puts the closed file in the target's name, over the image there when isOverImage; tried
  // again for a while when another program's open file holds it up.
  bool Replace(const fs::path& target, bool isOverImage) {
    for (int tries = 1;; ++tries) {
      if (TakeName(target, isOverImage)) {
        isCreated_ = false;
        return true;
      }
      if (tries == kReplaceTries || !IsHeldUp(GetLastError()))
        return false;
      Sleep(kReplaceWait);
    }
  }

 private:
  bool TakeName(const fs::path& target, bool isOverImage) const {
    if (!isOverImage)
      return MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    // Asked first, so that a held-up replacement is never begun: some systems' ReplaceFileW
    // (Wine's) leaves a file of its own behind when it fails.
    if (!IsReplaceable(target))
      return false;
    // Full paths: some systems' ReplaceFileW (Wine's) refuses a name without its folder.
    if (ReplaceFileW(FullPath(target).c_str(), FullPath(path_).c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0)
      return true;
    // This failure may have taken the old image out of the name already; the new one, whole
    // and on the disk, then takes the free name.
    if (GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
      return false;
    return GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILE_NOT_FOUND &&
           MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  }

  fs::path path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  DWORD attributes_;
  // Why the file could not be made; 0 when it was.
  DWORD createError_ = 0;
  // The file exists under path_ and is still ours to remove.
  bool isCreated_ = false;
};

enum class AsideOutcome { kSaved, kFailed, kWriteInPlace };

// Writes the text to a new file beside the target and puts it in the target's name. The new
// file is gone again, and console events no longer wait, before an in-place write is asked for.
AsideOutcome SaveAside(const fs::path& target, const std::string& folder, const Target& found,
                       const std::string& text) {
  const HeldConsoleEvents held;
  AsideFile aside(folder, found.isAbsent ? 0 : found.attributes & kKeptAttributes);
  // Without its new file (no space, a name too long, ...) the save keeps the old image; only a
  // folder that takes no new file from this user has the image written in place.
  if (!aside.IsCreated())
    return aside.IsRefused() ? AsideOutcome::kWriteInPlace : AsideOutcome::kFailed;
  if (!aside.Write(text) || !aside.Flush() || !aside.Close())
    return AsideOutcome::kFailed;
  return aside.Replace(target, !found.isAbsent) ? AsideOutcome::kSaved : AsideOutcome::kFailed;
}
}  // namespace

bool SaveImageFile(const std::string& name, const std::string& image) {
  const fs::path target = FilePath(name);
  // A name that Windows refuses.
  if (target.empty())
    return false;
  const std::string text = WithCrLf(image);
  const Target found = ExamineTarget(target);
  if (!found.isAbsent && !found.isOwnFile)
    return WriteInPlace(target, text);
  if (found.isOwnFile && (found.attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return false;
  switch (SaveAside(target, FolderOf(name), found, text)) {
    case AsideOutcome::kSaved:
      return true;
    case AsideOutcome::kFailed:
      return false;
    case AsideOutcome::kWriteInPlace:
      break;
  }
  return WriteInPlace(target, text);
}
