// Runs the real asm16.exe of the build as an operator would, on Windows: in a fresh folder of
// its own, with the typed input from a file or without a standard input, its console output
// caught in files outside that folder, without a console of its own (so it reads names in the
// system's code page), within a time limit. A watch on the folder reports every name made in it
// while the run goes on.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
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
  std::string notStarted;  // when it did not start: the call that failed, and its error code
  bool isTimedOut = false;
  std::string transcript;
  std::string errors;
  std::vector<std::wstring> madeNames;  // every name made in the watched folder, in order
};

// A path as Windows names it: a cross build hands over Linux paths, which Wine shows under the
// drive Z: that it maps to the root folder.
inline std::filesystem::path WindowsPath(const std::string& path) {
  return std::filesystem::path(path.starts_with('/') ? "Z:" + path : path);
}

// The path of the program of this build as Windows names it.
inline std::wstring ProgramPath() {
  return WindowsPath(ASM16_PATH).wstring();
}

// Says on standard error that a run did not start, and why, and is started again; and on a line
// added to the file that ASM16_WINE_RESTARTS names, if set, where the CI counts such restarts.
inline void ReportRestart(const std::string& why) {
  const std::string report = "The run did not start (" + why + "); it is started again\n";
  std::cerr << report;
  const char* restarts = std::getenv("ASM16_WINE_RESTARTS");
  if (restarts != nullptr && *restarts != '\0')
    std::ofstream(WindowsPath(restarts), std::ios::binary | std::ios::app) << report;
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

// The call, named so, and the error code that the system gives for its failure.
inline std::string Failed(const std::string& call) {
  return call + " failed with error " + std::to_string(GetLastError());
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
    if (folder_ == INVALID_HANDLE_VALUE) {
      notStarted_ = Failed("CreateFileW of the watched folder");
      return;
    }
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_ == nullptr || done_ == nullptr) {
      notStarted_ = Failed("CreateEventW");
      return;
    }
    if (!Request()) {
      notStarted_ = Failed("ReadDirectoryChangesW");
      return;
    }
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

  bool IsStarted() const { return notStarted_.empty(); }
  // When the watch did not start: the call that failed, and its error code.
  const std::string& NotStarted() const { return notStarted_; }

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
  std::string notStarted_;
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
    const auto open = [this, &inherited, &result](const wchar_t* name, DWORD access,
                                                  DWORD disposition) {
      const HANDLE handle = CreateFileW((root_ / name).c_str(), access, FILE_SHARE_READ, &inherited,
                                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE && result.notStarted.empty())
        result.notStarted = Failed("CreateFileW of " + std::filesystem::path(name).string());
      return handle;
    };
    // The handle of no standard input is the null one, as a program started without a console
    // and without that handle gets it.
    const HANDLE in =
        options.isInputClosed ? nullptr : open(L"stdin.txt", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = open(L"stdout.txt", GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = open(L"stderr.txt", GENERIC_WRITE, CREATE_ALWAYS);
    if (result.notStarted.empty())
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
    // Wine now and then fails to start a program while many start at once: a start that fails
    // is tried twice more before the run counts as not started.
    std::optional<FolderWatch> watch;
    PROCESS_INFORMATION process{};
    for (int attempt = 1;; ++attempt) {
      watch.emplace(options.watched.empty() ? work() : work() / options.watched,
                    options.onNameMade);
      if (!watch->IsStarted())
        result.notStarted = watch->NotStarted();
      else if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              DETACHED_PROCESS, nullptr, work().c_str(), &startup, &process) == 0)
        result.notStarted = Failed("CreateProcessW");
      else
        break;
      if (attempt == 3)
        return;
      ReportRestart(result.notStarted);
      result.notStarted.clear();
      watch.reset();
      Sleep(100);
    }
    if (WaitForSingleObject(process.hProcess, options.timeLimit) != WAIT_OBJECT_0) {
      result.isTimedOut = true;
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &result.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.madeNames = watch->Stop();
  }

  std::filesystem::path root_;
};

// How the run ended, for a test to compare: "exit N" when it ended by itself with exit code N,
// "time limit" when it was ended for taking too long, "not started: ..." with the call that
// failed when it did not start.
inline std::string DescribeEnd(const RunResult& result) {
  if (!result.notStarted.empty())
    return "not started: " + result.notStarted;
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
