// The folder that a save makes its new file in: the folder of the name as typed, never "" (no
// folder has that name, so a save there would not write aside); and the file that a typed name
// names. On Windows "\" separates folders too and a drive letter starts a name, a name that
// Windows refuses names no file, and a full path of 260 letters or more takes the "\\?\" form;
// on POSIX systems every byte but "/" is a letter of the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver.h"

namespace {
struct FolderCase {
  std::string name;
  std::string folder;
};

#ifdef _WIN32
const FolderCase kSystemFolderCases[] = {
    {"images\\out.hex", "images"},
    {"C:\\work\\images\\out.hex", "C:\\work\\images"},
    {"C:/work/out.hex", "C:/work"},
    {"C:\\out.hex", "C:\\"},
    {"C:/out.hex", "C:/"},
    {"D:out.hex", "D:."},
    {"\\out.hex", "\\"},
    {"images/sub\\out.hex", "images/sub"},
    {"\\\\server\\share\\out.hex", "\\\\server\\share"},
};
#else
const FolderCase kSystemFolderCases[] = {
    {"images\\out.hex", "."},
    {"C:\\work\\out.hex", "."},
    {"D:out.hex", "."},
    {"images/sub\\out.hex", "images"},
};
#endif

// A folder name of 130 letters, twice: with the root folder, a full path of over 260.
const std::string kLongFolders = std::string(130, 'a') + "/" + std::string(130, 'b');

struct PathCase {
  std::string name;
  std::filesystem::path path;
};

#ifdef _WIN32
const std::wstring kLongWideFolders = std::wstring(130, L'a') + L"\\" + std::wstring(130, L'b');
const PathCase kPathCases[] = {
    {"out.hex", L"out.hex"},
    {"images/out.hex", L"images/out.hex"},
    {"C:\\" + kLongFolders + "/out.hex", L"\\\\?\\C:\\" + kLongWideFolders + L"\\out.hex"},
    {"C:\\x\\..\\" + kLongFolders + "/out.hex", L"\\\\?\\C:\\" + kLongWideFolders + L"\\out.hex"},
    {"\\\\server\\share\\" + kLongFolders + "\\out.hex",
     L"\\\\?\\UNC\\server\\share\\" + kLongWideFolders + L"\\out.hex"},
    {"C:\\out.hex", L"C:\\out.hex"},
    {"D:out.hex", L"D:out.hex"},
    {"\\\\?\\C:\\out.hex", L"\\\\?\\C:\\out.hex"},
    {"o<t.hex", {}},
    {"o>t.hex", {}},
    {"ou:t.hex", {}},
    {"C:o:t.hex", {}},
    {"o\"t.hex", {}},
    {"o|t.hex", {}},
    {"o?t.hex", {}},
    {"o*t.hex", {}},
    {"o\x01t.hex", {}},
    {"o\x1ft.hex", {}},
};
#else
const PathCase kPathCases[] = {
    {"out.hex", "out.hex"},
    {"images/out.hex", "images/out.hex"},
    {"/" + kLongFolders + "/out.hex", "/" + kLongFolders + "/out.hex"},
    {"o<t:|?*.hex", "o<t:|?*.hex"},
    {"o\x01t.hex", "o\x01t.hex"},
    {"images\\out.hex", "images\\out.hex"},
};
#endif

TEST(FolderOf, NamesTheFolderThatTheFileIsIn) {
  const FolderCase cases[] = {
      {"out.hex", "."},
      {"/out.hex", "/"},
      {"images/out.hex", "images"},
      {"/tmp/images/out.hex", "/tmp/images"},
      {"./out.hex", "."},
      {"../out.hex", ".."},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.folder, FolderOf(c.name));
  }
}

TEST(FolderOf, SeparatesFoldersAsTheSystemDoes) {
  for (const FolderCase& c : kSystemFolderCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.folder, FolderOf(c.name));
  }
}

TEST(FilePath, NamesTheFileAsTheSystemOpensIt) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.path.native(), FilePath(c.name).native());
  }
}
}  // namespace
