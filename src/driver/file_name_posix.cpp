// File names on a POSIX system: a name is its bytes as typed, and only "/" separates folders.
#include "driver.h"

#include <cstddef>
#include <filesystem>
#include <string>

std::filesystem::path FilePath(const std::string& name) {
  return std::filesystem::path(name);
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}
