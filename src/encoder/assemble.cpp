// The assembly pass: every body line through alias substitution and Convert, its one or two
// words into the memory image, and the assembly listing printed after the last echo. Words are
// counted from 0 whatever the lines' addresses say; a codeword with a non-zero high half is two
// words, the high half first.
#include "encoder.h"

#include <algorithm>
#include <string_view>

#include "console_out.h"
#include "line_table.h"
#include "text_format.h"

namespace {
constexpr uint32_t kLowHalfMask = 0xffff;
constexpr uint32_t kHalfShift = 16;

bool HasTwoWords(uint32_t codeword) {
  return (codeword >> kHalfShift) != 0;
}

char* FormatImageWords(char* at, uint32_t codeword) {
  if (HasTwoWords(codeword)) {
    at = FormatHex(at, codeword >> kHalfShift, 4);
    *at++ = '\n';
  }
  at = FormatHex(at, codeword & kLowHalfMask, 4);
  *at++ = '\n';
  return at;
}

// The image is built once every word is known, written in place into a text of its exact
// size.
std::string ImageText(const std::vector<uint32_t>& codewords) {
  constexpr std::string_view kHeader = "v2.0 raw\n";
  constexpr std::size_t kWordTextSize = 5;
  std::size_t words = 0;
  for (const uint32_t codeword : codewords)
    words += HasTwoWords(codeword) ? 2 : 1;
  std::string image(kHeader.size() + kWordTextSize * words, '\0');
  char* at = FormatText(image.data(), kHeader);
  for (const uint32_t codeword : codewords)
    at = FormatImageWords(at, codeword);
  return image;
}

// The fixed texts of a listing row, around its word index and its one or two words.
constexpr std::string_view kRowIndexText = "0x";
constexpr std::string_view kRowTwoWordsClosing = "\t\n";
constexpr std::string_view kRowOneWordClosing = "\t\t\n";
constexpr int32_t kWordDigits = 4;
// Room for the widest listing row of one codeword: a word index of every digit and two words,
// each after its tab.
constexpr std::size_t kRowSize = kRowIndexText.size() + kHexDigitCount +
                                 2 * (1 + static_cast<std::size_t>(kWordDigits)) +
                                 std::max(kRowTwoWordsClosing.size(), kRowOneWordClosing.size());

char* FormatListingRow(char* at, uint32_t wordIndex, uint32_t codeword) {
  at = FormatText(at, kRowIndexText);
  at = FormatHex(at, wordIndex, 6);
  *at++ = '\t';
  if (HasTwoWords(codeword)) {
    at = FormatHex(at, codeword >> kHalfShift, kWordDigits);
    *at++ = '\t';
    at = FormatHex(at, codeword & kLowHalfMask, kWordDigits);
    return FormatText(at, kRowTwoWordsClosing);
  }
  at = FormatHex(at, codeword, kWordDigits);
  return FormatText(at, kRowOneWordClosing);
}

constexpr std::string_view kTotalText = "\nTotal number of lines:\t";
constexpr std::string_view kListingHeading = "\n\nresulting code:\n\n";

// Prints the line total and one listing row per codeword.
void PrintListing(ConsoleOut& console, const std::vector<uint32_t>& codewords) {
  char* at = console.Room(kTotalText.size() + kDecimalDigits + kListingHeading.size());
  at = FormatText(at, kTotalText);
  at = FormatDecimal(at, static_cast<int64_t>(codewords.size()));
  console.Commit(FormatText(at, kListingHeading));
  uint32_t wordIndex = 0;
  for (const uint32_t codeword : codewords) {
    console.Commit(FormatListingRow(console.Room(kRowSize), wordIndex, codeword));
    wordIndex += HasTwoWords(codeword) ? 2U : 1U;
  }
}
}  // namespace

std::string Assemble(SOURCE body) {
  // Every echo, report and listing row of the pass goes through it, in order.
  ConsoleOut console;
  const auto lineCount = static_cast<std::size_t>(body.lineCount > 0 ? body.lineCount : 0);
  std::vector<uint32_t> codewords;
  codewords.reserve(lineCount);
  std::vector<std::string_view> parts;
  DecimalCounter lineNumber(0);
  for (std::size_t line = 0; line < lineCount; ++line) {
    LineViews(body, line, parts);
    const auto partCount = static_cast<int32_t>(body.partCount[line]);
    SpRegNameSubstitution(parts, partCount);
    codewords.push_back(
        ConvertLine(console, parts, partCount, static_cast<int32_t>(line), lineNumber.Text()));
    lineNumber.CountUp();
  }
  // The parts are never read again.
  body = SOURCE{};
  PrintListing(console, codewords);
  return ImageText(codewords);
}
