// The line table's storage rules: how lines are built, where their slots lie, that slot 0
// exists on every line, that the text only grows, and the room made before a table is filled.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "line_table.h"
#include "table_builders.h"

using Lines = std::vector<std::vector<std::string>>;

TEST(LineTable, FirstPartHasOneEntryMoreThanThereAreLinesOrNone) {
  const SOURCE empty = MakeLineTable("", 0);
  EXPECT_EQ(0, empty.lineCount);
  EXPECT_TRUE(empty.firstPart.empty());

  SOURCE table;
  AppendNewPart(table, "LD");
  AppendNewPart(table, "a1");
  CloseLine(table, 0x10, 2);
  AppendNewPart(table, "HLT");
  CloseLine(table, 0x11, 1);
  EXPECT_EQ(2, table.lineCount);
  EXPECT_EQ((std::vector<std::size_t>{0, 2, 3}), table.firstPart);
  EXPECT_EQ((std::vector<uint32_t>{0x10, 0x11}), table.address);
  EXPECT_EQ((std::vector<uint32_t>{2, 1}), table.partCount);
  EXPECT_EQ(2U, LineSlots(table, 0).size());
  EXPECT_EQ("a1", LinePart(table, 0, 1));
  EXPECT_EQ("HLT", LinePart(table, 1, 0));
}

TEST(LineTable, EveryLineHasASlotZero) {
  SOURCE table;
  CloseLine(table, 0, 0);
  AppendNewPart(table, "here:");
  CloseLine(table, 1, 0);
  ASSERT_EQ(2, table.lineCount);
  // A line closed without parts gets an empty slot 0; one whose parts are not counted keeps
  // them, and its slot 0 is still read.
  ASSERT_EQ(1U, LineSlots(table, 0).size());
  EXPECT_EQ("", LinePart(table, 0, 0));
  ASSERT_EQ(1U, LineSlots(table, 1).size());
  EXPECT_EQ("here:", LinePart(table, 1, 0));
  EXPECT_EQ((std::vector<uint32_t>{0, 0}), table.partCount);
}

TEST(LineTable, SlotsPastThePartCountStayInTheLine) {
  SOURCE table;
  AppendLine(table, 0, 1, {"JMP", "[0x12]", "x"});
  EXPECT_EQ(1U, table.partCount[0]);
  EXPECT_EQ((std::vector<std::string>{"JMP", "[0x12]", "x"}), SlotsOf(table, 0));
  EXPECT_EQ(Lines{{"JMP"}}, PartsOf(table));
  std::vector<std::string_view> views;
  LineViews(table, 0, views);
  EXPECT_EQ((std::vector<std::string_view>{"JMP", "[0x12]", "x"}), views);
}

TEST(LineTable, PartsAreStretchesOfTheTablesOwnText) {
  // Long enough that moving the text into the table keeps its characters where they are.
  const std::string source = "LD a1 b2\n" + std::string(64, ';') + "\n";
  std::string text = source;
  const char* const characters = text.data();
  SOURCE table = MakeLineTable(std::move(text), 2);
  const std::string_view kept = TableText(table);
  ASSERT_EQ(characters, kept.data());
  AppendPart(table, kept.substr(0, 2));
  AppendPart(table, kept.substr(3, 2));
  CloseLine(table, 0, 2);
  EXPECT_EQ(kept.data(), LinePart(table, 0, 0).data());
  EXPECT_EQ(kept.data() + 3, LinePart(table, 0, 1).data());
  EXPECT_EQ("a1", LinePart(table, 0, 1));
  EXPECT_EQ(source, TableText(table));
}

TEST(LineTable, TheTextOnlyGrowsSoEveryPartKeepsItsText) {
  SOURCE table = MakeSource({{"LD", "a1", "N"}, {"JMP", "[M]"}});
  const std::size_t size = TableText(table).size();
  SetLinePart(table, 0, 2, "0x05");
  EXPECT_EQ(size + 4, TableText(table).size());
  // Many more texts, so that the text moves: every part still names its own characters.
  for (int i = 0; i < 1000; ++i)
    SetLinePart(table, 1, 1, "[0x" + std::to_string(i) + "]");
  EXPECT_EQ((Lines{{"LD", "a1", "0x05"}, {"JMP", "[0x999]"}}), PartsOf(table));
  EXPECT_EQ("0x05", TableText(table).substr(size, 4));
}

TEST(LineTable, DropOpenLineDropsOnlyThePartsOfTheLineNotClosed) {
  SOURCE table;
  DropOpenLine(table);
  AppendNewPart(table, "HLT");
  CloseLine(table, 0, 1);
  AppendNewPart(table, ".BYTE");
  AppendNewPart(table, "\"ab");
  DropOpenLine(table);
  AppendNewPart(table, "RET");
  CloseLine(table, 1, 1);
  EXPECT_EQ((Lines{{"HLT"}, {"RET"}}), PartsOf(table));
  EXPECT_EQ((std::vector<std::size_t>{0, 1, 2}), table.firstPart);
}

TEST(LineTable, KeepsPartsTooLongForThePackedLength) {
  const std::string atLimit(kLongPartMark, 'y');
  SOURCE table;
  AppendNewPart(table, "A");
  AppendNewPart(table, atLimit);
  AppendNewPart(table, "B");
  CloseLine(table, 0, 3);
  EXPECT_EQ(1U, table.longParts.size());
  EXPECT_EQ(atLimit, LinePart(table, 0, 1));
  EXPECT_EQ("B", LinePart(table, 0, 2));
}

namespace {
// Where a table's arrays and text keep their items: while these stay, the table was never
// copied to grow.
struct Storage {
  const uint32_t* address;
  const uint32_t* partCount;
  const std::size_t* firstPart;
  const PartText* parts;
  const char* text;
};

Storage StorageOf(const SOURCE& table) {
  return {table.address.data(), table.partCount.data(), table.firstPart.data(), table.parts.data(),
          TableText(table).data()};
}

void ExpectSameStorage(const Storage& made, const SOURCE& table) {
  const Storage now = StorageOf(table);
  EXPECT_EQ(made.address, now.address);
  EXPECT_EQ(made.partCount, now.partCount);
  EXPECT_EQ(made.firstPart, now.firstPart);
  EXPECT_EQ(made.parts, now.parts);
  EXPECT_EQ(made.text, now.text);
}
}  // namespace

TEST(LineTable, ReadingAFileIntoItsRoomNeverMovesTheText) {
  for (const std::size_t fileSize : {0, 1, 10, 1001}) {
    SCOPED_TRACE(fileSize);
    std::string text;
    ReserveSourceText(text, fileSize);
    const char* const characters = text.data();
    text.append(fileSize, 'x');
    // The line break that a last line without one gets.
    text += '\n';
    EXPECT_EQ(characters, text.data());
  }
  // A size the text could never hold makes no room, and no fault.
  std::string text;
  ReserveSourceText(text, UINTMAX_MAX);
  EXPECT_GT(std::size_t{1000}, text.capacity());
}

TEST(LineTable, ATableFilledAndRewrittenWithinItsRoomKeepsOneCopy) {
  // A table made for a source's lines takes, in the arrays and text made once, the source's
  // lines at as many slots a line as its room counts, data lines up to its room for lines, and
  // new texts up to its room for text: a rewrite that fits never copies the table.
  // The source, its last line without a line break, is read into the room made for it.
  constexpr std::size_t kLines = 1000;
  std::string source;
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (std::size_t line = 0; line < kLines; ++line) {
    for (std::size_t part = 0; part < kSlotsPerLine; ++part) {
      if (part > 0)
        source += ' ';
      const std::string text = "p" + std::to_string(line) + "." + std::to_string(part);
      stretches.emplace_back(source.size(), text.size());
      source += text;
    }
    if (line + 1 < kLines)
      source += '\n';
  }
  std::string text;
  ReserveSourceText(text, source.size());
  text += source;
  text += '\n';
  SOURCE table = MakeLineTable(std::move(text), kLines);
  EXPECT_EQ(0, table.lineCount);
  const Storage made = StorageOf(table);

  // Its lines are made of stretches of its text, as the tokenizer makes them.
  std::vector<LineRow> expected;
  for (std::size_t line = 0; line < kLines; ++line) {
    LineRow row = {static_cast<uint32_t>(line), kSlotsPerLine, {}};
    for (std::size_t part = 0; part < kSlotsPerLine; ++part) {
      const auto [start, length] = stretches[line * kSlotsPerLine + part];
      AppendPart(table, TableText(table).substr(start, length));
      row.slots.push_back(source.substr(start, length));
    }
    CloseLine(table, row.address, row.partCount);
    expected.push_back(row);
  }
  ASSERT_EQ(expected, RowsOf(table));

  // Data lines between the lines put back until the table has every line of its room; then a
  // part is given a text that takes the rest of the text's room.
  const std::size_t lineRoom = WithRoom(kLines);
  const std::size_t dataLines = lineRoom - kLines;
  LineRewrite rewrite = StartLineRewrite(table, lineRoom, kSlotsPerLine * kLines + dataLines);
  std::vector<LineRow> rewritten;
  for (std::size_t line = 0; line < kLines; ++line) {
    PutLine(rewrite, TakeLine(rewrite));
    rewritten.push_back(expected[line]);
    if (line < dataLines) {
      PutDataLine(rewrite, 0x100, "0x0000");
      rewritten.push_back({0x100, 1, {"0x0000"}});
    }
  }
  for (std::size_t line = kLines; line < dataLines; ++line) {
    PutDataLine(rewrite, 0x100, "0x0000");
    rewritten.push_back({0x100, 1, {"0x0000"}});
  }
  FinishLineRewrite(rewrite);
  const std::string rest(WithRoom(source.size()) + 1 - TableText(table).size(), 'z');
  SetLinePart(table, 0, 0, rest);
  rewritten[0].slots[0] = rest;
  ExpectSameStorage(made, table);
  EXPECT_EQ(rewritten, RowsOf(table));
}

TEST(DropFirstSlot, MovesTheLaterPartsToTheFrontAndLeavesTheLastSlotAsItWas) {
  SOURCE table = MakeSource({{"loop:", "ADD", "a1", "b2"}, {"here:"}, {"a:", "b:", "HLT"}});
  for (std::size_t line = 0; line < 3; ++line)
    DropFirstSlot(table, line);
  EXPECT_EQ((Lines{{"ADD", "a1", "b2"}, {}, {"b:", "HLT"}}), PartsOf(table));
  // Every line keeps its slots; the one left behind keeps its text.
  EXPECT_EQ((std::vector<std::string>{"ADD", "a1", "b2", "b2"}), SlotsOf(table, 0));
  EXPECT_EQ((std::vector<std::string>{"here:"}), SlotsOf(table, 1));
  EXPECT_EQ((std::vector<std::string>{"b:", "HLT", "HLT"}), SlotsOf(table, 2));
  EXPECT_EQ((std::vector<uint32_t>{3, 0, 2}), table.partCount);
}

TEST(KeepLines, KeepsAStretchOfLinesAtOneAddress) {
  const Lines lines = {{".ORG", "0x10"}, {"ADD", "a1", "b2"}, {}, {"HLT"}, {".END"}, {"RET"}};
  const struct {
    std::size_t first;
    std::size_t count;
    Lines kept;
  } kCases[] = {
      {1, 3, {{"ADD", "a1", "b2"}, {}, {"HLT"}}},
      {0, 6, lines},
      {5, 1, {{"RET"}}},
      {0, 1, {{".ORG", "0x10"}}},
      {2, 0, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.count));
    SOURCE table = MakeSource(lines, 7);
    KeepLines(table, c.first, c.count, 0x100);
    EXPECT_EQ(static_cast<int32_t>(c.count), table.lineCount);
    EXPECT_EQ(c.kept, PartsOf(table));
    EXPECT_EQ(std::vector<uint32_t>(c.count, 0x100), table.address);
    EXPECT_EQ(c.count, table.partCount.size());
    // One entry more than there are lines, counted from the first kept slot; none when empty.
    if (c.count == 0) {
      EXPECT_TRUE(table.firstPart.empty());
    } else {
      ASSERT_EQ(c.count + 1, table.firstPart.size());
      EXPECT_EQ(0U, table.firstPart[0]);
    }
  }
}

TEST(KeepLines, KeepsEverySlotOfAKeptLineInTheSameArrays) {
  SOURCE table;
  AppendLine(table, 0, 1, {".ORG", "0x10"});
  AppendLine(table, 0, 1, {"JMP", "[0x12]", "x"});
  AppendLine(table, 0, 0, {"here:"});
  AppendLine(table, 0, 1, {".END"});
  const PartText* const parts = table.parts.data();
  const std::uint32_t* const partCounts = table.partCount.data();
  KeepLines(table, 1, 2, 0x10);
  // The lines moved within their own arrays: the table is never held twice.
  EXPECT_EQ(parts, table.parts.data());
  EXPECT_EQ(partCounts, table.partCount.data());
  EXPECT_EQ((std::vector<std::string>{"JMP", "[0x12]", "x"}), SlotsOf(table, 0));
  EXPECT_EQ((std::vector<std::string>{"here:"}), SlotsOf(table, 1));
  EXPECT_EQ((std::vector<uint32_t>{1, 0}), table.partCount);
  EXPECT_EQ((std::vector<std::size_t>{0, 3, 4}), table.firstPart);
}

namespace {
using DataLines = std::vector<std::pair<uint32_t, std::string>>;

// What a rewrite does with one line: the data lines put after it is taken, then the line put
// back or skipped.
struct Step {
  DataLines dataLines;
  bool isPut = true;
};

const Step kPut = {{}, true};
const Step kSkip = {{}, false};

struct RewriteCase {
  std::string name;
  std::vector<LineRow> table;
  std::vector<Step> steps;  // one per line
  DataLines lastDataLines;
  std::vector<LineRow> expected;
};

// The sizes that the rewritten table has: its lines and slots.
struct Size {
  std::size_t lines;
  std::size_t slots;
};

Size SizeOf(const std::vector<LineRow>& rows) {
  std::size_t slots = 0;
  for (const LineRow& row : rows)
    slots += row.slots.size();
  return {rows.size(), slots};
}

void Rewrite(SOURCE& table, const RewriteCase& c, Size size) {
  LineRewrite rewrite = StartLineRewrite(table, size.lines, size.slots);
  for (const Step& step : c.steps) {
    const TakenLine line = TakeLine(rewrite);
    for (const auto& [address, text] : step.dataLines)
      PutDataLine(rewrite, address, text);
    if (step.isPut) {
      PutLine(rewrite, line);
    } else {
      SkipLine(rewrite, line);
    }
  }
  for (const auto& [address, text] : c.lastDataLines)
    PutDataLine(rewrite, address, text);
  FinishLineRewrite(rewrite);
}

// Runs each case with the rewritten table's own size, and with sizes above and below it: the
// result is the same.
void ExpectRewrites(const std::vector<RewriteCase>& cases) {
  for (const RewriteCase& c : cases) {
    const Size exact = SizeOf(c.expected);
    for (const Size size : {exact, Size{exact.lines + 3, exact.slots + 7}, Size{0, 0},
                            Size{exact.lines / 2, exact.slots / 2}}) {
      SCOPED_TRACE(c.name + ", sized " + std::to_string(size.lines) + " " +
                   std::to_string(size.slots));
      SOURCE table = MakeTable(c.table);
      Rewrite(table, c, size);
      EXPECT_EQ(static_cast<int32_t>(c.expected.size()), table.lineCount);
      EXPECT_EQ(c.expected, RowsOf(table));
      EXPECT_EQ(c.expected.size(), table.address.size());
      EXPECT_EQ(c.expected.size() + 1, table.firstPart.size());
      EXPECT_EQ(exact.slots, table.parts.size());
    }
  }
}
}  // namespace

TEST(LineRewrite, TakesPutsAndSkipsLinesAndPutsDataLinesBetween) {
  const std::vector<LineRow> kTable = {{0x10, 2, {"LD", "a1", "[0x13]"}},
                                       {0x11, 0, {"here:"}},
                                       {0x12, 2, {".WORD", "5"}},
                                       {0x13, 1, {"HLT"}}};
  ExpectRewrites({
      {"every line put back keeps slot 0 and its counted parts",
       kTable,
       {kPut, kPut, kPut, kPut},
       {},
       {{0x10, 2, {"LD", "a1"}},
        {0x11, 0, {"here:"}},
        {0x12, 2, {".WORD", "5"}},
        {0x13, 1, {"HLT"}}}},
      {"a skipped line leaves nothing",
       kTable,
       {kPut, kSkip, kSkip, kPut},
       {},
       {{0x10, 2, {"LD", "a1"}}, {0x13, 1, {"HLT"}}}},
      {"every line skipped", kTable, {kSkip, kSkip, kSkip, kSkip}, {}, {}},
      {"data lines take a skipped line's place",
       kTable,
       {kPut, kPut, {{{0x12, "0x0005"}}, false}, kPut},
       {},
       {{0x10, 2, {"LD", "a1"}}, {0x11, 0, {"here:"}}, {0x12, 1, {"0x0005"}}, {0x13, 1, {"HLT"}}}},
      {"data lines before a line put back, and after the last line",
       kTable,
       {{{{0x0e, "0x0001"}, {0x0f, "0x0002"}}, true}, kPut, kSkip, kPut},
       {{0x14, "0x0003"}},
       {{0x0e, 1, {"0x0001"}},
        {0x0f, 1, {"0x0002"}},
        {0x10, 2, {"LD", "a1"}},
        {0x11, 0, {"here:"}},
        {0x13, 1, {"HLT"}},
        {0x14, 1, {"0x0003"}}}},
      {"data lines into a table without lines",
       {},
       {},
       {{0x20, "0xabcd"}, {0x21, "0x0000"}},
       {{0x20, 1, {"0xabcd"}}, {0x21, 1, {"0x0000"}}}},
  });
}

TEST(LineRewrite, AWriteNeverOvertakesAReadStillToCome) {
  // The first line's data lines are far more than its slots, and the lines after it, still to
  // be read, hold more slots than it: every line put back keeps its own parts.
  RewriteCase many = {"more data slots than the skipped line had",
                      {{0x10, 2, {".OWORD", "7"}}},
                      {{{}, false}},
                      {},
                      {}};
  for (uint32_t word = 0; word < 8; ++word)
    many.steps[0].dataLines.emplace_back(0x10 + word, "0x000" + std::to_string(word));
  for (uint32_t line = 0; line < 8; ++line) {
    const std::vector<std::string> slots = {"ADDC", "a" + std::to_string(line), "b2", "c3", "x"};
    many.table.push_back({0x18 + line, 4, slots});
    many.steps.push_back(kPut);
  }
  many.steps[1].dataLines.emplace_back(0x17, "0x0008");
  for (uint32_t word = 0; word < 9; ++word)
    many.expected.push_back(
        {0x10 + word - (word == 8 ? 1 : 0), 1, {"0x000" + std::to_string(word)}});
  for (uint32_t line = 0; line < 8; ++line)
    many.expected.push_back({0x18 + line, 4, {"ADDC", "a" + std::to_string(line), "b2", "c3"}});
  // The table keeps its size, but the data lines come before the lines that make up for them.
  const RewriteCase before = {
      "data lines before the skipped lines that make up for them",
      {{0, 1, {"A"}}, {1, 1, {"B"}}, {2, 1, {"C"}}, {3, 1, {"D"}}},
      {{{{10, "0x000a"}, {11, "0x000b"}, {12, "0x000c"}}, true}, kSkip, kSkip, kSkip},
      {},
      {{10, 1, {"0x000a"}}, {11, 1, {"0x000b"}}, {12, 1, {"0x000c"}}, {0, 1, {"A"}}}};
  std::vector<RewriteCase> cases = {many, before};
  // The table grows by two slots and more, and its last line has slots past its part count:
  // that line's slots lie within the lead, and the declaration's words are written over them
  // before they are read. With these many words, the write that reaches the line's slot 0 lies
  // past the end of the table as it was given.
  for (const uint32_t pastSlots : {1U, 2U}) {
    const uint32_t words = 4 + 2 * pastSlots;
    RewriteCase c = {"a table that grows while its last line has slots past its part count: " +
                         std::to_string(pastSlots),
                     {{0, 3, {".WORD", "*", std::to_string(words)}}, {words, 1, {"HLT"}}},
                     {{{}, false}, kPut},
                     {},
                     {}};
    c.table[1].slots.resize(1 + pastSlots, "x");
    for (uint32_t word = 0; word < words; ++word) {
      const std::string text = "0x000" + std::to_string(word);
      c.steps[word == 0 ? 0 : 1].dataLines.emplace_back(word, text);
      c.expected.push_back({word, 1, {text}});
    }
    c.expected.push_back({words, 1, {"HLT"}});
    cases.push_back(c);
  }
  ExpectRewrites(cases);
}
TEST(LineRewrite, RewritesTheTableInItsOwnArrays) {
  // A table with room, as the tokenizer makes it: the rewrite makes no second copy of any
  // array, and a line put back keeps its parts' characters where they are.
  std::string text;
  ReserveSourceText(text, 1000);
  SOURCE table = MakeLineTable(std::move(text), 6);
  AppendLine(table, 0x10, 2, {".WORD", "1"});
  AppendLine(table, 0x11, 3, {"ADD", std::string(100, 'x'), "a2"});
  AppendLine(table, 0x12, 2, {".DWORD", "5"});
  const uint32_t* const addresses = table.address.data();
  const uint32_t* const partCounts = table.partCount.data();
  const std::size_t* const firstParts = table.firstPart.data();
  const PartText* const parts = table.parts.data();
  const char* const kept = LinePart(table, 1, 1).data();
  const RewriteCase c = {"",
                         {},
                         {{{{0x10, "0x0001"}}, false}, kPut, {{{0x12, "0x0000"}}, false}},
                         {{0x13, "0x0005"}},
                         {}};
  Rewrite(table, c, {4, 4});
  EXPECT_EQ(addresses, table.address.data());
  EXPECT_EQ(partCounts, table.partCount.data());
  EXPECT_EQ(firstParts, table.firstPart.data());
  EXPECT_EQ(parts, table.parts.data());
  EXPECT_EQ(kept, LinePart(table, 1, 1).data());
  EXPECT_EQ((std::vector<LineRow>{{0x10, 1, {"0x0001"}},
                                  {0x11, 3, {"ADD", std::string(100, 'x'), "a2"}},
                                  {0x12, 1, {"0x0000"}},
                                  {0x13, 1, {"0x0005"}}}),
            RowsOf(table));
}

TEST(KeptSlots, CountsSlotZeroOnALineWithoutParts) {
  EXPECT_EQ(1U, KeptSlots(0));
  EXPECT_EQ(1U, KeptSlots(1));
  EXPECT_EQ(4U, KeptSlots(4));
}
