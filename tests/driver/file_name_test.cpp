// The folder that a save makes its new file in: the folder of the name as typed, never "" (no
// folder has that name, so a save there would not write aside).
#include <gtest/gtest.h>

#include <string>

#include "driver.h"

TEST(FolderOf, NamesTheFolderThatTheFileIsIn) {
  struct Case {
    std::string name;
    std::string folder;
  };
  const Case cases[] = {
      {"out.hex", "."},
      {"/out.hex", "/"},
      {"images/out.hex", "images"},
      {"/tmp/images/out.hex", "/tmp/images"},
      {"./out.hex", "."},
      {"../out.hex", ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.folder, FolderOf(c.name));
  }
}
