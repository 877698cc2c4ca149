// Console listings of the line table, a names table and the reservation table, each a ruled
// text table followed by a pause for the operator. Rows are appended to one buffer that goes
// out in chunks, and all of it is written before the pause reads standard input. Only the
// elements below a table's count are read.
#include "source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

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

void AppendOpening(std::string& out, const ListingFrame& frame, int32_t count) {
  out.append(frame.countText);
  AppendDecimal(out, count);
  out.push_back('\n');
  out.append(frame.ruling);
  out.push_back('\n');
  out.append(frame.header);
  out.append(frame.ruling);
  out.push_back('\n');
}

// Appends the closing, writes out what the buffer still holds and waits for the operator.
void FinishListing(std::string& out, const ListingFrame& frame) {
  out.append(frame.ruling);
  out.append(frame.closing);
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  out.clear();
  Pause();
}

// Room for the numbered columns of a row, each number at its widest.
constexpr std::size_t kRowPrefixSize = 96;
// A part longer than this goes to the console by itself.
constexpr std::size_t kLongPart = 512;
constexpr std::size_t kRowChunkSize = 1 << 16;
// Room is made once for the whole of a row of up to this many parts, and part by part beyond.
constexpr std::size_t kFewParts = 8;
// The room for one part of a row: the part and its separator, or the closing line break.
constexpr std::size_t kPartRoom = kLongPart + 2;

// Rows are formatted straight into a fixed chunk, which goes to the console whenever the next
// piece might not fit in what is left of it.
struct RowBuffer {
  std::vector<char> chunk =
      std::vector<char>(kRowChunkSize + kRowPrefixSize + kFewParts * kPartRoom);
  std::size_t used = 0;
};

void FlushRows(RowBuffer& rows) {
  std::cout.write(rows.chunk.data(), static_cast<std::streamsize>(rows.used));
  rows.used = 0;
}

// Ends the piece written up to `at`; returns where the next piece of up to room characters
// goes.
char* NextPiece(RowBuffer& rows, char* at, std::size_t room) {
  rows.used = static_cast<std::size_t>(at - rows.chunk.data());
  if (rows.used + room > rows.chunk.size())
    FlushRows(rows);
  return rows.chunk.data() + rows.used;
}

// Row numbers of the source listing: right-aligned in seven places.
constexpr std::size_t kRowNumberWidth = 7;

void AppendSourceRow(RowBuffer& rows, const SOURCE& table, int32_t line, DecimalCounter& number) {
  const auto index = static_cast<std::size_t>(line);
  const uint32_t partCount = table.partCount[index];
  const bool isFewParts = partCount <= kFewParts;
  char* at = NextPiece(rows, rows.chunk.data() + rows.used,
                       kRowPrefixSize + (isFewParts ? partCount * kPartRoom : 0));
  at = FormatText(at, number.Text());
  number.CountUp();
  at = FormatText(at, "| 0x");
  at = FormatHex(at, table.address[index], 6);
  at = FormatText(at, " | ");
  at = FormatDecimal(at, partCount);
  at = FormatText(at, "\t| ");
  const PartText* const parts = table.parts.data() + table.firstPart[index];
  for (uint32_t part = 0; part < partCount; ++part) {
    const std::string_view text = PartView(table, parts[part]);
    if (text.size() + 2 > kPartRoom) {
      at = NextPiece(rows, at, kPartRoom);
      FlushRows(rows);
      std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
      at = rows.chunk.data();
    } else {
      if (!isFewParts)
        at = NextPiece(rows, at, kPartRoom);
      at = FormatText(at, text);
    }
    if (part + 1 < partCount)
      at = FormatText(at, "\t ");
  }
  *at++ = '\n';
  NextPiece(rows, at, 0);
}
}  // namespace

void ShowSource(const SOURCE& table) {
  std::string out;
  AppendOpening(out, kSourceFrame, table.lineCount);
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  out.clear();
  RowBuffer rows;
  DecimalCounter number(kRowNumberWidth);
  for (int32_t line = 0; line < table.lineCount; ++line)
    AppendSourceRow(rows, table, line, number);
  FlushRows(rows);
  FinishListing(out, kSourceFrame);
}

void ShowLut(const LUT& table) {
  std::string out;
  AppendOpening(out, kLutFrame, table.entryCount);
  DecimalCounter number(0);
  for (int32_t entry = 0; entry < table.entryCount; ++entry) {
    const auto index = static_cast<std::size_t>(entry);
    char prefix[kRowPrefixSize];
    out.append(prefix, FormatText(FormatText(prefix, number.Text()), ":\t| "));
    number.CountUp();
    out.append(table.label[index]);
    // A negative value shows as its 32-bit two's complement pattern.
    char* at = FormatText(prefix, "\t | 0x");
    at = FormatHex(at, static_cast<uint32_t>(table.value[index]), 6);
    *at++ = '\n';
    out.append(prefix, at);
    FlushIfFull(out);
  }
  FinishListing(out, kLutFrame);
}

void ShowVart(const VART& table) {
  std::string out;
  AppendOpening(out, kVartFrame, table.entryCount);
  DecimalCounter number(0);
  for (int32_t entry = 0; entry < table.entryCount; ++entry) {
    const auto index = static_cast<std::size_t>(entry);
    char row[kRowPrefixSize];
    char* at = FormatText(row, "| ");
    at = FormatText(at, number.Text());
    number.CountUp();
    at = FormatText(at, ":\t|  0x");
    at = FormatHex(at, table.address[index], 6);
    at = FormatText(at, "  |  0x");
    at = FormatHex(at, table.value[index], 4);
    at = FormatText(at, "  |\n");
    out.append(row, at);
    FlushIfFull(out);
  }
  FinishListing(out, kVartFrame);
}

void Pause() {
  std::cout << "\nPress any key to continue.\n";
  WaitForKey();
}

void WaitForKey() {
  // At the end of input both reads return at once.
  std::cin.get();
  std::cin.get();
}
