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

#include <cstddef>
#include <cstdint>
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
// Appends newText to the table's text and returns its stretch. newText must not lie in the
// table's own text.
PartText StorePartText(SOURCE& table, std::string_view newText);
// Gives one slot of a line a new text.
void SetLinePart(SOURCE& table, std::size_t line, std::size_t part, std::string_view newText);
// Drops slot 0 of a line of at least one part: the later parts move one place to the front.
// The slot left behind keeps its text, so a line of one part still shows it in slot 0.
void DropFirstSlot(SOURCE& table, std::size_t line);
// Keeps only the count lines from line first on, each at address; the rest are dropped.
void KeepLines(SOURCE& table, std::size_t first, std::size_t count, uint32_t address);
