// File names on Windows: a name typed at a prompt is read in the console's code page and names
// the file of those letters; "/" and "\" both separate folders, and a drive letter starts a name.
// A name that Windows refuses names no file (an empty path, which opens nothing), and a name
// whose full path reaches the system's length limit is handed over in the "\\?\" form, which
// has none.
#include "driver.h"

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace {
// Names in these forms reach the system as typed after their first four letters: "\\?\" for a
// path of any length, "\\.\" for a device.
constexpr std::wstring_view kVerbatimPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
// What follows "\\" in a network path of the "\\?\" form.
constexpr std::wstring_view kVerbatimNetworkPrefix = L"\\\\?\\UNC\\";
// The letters that no file name holds; a colon is allowed only after a drive letter, since
// elsewhere it would name a stream of another file.
constexpr std::wstring_view kRefusedLetters = L"<>:\"|?*";

// The code page in which the console hands over what is typed; the system's own where the
// program has no console.
UINT TypedCodePage() {
  const UINT codePage = GetConsoleCP();
  return codePage != 0 ? codePage : GetACP();
}

template <typename Letter>
bool IsAsciiLetter(Letter letter) {
  return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
}

// The letters of the typed bytes; empty when the bytes are no text of the typed code page.
std::wstring TypedLetters(const std::string& name) {
  const int size = static_cast<int>(name.size());
  const UINT codePage = TypedCodePage();
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
  if (length <= 0)
    return {};
  std::wstring letters(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), size, letters.data(), length);
  return letters;
}

// True for a name that Windows refuses: a control character or one of kRefusedLetters.
bool IsRefusedName(std::wstring_view letters) {
  if (letters.starts_with(kVerbatimPrefix) || letters.starts_with(kDevicePrefix))
    letters.remove_prefix(kVerbatimPrefix.size());
  for (std::size_t at = 0; at < letters.size(); ++at) {
    const wchar_t letter = letters[at];
    const bool isDriveColon = letter == L':' && at == 1 && IsAsciiLetter(letters[0]);
    if (letter < L' ' || (kRefusedLetters.find(letter) != std::wstring_view::npos && !isDriveColon))
      return true;
  }
  return false;
}

// The full path of the name, as the system resolves it (both slashes, the current folder of
// its drive, "." and ".."); empty when it cannot.
std::wstring FullPath(const std::wstring& letters) {
  const DWORD size = GetFullPathNameW(letters.c_str(), 0, nullptr, nullptr);
  if (size == 0)
    return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(letters.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size)
    return {};
  full.resize(length);
  return full;
}

// The name in a form that opens at any length: a full path of MAX_PATH letters or more in the
// "\\?\" form; every shorter name, a device and a name already in that form as typed.
std::wstring LongForm(const std::wstring& letters) {
  const std::wstring full = FullPath(letters);
  if (full.size() < MAX_PATH || full.starts_with(kVerbatimPrefix) ||
      full.starts_with(kDevicePrefix))
    return letters;
  if (full.starts_with(L"\\\\"))
    return std::wstring(kVerbatimNetworkPrefix) + full.substr(2);
  return std::wstring(kVerbatimPrefix) + full;
}
}  // namespace

std::filesystem::path FilePath(const std::string& name) {
  const std::wstring letters = TypedLetters(name);
  if (letters.empty() || IsRefusedName(letters))
    return {};
  return std::filesystem::path(LongForm(letters));
}

std::string FolderOf(const std::string& name) {
  // In a code page of two-byte letters the second byte of a letter may be that of "\".
  const UINT codePage = TypedCodePage();
  std::size_t slash = std::string::npos;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] == '/' || name[at] == '\\')
      slash = at;
    else if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(name[at])))
      ++at;
  }
  const bool hasDrive = name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':';
  if (slash == std::string::npos)
    return hasDrive ? name.substr(0, 2) + "." : ".";
  const bool isRoot = slash == 0 || (hasDrive && slash == 2);
  return name.substr(0, isRoot ? slash + 1 : slash);
}
