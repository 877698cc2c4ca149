// Console listings of the line table, a names table and the reservation table, each a ruled
// text table followed by a pause for the operator. A listing is written into the console's
// buffer, row by row in place, and is all on the console before the pause reads standard
// input. Only the elements below a table's count are read.
#include "source.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <span>
#include <string_view>

#include "console_in.h"
#include "console_out.h"
#include "line_table.h"
#include "text_format.h"

namespace {
// The fixed texts around the rows of one listing.
struct ListingFrame {
  std::string_view countText;
  std::string_view ruling;
  std::string_view header;
  std::string_view closing;
};

constexpr ListingFrame kSourceFrame = {
    "Total number of non-empty lines is: ",
    "-------|----------|-----|-------|-------|-------|-------",
    " Line# | Address  | Pt# | Parts\n",
    "\n\n",
};
constexpr ListingFrame kLutFrame = {
    "Total number of entries is: ",
    "--------|--------|----------|----------------------------",
    " Entry# | Label  | Value\n",
    "\n",
};
constexpr ListingFrame kVartFrame = {
    "Total number of entries is: ",
    "|-------|------------|----------|",
    "|Entry# |  Address   |  Value   |\n",
    "\n",
};

// The count line, the ruling, the header and the ruling again.
constexpr std::size_t OpeningSize(const ListingFrame& frame) {
  return frame.countText.size() + kDecimalDigits + 1 + 2 * (frame.ruling.size() + 1) +
         frame.header.size();
}

void WriteOpening(ConsoleOut& console, const ListingFrame& frame, int32_t count) {
  char* at = console.Room(OpeningSize(frame));
  at = FormatText(at, frame.countText);
  at = FormatDecimal(at, count);
  *at++ = '\n';
  at = FormatText(at, frame.ruling);
  *at++ = '\n';
  at = FormatText(at, frame.header);
  at = FormatText(at, frame.ruling);
  *at++ = '\n';
  console.Commit(at);
}

// Writes the opening, the rows that writeRows writes and the closing, then waits for the
// operator once all of it is on the console.
template <typename RowWriter>
void ShowListing(const ListingFrame& frame, int32_t count, RowWriter writeRows) {
  {
    ConsoleOut console;
    WriteOpening(console, frame, count);
    writeRows(console);
    console.Write(frame.ruling);
    console.Write(frame.closing);
  }
  Pause();
}

// The longest part or label that a row copies into its room; a longer one is sent to the console
// by itself.
constexpr std::size_t kLongestTextInRow = 512;
constexpr std::string_view kPartSeparator = "\t ";
// Room that a row of the source listing takes at a time: its numbered columns and the parts
// that fit, each with what may follow it.
constexpr std::size_t kSourceRowRoom = kLongestTextInRow + kPartSeparator.size();
// Row numbers of the source listing: right-aligned in seven places.
constexpr std::size_t kRowNumberWidth = 7;

void WriteSourceRow(ConsoleOut& console, const SOURCE& table, std::size_t line,
                    DecimalCounter& number) {
  const uint32_t partCount = table.partCount[line];
  char* at = console.Room(kSourceRowRoom);
  char* end = at + kSourceRowRoom;
  at = FormatText(at, number.Text());
  number.CountUp();
  at = FormatText(at, "| 0x");
  at = FormatHex(at, table.address[line], 6);
  at = FormatText(at, " | ");
  at = FormatDecimal(at, partCount);
  at = FormatText(at, "\t| ");
  const std::span<const PartText> parts = LineSlots(table, line);
  for (uint32_t part = 0; part < partCount; ++part) {
    at = console.PutText(at, end, PartView(table, parts[part]), kPartSeparator.size(),
                         kSourceRowRoom);
    at = FormatText(at, kPartSeparator);
  }
  // The last part has no separator after it: the line break takes its place.
  if (partCount > 0)
    at -= kPartSeparator.size();
  *at++ = '\n';
  console.Commit(at);
}

constexpr std::string_view kLutValueText = "\t | 0x";
// What follows the label in a row of a names table: the value and the line break.
constexpr std::size_t kLutRowTail = kLutValueText.size() + kHexDigitCount + 1;
constexpr std::size_t kLutRowRoom = kLongestTextInRow + kLutRowTail;

void WriteLutRow(ConsoleOut& console, std::string_view label, int32_t value,
                 DecimalCounter& number) {
  char* at = console.Room(kLutRowRoom);
  char* end = at + kLutRowRoom;
  at = FormatText(at, number.Text());
  number.CountUp();
  at = FormatText(at, ":\t| ");
  at = console.PutText(at, end, label, kLutRowTail, kLutRowRoom);
  at = FormatText(at, kLutValueText);
  // A negative value shows as its 32-bit two's complement pattern.
  at = FormatHex(at, static_cast<uint32_t>(value), 6);
  *at++ = '\n';
  console.Commit(at);
}

// The fixed texts of a row of the reservation table, around its number, address and value.
constexpr std::string_view kVartRowOpening = "| ";
constexpr std::string_view kVartAddressText = ":\t|  0x";
constexpr std::string_view kVartValueText = "  |  0x";
constexpr std::string_view kVartRowClosing = "  |\n";
// Room for a row of the reservation table: its fixed texts and its numbers, each at its widest.
constexpr std::size_t kVartRowSize =
    kVartRowOpening.size() + kDecimalDigits + kVartAddressText.size() + kHexDigitCount +
    kVartValueText.size() + kHexDigitCount + kVartRowClosing.size();

void WriteVartRow(ConsoleOut& console, uint32_t address, uint32_t value, DecimalCounter& number) {
  char* at = console.Room(kVartRowSize);
  at = FormatText(at, kVartRowOpening);
  at = FormatText(at, number.Text());
  number.CountUp();
  at = FormatText(at, kVartAddressText);
  at = FormatHex(at, address, 6);
  at = FormatText(at, kVartValueText);
  at = FormatHex(at, value, 4);
  at = FormatText(at, kVartRowClosing);
  console.Commit(at);
}
}  // namespace

void ShowSource(const SOURCE& table) {
  ShowListing(kSourceFrame, table.lineCount, [&table](ConsoleOut& console) {
    DecimalCounter number(kRowNumberWidth);
    for (int32_t line = 0; line < table.lineCount; ++line)
      WriteSourceRow(console, table, static_cast<std::size_t>(line), number);
  });
}

void ShowLut(const LUT& table) {
  ShowListing(kLutFrame, table.entryCount, [&table](ConsoleOut& console) {
    DecimalCounter number(0);
    for (int32_t entry = 0; entry < table.entryCount; ++entry) {
      const auto index = static_cast<std::size_t>(entry);
      WriteLutRow(console, table.label[index], table.value[index], number);
    }
  });
}

void ShowVart(const VART& table) {
  ShowListing(kVartFrame, table.entryCount, [&table](ConsoleOut& console) {
    DecimalCounter number(0);
    for (int32_t entry = 0; entry < table.entryCount; ++entry) {
      const auto index = static_cast<std::size_t>(entry);
      WriteVartRow(console, table.address[index], table.value[index], number);
    }
  });
}

void Pause() {
  std::cout << "\nPress any key to continue.\n";
  WaitForKey();
}
