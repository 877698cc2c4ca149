// Runs the real asm16 of the build as an operator would: in a folder of its own, with typed
// input, within a time limit, with the signals that end a run at their default and none held,
// and optionally under limits (SIGXFSZ at its default), without a standard input, with its
// console discarded, in a file or left by its reader halfway, as an unprivileged user, under a
// command that runs it (strace), or watched from the test while it runs. For the tests that
// look at a whole run from outside; the system tools that such a test needs are run from here
// too.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "run_keys.h"

struct RunOptions {
  std::size_t fileSizeLimit = 0;   // bytes the program may write to a file; 0: no limit
  std::size_t memoryLimit = 0;     // bytes of address space; 0: no limit
  std::size_t stackLimit = 0;      // bytes of stack; 0: as the tests have it
  std::size_t openFileLimit = 0;   // descriptors open at once; 0: as the tests have it
  bool isInputClosed = false;      // no standard input at all
  bool isOutputDiscarded = false;  // standard output goes to /dev/null
  // Standard output goes to a file outside work(), so that a file-size limit binds it too; the
  // transcript is what that file then holds.
  bool isOutputInFile = false;
  // As the user nobody when the tests run as root, so that permissions bind; as the tests' own
  // user otherwise.
  bool isUnprivileged = false;
  mode_t umask = 022;
  // The words of a command that runs the program, whose name follows them, in its place (such
  // as strace, to make a system call fail on demand); empty: the program runs itself.
  std::vector<std::string> wrapper;
  // Seconds that the run may take before SIGALRM ends it, so that a run that waits for ever
  // fails its test instead of holding it up.
  unsigned timeLimit = 60;
  // Called in the test's process, on a thread of its own, with the run's process id while the
  // run goes on; standard input is then a pipe that gets the typed input and stays open until
  // whileRunning returns, so that a run whose input lacks its last key cannot end before.
  std::function<void(pid_t run)> whileRunning;
  // The reader of the console leaves once the transcript ends with this text, a prompt at which
  // the run waits for laterInput, so that its next write to the console meets a pipe without a
  // reader; the transcript is what was read until then. Empty: the console is read to its end.
  std::string consoleLeavesAfter;
  // Typed once the console's reader has left, after the typed input; standard input is then a
  // pipe, as with whileRunning.
  std::string laterInput;
};

struct RunResult {
  int status = -1;  // the exit status; -1 when the run did not exit
  int signal = 0;   // the signal that ended the run, if one did
  std::string transcript;
  std::string errors;
};

// A folder of its own for a test, removed with everything in it afterwards. The program runs in
// work(); its typed input, standard error and copied binary stay outside work(), so that only
// the program's own files are in there.
class RunFolder {
 public:
  RunFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "asm16_run_XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr)
      root_ = name;
    std::filesystem::create_directory(work());
  }
  ~RunFolder() {
    std::error_code error;
    std::filesystem::permissions(work(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(root_, error);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  std::filesystem::path work() const { return root_ / "work"; }

  RunResult Run(const std::string& input, const RunOptions& options = {}) const {
    WriteFile(root_ / "stdin.txt", input);
    ChildSetup setup;
    setup.options = options;
    const passwd* const nobody = getpwnam("nobody");
    setup.isNobody = options.isUnprivileged && geteuid() == 0;
    if (setup.isNobody && nobody == nullptr)
      return {};
    if (setup.isNobody) {
      setup.uid = nobody->pw_uid;
      setup.gid = nobody->pw_gid;
    }
    setup.program = setup.isNobody ? CopyFor(setup.uid, setup.gid) : std::string(ASM16_PATH);
    setup.inputName = (root_ / "stdin.txt").string();
    setup.errorName = (root_ / "stderr.txt").string();
    setup.workName = work().string();
    if (options.isOutputDiscarded)
      setup.outputName = "/dev/null";
    if (options.isOutputInFile)
      setup.outputName = (root_ / "stdout.txt").string();
    if (setup.outputName.empty() && pipe(setup.transcript.data()) != 0)
      return {};
    setup.isTyped = options.whileRunning || !options.consoleLeavesAfter.empty();
    if (setup.isTyped && pipe(setup.typed.data()) != 0)
      return {};
    setup.command = options.wrapper;
    setup.command.push_back(setup.program);
    for (std::string& word : setup.command)
      setup.arguments.push_back(word.data());
    setup.arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
      RunChild(setup);
    // The test keeps the reading end of standard input open too, so that writing the typed
    // input never meets a pipe without a reader.
    const bool isInputLater = !options.consoleLeavesAfter.empty();
    std::thread watch;
    if (setup.isTyped) {
      watch = std::thread([&options, &input, &setup, child, isInputLater] {
        if (child > 0) {
          WriteAll(setup.typed[1], input);
          if (options.whileRunning)
            options.whileRunning(child);
        }
        if (!isInputLater)
          close(setup.typed[1]);
      });
    }
    RunResult result;
    if (setup.outputName.empty()) {
      close(setup.transcript[1]);
      if (child > 0)
        result.transcript = ReadAll(setup.transcript[0], options.consoleLeavesAfter);
      close(setup.transcript[0]);
    }
    if (watch.joinable()) {
      watch.join();
      if (isInputLater) {
        if (child > 0)
          WriteAll(setup.typed[1], options.laterInput);
        close(setup.typed[1]);
      }
      close(setup.typed[0]);
    }
    int waitStatus = 0;
    if (child > 0 && waitpid(child, &waitStatus, 0) == child) {
      if (WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
      if (WIFSIGNALED(waitStatus))
        result.signal = WTERMSIG(waitStatus);
    }
    if (options.isOutputInFile)
      result.transcript = ReadFile(setup.outputName);
    result.errors = ReadFile(setup.errorName);
    return result;
  }

 private:
  // All that the child needs, ready before the fork, so that it only makes system calls.
  struct ChildSetup {
    RunOptions options;
    bool isNobody = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string program;
    std::string inputName;
    std::string errorName;
    std::string workName;
    std::string outputName;                    // where standard output goes; empty: the pipe
    std::array<int, 2> transcript = {-1, -1};  // the pipe that the console goes through
    bool isTyped = false;                      // standard input is the pipe typed
    std::array<int, 2> typed = {-1, -1};
    std::vector<std::string> command;  // the wrapper's words, then the program
    std::vector<char*> arguments;      // command's words as execv takes them
  };

  // Gives work() and everything in it to that user, and to the user's group all that is of the
  // tests' own group (a group that a test gave a file stays); copies the program into a folder
  // that the user can reach whatever folder the build is in; returns the copy's name.
  std::string CopyFor(uid_t uid, gid_t gid) const {
    namespace fs = std::filesystem;
    const fs::path bin = root_ / "bin";
    std::error_code error;
    fs::create_directory(bin, error);
    fs::copy_file(ASM16_PATH, bin / "asm16", fs::copy_options::overwrite_existing, error);
    const fs::perms reachable = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    fs::permissions(root_, reachable, error);
    fs::permissions(bin, reachable, error);
    fs::permissions(bin / "asm16", reachable, error);
    GiveTo(work(), uid, gid);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work(), error))
      GiveTo(entry.path(), uid, gid);
    return (bin / "asm16").string();
  }

  // A new owner clears the set-id bits, so they are given back.
  static void GiveTo(const std::filesystem::path& path, uid_t uid, gid_t gid) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
      return;
    lchown(path.c_str(), uid, status.st_gid == getegid() ? gid : static_cast<gid_t>(-1));
    if (!S_ISLNK(status.st_mode))
      chmod(path.c_str(), status.st_mode & 07777);
  }

  static void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
      if (count > 0)
        done += static_cast<std::size_t>(count);
      else if (errno != EINTR)
        return;
    }
  }

  // Reads until the writers are gone, or until what was read ends with endText, if it is not
  // empty.
  static std::string ReadAll(int fd, const std::string& endText) {
    std::string text;
    std::array<char, 65536> chunk;
    ssize_t count = 0;
    while ((endText.empty() || !text.ends_with(endText)) &&
           (count = read(fd, chunk.data(), chunk.size())) != 0) {
      if (count > 0)
        text.append(chunk.data(), static_cast<std::size_t>(count));
      else if (errno != EINTR)
        break;
    }
    return text;
  }

  // Sets the soft and hard limit of that resource to that amount, unless it is 0.
  static void SetLimit(int resource, std::size_t amount) {
    const rlimit limit = {amount, amount};
    if (amount > 0)
      setrlimit(resource, &limit);
  }

  // In the child: its files, limits and user, then the program; never returns.
  [[noreturn]] static void RunChild(const ChildSetup& setup) {
    const RunOptions& options = setup.options;
    if (options.isInputClosed) {
      close(0);
    } else if (setup.isTyped) {
      close(setup.typed[1]);
      dup2(setup.typed[0], 0);
      close(setup.typed[0]);
    } else {
      const int input = open(setup.inputName.c_str(), O_RDONLY);
      dup2(input, 0);
      close(input);
    }
    if (!setup.outputName.empty()) {
      const int output = open(setup.outputName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(output, 1);
      close(output);
    } else {
      close(setup.transcript[0]);
      dup2(setup.transcript[1], 1);
      close(setup.transcript[1]);
    }
    const int errors = open(setup.errorName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errors, 2);
    close(errors);
    if (chdir(setup.workName.c_str()) != 0)
      _exit(126);
    // Only the three standard descriptors go to the program, whatever the tests inherited, so
    // that a limit on open descriptors leaves the program what it says.
    close_range(3, ~0U, 0);
    // A write past a file-size limit ends a program that does not ignore the signal itself, and
    // the signals that a test sends act as they do for an operator, whatever the tests inherited.
    for (const int signalNumber :
         {SIGXFSZ, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGPIPE})
      signal(signalNumber, SIG_DFL);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigprocmask(SIG_SETMASK, &noSignals, nullptr);
    alarm(options.timeLimit);
    SetLimit(RLIMIT_FSIZE, options.fileSizeLimit);
    SetLimit(RLIMIT_AS, options.memoryLimit);
    SetLimit(RLIMIT_STACK, options.stackLimit);
    SetLimit(RLIMIT_NOFILE, options.openFileLimit);
    // A signal that dumps a core (SIGQUIT) leaves no core file among the program's own files.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    umask(options.umask);
    // The redirections are open already; then the groups, the group and the user go, in the
    // order that keeps the right to drop the next.
    if (setup.isNobody &&
        (setgroups(0, nullptr) != 0 || setgid(setup.gid) != 0 || setuid(setup.uid) != 0))
      _exit(126);
    execv(setup.arguments[0], setup.arguments.data());
    _exit(127);
  }

  std::filesystem::path root_;
};

// The run ended by itself with status 0 and said nothing on standard error.
inline bool IsCleanEnd(const RunResult& result) {
  return result.status == 0 && result.signal == 0 && result.errors.empty();
}

// How the run ended, for a test to compare: "exit N" when it ended by itself with status N
// (-1: no end was seen), "signal N" when that signal ended it (SIGALRM: its time limit).
inline std::string DescribeEnd(const RunResult& result) {
  if (result.signal != 0)
    return "signal " + std::to_string(result.signal);
  return "exit " + std::to_string(result.status);
}

// The text as the program's console output holds it on this system: as it is.
inline std::string WithConsoleLineBreaks(const std::string& text) {
  return text;
}

// For whileRunning: waits until there is something to read from fd (or its writer is gone), or
// until the run of that process id has ended; true for fd.
inline bool WaitForReadableOrEnd(int fd, pid_t run) {
  const int runFd = static_cast<int>(syscall(SYS_pidfd_open, run, 0));
  std::array<pollfd, 2> waited = {pollfd{fd, POLLIN, 0}, pollfd{runFd, POLLIN, 0}};
  int ready = 0;
  do {
    ready = poll(waited.data(), runFd >= 0 ? 2 : 1, -1);
  } while (ready < 0 && errno == EINTR);
  if (runFd >= 0)
    close(runFd);
  return ready > 0 && waited[0].revents != 0;
}

// Runs the system tool of the first word, looked for on the path and then in /usr/sbin, with the
// others as its arguments, and waits for it; its exit status, or -1.
inline int RunCommand(const std::vector<std::string>& words) {
  std::vector<char*> arguments;
  for (const std::string& word : words)
    arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  const std::string inSbin = "/usr/sbin/" + words[0];
  const pid_t child = fork();
  if (child == 0) {
    execvp(arguments[0], arguments.data());
    execv(inSbin.c_str(), arguments.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}
