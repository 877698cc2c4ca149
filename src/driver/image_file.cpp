// Saving the memory image, the part that every system shares: a name that no file can have is
// never opened, and memory that runs out during the save fails it instead of ending the run.
// How the file is written is each system's own (save_posix.cpp, save_windows.cpp).
#include "driver.h"

#include <new>
#include <string>

bool WriteImageFile(const std::string& name, const std::string& image) {
  if (!CanNameFile(name))
    return false;
  try {
    return SaveImageFile(name, image);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
