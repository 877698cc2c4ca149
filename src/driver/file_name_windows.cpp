// File names on Windows: a name typed at a prompt is read in the console's code page and names
// the file of those letters; "/" and "\" both separate folders, and a drive letter starts a name.
#include "driver.h"

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace {
// The code page in which the console hands over what is typed; the system's own where the
// program has no console.
UINT TypedCodePage() {
  const UINT codePage = GetConsoleCP();
  return codePage != 0 ? codePage : GetACP();
}
}  // namespace

std::filesystem::path FilePath(const std::string& name) {
  if (name.empty())
    return {};
  const int size = static_cast<int>(name.size());
  const UINT codePage = TypedCodePage();
  const int length = MultiByteToWideChar(codePage, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, name.data(), size, wide.data(), length);
  return std::filesystem::path(wide);
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const bool hasDrive = name.size() >= 2 && name[1] == ':';
  if (slash == std::string::npos)
    return hasDrive ? name.substr(0, 2) + "." : ".";
  const bool isRoot = slash == 0 || (hasDrive && slash == 2);
  return name.substr(0, isRoot ? slash + 1 : slash);
}
