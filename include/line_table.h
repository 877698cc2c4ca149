// The line table SOURCE: every line's parts as stretches of one text, the reads that the passes
// make of them, how a table is built and given room, and the operations that the passes run on
// it. Only the functions of this header and of line_table.cpp touch firstPart, parts, text and
// longParts; a pass reads and changes lines through them.
//
// Rules that every reader and writer of a SOURCE keeps:
// - Line k's slots are parts[firstPart[k]] up to parts[firstPart[k + 1]], so firstPart has one
//   entry more than there are lines, or none in an empty table.
// - Every line has a slot 0, and slot 0 is read on every line, also on a line without parts:
//   it is empty there, or holds the label that was dropped from the line. Slots from
//   partCount on are never read otherwise.
// - A part names a stretch of the table's text. The text only grows: a part given a new text
//   has it appended, so every part's stretch stays valid (a view into the text may not
//   survive an append; the part that names it does).
// - Room, made once before a table is filled: the text gets room for its source file and half
//   as much again, the arrays for the source's lines and half as much again, at four slots a
//   line. The texts of rewritten parts and the data lines that take the declarations' places
//   then usually fit without a copy, and reading the file never copies the text to grow. Room
//   that is never written costs no memory; a table that needs more grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One part of a line: a stretch of its table's text, packed into one word, the start in the
// low kPartStartBits bits and the length above them. A part whose start or length does not fit
// is a long part: its length field holds kLongPartMark, its start field the number of its entry
// in the table's longParts.
struct PartText {
  uint64_t packed = 0;
};

constexpr uint32_t kPartStartBits = 40;
constexpr uint64_t kPartStartLimit = uint64_t{1} << kPartStartBits;
constexpr uint64_t kLongPartMark = (uint64_t{1} << (64 - kPartStartBits)) - 1;

// The stretch of a long part.
struct LongPart {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The line table: one entry per line in address and partCount, and the lines' parts.
struct SOURCE {
  int32_t lineCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> partCount;
  // Where each line's slots begin in parts, and one entry more for the end of the last.
  std::vector<std::size_t> firstPart;
  std::vector<PartText> parts;
  // The characters of every part; it only grows.
  std::string text;
  // The stretches of the long parts, by number.
  std::vector<LongPart> longParts;
};

// The reads that every pass makes for every part, inline.

// The text of which the table's parts are stretches.
inline std::string_view TableText(const SOURCE& table) {
  return table.text;
}

inline std::string_view PartView(const SOURCE& table, PartText part) {
  const std::size_t start = part.packed & (kPartStartLimit - 1);
  const std::size_t length = part.packed >> kPartStartBits;
  if (length == kLongPartMark) {
    const LongPart& longPart = table.longParts[start];
    return {table.text.data() + longPart.start, longPart.length};
  }
  return {table.text.data() + start, length};
}

// Every slot of one line, those past its partCount included.
inline std::span<const PartText> LineSlots(const SOURCE& table, std::size_t line) {
  const std::size_t first = table.firstPart[line];
  return {table.parts.data() + first, table.firstPart[line + 1] - first};
}

// Part number part of one line, below its slot count.
inline std::string_view LinePart(const SOURCE& table, std::size_t line, std::size_t part) {
  return PartView(table, table.parts[table.firstPart[line] + part]);
}

// The slots of one line, as views for the passes that take a line's array of parts.
inline void LineViews(const SOURCE& table, std::size_t line, std::vector<std::string_view>& views) {
  views.clear();
  for (const PartText part : LineSlots(table, line))
    views.push_back(PartView(table, part));
}

// Room: count items and half as much again.
constexpr std::size_t WithRoom(std::size_t count) {
  return count + count / 2;
}
constexpr std::size_t kSlotsPerLine = 4;

// Makes room in text, before it is read, for a source file of fileSize bytes and what the
// passes append to it: one line break for a last line without one, and the room above.
void ReserveSourceText(std::string& text, std::uintmax_t fileSize);
// A table without lines that keeps text, with room for lineCount lines.
SOURCE MakeLineTable(std::string text, std::size_t lineCount);

// Building a line: its parts are appended one by one, then the line is closed. Packing a part
// and the two steps are inline, as the tokenizer runs them for every part.

inline PartText MakePartText(SOURCE& table, std::size_t start, std::size_t length) {
  if (start < kPartStartLimit && length < kLongPartMark)
    return {(static_cast<uint64_t>(length) << kPartStartBits) | start};
  table.longParts.push_back({start, length});
  return {(kLongPartMark << kPartStartBits) | (table.longParts.size() - 1)};
}

// Appends a part that is a stretch of the table's own text.
inline void AppendPart(SOURCE& table, std::string_view part) {
  const auto start = static_cast<std::size_t>(part.data() - table.text.data());
  table.parts.push_back(MakePartText(table, start, part.size()));
}

// Ends the line of the parts appended since the last line ended, partCount of them counted
// (at most that many); a line without parts gets an empty slot 0.
inline void CloseLine(SOURCE& table, uint32_t address, uint32_t partCount) {
  if (table.firstPart.empty())
    table.firstPart.push_back(0);
  if (table.parts.size() == table.firstPart.back())
    table.parts.emplace_back();
  table.address.push_back(address);
  table.partCount.push_back(partCount);
  table.firstPart.push_back(table.parts.size());
  ++table.lineCount;
}

// Appends a part of a new text, which is added to the table's text. Only the tests call it,
// to build tables line by line.
void AppendNewPart(SOURCE& table, std::string_view text);
// Drops the parts appended since the last line ended.
void DropOpenLine(SOURCE& table);

// Changing lines.
// Gives one slot of a line a new text.
void SetLinePart(SOURCE& table, std::size_t line, std::size_t part, std::string_view newText);
// Drops slot 0 of a line of at least one part: the later parts move one place to the front.
// The slot left behind keeps its text, so a line of one part still shows it in slot 0.
void DropFirstSlot(SOURCE& table, std::size_t line);
// Keeps only the count lines from line first on, each at address; the rest are dropped.
void KeepLines(SOURCE& table, std::size_t first, std::size_t count, uint32_t address);

// Slots of a line that carry something: its counted parts, and slot 0 on a line without any.
constexpr std::size_t KeptSlots(uint32_t partCount) {
  return std::max<std::size_t>(partCount, 1);
}

// A rewrite of a table's lines in their own arrays, from the first line on: each line is taken,
// then put back or skipped, and new lines of one part (data lines) go in between. Writes start
// at the front, and the lines and slots still to be read lie further back by as much as the
// table grows; a line or slot that a write reaches before it is read is set aside first, until
// it is read. A large table is so never held twice, and the rewrite is linear.
struct LineRewrite {
  // One line's entries in the line arrays, as set aside.
  struct LineEntries {
    uint32_t address = 0;
    uint32_t partCount = 0;
    std::size_t end = 0;
  };
  SOURCE& table;
  std::size_t inputLines = 0;
  std::size_t inputSlots = 0;
  // How far the lines and the slots still to be read lie behind their own places.
  std::size_t lineLead = 0;
  std::size_t slotLead = 0;
  std::size_t linesRead = 0;
  std::size_t linesWritten = 0;
  // Slot numbers of the table as it was given.
  std::size_t slotsRead = 0;
  std::size_t slotsWritten = 0;
  // The lines and slots set aside, in order: those from the next one read on.
  std::deque<LineEntries> asideLines{};
  std::deque<PartText> asideSlots{};
};

// A line as it was taken: its slots are still to be put back or skipped.
struct TakenLine {
  uint32_t address = 0;
  uint32_t partCount = 0;
  std::size_t slotCount = 0;
  // Its slot 0, read by TakenFirstPart.
  PartText first;
};

// Starts a rewrite of every line of table into lineCount lines of slotCount slots in all (a
// rewrite of another size is right too, only slower).
LineRewrite StartLineRewrite(SOURCE& table, std::size_t lineCount, std::size_t slotCount);
// Takes the next line; PutLine or SkipLine comes before the next take.
TakenLine TakeLine(LineRewrite& rewrite);
// Slot 0 of a taken line, read from the table's text as it is when asked: a view read before a
// data line was put may point into text that has moved since.
inline std::string_view TakenFirstPart(const LineRewrite& rewrite, const TakenLine& line) {
  return PartView(rewrite.table, line.first);
}
// Puts the taken line back with its kept slots; the slots past them are dropped.
void PutLine(LineRewrite& rewrite, const TakenLine& line);
// Drops the taken line.
void SkipLine(LineRewrite& rewrite, const TakenLine& line);
// Puts a new line of the one part text.
void PutDataLine(LineRewrite& rewrite, uint32_t address, std::string_view text);
// Ends the rewrite once every line is taken: the table holds the lines put.
void FinishLineRewrite(LineRewrite& rewrite);
