// The three tables that the passes hand to one another.
#pragma once

#include <cstddef>
#include <cstdint>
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

struct LongPart {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The line table: one entry per line in address and partCount.
struct SOURCE {
  int32_t lineCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> partCount;
  // The lines' part arrays, one after another: line k's slots are parts[firstPart[k]] up to
  // parts[firstPart[k + 1]], so firstPart has one entry more than there are lines (or none
  // in an empty table). Every line holds at least one slot; slots from partCount on are never
  // read, except slot 0, which is read on every line.
  std::vector<std::size_t> firstPart;
  std::vector<PartText> parts;
  // The characters of every part. A part given a new text has it appended, so the text only
  // grows and a part's stretch stays valid.
  std::string text;
  // The stretches of the long parts, by number.
  std::vector<LongPart> longParts;
};

inline PartText MakePartText(SOURCE& table, std::size_t start, std::size_t length) {
  if (start < kPartStartLimit && length < kLongPartMark)
    return {(static_cast<uint64_t>(length) << kPartStartBits) | start};
  table.longParts.push_back({start, length});
  return {(kLongPartMark << kPartStartBits) | (table.longParts.size() - 1)};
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

// Part number part of one line, below its slot count.
inline std::string_view LinePart(const SOURCE& table, std::size_t line, std::size_t part) {
  return PartView(table, table.parts[table.firstPart[line] + part]);
}

// The slots of one line, as views for the passes that take a line's array of parts.
inline void LineViews(const SOURCE& table, std::size_t line, std::vector<std::string_view>& views) {
  views.clear();
  for (std::size_t slot = table.firstPart[line]; slot < table.firstPart[line + 1]; ++slot)
    views.push_back(PartView(table, table.parts[slot]));
}

// Appends newText to the table's text and returns its stretch. newText must not lie in the
// table's own text.
inline PartText StorePartText(SOURCE& table, std::string_view newText) {
  const PartText part = MakePartText(table, table.text.size(), newText.size());
  table.text.append(newText);
  return part;
}

inline void SetLinePart(SOURCE& table, std::size_t line, std::size_t part,
                        std::string_view newText) {
  table.parts[table.firstPart[line] + part] = StorePartText(table, newText);
}

// Appends a line whose slots are the parts appended since the last line ended.
inline void CloseLine(SOURCE& table, uint32_t address, uint32_t partCount) {
  if (table.firstPart.empty())
    table.firstPart.push_back(0);
  table.address.push_back(address);
  table.partCount.push_back(partCount);
  table.firstPart.push_back(table.parts.size());
  ++table.lineCount;
}

// A table of names and values: the constants or the labels.
struct LUT {
  int32_t entryCount = 0;
  std::vector<std::string> label;
  std::vector<int32_t> value;
  // Index of the names, filled by AppendLutEntry beside the three fields: an open-addressing
  // hash table, at most half full, whose slots hold the number of each name's first entry plus
  // one, and 0 when empty.
  std::vector<int32_t> nameSlots;
};

// The variable reservation table: one entry per reserved 16-bit data word, by address.
struct VART {
  int32_t entryCount = 0;
  std::vector<uint32_t> address;
  std::vector<uint32_t> value;
};
