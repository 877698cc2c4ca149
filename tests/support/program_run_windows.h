// Runs the real asm16.exe of the build as an operator would, on Windows: in a fresh folder of
// its own, with the typed input from a file or without a standard input, its console output
// caught in files outside that folder, without a console of its own (so it reads names in the
// system's code page), within a time limit. A watch on the folder reports every name made in it
// while the run goes on.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "run_keys.h"

struct RunOptions {
  // Milliseconds that the run may take before it is ended, so that a run that waits for ever
  // fails its test instead of holding it up.
  DWORD timeLimit = 60000;
  bool isInputClosed = false;  // no standard input at all
  // Called on the watch's thread with each name made in the watched folder while the run goes
  // on.
  std::function<void(const std::wstring& name)> onNameMade;
  // The folder under work() whose new names are reported; "": work() itself.
  std::filesystem::path watched;
};

struct RunResult {
  DWORD status = static_cast<DWORD>(-1);  // the exit code; -1 when the run did not start
  bool isTimedOut = false;
  std::string transcript;
  std::string errors;
  std::vector<std::wstring> madeNames;  // every name made in the watched folder, in order
};

// The path of the program of this build as Windows names it: a cross build hands over its
// Linux path, which Wine shows under the drive Z: that it maps to the root folder.
inline std::wstring ProgramPath() {
  const std::string path = ASM16_PATH;
  return std::filesystem::path(path.starts_with('/') ? "Z:" + path : path).wstring();
}

// A path in the form that opens at any length; the tests' own paths are absolute.
inline std::filesystem::path Verbatim(const std::filesystem::path& path) {
  return std::filesystem::path(L"\\\\?\\" + std::filesystem::path(path).make_preferred().wstring());
}

// Calls visit with every file and folder under the folder, by its path relative to it with "/"
// between folders, a folder after what it holds; through the system's own listing, which takes a
// path of any length (the library's takes a "\\?\" path for one of another root). A link is
// visited, never followed.
inline void VisitTree(const std::filesystem::path& folder,
                      const std::function<void(const std::wstring& name, bool isFolder)>& visit,
                      const std::wstring& under = L"") {
  WIN32_FIND_DATAW found{};
  const std::filesystem::path listed = Verbatim(under.empty() ? folder : folder / under) / L"*";
  const HANDLE search = FindFirstFileW(listed.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const std::wstring path = under.empty() ? name : under + L"/" + name;
    const DWORD attributes = found.dwFileAttributes;
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (isFolder)
      VisitTree(folder, visit, path);
    visit(path, isFolder);
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
}

// Reports the names made in a folder, on a thread of its own, from its start until Stop; the
// names that the system reports only after the run are taken too.
class FolderWatch {
 public:
  FolderWatch(const std::filesystem::path& folder,
              const std::function<void(const std::wstring&)>& onNameMade)
      : onNameMade_(onNameMade) {
    folder_ = CreateFileW(
        folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    isStarted_ =
        folder_ != INVALID_HANDLE_VALUE && stop_ != nullptr && done_ != nullptr && Request();
    if (isStarted_)
      thread_ = std::thread([this] { Watch(); });
  }
  ~FolderWatch() {
    Stop();
    if (folder_ != INVALID_HANDLE_VALUE)
      CloseHandle(folder_);
    for (const HANDLE event : {stop_, done_}) {
      if (event != nullptr)
        CloseHandle(event);
    }
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool IsStarted() const { return isStarted_; }

  std::vector<std::wstring> Stop() {
    if (thread_.joinable()) {
      SetEvent(stop_);
      thread_.join();
    }
    return names_;
  }

 private:
  bool Request() {
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = done_;
    ResetEvent(done_);
    return ReadDirectoryChangesW(folder_, buffer_.data(), static_cast<DWORD>(buffer_.size()), FALSE,
                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME,
                                 nullptr, &overlapped_, nullptr) != 0;
  }

  void Watch() {
    // After Stop, the names that the system still has to report come within a short wait.
    DWORD wait = INFINITE;
    for (;;) {
      const HANDLE events[] = {done_, stop_};
      const DWORD woken = WaitForMultipleObjects(wait == INFINITE ? 2 : 1, events, FALSE, wait);
      if (woken == WAIT_OBJECT_0 + 1) {
        wait = 200;
        continue;
      }
      DWORD size = 0;
      if (woken != WAIT_OBJECT_0 || GetOverlappedResult(folder_, &overlapped_, &size, FALSE) == 0)
        break;
      Take(size);
      if (!Request())
        return;
    }
    CancelIoEx(folder_, &overlapped_);
    DWORD size = 0;
    GetOverlappedResult(folder_, &overlapped_, &size, TRUE);
  }

  void Take(DWORD size) {
    for (std::size_t at = 0; at < size;) {
      const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_.data() + at);
      if (info->Action == FILE_ACTION_ADDED) {
        names_.emplace_back(info->FileName, info->FileNameLength / sizeof(wchar_t));
        if (onNameMade_)
          onNameMade_(names_.back());
      }
      if (info->NextEntryOffset == 0)
        break;
      at += info->NextEntryOffset;
    }
  }

  std::function<void(const std::wstring&)> onNameMade_;
  HANDLE folder_ = INVALID_HANDLE_VALUE;
  HANDLE stop_ = nullptr;
  HANDLE done_ = nullptr;
  OVERLAPPED overlapped_{};
  std::vector<char> buffer_ = std::vector<char>(65536);
  std::vector<std::wstring> names_;
  std::thread thread_;
  bool isStarted_ = false;
};

// A folder of its own for a test, removed with everything in it afterwards. The program runs in
// work(); its typed input and console output stay outside work(), so that only the program's
// own files are in there.
class RunFolder {
 public:
  RunFolder() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (unsigned count = 0; root_.empty() && count < 1000; ++count) {
      const std::filesystem::path name =
          temp / (L"asm16_run_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                  std::to_wstring(GetTickCount64()) + L"_" + std::to_wstring(count));
      if (CreateDirectoryW(name.c_str(), nullptr) != 0)
        root_ = name;
    }
    std::filesystem::create_directory(work());
  }
  ~RunFolder() {
    // A read-only file is not removed.
    VisitTree(root_, [this](const std::wstring& name, bool isFolder) {
      const std::filesystem::path path = Verbatim(root_ / name);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (isFolder)
        RemoveDirectoryW(path.c_str());
      else
        DeleteFileW(path.c_str());
    });
    RemoveDirectoryW(Verbatim(root_).c_str());
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  std::filesystem::path work() const { return root_ / L"work"; }

  RunResult Run(const std::string& input, const RunOptions& options = {}) const {
    WriteFile(root_ / L"stdin.txt", input);
    RunResult result;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // The handle of no standard input is the null one, as a program started without a console
    // and without that handle gets it.
    const HANDLE in =
        options.isInputClosed
            ? nullptr
            : CreateFileW((root_ / L"stdin.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE out = CreateFileW((root_ / L"stdout.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                   &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE err = CreateFileW((root_ / L"stderr.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                   &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE)
      RunProgram(in, out, err, options, result);
    for (const HANDLE handle : {in, out, err}) {
      if (handle != INVALID_HANDLE_VALUE && handle != nullptr)
        CloseHandle(handle);
    }
    result.transcript = ReadFile(root_ / L"stdout.txt");
    result.errors = ReadFile(root_ / L"stderr.txt");
    return result;
  }

 private:
  void RunProgram(HANDLE in, HANDLE out, HANDLE err, const RunOptions& options,
                  RunResult& result) const {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    const std::wstring program = ProgramPath();
    std::wstring commandLine = L"\"" + program + L"\"";
    FolderWatch watch(options.watched.empty() ? work() : work() / options.watched,
                      options.onNameMade);
    PROCESS_INFORMATION process{};
    if (!watch.IsStarted() ||
        CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       DETACHED_PROCESS, nullptr, work().c_str(), &startup, &process) == 0)
      return;
    if (WaitForSingleObject(process.hProcess, options.timeLimit) != WAIT_OBJECT_0) {
      result.isTimedOut = true;
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &result.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.madeNames = watch.Stop();
  }

  std::filesystem::path root_;
};

// How the run ended, for a test to compare: "exit N" when it ended by itself with exit code N
// (4294967295: it did not start), "time limit" when it was ended for taking too long.
inline std::string DescribeEnd(const RunResult& result) {
  if (result.isTimedOut)
    return "time limit";
  return "exit " + std::to_string(result.status);
}

// The text as the program's console output holds it on this system: each LF as CR LF.
inline std::string WithConsoleLineBreaks(const std::string& text) {
  std::string shown;
  for (const char letter : text) {
    if (letter == '\n')
      shown += '\r';
    shown += letter;
  }
  return shown;
}
