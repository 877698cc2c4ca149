// Runs whose memory runs out, under a limit on the program's address space: a source too large
// to hold reads as no source at all, and memory that runs out later ends the run with status 1
// before any image is written. Each says so in one line on standard error. A small stack is
// enough for a whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "long_texts.h"
#include "program_run.h"
#include "sanitized_build.h"

namespace {
// Far more than the program may use under the limit, and small enough to start under it.
constexpr std::size_t kMemoryLimit = std::size_t{64} << 20;

class MemoryLimit : public testing::Test {
 protected:
  void SetUp() override {
    if (kIsSanitized)
      GTEST_SKIP() << "the sanitizer's allocator neither throws std::bad_alloc nor starts under a "
                      "memory limit";
  }
};

// A file of a terabyte of holes: the machine never tries to read it, the limit refuses its room.
TEST_F(MemoryLimit, ASourceTooLargeToHoldReadsAsNoSource) {
  RunOptions options;
  options.memoryLimit = kMemoryLimit;
  const RunFolder missing;
  const RunResult missingRun = missing.Run(SavingRunKeys("prog", "out"), options);
  ASSERT_TRUE(IsCleanEnd(missingRun));

  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", "");
  std::filesystem::resize_file(folder.work() / "prog.asm", std::uintmax_t{1} << 40);
  const RunResult result = folder.Run(SavingRunKeys("prog", "out"), options);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(0, result.signal);
  EXPECT_EQ("asm16: prog.asm: too large to read\n", result.errors);
  EXPECT_EQ(missingRun.transcript, result.transcript);
  EXPECT_EQ(ReadFile(missing.work() / "out.hex"), ReadFile(folder.work() / "out.hex"));
}

TEST_F(MemoryLimit, MemoryThatRunsOutEndsTheRunAndSavesNothing) {
  const std::string oldImage = "v2.0 raw\n1234\n";
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", ".ORG 0x0\nbuf: .WORD * 16777216\nHLT\n.END\n");
  WriteFile(folder.work() / "out.hex", oldImage);
  RunOptions options;
  options.memoryLimit = kMemoryLimit;
  options.isOutputDiscarded = true;
  const RunResult result = folder.Run(SavingRunKeys("prog", "out"), options);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ(0, result.signal);
  EXPECT_EQ("asm16: out of memory\n", result.errors);
  EXPECT_EQ(oldImage, ReadFile(folder.work() / "out.hex"));
}

// No buffer of the program's is on the stack: a whole run, reading a source of several chunks
// and saving its image, needs far less than the usual 8 MiB.
TEST(StackLimit, ARunNeedsNoLargeStack) {
  const RunFolder folder;
  WriteFile(folder.work() / "prog.asm", HaltProgram(20000));
  RunOptions options;
  options.stackLimit = std::size_t{64} << 10;
  const RunResult result = folder.Run(SavingRunKeys("prog", "out"), options);
  EXPECT_TRUE(IsCleanEnd(result)) << result.status << " " << result.signal;
  EXPECT_TRUE(result.transcript.ends_with("\n\nFile out.hex is written.\n\n" + kClosingLine));
  EXPECT_EQ(HaltImage(20000), ReadFile(folder.work() / "out.hex"));
}
}  // namespace
