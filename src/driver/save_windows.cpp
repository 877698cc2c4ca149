// Saving the memory image on Windows.
#include "driver.h"

#include <fstream>
#include <string>

bool SaveImageFile(const std::string& name, const std::string& image) {
  std::ofstream file(FilePath(name));
  if (!file)
    return false;
  file << image;
  file.close();
  return !file.fail();
}
