// The storage of the line table SOURCE (records.h): every line's parts as stretches of one
// text, how a table is built and given room, and the operations that the passes run on it.
// What the passes run for every part is inline in records.h, after SOURCE: the reads of a
// line's parts and the two steps that build a line.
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
#include <string>
#include <string_view>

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

struct LongPart {
  std::size_t start = 0;
  std::size_t length = 0;
};

struct SOURCE;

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

// Building a line: its parts are appended one by one, then the line is closed (AppendPart and
// CloseLine, inline in records.h).
// Appends a part of a new text, which is added to the table's text.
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
  // Its slot 0, until a data line is put (the text may move then).
  std::string_view first;
};

// Starts a rewrite of every line of table into lineCount lines of slotCount slots in all (a
// rewrite of another size is right too, only slower).
LineRewrite StartLineRewrite(SOURCE& table, std::size_t lineCount, std::size_t slotCount);
// Takes the next line; PutLine or SkipLine comes before the next take.
TakenLine TakeLine(LineRewrite& rewrite);
// Puts the taken line back with its kept slots; the slots past them are dropped.
void PutLine(LineRewrite& rewrite, const TakenLine& line);
// Drops the taken line.
void SkipLine(LineRewrite& rewrite, const TakenLine& line);
// Puts a new line of the one part text.
void PutDataLine(LineRewrite& rewrite, uint32_t address, std::string_view text);
// Ends the rewrite once every line is taken: the table holds the lines put.
void FinishLineRewrite(LineRewrite& rewrite);
