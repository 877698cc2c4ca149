// A table of encoder cases: each line's parts, the codeword it must give and the whole console
// text (echo and reports) it must print, run as the assembly pass runs a line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console_capture.h"
#include "encoder.h"
#include "table_builders.h"

struct LineCase {
  std::vector<std::string> parts;
  uint32_t codeword;
  std::string console;
  int32_t partCount = -1;  // -1: every part of the line counts
};

// Runs each line through alias substitution and Convert at lineIndex.
inline void ExpectLinesAt(const std::vector<LineCase>& cases, int32_t lineIndex) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(JoinParts(c.parts));
    std::vector<std::string_view> parts = Views(c.parts);
    const int32_t partCount = c.partCount >= 0 ? c.partCount : static_cast<int32_t>(parts.size());
    ConsoleCapture console;
    SpRegNameSubstitution(parts, partCount);
    EXPECT_EQ(c.codeword, Convert(parts, partCount, lineIndex));
    EXPECT_EQ(c.console, console.Text());
  }
}

// The operand encoders' tables run their lines at line index 7.
inline void ExpectLines(const std::vector<LineCase>& cases) {
  ExpectLinesAt(cases, 7);
}
