// Saving the memory image, run as the operator runs it: the real asm16 in a fresh folder. The
// operator's own image, or a new one, is replaced only once the new image is whole and on the disk,
// keeping its group and permission bits, set-id bits included, which it has before it takes the
// name; a save that fails for any reason leaves it as it was, one that succeeds survives a crash
// right after, and a signal that would end the run waits until the save is done. Every other name
// (a symbolic link, another user's file, a file of several links, one with an ACL or another
// extended attribute, a pipe, one over which the rename is refused) is written in place, as the
// system resolves it, so that its owner, group, inode and attributes stay; a pipe without a reader
// fails at once, and one whose reader leaves fails the save without ending the run, while a console
// whose reader leaves ends it after the save as it would without one. No other file of the folder
// is touched, and no file is opened for a name that holds a NUL.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "long_texts.h"
#include "mount_namespace.h"
#include "program_run.h"
#include "sanitized_build.h"

namespace {
namespace fs = std::filesystem;

// A body of 2000 one-word lines: its image of 10009 bytes outgrows a file size limit of 8 KiB.
const std::string kLongSource = HaltProgram(2000);
const std::string kLongImage = HaltImage(2000);
const std::string kOldImage = "v2.0 raw\n1234\nabcd\n";
const std::string kSaveRun = SavingRunKeys("prog", "out");
// The lines of a body whose image of 1.5 MB takes its save a while to write.
constexpr int kLargeLines = 300000;

std::string WrittenLine(const std::string& name) {
  return "\n\nFile " + name + " is written.\n\n";
}

std::string FailedLine(const std::string& name) {
  return "\n\nFile " + name + " could not be written!\n\n";
}

// What a file holds, in words that a failure can show: the new image, the old one, or neither.
std::string Holding(const std::string& bytes, const std::string& newImage) {
  if (bytes == newImage)
    return "the new image";
  if (bytes == kOldImage)
    return "the old image";
  return std::to_string(bytes.size()) + " bytes of neither";
}

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

struct stat StatOf(const fs::path& name) {
  struct stat status {};
  EXPECT_EQ(0, lstat(name.c_str(), &status)) << name;
  return status;
}

void ExpectCleanEnd(const RunResult& result, const std::string& saveLine) {
  EXPECT_TRUE(IsCleanEnd(result)) << result.status << " " << result.signal << " " << result.errors;
  EXPECT_TRUE(result.transcript.ends_with(saveLine + kClosingLine)) << result.transcript.substr(
      result.transcript.size() - std::min<std::size_t>(result.transcript.size(), 200));
}

// The words that run the program under strace with those words of its own, such as a system
// call made to fail ("-e", "inject=rename:error=EIO"); strace's report goes nowhere. The leak
// checker of a sanitized build cannot work under a tracer, so it is off there; every other
// check stays.
std::vector<std::string> UnderStrace(const std::vector<std::string>& words) {
  const char* const sanitizerOptions = getenv("ASAN_OPTIONS");
  std::string options = "ASAN_OPTIONS=";
  if (sanitizerOptions != nullptr && *sanitizerOptions != '\0')
    options += std::string(sanitizerOptions) + ":";
  std::vector<std::string> command = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-E"};
  command.push_back(options + "detect_leaks=0");
  command.insert(command.end(), words.begin(), words.end());
  return command;
}

TEST(SaveImage, ReplacesAnImageOnlyWhenTheNewOneIsWhole) {
  struct Case {
    std::string name;
    std::size_t fileSizeLimit;
    bool hasOldImage;
    std::string saveLine;
    std::set<std::string> files;
    std::string image;  // what out.hex then holds; unread when it is not among the files
  };
  const Case cases[] = {
      // The runner leaves SIGXFSZ at its default, so the program must ignore it itself.
      {"cut off by a file-size limit, over an image",
       8192,
       true,
       FailedLine("out.hex"),
       {"prog.asm", "out.hex"},
       kOldImage},
      {"cut off by a file-size limit, a new image",
       8192,
       false,
       FailedLine("out.hex"),
       {"prog.asm"},
       ""},
      {"whole, over an image",
       0,
       true,
       WrittenLine("out.hex"),
       {"prog.asm", "out.hex"},
       kLongImage},
      {"whole, a new image", 0, false, WrittenLine("out.hex"), {"prog.asm", "out.hex"}, kLongImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    if (c.hasOldImage)
      WriteFile(folder.work() / "out.hex", kOldImage);
    RunOptions options;
    options.fileSizeLimit = c.fileSizeLimit;
    ExpectCleanEnd(folder.Run(kSaveRun, options), c.saveLine);
    EXPECT_EQ(c.files, FileNames(folder.work()));
    if (c.files.contains("out.hex")) {
      EXPECT_EQ(c.image, ReadFile(folder.work() / "out.hex"));
    }
  }
}

// A chain of that many links, out.hex first, each naming the next in images/, the last naming
// images/real.hex.
std::vector<std::pair<std::string, std::string>> LinkChain(int count) {
  std::vector<std::pair<std::string, std::string>> links;
  std::string link = "out.hex";
  for (int i = 1; i < count; ++i) {
    const std::string next = "images/link" + std::to_string(i) + ".hex";
    links.emplace_back(link, link.starts_with("images/") ? next.substr(7) : next);
    link = next;
  }
  links.emplace_back(link, link.starts_with("images/") ? "real.hex" : "images/real.hex");
  return links;
}

// The system follows the links, so the file that they name is written in place and every link
// stays; as many links as the system follows are followed, one more fails and changes nothing.
TEST(SaveImage, WritesTheFileThatALinkNamesInPlace) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // (link, target as written)
    bool hasOldImage;                                        // images/real.hex exists
    std::string saveLine;
  };
  const Case cases[] = {
      {"a relative link", LinkChain(1), true, WrittenLine("out.hex")},
      {"a link to no file yet", LinkChain(1), false, WrittenLine("out.hex")},
      // The second link counts from its own folder.
      {"a chain of two links", LinkChain(2), true, WrittenLine("out.hex")},
      {"a chain of forty links", LinkChain(40), true, WrittenLine("out.hex")},
      {"a chain of forty-one links", LinkChain(41), true, FailedLine("out.hex")},
      {"a loop of links",
       {{"out.hex", "images/other.hex"}, {"images/other.hex", "../out.hex"}},
       true,
       FailedLine("out.hex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    const fs::path real = folder.work() / "images/real.hex";
    WriteFile(folder.work() / "prog.asm", kLongSource);
    fs::create_directory(folder.work() / "images");
    for (const auto& [link, target] : c.links)
      fs::create_symlink(target, folder.work() / link);
    if (c.hasOldImage)
      WriteFile(real, kOldImage);
    const ino_t inode = c.hasOldImage ? StatOf(real).st_ino : 0;
    std::set<std::string> imageFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.work() / "images"))
      imageFiles.insert(entry.path().filename().string());
    const bool isSaved = c.saveLine == WrittenLine("out.hex");
    if (isSaved)
      imageFiles.insert("real.hex");

    // A file that the save creates gets the mode of any new file.
    RunOptions options;
    options.umask = 027;
    ExpectCleanEnd(folder.Run(kSaveRun, options), c.saveLine);
    if (isSaved && !c.hasOldImage) {
      EXPECT_EQ(0640U, StatOf(real).st_mode & 07777);
    }
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.work() / link))) << link;
      EXPECT_EQ(target, fs::read_symlink(folder.work() / link).string());
    }
    if (isSaved || c.hasOldImage) {
      EXPECT_EQ(isSaved ? kLongImage : kOldImage, ReadFile(real));
    }
    if (c.hasOldImage) {
      EXPECT_EQ(inode, StatOf(real).st_ino);
    }
    EXPECT_EQ(imageFiles, FileNames(folder.work() / "images"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex", "images"}), FileNames(folder.work()));
  }
}

// An image replaced keeps its permission bits; a new one gets those of any new file.
TEST(SaveImage, GivesTheImageThePermissionsItIsToHave) {
  struct Case {
    std::string name;
    bool hasOldImage;
    mode_t oldMode;  // of the image replaced
    mode_t umask;    // of the run
    mode_t mode;     // of the image saved
  };
  const Case cases[] = {
      {"an image of mode 0640", true, 0640, 022, 0640},
      {"an image of mode 0600", true, 0600, 022, 0600},
      {"an image of mode 0604", true, 0604, 077, 0604},
      {"a new image, umask 022", false, 0, 022, 0644},
      {"a new image, umask 077", false, 0, 077, 0600},
      {"a new image, umask 0", false, 0, 0, 0666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    if (c.hasOldImage) {
      WriteFile(folder.work() / "out.hex", kOldImage);
      ASSERT_EQ(0, chmod((folder.work() / "out.hex").c_str(), c.oldMode));
    }
    RunOptions options;
    options.umask = c.umask;
    ExpectCleanEnd(folder.Run(kSaveRun, options), WrittenLine("out.hex"));
    EXPECT_EQ(c.mode, StatOf(folder.work() / "out.hex").st_mode & 07777);
    EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// No group has this number, so the user nobody is not in it.
constexpr gid_t kOtherGroup = 4242;

// Only root can give a file to another user or to a group it is not in, so these run as root,
// as CI runs them. Another user's image is written in place: owner, group, mode and inode stay.
// The operator's own image keeps a group other than the operator's own; when the operator is
// not in that group, a new file could not take it, so the image is written in place, unless the
// folder has the set-group-id bit of that group and every new file there gets it.
TEST(SaveImage, KeepsTheOwnerAndGroupOfTheImageItReplaces) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root gives a file to another user";
  const passwd* const nobody = getpwnam("nobody");
  ASSERT_NE(nullptr, nobody);
  struct Case {
    std::string name;
    bool isUnprivileged;  // the operator is nobody, and the image and folder are nobody's
    uid_t owner;
    gid_t group;  // of the image, and of the folder
    mode_t folderMode;
    bool isSameInode;
    mode_t mode = 0640;  // of the image
  };
  const Case cases[] = {
      {"another user's image", false, nobody->pw_uid, nobody->pw_gid, 0755, true},
      {"an own image of another group", false, 0, nobody->pw_gid, 0755, false},
      // A change of group clears the set-id bits, so it must come before the mode.
      {"an own set-id image of another group", false, 0, kOtherGroup, 0755, false, 06755},
      {"an own image of a group that the operator is not in", true, nobody->pw_uid, kOtherGroup,
       0755, true},
      {"an own image of a group that the operator is not in, in a folder with the set-group-id "
       "bit of that group",
       true, nobody->pw_uid, kOtherGroup, 02755, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    const fs::path image = folder.work() / "out.hex";
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(image, kOldImage);
    ASSERT_EQ(0, chown(image.c_str(), c.owner, c.group));
    ASSERT_EQ(0, chmod(image.c_str(), c.mode));
    ASSERT_EQ(0, chown(folder.work().c_str(), static_cast<uid_t>(-1), c.group));
    ASSERT_EQ(0, chmod(folder.work().c_str(), c.folderMode));
    const struct stat before = StatOf(image);
    RunOptions options;
    options.isUnprivileged = c.isUnprivileged;
    ExpectCleanEnd(folder.Run(kSaveRun, options), WrittenLine("out.hex"));
    const struct stat after = StatOf(image);
    EXPECT_EQ(c.folderMode, StatOf(folder.work()).st_mode & 07777);
    EXPECT_EQ(c.owner, after.st_uid);
    EXPECT_EQ(c.group, after.st_gid);
    EXPECT_EQ(c.mode, after.st_mode & 07777);
    EXPECT_EQ(c.isSameInode, before.st_ino == after.st_ino);
    EXPECT_EQ(kLongImage, ReadFile(image));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// A rename would part the names of the file, so it is written in place: every name shows the
// new image, and nothing of the longer old one is left after it.
TEST(SaveImage, WritesAFileOfSeveralHardLinksInPlace) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  WriteFile(folder.work() / "out.hex", CyclingText(3 * kLongImage.size()));
  fs::create_hard_link(folder.work() / "out.hex", folder.work() / "other.hex");
  ExpectCleanEnd(folder.Run(kSaveRun), WrittenLine("out.hex"));
  EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
  EXPECT_EQ(kLongImage, ReadFile(folder.work() / "other.hex"));
  EXPECT_EQ(2U, fs::hard_link_count(folder.work() / "out.hex"));
}

// An ACL as the system stores it: a version word, then a tag, permission bits and id for each
// entry, in the order of their tags. The named user gets read and write.
std::string AclOf(uid_t namedUser) {
  struct Entry {
    uint16_t tag;
    uint16_t perms;
    uint32_t id;
  };
  constexpr uint32_t kNoId = 0xffffffff;
  const Entry entries[] = {
      {0x01, 6, kNoId}, {0x02, 6, namedUser}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 4, kNoId}};
  std::string acl(4, '\0');
  const uint32_t version = 2;
  std::memcpy(acl.data(), &version, 4);
  for (const Entry& entry : entries)
    acl.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  return acl;
}

std::string AttributeOf(const fs::path& name, const char* attribute) {
  std::array<char, 256> value{};
  const ssize_t size = getxattr(name.c_str(), attribute, value.data(), value.size());
  return size < 0 ? std::string() : std::string(value.data(), static_cast<std::size_t>(size));
}

// A replacement would not carry an ACL or another extended attribute over, nor would a new file
// made aside and set up by hand get what a folder's default ACL gives: both are written in
// place. The system's security label, which a new file gets of its own, does not count.
TEST(SaveImage, WritesInPlaceWhereAnAclOrAttributeIs) {
  const std::string acl = AclOf(65534);
  struct Case {
    const char* attribute;
    std::string value;
    bool isInPlace;
  };
  const Case cases[] = {
      {"system.posix_acl_access", acl, true},
      {"user.note", "kept", true},
      {"security.selinux", "unconfined_u:object_r:user_home_t:s0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    const RunFolder folder;
    const fs::path image = folder.work() / "out.hex";
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(image, kOldImage);
    if (setxattr(image.c_str(), c.attribute, c.value.data(), c.value.size(), 0) != 0)
      GTEST_SKIP() << "this file system keeps no " << c.attribute;
    const struct stat before = StatOf(image);
    ExpectCleanEnd(folder.Run(kSaveRun), WrittenLine("out.hex"));
    EXPECT_EQ(c.isInPlace, before.st_ino == StatOf(image).st_ino);
    if (c.isInPlace) {
      EXPECT_EQ(c.value, AttributeOf(image, c.attribute));
    }
    EXPECT_EQ(kLongImage, ReadFile(image));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
  {
    SCOPED_TRACE("a new image in a folder with a default ACL");
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    ASSERT_EQ(
        0, setxattr(folder.work().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0));
    // What any program that creates a file there gives it.
    WriteFile(folder.work() / "made.hex", "");
    ExpectCleanEnd(folder.Run(kSaveRun), WrittenLine("out.hex"));
    const std::string madeAcl = AttributeOf(folder.work() / "made.hex", "system.posix_acl_access");
    EXPECT_FALSE(madeAcl.empty());
    EXPECT_EQ(madeAcl, AttributeOf(folder.work() / "out.hex", "system.posix_acl_access"));
    EXPECT_EQ(StatOf(folder.work() / "made.hex").st_mode,
              StatOf(folder.work() / "out.hex").st_mode);
    EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "made.hex", "out.hex"}), FileNames(folder.work()));
  }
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
      {"source name", SavingRunKeys("pr" + nul + "og", "out"), "pr",
       "The data saved to 's_temp' is:\n\n\n\n", WrittenLine("out.hex")},
      {"output name", SavingRunKeys("prog", "ou" + nul + "t"), "ou",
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

// Permissions do not bind root, so the program runs as an unprivileged user here. A folder that
// takes no new file has the image written in place; one that cannot be read still has the image
// saved there, and on the disk; an image that cannot be written stays as it was, and so does
// every other file.
TEST(SaveImage, WorksWithinThePermissionsItMeets) {
  constexpr fs::perms kWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  constexpr fs::perms kRead =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  struct Case {
    std::string name;
    std::string protectedName;  // loses those permissions before the run
    fs::perms removed;
    std::string saveLine;
    std::string image;
  };
  const Case cases[] = {
      {"a folder that takes no new file", ".", kWrite, WrittenLine("out.hex"), kLongImage},
      {"a folder that cannot be read", ".", kRead, WrittenLine("out.hex"), kLongImage},
      {"an image that cannot be written", "out.hex", kWrite, FailedLine("out.hex"), kOldImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(folder.work() / "out.hex", kOldImage);
    fs::permissions(folder.work() / c.protectedName, c.removed, fs::perm_options::remove);
    RunOptions options;
    options.isUnprivileged = true;
    ExpectCleanEnd(folder.Run(kSaveRun, options), c.saveLine);
    EXPECT_EQ(c.image, ReadFile(folder.work() / "out.hex"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// The replaced image's bits are copied exactly, not added to those of the new file (0600) nor
// cut to the permission bits, and set-id bits stay that a write by an owner who is not root
// would clear. Only root can save over an image without its owner's write bit; the others run
// as an unprivileged user where the tests run as root.
TEST(SaveImage, KeepsEveryModeBitOfTheImageItReplaces) {
  struct Case {
    mode_t mode;
    bool isUnprivileged;
  };
  const Case cases[] = {
      {0444, false}, {02640, false}, {04755, true}, {02755, true}, {06750, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (!c.isUnprivileged && geteuid() != 0)
      continue;
    const RunFolder folder;
    const fs::path image = folder.work() / "out.hex";
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(image, kOldImage);
    ASSERT_EQ(0, chmod(image.c_str(), c.mode));
    const ino_t inode = StatOf(image).st_ino;
    RunOptions options;
    options.isUnprivileged = c.isUnprivileged;
    ExpectCleanEnd(folder.Run(kSaveRun, options), WrittenLine("out.hex"));
    EXPECT_EQ(c.mode, StatOf(image).st_mode & 07777);
    // Replaced by a new file, which took the bits after its last byte.
    EXPECT_NE(inode, StatOf(image).st_ino);
    EXPECT_EQ(kLongImage, ReadFile(image));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// A save of kLongSource over kOldImage that is whole, or cut off by a file-size limit, and what
// the image file then holds.
struct LimitCase {
  std::string name;
  std::size_t fileSizeLimit;
  std::string saveLine;
  std::string image;
};
std::vector<LimitCase> WholeOrCutOff(const std::string& imageName) {
  return {{"whole", 0, WrittenLine(imageName), kLongImage},
          {"cut off by a file-size limit", 8192, FailedLine(imageName), kOldImage}};
}

// Files named like the new files of earlier runs, another user's where the tests run as root,
// and longer than any image: a save that took one over would leave its tail in the image, and
// one that gave up for their names would write in place and cut the old image.
TEST(SaveImage, LeavesEveryOtherFileOfTheFolderAsItWas) {
  std::vector<std::string> earlierRuns = {".asm16-Ab12Cd"};
  for (int number = 0; number < 100; ++number)
    earlierRuns.push_back(".asm16-" + std::to_string(number) + ".tmp");
  const std::string leftover = CyclingText(30000);
  const passwd* const nobody = getpwnam("nobody");
  for (const LimitCase& c : WholeOrCutOff("out.hex")) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(folder.work() / "out.hex", kOldImage);
    std::set<std::string> files = {"prog.asm", "out.hex"};
    for (const std::string& name : earlierRuns) {
      WriteFile(folder.work() / name, leftover);
      if (geteuid() == 0 && nobody != nullptr) {
        ASSERT_EQ(0, chown((folder.work() / name).c_str(), nobody->pw_uid, nobody->pw_gid));
      }
      files.insert(name);
    }
    RunOptions options;
    options.fileSizeLimit = c.fileSizeLimit;
    ExpectCleanEnd(folder.Run(kSaveRun, options), c.saveLine);
    EXPECT_EQ(c.image, ReadFile(folder.work() / "out.hex"));
    EXPECT_EQ(files, FileNames(folder.work()));
    for (const std::string& name : earlierRuns) {
      EXPECT_EQ(leftover, ReadFile(folder.work() / name)) << name;
      EXPECT_EQ(geteuid() == 0 && nobody != nullptr ? nobody->pw_uid : geteuid(),
                StatOf(folder.work() / name).st_uid)
          << name;
    }
  }
}

// The names in a folder reached through a descriptor.
std::set<std::string> FileNamesAt(int folderFd) {
  std::set<std::string> names;
  DIR* const folder = fdopendir(dup(folderFd));
  if (folder == nullptr)
    return names;
  while (const dirent* const entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.insert(name);
  }
  closedir(folder);
  return names;
}

// A folder path of that many characters below a folder, made of names as long as a folder's may
// be, for names that reach the system's limit on a path. Its files are reached through the
// descriptor of its deepest folder, and it is removed from there up, since the whole path is
// too long for the system to take.
class DeepFolder {
 public:
  DeepFolder(const fs::path& base, std::size_t length)
      : base_(open(base.c_str(), O_RDONLY | O_DIRECTORY)) {
    while (path_.size() < length) {
      if (!path_.empty())
        path_ += '/';
      path_ += std::string(std::min<std::size_t>(250, length - path_.size()), 'd');
      mkdirat(base_, path_.c_str(), 0755);
    }
    fd_ = openat(base_, path_.c_str(), O_RDONLY | O_DIRECTORY);
  }
  ~DeepFolder() {
    for (const std::string& name : FileNamesAt(fd_))
      unlinkat(fd_, name.c_str(), 0);
    close(fd_);
    for (std::size_t end = path_.size(); end != std::string::npos && end > 0;
         end = path_.rfind('/', end - 1))
      unlinkat(base_, path_.substr(0, end).c_str(), AT_REMOVEDIR);
    close(base_);
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  const std::string& path() const { return path_; }
  std::set<std::string> FileNames() const { return FileNamesAt(fd_); }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    const int file = openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(static_cast<ssize_t>(bytes.size()), write(file, bytes.data(), bytes.size()));
    close(file);
  }
  std::string ReadFile(const std::string& name) const {
    const int file = openat(fd_, name.c_str(), O_RDONLY);
    std::string bytes;
    std::array<char, 4096> chunk;
    ssize_t count = 0;
    while (file >= 0 && (count = read(file, chunk.data(), chunk.size())) > 0)
      bytes.append(chunk.data(), static_cast<std::size_t>(count));
    close(file);
    return bytes;
  }

 private:
  int base_;
  int fd_ = -1;
  std::string path_;
};

// The image's own name is within the limit on a path and that of the new file beside it is
// not: the save cannot write aside, and writes nothing rather than cut the old image.
TEST(SaveImage, KeepsTheOldImageWhenTheNewFileWouldHaveANameTooLong) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  // "/out.hex" adds 8 characters and "/.asm16-XXXXXX" 14: only the image's name stays within
  // the 4095 characters of a path.
  const DeepFolder deep(folder.work(), 4085);
  ASSERT_EQ(4085U, deep.path().size());
  deep.WriteFile("out.hex", kOldImage);
  ASSERT_EQ(kOldImage, deep.ReadFile("out.hex"));

  const std::string name = deep.path() + "/out";
  ExpectCleanEnd(folder.Run(SavingRunKeys("prog", name)), FailedLine(name + ".hex"));
  EXPECT_EQ(kOldImage, deep.ReadFile("out.hex"));
  EXPECT_EQ((std::set<std::string>{"out.hex"}), deep.FileNames());
}

// A file system that has no room for the new file: the image stays as it was, and so does every
// other file there.
TEST(SaveImage, KeepsTheOldImageOnAFullFileSystem) {
  struct Case {
    std::string name;
    const char* options;
    std::size_t fillerSize;  // more than fits where the filler fills the space
  };
  const Case cases[] = {
      // The folder, the image and the filler take all three inodes.
      {"no free inode", "size=16k,nr_inodes=3", 4096},
      {"no space", "size=16k", 16384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    const fs::path mounted = folder.work() / "mnt";
    const std::string refusal = RunInMountNamespace([&] {
      ASSERT_EQ("", MountFileSystem(mounted, "tmpfs", c.options));
      WriteFile(mounted / "out.hex", kOldImage);
      WriteFile(mounted / "filler", CyclingText(c.fillerSize));
      const std::string filler = ReadFile(mounted / "filler");
      ExpectCleanEnd(folder.Run(SavingRunKeys("prog", "mnt/out")), FailedLine("mnt/out.hex"));
      EXPECT_EQ(kOldImage, ReadFile(mounted / "out.hex"));
      EXPECT_EQ(filler, ReadFile(mounted / "filler"));
      EXPECT_EQ((std::set<std::string>{"out.hex", "filler"}), FileNames(mounted));
    });
    if (!refusal.empty())
      GTEST_SKIP() << refusal;
  }
}

// The folder is opened before the new file is made, so a folder that does not open fails the
// save while the old image is still there. With four descriptors the program loads and runs, and
// at the save one is left: the folder takes it and the new file cannot be made. With the
// folder's own open made to fail, under strace, descriptors are left for the new file, but none
// is made.
TEST(SaveImage, KeepsTheOldImageWhenTheFolderDoesNotOpen) {
  struct Case {
    std::string name;
    bool hasOldImage;
    std::size_t openFileLimit;
    std::string openError;  // of the folder's open, under strace; "": it is not made to fail
  };
  const Case cases[] = {
      {"too few descriptors, over an image", true, 4, ""},
      {"too few descriptors, a new image", false, 4, ""},
      {"the folder's open failing, over an image", true, 0, "EMFILE"},
      {"the folder's open failing, a new image", false, 0, "ENOMEM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sanitizers' runtime takes descriptors of its own (a pipe to look at memory), so under
    // the sanitizers the program cannot run on one left.
    if (kIsSanitized && c.openFileLimit > 0)
      continue;
    const RunFolder folder;
    const fs::path images = folder.work() / "images";
    WriteFile(folder.work() / "prog.asm", kLongSource);
    fs::create_directory(images);
    if (c.hasOldImage)
      WriteFile(images / "out.hex", kOldImage);
    RunOptions options;
    options.openFileLimit = c.openFileLimit;
    // Only the calls on the folder's own name, as the program gives it, are traced.
    if (!c.openError.empty())
      options.wrapper = UnderStrace({"--quiet=path-resolution", "-P", "images", "-e",
                                     "trace=openat", "-e", "inject=openat:error=" + c.openError});
    ExpectCleanEnd(folder.Run(SavingRunKeys("prog", "images/out"), options),
                   FailedLine("images/out.hex"));
    std::set<std::string> files;
    if (c.hasOldImage)
      files.insert("out.hex");
    EXPECT_EQ(files, FileNames(images));
    if (c.hasOldImage) {
      EXPECT_EQ("the old image", Holding(ReadFile(images / "out.hex"), kLongImage));
    }
    EXPECT_EQ((std::set<std::string>{"prog.asm", "images"}), FileNames(folder.work()));
  }
}

// A rename that fails, made to fail under strace, rather than refused by a rule: a disk error,
// no room for the folder's new entry, a quota, a file system turned read-only, too many links.
// The save fails: the old image stays whole, and the new file is gone.
TEST(SaveImage, KeepsTheOldImageWhenTheRenameFails) {
  struct Case {
    std::string error;
    bool hasOldImage;
  };
  const Case cases[] = {{"EIO", true},    {"ENOSPC", true}, {"EDQUOT", true}, {"EROFS", true},
                        {"EMLINK", true}, {"EIO", false},   {"ENOSPC", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error + (c.hasOldImage ? ", over an image" : ", a new image"));
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    if (c.hasOldImage)
      WriteFile(folder.work() / "out.hex", kOldImage);
    RunOptions options;
    options.wrapper = UnderStrace({"-e", "inject=rename,renameat,renameat2:error=" + c.error});
    ExpectCleanEnd(folder.Run(kSaveRun, options), FailedLine("out.hex"));
    std::set<std::string> files = {"prog.asm"};
    if (c.hasOldImage)
      files.insert("out.hex");
    EXPECT_EQ(files, FileNames(folder.work()));
    if (c.hasOldImage) {
      EXPECT_EQ("the old image", Holding(ReadFile(folder.work() / "out.hex"), kLongImage));
    }
  }
}

// The disk fails to take the folder right after the rename, made to fail under strace: the
// folder's flush (the second fsync; the first is the new file's) or, for a folder that the user
// may not read, the flush of its whole file system. What the disk holds is not known, so the
// save is reported as failed; the name holds one of the two images whole, and nothing else is
// left.
TEST(SaveImage, FailsWhenTheDiskFailsToTakeTheFolder) {
  struct Case {
    std::string name;
    std::string injection;
    bool isUnprivileged;
    mode_t folderMode;
  };
  const Case cases[] = {
      {"the folder's flush", "inject=fsync:error=EIO:when=2", false, 0755},
      {"the file system's flush, for a folder that the user may not read",
       "inject=syncfs:error=EIO", true, 0300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    WriteFile(folder.work() / "out.hex", kOldImage);
    ASSERT_EQ(0, chmod(folder.work().c_str(), c.folderMode));
    RunOptions options;
    options.isUnprivileged = c.isUnprivileged;
    options.wrapper = UnderStrace({"-e", c.injection});
    ExpectCleanEnd(folder.Run(kSaveRun, options), FailedLine("out.hex"));
    const std::string held = Holding(ReadFile(folder.work() / "out.hex"), kLongImage);
    EXPECT_TRUE(held == "the new image" || held == "the old image") << held;
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// ramfs keeps no extended attributes at all, so it has no ACLs: the image is still written
// aside there, and a save that fails keeps the old image. ramfs lists no attributes of a file;
// a file system that refuses to list them (EOPNOTSUPP, made so under strace) has none either.
TEST(SaveImage, WritesAsideOnAFileSystemWithoutAcls) {
  for (const bool isListRefused : {false, true})
    for (const LimitCase& c : WholeOrCutOff("mnt/out.hex")) {
      SCOPED_TRACE(c.name + (isListRefused ? ", the list of attributes refused" : ""));
      const RunFolder folder;
      WriteFile(folder.work() / "prog.asm", kLongSource);
      const fs::path mounted = folder.work() / "mnt";
      const std::string refusal = RunInMountNamespace([&] {
        ASSERT_EQ("", MountFileSystem(mounted, "ramfs", ""));
        WriteFile(mounted / "out.hex", kOldImage);
        ASSERT_GT(0,
                  getxattr((mounted / "out.hex").c_str(), "system.posix_acl_access", nullptr, 0));
        ASSERT_EQ(EOPNOTSUPP, errno);
        const ino_t inode = StatOf(mounted / "out.hex").st_ino;
        RunOptions options;
        options.fileSizeLimit = c.fileSizeLimit;
        if (isListRefused)
          options.wrapper = UnderStrace({"-e", "inject=llistxattr:error=EOPNOTSUPP"});
        ExpectCleanEnd(folder.Run(SavingRunKeys("prog", "mnt/out"), options), c.saveLine);
        EXPECT_EQ(c.image, ReadFile(mounted / "out.hex"));
        EXPECT_EQ(c.image == kOldImage, inode == StatOf(mounted / "out.hex").st_ino);
        EXPECT_EQ((std::set<std::string>{"out.hex"}), FileNames(mounted));
      });
      if (!refusal.empty())
        GTEST_SKIP() << refusal;
    }
}

// Makes an image file of a disk of that many MiB, which takes room only where it is written, and
// a file system on it with the tool of those words, given the image's name last; the tool's exit
// status.
int MakeDiskImage(const fs::path& disk, std::uintmax_t mebibytes, std::vector<std::string> tool) {
  WriteFile(disk, "");
  fs::resize_file(disk, mebibytes << 20U);
  tool.push_back(disk.string());
  return RunCommand(tool);
}

// Fills the file system of that file, made first, up to its last free byte.
void FillFileSystem(const fs::path& filler) {
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string chunk(65536, 'f');
  while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) {
  }
  close(fd);
}

// A disk that takes no more bytes although its file system has room, as a thin volume out of
// space: an ext4 file system on a loop device whose image lies on a tmpfs that is then filled.
// No save there is written: right after it the name is as it was, and once the disk has room
// again the old image is whole and nothing else is there. A save through a link has emptied the
// file that it names before it fails.
TEST(SaveImage, FailsWhereTheDiskCannotTakeTheImage) {
  struct Case {
    std::string name;
    bool hasOldImage;
    bool isLink;  // out.hex is a link to real.hex, which holds the old image
    std::set<std::string> files;
  };
  const Case cases[] = {
      {"a new image", false, false, {"lost+found"}},
      {"over an image", true, false, {"lost+found", "out.hex"}},
      {"in place, through a link", true, true, {"lost+found", "out.hex", "real.hex"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    const fs::path backing = folder.work() / "backing";
    const fs::path disk = backing / "ext4.img";
    const fs::path mounted = folder.work() / "mnt";
    std::string loopRefusal;
    const std::string refusal = RunInMountNamespace([&] {
      ASSERT_EQ("", MountFileSystem(backing, "tmpfs", "size=8m"));
      ASSERT_EQ(0, MakeDiskImage(disk, 32, {"mkfs.ext4", "-q", "-F"}))
          << "mkfs.ext4 is in e2fsprogs";
      {
        const LoopDevice loop(disk);
        loopRefusal = loop.refusal();
        if (!loopRefusal.empty())
          return;
        ASSERT_EQ("", loop.Mount(mounted, "ext4"));
        if (c.hasOldImage)
          WriteFile(mounted / (c.isLink ? "real.hex" : "out.hex"), kOldImage);
        if (c.isLink)
          fs::create_symlink("real.hex", mounted / "out.hex");
        sync();
        FillFileSystem(backing / "filler");
        ExpectCleanEnd(folder.Run(SavingRunKeys("prog", "mnt/out")), FailedLine("mnt/out.hex"));
        // Right after the save too, while the system still holds what the run wrote: a new file
        // whose flush failed never took the name. (Its own name may still show until the
        // remount: ext4 turns read-only at a failed write and refuses its removal.)
        if (!c.isLink) {
          EXPECT_EQ(c.hasOldImage ? "the old image" : "no file",
                    fs::exists(mounted / "out.hex")
                        ? Holding(ReadFile(mounted / "out.hex"), kLongImage)
                        : "no file");
        }
        ASSERT_EQ(0, umount2(mounted.c_str(), 0)) << std::strerror(errno);
      }
      fs::remove(backing / "filler");
      const LoopDevice loop(disk);
      ASSERT_EQ("", loop.refusal());
      ASSERT_EQ("", loop.Mount(mounted, "ext4"));
      EXPECT_EQ(c.files, FileNames(mounted));
      if (c.isLink) {
        EXPECT_EQ("real.hex", fs::read_symlink(mounted / "out.hex").string());
      } else if (c.hasOldImage) {
        EXPECT_EQ(kOldImage, ReadFile(mounted / "out.hex"));
      }
      EXPECT_EQ(0, umount2(mounted.c_str(), 0)) << std::strerror(errno);
    });
    if (!refusal.empty())
      GTEST_SKIP() << refusal;
    if (!loopRefusal.empty())
      GTEST_SKIP() << loopRefusal;
  }
}

// The operator's own file of a group that the operator is not in cannot be replaced by a new
// file of that group, so it is written in place at once: on a disk with room for only one image
// the save needs no room for a second.
TEST(SaveImage, WritesAnOwnFileOfAForeignGroupInPlaceAtOnce) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root gives a file to another user";
  const passwd* const nobody = getpwnam("nobody");
  ASSERT_NE(nullptr, nobody);
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  const fs::path mounted = folder.work() / "mnt";
  const fs::path image = mounted / "out.hex";
  const std::string refusal = RunInMountNamespace([&] {
    // Three pages: the image of kLongSource fits there once.
    ASSERT_EQ("", MountFileSystem(mounted, "tmpfs", "size=12k"));
    WriteFile(image, kOldImage);
    ASSERT_EQ(0, chown(image.c_str(), nobody->pw_uid, kOtherGroup));
    ASSERT_EQ(0, chmod(image.c_str(), 0640));
    const ino_t inode = StatOf(image).st_ino;
    RunOptions options;
    options.isUnprivileged = true;
    ExpectCleanEnd(folder.Run(SavingRunKeys("prog", "mnt/out"), options),
                   WrittenLine("mnt/out.hex"));
    EXPECT_EQ("the new image", Holding(ReadFile(image), kLongImage));
    EXPECT_EQ(inode, StatOf(image).st_ino);
    EXPECT_EQ(kOtherGroup, StatOf(image).st_gid);
    EXPECT_EQ((std::set<std::string>{"out.hex"}), FileNames(mounted));
  });
  if (!refusal.empty())
    GTEST_SKIP() << refusal;
}

// A file mounted over the image's name cannot be renamed over (EBUSY): the image is written in
// place, into the mounted file, and the file beneath the mount stays as it was.
TEST(SaveImage, WritesInPlaceWhenTheRenameIsRefused) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", kLongSource);
  WriteFile(folder.work() / "out.hex", kOldImage);
  WriteFile(folder.work() / "mounted.hex", kOldImage);
  const std::string refusal = RunInMountNamespace([&] {
    ASSERT_EQ("", BindFile(folder.work() / "mounted.hex", folder.work() / "out.hex"));
    ExpectCleanEnd(folder.Run(kSaveRun), WrittenLine("out.hex"));
    EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
  });
  if (!refusal.empty())
    GTEST_SKIP() << refusal;
  EXPECT_EQ(kLongImage, ReadFile(folder.work() / "mounted.hex"));
  EXPECT_EQ(kOldImage, ReadFile(folder.work() / "out.hex"));
  EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex", "mounted.hex"}),
            FileNames(folder.work()));
}

// Sets or clears that attribute (FS_APPEND_FL, FS_IMMUTABLE_FL) of a file or folder; false
// when the file system or the user may not.
bool SetAttributeFlag(const fs::path& name, int flag, bool isSet) {
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int flags = 0;
  bool isDone = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = isSet ? flags | flag : flags & ~flag;
  isDone = isDone && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0)
    close(fd);
  return isDone;
}

// An append-only folder takes new names but gives up none, so a new file made there could
// neither take the image's place nor be removed again: the image is written in place at once,
// and nothing is left. An immutable or append-only image cannot be replaced nor emptied: the
// save fails, and the old image stays. Only root sets these attributes; they are taken off again
// before the tmpfs goes.
TEST(SaveImage, MeetsTheAttributesThatKeepAFileOrFolderAsItIs) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root sets the append-only and immutable attributes";
  struct Case {
    std::string name;
    std::string flagged;  // in the tmpfs: "" for its top folder, where out.hex is
    int flag;
    bool hasOldImage;
    std::string saveLine;
    std::string image;  // what out.hex then holds
    // Run as nobody, the folder of mode 0300: a drop box that its user may not read.
    bool isDropBox = false;
  };
  const Case cases[] = {
      {"an append-only folder, over an image", "", FS_APPEND_FL, true, WrittenLine("mnt/out.hex"),
       kLongImage},
      {"an append-only folder, a new image", "", FS_APPEND_FL, false, WrittenLine("mnt/out.hex"),
       kLongImage},
      {"an append-only drop box, over an image", "", FS_APPEND_FL, true, WrittenLine("mnt/out.hex"),
       kLongImage, true},
      {"an append-only drop box, a new image", "", FS_APPEND_FL, false, WrittenLine("mnt/out.hex"),
       kLongImage, true},
      {"an immutable image", "out.hex", FS_IMMUTABLE_FL, true, FailedLine("mnt/out.hex"),
       kOldImage},
      // It opens to append, so a new file is made and refused the rename; it then goes, and the
      // image cannot be written in place either.
      {"an append-only image", "out.hex", FS_APPEND_FL, true, FailedLine("mnt/out.hex"), kOldImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    const fs::path mounted = folder.work() / "mnt";
    const fs::path image = mounted / "out.hex";
    const std::string refusal = RunInMountNamespace([&] {
      ASSERT_EQ("", MountFileSystem(mounted, "tmpfs", "size=1m"));
      if (c.hasOldImage)
        WriteFile(image, kOldImage);
      const ino_t inode = c.hasOldImage ? StatOf(image).st_ino : 0;
      // The folder is nobody's before it takes the attribute, which keeps its owner too.
      if (c.isDropBox) {
        const passwd* const nobody = getpwnam("nobody");
        ASSERT_NE(nullptr, nobody);
        ASSERT_EQ(0, chown(mounted.c_str(), nobody->pw_uid, nobody->pw_gid));
        ASSERT_EQ(0, chmod(mounted.c_str(), 0300));
      }
      ASSERT_TRUE(SetAttributeFlag(mounted / c.flagged, c.flag, true)) << std::strerror(errno);
      RunOptions options;
      options.isUnprivileged = c.isDropBox;
      const RunResult result = folder.Run(SavingRunKeys("prog", "mnt/out"), options);
      EXPECT_TRUE(SetAttributeFlag(mounted / c.flagged, c.flag, false)) << std::strerror(errno);
      ExpectCleanEnd(result, c.saveLine);
      EXPECT_EQ(Holding(c.image, kLongImage), Holding(ReadFile(image), kLongImage));
      if (c.hasOldImage) {
        EXPECT_EQ(inode, StatOf(image).st_ino);
      }
      EXPECT_EQ((std::set<std::string>{"out.hex"}), FileNames(mounted));
    });
    if (!refusal.empty())
      GTEST_SKIP() << refusal;
  }
}

// A file-size limit that the console meets ends neither the run nor the save: the console
// shows the run up to the limit, nothing more, and an image within the limit is saved.
TEST(SaveImage, SavesUnderAFileSizeLimitThatCutsTheConsole) {
  const std::string source = HaltProgram(300);
  const RunFolder whole;
  WriteFile(whole.work() / "prog.asm", source);
  const RunResult wholeRun = whole.Run(kSaveRun);
  ExpectCleanEnd(wholeRun, WrittenLine("out.hex"));
  const std::string image = ReadFile(whole.work() / "out.hex");
  ASSERT_LT(8192U, wholeRun.transcript.size());
  ASSERT_GT(8192U, image.size());

  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", source);
  RunOptions options;
  options.fileSizeLimit = 8192;
  options.isOutputInFile = true;
  const RunResult result = folder.Run(kSaveRun, options);
  EXPECT_TRUE(IsCleanEnd(result)) << result.status << " " << result.signal << " " << result.errors;
  EXPECT_EQ(wholeRun.transcript.substr(0, 8192), result.transcript);
  EXPECT_EQ(image, ReadFile(folder.work() / "out.hex"));
  EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
}

// A pipe named as the image is written in place, into the pipe, and only while a reader has it
// open: without one the save fails at once instead of waiting for one for ever, and a reader
// that leaves early fails it without ending the run.
TEST(SaveImage, NeverWaitsForTheReaderOfAPipe) {
  {
    SCOPED_TRACE("no reader");
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    ASSERT_EQ(0, mkfifo((folder.work() / "out.hex").c_str(), 0644));
    ExpectCleanEnd(folder.Run(kSaveRun), FailedLine("out.hex"));
    EXPECT_TRUE(S_ISFIFO(StatOf(folder.work() / "out.hex").st_mode));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
  struct Case {
    std::string name;
    int lines;                // of the source's body
    std::size_t readerTakes;  // bytes read before the reader leaves; 0: all there are
    std::string saveLine;
  };
  const Case cases[] = {
      {"a reader", 2000, 0, WrittenLine("out.hex")},
      // Far more than the pipe holds, so most of it is written while the reader reads.
      {"a reader of a large image", kLargeLines, 0, WrittenLine("out.hex")},
      {"a reader that leaves early", kLargeLines, 100, FailedLine("out.hex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", HaltProgram(c.lines));
    const fs::path pipe = folder.work() / "out.hex";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0644));
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_LE(0, reader);
    const std::size_t wanted = c.readerTakes > 0 ? c.readerTakes : std::string::npos;
    std::string received;
    RunOptions options;
    // Until the program has written and closed its end, or the reader has all it wants.
    options.whileRunning = [&](pid_t run) {
      std::array<char, 65536> chunk;
      while (received.size() < wanted && WaitForReadableOrEnd(reader, run)) {
        const ssize_t count =
            read(reader, chunk.data(), std::min(chunk.size(), wanted - received.size()));
        if (count > 0)
          received.append(chunk.data(), static_cast<std::size_t>(count));
        else if (count == 0 || errno != EAGAIN)
          break;
      }
      close(reader);
    };
    ExpectCleanEnd(folder.Run(kSaveRun, options), c.saveLine);
    EXPECT_TRUE(HaltImage(c.lines).substr(0, wanted) == received) << received.size() << " bytes";
    EXPECT_TRUE(S_ISFIFO(StatOf(pipe).st_mode));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// The console a pipe whose reader leaves at a prompt: the run ends by SIGPIPE at its next write
// to the console, the closing text, after the save is done. An image written in place, with
// that signal ignored meanwhile so that a pipe named as the image fails the save instead, gives
// the signal back its default; the run then ends as one without a save does. The image is
// small, so that its echo waits in the console's buffer until the closing text.
TEST(SaveImage, EndsByABrokenConsoleAfterTheSaveAsWithoutOne) {
  const std::string source = HaltProgram(3);
  const std::string image = HaltImage(3);
  struct Case {
    std::string name;
    std::string keys;
    std::string prompt;     // at which the console's reader leaves
    std::string laterKeys;  // the end of keys, typed once it has left
    std::string savedName;  // where the image is then; "" for none
  };
  const Case cases[] = {
      {"no save", RunKeys("prog", "n"), "\n\nSave .hex file?(y/n):\t", "n\n\n", ""},
      {"an image written aside", kSaveRun, "\n\nEnter name of the output file:\t", "out\n\n",
       "out.hex"},
      {"an image written in place, through a link", kSaveRun,
       "\n\nEnter name of the output file:\t", "out\n\n", "real.hex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", source);
    std::set<std::string> files = {"prog.asm"};
    if (c.savedName == "real.hex") {
      fs::create_symlink("real.hex", folder.work() / "out.hex");
      files.insert("out.hex");
    }
    if (!c.savedName.empty())
      files.insert(c.savedName);
    ASSERT_TRUE(c.keys.ends_with(c.laterKeys));
    RunOptions options;
    options.consoleLeavesAfter = c.prompt;
    options.laterInput = c.laterKeys;
    const RunResult result =
        folder.Run(c.keys.substr(0, c.keys.size() - c.laterKeys.size()), options);
    EXPECT_EQ(SIGPIPE, result.signal) << result.status;
    EXPECT_EQ("", result.errors);
    EXPECT_TRUE(result.transcript.ends_with(c.prompt));
    if (!c.savedName.empty()) {
      EXPECT_EQ(image, ReadFile(folder.work() / c.savedName));
    }
    EXPECT_EQ(files, FileNames(folder.work()));
  }
}

// Sends the signal to the run as soon as a file whose name starts with the prefix appears in the
// folder that the inotify descriptor watches; nothing when the run ends before.
void SignalOnNewFile(int watch, const std::string& prefix, pid_t run, int signalNumber) {
  alignas(inotify_event) std::array<char, 4096> events;
  while (WaitForReadableOrEnd(watch, run)) {
    const ssize_t count = read(watch, events.data(), events.size());
    for (ssize_t at = 0; at < count;) {
      const auto* const event = reinterpret_cast<const inotify_event*>(events.data() + at);
      if (event->len > 0 && std::string(event->name).starts_with(prefix)) {
        kill(run, signalNumber);
        return;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// A signal that ends the run, sent the moment the new file of the save appears, ends it only
// once the new image has taken the old one's place: nothing is left behind. The typed input
// lacks the closing Enter, so the run waits there for the signal if it comes late.
TEST(SaveImage, EndsByASignalOnlyOnceTheSaveIsDone) {
  std::string keys = kSaveRun;
  keys.pop_back();
  for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGALRM, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signalNumber));
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", HaltProgram(kLargeLines));
    WriteFile(folder.work() / "out.hex", kOldImage);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_LE(0, watch);
    ASSERT_LE(0, inotify_add_watch(watch, folder.work().c_str(), IN_CREATE));
    RunOptions options;
    options.isOutputDiscarded = true;
    options.whileRunning = [&](pid_t run) { SignalOnNewFile(watch, ".asm16-", run, signalNumber); };
    const RunResult result = folder.Run(keys, options);
    close(watch);
    EXPECT_EQ(signalNumber, result.signal);
    EXPECT_EQ("", result.errors);
    EXPECT_EQ("the new image",
              Holding(ReadFile(folder.work() / "out.hex"), HaltImage(kLargeLines)));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// The permission bits of the name in the folder that the inotify descriptor watches at the
// moment a file is moved to that name; 0 when the run ends before.
mode_t ModeWhenMovedTo(int watch, const fs::path& folder, const std::string& name, pid_t run) {
  alignas(inotify_event) std::array<char, 4096> events;
  while (WaitForReadableOrEnd(watch, run)) {
    const ssize_t count = read(watch, events.data(), events.size());
    for (ssize_t at = 0; at < count;) {
      const auto* const event = reinterpret_cast<const inotify_event*>(events.data() + at);
      if (event->len > 0 && name == event->name)
        return StatOf(folder / name).st_mode & 07777;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return 0;
}

// The new file takes its permission bits before it takes the name: a reader of the folder that
// looks at the name the moment the new image takes it sees the image's final mode, never the
// 0600 of the file made aside. Under strace every change of mode waits a fifth of a second, so
// that one made after the rename would be seen.
TEST(SaveImage, GivesTheModeBeforeTheNewImageTakesTheName) {
  struct Case {
    std::string name;
    bool hasOldImage;
    mode_t oldMode;  // of the image replaced
    mode_t mode;     // of the image saved, with the umask 022
  };
  const Case cases[] = {
      {"an image of mode 0640", true, 0640, 0640},
      {"a new image", false, 0, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", kLongSource);
    if (c.hasOldImage) {
      WriteFile(folder.work() / "out.hex", kOldImage);
      ASSERT_EQ(0, chmod((folder.work() / "out.hex").c_str(), c.oldMode));
    }
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_LE(0, watch);
    ASSERT_LE(0, inotify_add_watch(watch, folder.work().c_str(), IN_MOVED_TO));
    mode_t seen = 0;
    RunOptions options;
    options.wrapper = UnderStrace({"-e", "inject=chmod,fchmod,fchmodat:delay_enter=200000"});
    options.whileRunning = [&](pid_t run) {
      seen = ModeWhenMovedTo(watch, folder.work(), "out.hex", run);
    };
    ExpectCleanEnd(folder.Run(kSaveRun, options), WrittenLine("out.hex"));
    close(watch);
    EXPECT_EQ(c.mode, seen);
    EXPECT_EQ(c.mode, StatOf(folder.work() / "out.hex").st_mode & 07777);
    EXPECT_EQ(kLongImage, ReadFile(folder.work() / "out.hex"));
    EXPECT_EQ((std::set<std::string>{"prog.asm", "out.hex"}), FileNames(folder.work()));
  }
}

// The XFS request that shuts a file system down at once, as a crash does (XFS_IOC_GOINGDOWN of
// <xfs/xfs_fs.h>), with its log written first (XFS_FSOP_GOING_FLAGS_LOGFLUSH), as it is every
// half minute, or not (XFS_FSOP_GOING_FLAGS_NOLOGFLUSH): what waits for the disk then is lost.
constexpr unsigned long kXfsGoingDown = _IOR('X', 125, uint32_t);
constexpr uint32_t kXfsLogFlush = 1;
constexpr uint32_t kXfsNoLogFlush = 2;

// A save on XFS, where bytes and names wait long for the disk, and a crash right after "is
// written": the name holds the new image whole once the file system is mounted again. A folder
// that the user may not read cannot be flushed by itself, so its whole file system is.
TEST(SaveImage, KeepsAWholeImageThroughACrashRightAfterTheSave) {
  struct Case {
    std::string name;
    bool hasOldImage;
    uint32_t shutdown;            // how the crash goes
    bool isLink = false;          // out.hex is a link to images/real.hex, which does not exist yet
    bool isUnprivileged = false;  // the run is nobody's, as are the files
    mode_t folderMode = 0755;     // of the file system's top folder, where out.hex is
  };
  const Case cases[] = {
      {"over an image, the log written", true, kXfsLogFlush},
      {"over an image, the log lost", true, kXfsNoLogFlush},
      {"a new image, the log lost", false, kXfsNoLogFlush},
      // Written in place, into a file that the save makes in another folder.
      {"a new image through a link, the log lost", false, kXfsNoLogFlush, true},
      // A drop box: names can be made there and used, but not listed.
      {"over an image in a folder that the user may not read, the log lost", true, kXfsNoLogFlush,
       false, true, 0300},
  };
  const std::string image = HaltImage(kLargeLines);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunFolder folder;
    WriteFile(folder.work() / "prog.asm", HaltProgram(kLargeLines));
    const fs::path disk = folder.work() / "xfs.img";
    // The smallest XFS that mkfs.xfs makes.
    ASSERT_EQ(0, MakeDiskImage(disk, 320, {"mkfs.xfs", "-q"})) << "mkfs.xfs is in xfsprogs";
    const fs::path mounted = folder.work() / "mnt";
    std::string loopRefusal;
    const std::string refusal = RunInMountNamespace([&] {
      {
        const LoopDevice loop(disk);
        loopRefusal = loop.refusal();
        if (!loopRefusal.empty())
          return;
        ASSERT_EQ("", loop.Mount(mounted, "xfs"));
        if (c.hasOldImage)
          WriteFile(mounted / "out.hex", kOldImage);
        if (c.isLink) {
          fs::create_directory(mounted / "images");
          fs::create_symlink("images/real.hex", mounted / "out.hex");
        }
        ASSERT_EQ(0, chmod(mounted.c_str(), c.folderMode));
        const int fileSystem = open(mounted.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_LE(0, fileSystem);
        ASSERT_EQ(0, syncfs(fileSystem));
        RunOptions options;
        options.isUnprivileged = c.isUnprivileged;
        ExpectCleanEnd(folder.Run(SavingRunKeys("prog", "mnt/out"), options),
                       WrittenLine("mnt/out.hex"));
        uint32_t flags = c.shutdown;
        ASSERT_EQ(0, ioctl(fileSystem, kXfsGoingDown, &flags)) << std::strerror(errno);
        close(fileSystem);
        ASSERT_EQ(0, umount2(mounted.c_str(), 0)) << std::strerror(errno);
      }
      const LoopDevice loop(disk);
      ASSERT_EQ("", loop.refusal());
      ASSERT_EQ("", loop.Mount(mounted, "xfs"));
      const fs::path saved = mounted / (c.isLink ? "images/real.hex" : "out.hex");
      const std::set<std::string> files =
          c.isLink ? std::set<std::string>{"out.hex", "images"} : std::set<std::string>{"out.hex"};
      EXPECT_EQ(files, FileNames(mounted));
      if (fs::exists(saved)) {
        EXPECT_EQ("the new image", Holding(ReadFile(saved), image));
      } else {
        ADD_FAILURE() << saved << " is gone";
      }
      EXPECT_EQ(0, umount2(mounted.c_str(), 0)) << std::strerror(errno);
    });
    if (!refusal.empty())
      GTEST_SKIP() << refusal;
    if (!loopRefusal.empty())
      GTEST_SKIP() << loopRefusal;
  }
}
}  // namespace
