// The console dialogue: name the source, run the chain of passes, offer to save the memory
// image. Nothing in a source stops the run and the exit status is 0, unless memory runs out:
// a source too large to hold reads as empty text, and memory that runs out later ends the run
// with status 1 and a line on standard error, before any image is written.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "console_in.h"
#include "console_out.h"
#include "driver.h"
#include "line_table.h"

namespace {
// The bytes read at a time; the chunk is on the heap, so a small stack limit does not end a run.
constexpr std::size_t kReadChunkSize = 65536;

// The whole file as bytes, each carriage return that ends a line dropped; empty when it
// cannot be read. Throws std::bad_alloc when its text cannot be held.
std::string ReadWholeFile(const std::string& name) {
  const std::filesystem::path path = FilePath(name);
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return {};
  // read() turns a failing read (a folder opens, but cannot be read) into a stream state;
  // istreambuf_iterator would let the library's exception escape.
  std::string raw;
  // Room for the whole file before it is read, by the line table's room policy.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError)
    ReserveSourceText(raw, size);
  const auto chunk = std::make_unique_for_overwrite<char[]>(kReadChunkSize);
  while (file.read(chunk.get(), kReadChunkSize) || file.gcount() > 0)
    raw.append(chunk.get(), static_cast<std::size_t>(file.gcount()));
  if (file.bad())
    return {};
  // Dropped in place: the kept bytes move to the front. Until the first carriage return every
  // byte is already in its place.
  std::size_t kept = std::min(raw.find('\r'), raw.size());
  for (std::size_t i = kept; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
      continue;
    raw[kept++] = raw[i];
  }
  raw.resize(kept);
  return raw;
}

// The source text: empty when the file cannot be read, when no file can have its name, and
// when its text is too large to hold, which standard error is told.
std::string ReadSourceFile(const std::string& name) {
  if (!CanNameFile(name))
    return {};
  try {
    return ReadWholeFile(name);
  } catch (const std::bad_alloc&) {
    std::cerr << "asm16: " << name << ": too large to read\n";
    return {};
  }
}

// The image as the file is to hold it, shown before the file is written.
void EchoImage(const std::string& image) {
  ConsoleOut console;
  console.Write("Contents of the new file:\n\n");
  console.Write(image);
}

void SaveImage(const std::string& image) {
  std::cout << "\n\nEnter name of the output file:\t";
  const std::string outputName = ReadWord() + ".hex";
  EchoImage(image);
  if (WriteImageFile(outputName, image)) {
    std::cout << "\n\nFile " << outputName << " is written.\n\n";
  } else {
    std::cout << "\n\nFile " << outputName << " could not be written!\n\n";
  }
}
}  // namespace

// A run whose memory runs out ends with status 1 and saves nothing.
int main() try {
  // Under a file-size limit a write past it then fails, and is reported, instead of ending the run.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::ios::sync_with_stdio(false);
  std::cout << "Assembler for 16-bit ttl computer simulation.\n\n"
            << "Enter the name of .asm file to convert it into hex.\n\n"
            << "Enter name of input file:\t";
  const std::string sourceName = ReadWord() + ".asm";
  std::string sourceText = ReadSourceFile(sourceName);
  std::cout << "The data saved to 's_temp' is:\n\n" << sourceText << "\n\n";

  // The text is not needed after the passes, so they take it over.
  const std::string image = RunPasses(std::move(sourceText));

  std::cout << "\n\nSave .hex file?(y/n):\t";
  if (ReadWord() == "y")
    SaveImage(image);
  std::cout << "\nPress any key to exit the program.\n";
  WaitForKey();
  return 0;
} catch (const std::bad_alloc&) {
  std::cerr << "asm16: out of memory\n";
  return 1;
}
