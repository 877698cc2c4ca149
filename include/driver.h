// The driver: the chain of passes between the two halves of the console dialogue, and the save
// of the memory image that ends it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// False for a name that no file can have: the system reads a file name only up to a NUL, so
// such a name would open some other file. Neither the source read nor the save opens one.
inline bool CanNameFile(std::string_view name) {
  return name.find('\0') == std::string_view::npos;
}

// pass_chain.cpp
// Runs every pass on the source text, with its headings and listings; returns the memory image.
std::string RunPasses(std::string sourceText);

// image_file.cpp
// True when the image reached the file of that name whole, is on the disk where the file has
// one, and the file was closed. On POSIX systems a new name, or the operator's own regular
// file of one link without extended attributes of its own (ACLs among them), is replaced only
// by a whole image that is on the disk: a save that fails for any reason leaves it as it was
// (unless its folder takes no new file from this user, or the disk fails to take the folder
// once the new image has the name), and every signal that can wait does until the save is
// done. Every other name is written in place, as the system opens it, and a pipe only while a
// program reads it; a reader that leaves early fails the save. save_windows.cpp says the rules
// of a save on Windows.
bool WriteImageFile(const std::string& name, const std::string& image);

// save_posix.cpp, save_windows.cpp
// The save of WriteImageFile as the system makes it, for a name that a file can have; it may
// throw std::bad_alloc.
bool SaveImageFile(const std::string& name, const std::string& image);

// file_name_posix.cpp, file_name_windows.cpp
// The file that a name typed at a prompt names.
std::filesystem::path FilePath(const std::string& name);
// The folder that a file of that name is in: "." for a name without a slash, "/" for a name
// directly under the root folder (on Windows, either slash, and "D:." or "D:\" for a name
// after a drive letter).
std::string FolderOf(const std::string& name);
