// The assembly pass: every body line through alias substitution and Convert, its one or two
// words into the memory image, and the assembly listing printed after the last echo. Words are
// counted from 0 whatever the lines' addresses say; a codeword with a non-zero high half is two
// words, the high half first.
#include "encoder.h"

#include <iostream>

#include "literals.h"

namespace {
constexpr uint32_t kLowHalfMask = 0xffff;
constexpr uint32_t kHalfShift = 16;

bool HasTwoWords(uint32_t codeword) {
  return (codeword >> kHalfShift) != 0;
}

void AppendImageWords(std::string& image, uint32_t codeword) {
  if (HasTwoWords(codeword)) {
    AppendHex(image, codeword >> kHalfShift, 4);
    image.push_back('\n');
  }
  AppendHex(image, codeword & kLowHalfMask, 4);
  image.push_back('\n');
}

// The image is built once every word is known, in a text of its exact size.
std::string ImageText(const std::vector<uint32_t>& codewords) {
  constexpr std::string_view kHeader = "v2.0 raw\n";
  constexpr std::size_t kWordTextSize = 5;
  std::size_t words = 0;
  for (const uint32_t codeword : codewords)
    words += HasTwoWords(codeword) ? 2 : 1;
  std::string image;
  image.reserve(kHeader.size() + kWordTextSize * words);
  image.append(kHeader);
  for (const uint32_t codeword : codewords)
    AppendImageWords(image, codeword);
  return image;
}

void AppendListingRow(std::string& out, uint32_t wordIndex, uint32_t codeword) {
  out += "0x";
  AppendHex(out, wordIndex, 6);
  out.push_back('\t');
  if (HasTwoWords(codeword)) {
    AppendHex(out, codeword >> kHalfShift, 4);
    out.push_back('\t');
    AppendHex(out, codeword & kLowHalfMask, 4);
    out += "\t\n";
  } else {
    AppendHex(out, codeword, 4);
    out += "\t\t\n";
  }
}

// Prints the line total and one listing row per codeword, in chunks.
void PrintListing(const std::vector<uint32_t>& codewords) {
  std::string out = "\nTotal number of lines:\t";
  AppendDecimal(out, static_cast<int64_t>(codewords.size()));
  out += "\n\nresulting code:\n\n";
  uint32_t wordIndex = 0;
  for (const uint32_t codeword : codewords) {
    AppendListingRow(out, wordIndex, codeword);
    wordIndex += HasTwoWords(codeword) ? 2U : 1U;
    FlushIfFull(out);
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
}
}  // namespace

std::string Assemble(SOURCE body) {
  const auto lineCount = static_cast<std::size_t>(body.lineCount > 0 ? body.lineCount : 0);
  std::vector<uint32_t> codewords;
  codewords.reserve(lineCount);
  for (std::size_t line = 0; line < lineCount; ++line) {
    std::vector<std::string>& parts = body.parts[line];
    const auto partCount = static_cast<int32_t>(body.partCount[line]);
    SpRegNameSubstitution(parts, partCount);
    codewords.push_back(Convert(parts, partCount, static_cast<int32_t>(line)));
    // The parts are never read again, so memory falls as the pass goes.
    std::vector<std::string>().swap(parts);
  }
  PrintListing(codewords);
  return ImageText(codewords);
}
