// Hostile input for the whole program: the real asm16 runs in a fresh temporary folder on a
// source and a typed input made to break it. Every run must end with status 0, an empty
// standard error and the closing line, and show the program's own message where it has one.
// Every input that ever broke the program stays here as a case. The same cases run on Linux and
// on Windows, where each expected text is looked for with CR LF, as the console gets every line
// break there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "file_bytes.h"
#ifdef _WIN32
#include "program_run_windows.h"
#else
#include "program_run.h"
#endif

namespace {
namespace fs = std::filesystem;

const std::string kSaveRun = SavingRunKeys("prog", "out");

struct HostileCase {
  std::string name;
  std::string source;                                 // the bytes of prog.asm
  std::string input;                                  // typed at the console
  std::vector<std::string> expectedTexts;             // each must appear in the transcript
  void (*prepare)(const fs::path& folder) = nullptr;  // readies the run's folder
  bool isInputClosed = false;                         // standard input is no open file at all
  bool isSourceWritten = true;
};

// Runs asm16 in a folder of its own, removed afterwards.
RunResult RunProgram(const HostileCase& c) {
  const RunFolder folder;
  if (c.isSourceWritten)
    WriteFile(folder.work() / "prog.asm", c.source);
  if (c.prepare != nullptr)
    c.prepare(folder.work());
  RunOptions options;
  options.isInputClosed = c.isInputClosed;
  return folder.Run(c.input, options);
}

void ExpectCleanRun(const HostileCase& c) {
  SCOPED_TRACE(c.name);
  const RunResult result = RunProgram(c);
  EXPECT_EQ("exit 0", DescribeEnd(result));
  EXPECT_EQ("", result.errors.substr(0, 4000));
  EXPECT_TRUE(result.transcript.ends_with(WithConsoleLineBreaks(kClosingLine)));
  for (const std::string& text : c.expectedTexts) {
    EXPECT_NE(std::string::npos, result.transcript.find(WithConsoleLineBreaks(text)))
        << "missing: " << text;
  }
}

std::string RandomBytes(uint32_t seed, std::size_t count) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes)
    c = static_cast<char>(byte(generator));
  return bytes;
}

// A program body around the given lines.
std::string Program(const std::string& lines) {
  return ".ORG 0x0\n" + lines + "\n.END\n";
}

const std::string kMissingSourceEcho = "The data saved to 's_temp' is:\n\n\n\n";
const std::string kSizeOutOfRange =
    "\n VarSize Error! Array size is out of range!\nAssigning value of 0\n";

std::vector<HostileCase> HostileCases() {
  const std::string nuls("\0\0\0", 3);
  return {
      {"random bytes", RandomBytes(1, 4096), kSaveRun, {"File out.hex is written."}},
      {"random bytes, more", RandomBytes(2, 65536), kSaveRun, {}},
      {"random bytes in a body", Program(RandomBytes(3, 4096)), kSaveRun, {}},
      {"printable noise in a body",
       Program("ADD a1 [[0x\t{{\"\\\" ;\n: : :\nLDg s3 [0xffffffffff]\nROT a9 99999999999"),
       kSaveRun,
       {}},
      {"NUL bytes", Program("LDi a1" + nuls + "0x0005\n" + nuls + "\nHLT" + nuls), kSaveRun, {}},
      {"only NUL bytes", nuls + nuls, kSaveRun, {}},
      {"lone carriage returns", ".ORG 0x0\rHLT\r.END\r\r\r", kSaveRun, {}},
      {"carriage returns mixed", Program("HLT\r\r\nADD a1 b2\r\n\rRET\n\r"), kSaveRun, {}},
      {"empty source", "", kSaveRun, {kMissingSourceEcho}},
      {"unclosed quote", Program(".BYTE \"abc\nHLT"), kSaveRun, {}},
      {"a line of a hundred thousand blanks",
       Program("ADD" + std::string(100000, ' ') + "a1"),
       kSaveRun,
       {}},
      {"a line of a hundred thousand characters", Program(std::string(100000, 'x')), kSaveRun, {}},
      {"ten thousand labels",
       [] {
         std::string lines;
         for (int i = 0; i < 10000; ++i)
           lines.append("l")
               .append(std::to_string(i))
               .append(": JMP [l")
               .append(std::to_string(9999 - i))
               .append("]\n");
         return Program(lines);
       }(),
       kSaveRun,
       {}},
      {"missing source file", "", kSaveRun, {kMissingSourceEcho}, nullptr, false, false},
      {"source that is a folder",
       "",
       kSaveRun,
       {kMissingSourceEcho},
       [](const fs::path& folder) { fs::create_directory(folder / "prog.asm"); },
       false,
       false},
      {"source name too long for a path",
       "",
       SavingRunKeys(std::string(5000, 'n'), "out"),
       {kMissingSourceEcho, "File out.hex is written."},
       nullptr,
       false,
       false},
      {"unwritable output name",
       Program("HLT"),
       SavingRunKeys("prog", "nodir/out"),
       {"\n\nFile nodir/out.hex could not be written!\n\n"}},
      {"output name that is a folder",
       Program("HLT"),
       kSaveRun,
       {"\n\nFile out.hex could not be written!\n\n"},
       [](const fs::path& folder) { fs::create_directory(folder / "out.hex"); }},
#ifndef _WIN32  // Windows has no device that is always full (NUL takes every byte)
      {"output file on a full device",
       Program("HLT"),
       kSaveRun,
       {"\n\nFile out.hex could not be written!\n\n"},
       [](const fs::path& folder) { fs::create_symlink("/dev/full", folder / "out.hex"); }},
#endif
      {"output name too long for a path",
       Program("HLT"),
       SavingRunKeys("prog", std::string(5000, 'o')),
       {" could not be written!\n\n"}},
      {"standard input closed", Program("HLT"), "", {kMissingSourceEcho}, nullptr, true},
      {"random bytes typed", Program("HLT"), RandomBytes(4, 4096), {}},
      {"NUL bytes typed", Program("HLT"), "prog" + nuls + "\n" + nuls + nuls + "y\0out", {}},
      {"negative count", Program(".WORD * -1"), kSaveRun, {kSizeOutOfRange}},
      {"negative count in hexadecimal",
       Program(".DWORD * 0xffffffff"),
       kSaveRun,
       {kSizeOutOfRange}},
      {"negative count in binary",
       Program(".BYTE * 0b" + std::string(32, '1')),
       kSaveRun,
       {kSizeOutOfRange}},
      {"lowest count", Program(".HWORD * -2147483648"), kSaveRun, {kSizeOutOfRange}},
      {"one word over the limit", Program(".WORD * 16777217"), kSaveRun, {kSizeOutOfRange}},
      {"sixteen words a element over the limit",
       Program(".HWORD * 1048577"),
       kSaveRun,
       {kSizeOutOfRange}},
      {"highest count of bytes", Program(".BYTE * 2147483647"), kSaveRun, {kSizeOutOfRange}},
      {"highest count of wide words",
       Program(".HWORD * 2147483647 { 1 }"),
       kSaveRun,
       {kSizeOutOfRange}},
      {"a count named by a constant",
       "big: .EQU 2147483647\n" + Program(".OWORD * big"),
       kSaveRun,
       {kSizeOutOfRange}},
  };
}

TEST(HostileInput, EveryRunEndsCleanly) {
  for (const HostileCase& c : HostileCases())
    ExpectCleanRun(c);
}

// The typed input of a saving run cut after each of its characters: the input ends at every
// prompt and inside every pause, and the run still ends cleanly.
TEST(HostileInput, InputEndingAnywhereEndsCleanly) {
  const std::string input = kSaveRun;
  for (std::size_t length = 0; length <= input.size(); ++length) {
    ExpectCleanRun({"input cut after " + std::to_string(length) + " characters",
                    Program("LDi a1 0x0005\nHLT"),
                    input.substr(0, length),
                    {}});
  }
}
}  // namespace
