// Saving the memory image on Windows, run as the operator runs it: the real asm16.exe in a
// fresh folder. The image's lines end in CR LF. A new name, or the operator's own plain image,
// gets the image through a new file beside it that only a whole image puts in the name, keeping
// the old image's hidden, system and not-indexed attributes; a save that fails keeps the old
// image and leaves no new file, a read-only image is refused, and an image that another program
// holds open for a moment is saved once it lets go. A file of several links and a device are
// written in place. Every row checks the save's line, every file of the folder, and what the
// image file holds, byte for byte, and where the save made a new file, if it made one.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "program_run_windows.h"

namespace {
namespace fs = std::filesystem;

const std::string kSource = ".ORG 0x0\nHLT\n.END\n";
// The image of kSource, as a Windows file holds it.
const std::string kImage = "v2.0 raw\r\n0400\r\n";
const std::string kOldImage = "v2.0 raw\r\n1234\r\nabcd\r\n";
// The attributes that the rows look at: those that a replaced image keeps and that Wine keeps
// too (it drops not-indexed), and read-only.
constexpr DWORD kCheckedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
// The name of a save's new file: this start, then 16 hexadecimal digits.
const std::wstring kAsidePrefix = L".asm16-";
constexpr std::size_t kAsideNameSize = 23;

std::string WrittenLine(const std::string& name) {
  return WithConsoleLineBreaks("\n\nFile " + name + " is written.\n\n");
}

std::string FailedLine(const std::string& name) {
  return WithConsoleLineBreaks("\n\nFile " + name + " could not be written!\n\n");
}

// The bytes that type those letters to a run without a console, which reads them in the
// system's code page; empty when that code page has no such letters.
std::string Typed(const std::wstring& letters) {
  const UINT codePage = GetACP();
  const int size = static_cast<int>(letters.size());
  BOOL isDefaulted = FALSE;
  const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, letters.data(), size,
                                         nullptr, 0, nullptr, &isDefaulted);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, letters.data(), size, bytes.data(), length,
                      nullptr, &isDefaulted);
  return isDefaulted ? std::string() : bytes;
}

// The drive of every run folder, such as "C:".
std::string RunDrive() {
  return fs::temp_directory_path().string().substr(0, 2);
}

// Every file and folder under the folder, relative to it, with "/" between folders.
std::set<std::wstring> FilesIn(const fs::path& folder) {
  std::set<std::wstring> names;
  VisitTree(folder, [&names](const std::wstring& name, bool) { names.insert(name); });
  return names;
}

DWORD CheckedAttributes(const fs::path& file) {
  const DWORD attributes = GetFileAttributesW(Verbatim(file).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? attributes : attributes & kCheckedAttributes;
}

void ExpectSaveLine(const RunResult& result, const std::string& saveLine) {
  EXPECT_EQ("exit 0", DescribeEnd(result));
  EXPECT_EQ("", result.errors);
  EXPECT_TRUE(result.transcript.ends_with(saveLine + WithConsoleLineBreaks(kClosingLine)))
      << result.transcript.substr(result.transcript.size() -
                                  std::min<std::size_t>(result.transcript.size(), 200));
}

// The run made exactly one new file of its own in the image's folder when isWrittenAside, and
// none otherwise; madeNames are all names made in that folder (the system's ReplaceFileW may
// make one of its own, which the list of the folder's files shows gone).
void ExpectNewFileMade(const std::vector<std::wstring>& madeNames, bool isWrittenAside) {
  std::vector<std::wstring> asideNames;
  for (const std::wstring& made : madeNames) {
    if (made.starts_with(kAsidePrefix))
      asideNames.push_back(made);
  }
  ASSERT_EQ(isWrittenAside ? 1u : 0u, asideNames.size());
  if (isWrittenAside) {
    EXPECT_EQ(kAsideNameSize, asideNames[0].size()) << asideNames[0];
  }
}

// What the image's name holds before the run.
enum class Before {
  kNothing,
  kPlainImage,
  kHiddenImage,    // the old image, hidden, system and not indexed
  kReadOnlyImage,  // the old image, read-only
  kFolder,         // an empty folder
  kLinkedImage,    // the old image, of two links: the other is twin.hex
};

struct Case {
  std::string what;
  std::string outputName;  // as typed, without ".hex"
  std::string saveLine;
  std::set<std::wstring> files;    // every file of the work folder after the run
  std::wstring file = L"out.hex";  // the image file, relative to the work folder; "": none
  Before before = Before::kNothing;
  std::string bytes = kImage;             // what the image file holds after the run
  DWORD attributes = 0;                   // its checked attributes then
  bool isWrittenAside = false;            // through a new file in the image's folder
  std::string sourceName = "prog";        // as typed, without ".asm"
  std::wstring sourceFile = L"prog.asm";  // relative to the work folder
  std::vector<std::wstring> folders{};    // made before the run, in order
};

void Prepare(const RunFolder& folder, const Case& c) {
  for (const std::wstring& made : c.folders)
    fs::create_directory(Verbatim(folder.work() / made));
  WriteFile(Verbatim(folder.work() / c.sourceFile), kSource);
  const fs::path image = Verbatim(folder.work() / c.file);
  if (c.before == Before::kFolder)
    fs::create_directory(image);
  if (c.before != Before::kNothing && c.before != Before::kFolder)
    WriteFile(image, kOldImage);
  if (c.before == Before::kHiddenImage)
    SetFileAttributesW(image.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (c.before == Before::kReadOnlyImage)
    SetFileAttributesW(image.c_str(), FILE_ATTRIBUTE_READONLY);
  if (c.before == Before::kLinkedImage)
    CreateHardLinkW(Verbatim(folder.work() / L"twin.hex").c_str(), image.c_str(), nullptr);
}

void ExpectImageFile(const RunFolder& folder, const Case& c) {
  if (c.file.empty())
    return;
  const fs::path image = folder.work() / c.file;
  if (c.before == Before::kFolder) {
    EXPECT_TRUE(fs::is_directory(Verbatim(image)));
    return;
  }
  EXPECT_EQ(c.bytes, ReadFile(Verbatim(image)));
  EXPECT_EQ(c.attributes, CheckedAttributes(image));
  if (c.before == Before::kLinkedImage) {
    EXPECT_EQ(c.bytes, ReadFile(Verbatim(folder.work() / L"twin.hex")));
  }
}

TEST(SaveImageFile, WritesTheImageOnlyWhereTheNameLeadsAndKeepsTheOldOneOnFailure) {
  const std::wstring longFolder = std::wstring(120, L'a') + L"/" + std::wstring(120, L'b');
  const std::string longTyped = fs::path(longFolder).make_preferred().string();
  const std::wstring sourceLetters = L"s\u00e9\u20ac";
  const std::wstring imageLetters = L"\u00e9t\u00e9\u20ac";
  const std::string imageTyped = Typed(imageLetters);
  ASSERT_NE("", imageTyped);
  ASSERT_NE("", Typed(sourceLetters));
  std::vector<Case> cases = {
      {.what = "a new name",
       .outputName = "out",
       .saveLine = WrittenLine("out.hex"),
       .files = {L"prog.asm", L"out.hex"},
       .isWrittenAside = true},
      {.what = "over an image",
       .outputName = "out",
       .saveLine = WrittenLine("out.hex"),
       .files = {L"prog.asm", L"out.hex"},
       .before = Before::kPlainImage,
       .isWrittenAside = true},
      {.what = "over a hidden image, which stays hidden",
       .outputName = "out",
       .saveLine = WrittenLine("out.hex"),
       .files = {L"prog.asm", L"out.hex"},
       .before = Before::kHiddenImage,
       .attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
       .isWrittenAside = true},
      {.what = "over a read-only image, which is refused",
       .outputName = "out",
       .saveLine = FailedLine("out.hex"),
       .files = {L"prog.asm", L"out.hex"},
       .before = Before::kReadOnlyImage,
       .bytes = kOldImage,
       .attributes = FILE_ATTRIBUTE_READONLY},
      {.what = "a folder as the name",
       .outputName = "out",
       .saveLine = FailedLine("out.hex"),
       .files = {L"prog.asm", L"out.hex"},
       .before = Before::kFolder},
      {.what = "a name typed with \\",
       .outputName = "sub\\out",
       .saveLine = WrittenLine("sub\\out.hex"),
       .files = {L"prog.asm", L"sub", L"sub/out.hex"},
       .file = L"sub/out.hex",
       .isWrittenAside = true,
       .folders = {L"sub"}},
      {.what = "a name typed with /",
       .outputName = "sub/out",
       .saveLine = WrittenLine("sub/out.hex"),
       .files = {L"prog.asm", L"sub", L"sub/out.hex"},
       .file = L"sub/out.hex",
       .isWrittenAside = true,
       .folders = {L"sub"}},
      {.what = "a name of a drive letter and no folder",
       .outputName = RunDrive() + "out",
       .saveLine = WrittenLine(RunDrive() + "out.hex"),
       .files = {L"prog.asm", L"out.hex"},
       .before = Before::kPlainImage,
       .isWrittenAside = true},
      {.what = "a path over 260 letters, for the source and the image",
       .outputName = longTyped + "\\out",
       .saveLine = WrittenLine(longTyped + "\\out.hex"),
       .files = {std::wstring(120, L'a'), longFolder, longFolder + L"/prog.asm",
                 longFolder + L"/out.hex"},
       .file = longFolder + L"/out.hex",
       .isWrittenAside = true,
       .sourceName = longTyped + "\\prog",
       .sourceFile = longFolder + L"/prog.asm",
       .folders = {std::wstring(120, L'a'), longFolder}},
      {.what = "names outside ASCII, for the source and the image",
       .outputName = imageTyped,
       .saveLine = WrittenLine(imageTyped + ".hex"),
       .files = {sourceLetters + L".asm", imageLetters + L".hex"},
       .file = imageLetters + L".hex",
       .isWrittenAside = true,
       .sourceName = Typed(sourceLetters),
       .sourceFile = sourceLetters + L".asm"},
      {.what = "a file of two links, written in place",
       .outputName = "out",
       .saveLine = WrittenLine("out.hex"),
       .files = {L"prog.asm", L"out.hex", L"twin.hex"},
       .before = Before::kLinkedImage},
      {.what = "a device, written in place",
       .outputName = "NUL",
       .saveLine = WrittenLine("NUL.hex"),
       .files = {L"prog.asm"},
       .file = L""},
  };
  for (const char* refused : {"o<t", "o>t", "ou:t", "o\"t", "o|t", "o?t", "o*t", "o\x01t"}) {
    cases.push_back({.what = std::string("a name that Windows refuses: ") + refused,
                     .outputName = refused,
                     .saveLine = FailedLine(std::string(refused) + ".hex"),
                     .files = {L"prog.asm"},
                     .file = L""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunFolder folder;
    Prepare(folder, c);
    RunOptions options;
    options.watched = fs::path(c.file).parent_path();
    const RunResult result = folder.Run(SavingRunKeys(c.sourceName, c.outputName), options);
    ExpectSaveLine(result, c.saveLine);
    EXPECT_EQ(c.files, FilesIn(folder.work()));
    ExpectImageFile(folder, c);
    ExpectNewFileMade(result.madeNames, c.isWrittenAside);
  }
}

TEST(SaveImageFile, WaitsAWhileForAnImageThatAnotherProgramHoldsOpen) {
  struct HoldCase {
    std::string what;
    bool isHeldThroughout;  // else let go 300 ms after the save's new file appears
    std::string saveLine;
    std::string bytes;
  };
  const HoldCase cases[] = {
      {"for a moment", false, WrittenLine("out.hex"), kImage},
      {"longer than the save waits", true, FailedLine("out.hex"), kOldImage},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RunFolder folder;
    WriteFile(folder.work() / L"prog.asm", kSource);
    WriteFile(folder.work() / L"out.hex", kOldImage);
    // Shared for reading and writing, as a viewer or a scanner shares it, but not for deleting.
    HANDLE held = CreateFileW((folder.work() / L"out.hex").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    RunOptions options;
    options.onNameMade = [&c, &held](const std::wstring& name) {
      if (c.isHeldThroughout || !name.starts_with(kAsidePrefix) || held == INVALID_HANDLE_VALUE)
        return;
      Sleep(300);
      CloseHandle(held);
      held = INVALID_HANDLE_VALUE;
    };
    const RunResult result = folder.Run(SavingRunKeys("prog", "out"), options);
    if (held != INVALID_HANDLE_VALUE)
      CloseHandle(held);
    ExpectSaveLine(result, c.saveLine);
    EXPECT_EQ((std::set<std::wstring>{L"prog.asm", L"out.hex"}), FilesIn(folder.work()));
    EXPECT_EQ(c.bytes, ReadFile(folder.work() / L"out.hex"));
    ExpectNewFileMade(result.madeNames, true);
  }
}
}  // namespace
