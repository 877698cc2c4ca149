// Saving the memory image, run as the operator runs it: the real asm16 in a fresh folder, its
// console read through a pipe. A save replaces an image only once the new one is whole, follows
// symbolic links to the file they name, and never opens a file for a name that holds a NUL.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace {
namespace fs = std::filesystem;

// A body of 2000 one-word lines: its image of 10009 bytes outgrows a file size limit of 8 KiB.
const std::string kLongSource = [] {
  std::string source = ".ORG 0x0\n";
  for (int i = 0; i < 2000; ++i)
    source += "HLT\n";
  return source + ".END\n";
}();
const std::string kLongImage = [] {
  std::string image = "v2.0 raw\n";
  for (int i = 0; i < 2000; ++i)
    image += "0400\n";
  return image;
}();
const std::string kOldImage = "v2.0 raw\n1234\nabcd\n";
const std::string kClosingLine = "\nPress any key to exit the program.\n";

std::string Typed(const std::string& sourceName, const std::string& outputName) {
  return sourceName + "\n" + std::string(20, '\n') + "y\n" + outputName + "\n\n";
}

std::string WrittenLine(const std::string& name) {
  return "\n\nFile " + name + " is written.\n\n";
}

std::string FailedLine(const std::string& name) {
  return "\n\nFile " + name + " could not be written!\n\n";
}

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

struct RunResult {
  int status = -1;
  std::string transcript;
  std::string errors;
};

// A folder of its own for one run, removed afterwards: the program runs in work(); the typed
// input and standard error stay outside it, so that only the program's files are in there.
class RunFolder {
 public:
  RunFolder() {
    std::string name = (fs::temp_directory_path() / "asm16_save_XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr)
      root_ = name;
    fs::create_directory(work());
  }
  ~RunFolder() {
    std::error_code error;
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root_, error);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  fs::path work() const { return root_ / "work"; }

  // Runs asm16 in work() on the typed input; with a file size limit of 8 KiB on every file it
  // writes, whose signal is ignored so that the write fails instead.
  RunResult Run(const std::string& input, bool isFileSizeLimited = false) const {
    WriteFile(root_ / "stdin.txt", input);
    const std::string program = std::string("'") + ASM16_PATH + "'";
    const std::string command =
        "cd '" + work().string() + "' && " +
        (isFileSizeLimited ? "bash -c 'ulimit -f 8; trap \"\" XFSZ; exec \"$0\"' " + program
                           : program) +
        " <../stdin.txt 2>../stderr.txt";
    RunResult result;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
      return result;
    std::array<char, 65536> chunk;
    std::size_t count = 0;
    while ((count = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
      result.transcript.append(chunk.data(), count);
    const int waitStatus = pclose(pipe);
    result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    result.errors = ReadFile(root_ / "stderr.txt");
    return result;
  }

 private:
  fs::path root_;
};

void ExpectCleanEnd(const RunResult& result, const std::string& saveLine) {
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.errors);
  EXPECT_TRUE(result.transcript.ends_with(saveLine + kClosingLine)) << result.transcript.substr(
      result.transcript.size() - std::min<std::size_t>(result.transcript.size(), 200));
}

TEST(SaveImage, ReplacesAnImageOnlyWhenTheNewOneIsWhole) {
  struct Case {
    std::string name;
    bool isFileSizeLimited;
    bool hasOldImage;
    std::string saveLine;
    std::set<std::string> files;
    std::string image;  // what out.hex then holds; unread when it is not among the files
  };
  const Case cases[] = {
      {"cut off, over an image",
       true,
       true,
       FailedLine("out.hex"),
       {"prog.asm", "out.hex"},
       kOldImage},
      {"cut off, a new image", true, false, FailedLine("out.hex"), {"prog.asm"}, ""},
      {"whole, over an image",
       false,
       true,
       WrittenLine("out.hex"),
       {"prog.asm", "out.hex"},
       kLongImage},
      {"whole, a new image",
       false,
       false,
       WrittenLine("out.hex"),
       {"prog.asm", "out.hex"},
       kLongImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    if (c.hasOldImage)
      WriteFile(folder.work() / "out.hex", kOldImage);
    ExpectCleanEnd(folder.Run(Typed("prog", "out"), c.isFileSizeLimited), c.saveLine);
    EXPECT_EQ(c.files, FileNames(folder.work()));
    if (c.files.contains("out.hex")) {
      EXPECT_EQ(c.image, ReadFile(folder.work() / "out.hex"));
    }
  }
}

TEST(SaveImage, WritesTheFileThatALinkNames) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // (link, target as written)
    std::string finalFile;                                   // the file the links lead to
    bool hasOldImage;
  };
  const Case cases[] = {
      {"a relative link", {{"out.hex", "images/real.hex"}}, "images/real.hex", true},
      {"a link to no file yet", {{"out.hex", "images/new.hex"}}, "images/new.hex", false},
      // The second link counts from its own folder.
      {"a chain of links",
       {{"out.hex", "images/next.hex"}, {"images/next.hex", "real.hex"}},
       "images/real.hex",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    fs::create_directory(folder.work() / "images");
    for (const auto& [link, target] : c.links)
      fs::create_symlink(target, folder.work() / link);
    if (c.hasOldImage)
      WriteFile(folder.work() / c.finalFile, kOldImage);
    ExpectCleanEnd(folder.Run(Typed("prog", "out")), WrittenLine("out.hex"));
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.work() / link))) << link;
      EXPECT_EQ(target, fs::read_symlink(folder.work() / link).string());
    }
    EXPECT_EQ(kLongImage, ReadFile(folder.work() / c.finalFile));
    std::set<std::string> imageFiles = {fs::path(c.finalFile).filename().string()};
    for (const auto& [link, target] : c.links) {
      if (link.starts_with("images/"))
        imageFiles.insert(fs::path(link).filename().string());
    }
    EXPECT_EQ(imageFiles, FileNames(folder.work() / "images"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex", "images"}), FileNames(folder.work()));
  }
}

TEST(SaveImage, ReportsALoopOfLinks) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  fs::create_symlink("other.hex", folder.work() / "out.hex");
  fs::create_symlink("out.hex", folder.work() / "other.hex");
  ExpectCleanEnd(folder.Run(Typed("prog", "out")), FailedLine("out.hex"));
  EXPECT_EQ("other.hex", fs::read_symlink(folder.work() / "out.hex").string());
  EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex", "other.hex"}), FileNames(folder.work()));
}

TEST(SaveImage, KeepsThePermissionsOfTheImageItReplaces) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  WriteFile(folder.work() / "out.hex", kOldImage);
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(folder.work() / "out.hex", mode);
  ExpectCleanEnd(folder.Run(Typed("prog", "out")), WrittenLine("out.hex"));
  EXPECT_EQ(mode, fs::status(folder.work() / "out.hex").permissions() & fs::perms::mask);
  EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
}

// A rename would part the names of the file, so it is written in place: every name shows the
// new image.
TEST(SaveImage, WritesAFileOfSeveralHardLinksInPlace) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  WriteFile(folder.work() / "out.hex", kOldImage);
  fs::create_hard_link(folder.work() / "out.hex", folder.work() / "other.hex");
  ExpectCleanEnd(folder.Run(Typed("prog", "out")), WrittenLine("out.hex"));
  EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
  EXPECT_EQ(kLongImage, ReadFile(folder.work() / "other.hex"));
  EXPECT_EQ(2U, fs::hard_link_count(folder.work() / "out.hex"));
}

// The system would cut such a name at its NUL: "pr" NUL "og" would read a file "pr".
TEST(SaveImage, OpensNoFileForANameHoldingANul) {
  const std::string nul(1, '\0');
  const std::string kept = ".ORG 0x0\nHLT\n.END\n";
  struct Case {
    std::string name;
    std::string typed;
    std::string cutName;  // a file of the name as the system would cut it
    std::string echo;     // the source text shown
    std::string saveLine;
  };
  const Case cases[] = {
      {"source name", Typed("pr" + nul + "og", "out"), "pr",
       "The data saved to 's_temp' is:\n\n\n\n", WrittenLine("out.hex")},
      {"output name", Typed("prog", "ou" + nul + "t"), "ou",
       "The data saved to 's_temp' is:\n\n" + kept + "\n\n", FailedLine("ou" + nul + "t.hex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kept);
    WriteFile(folder.work() / c.cutName, kept);
    const RunResult result = folder.Run(c.typed);
    ExpectCleanEnd(result, c.saveLine);
    EXPECT_NE(std::string::npos, result.transcript.find(c.echo));
    EXPECT_EQ(kept, ReadFile(folder.work() / c.cutName));
    std::set<std::string> files = {"prog.asm", c.cutName};
    if (c.saveLine == WrittenLine("out.hex"))
      files.insert("out.hex");
    EXPECT_EQ(files, FileNames(folder.work()));
  }
}

// Permissions do not bind root, so these run only for other users. A folder that takes no new
// file has the image written in place; a file that cannot be written stays as it was.
TEST(SaveImage, WorksWithinThePermissionsItMeets) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into any folder and any file";
  const fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  struct Case {
    std::string name;
    std::string protectedName;  // loses its write permissions before the run
    std::string saveLine;
    std::string image;
  };
  const Case cases[] = {
      {"a folder that takes no new file", ".", WrittenLine("out.hex"), kLongImage},
      {"an image that cannot be written", "out.hex", FailedLine("out.hex"), kOldImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(folder.work() / "out.hex", kOldImage);
    fs::permissions(folder.work() / c.protectedName, kWrite, fs::perm_options::remove);
    ExpectCleanEnd(folder.Run(Typed("prog", "out")), c.saveLine);
    EXPECT_EQ(c.image, ReadFile(folder.work() / "out.hex"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}
}  // namespace
