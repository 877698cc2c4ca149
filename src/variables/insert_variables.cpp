// Insertion of data lines. InsertVariables replaces each variable declaration of the program
// body by one "0x" data line per reserved word, merging the body with the reservation table by
// address in one linear pass. A declaration line is never copied, so one that reserved no word
// leaves no line; every other line and every data word keeps its place.
#include "variables.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <string_view>
#include <utility>

#include "text_format.h"

namespace {
bool IsDeclaration(const SOURCE& body, std::size_t line) {
  return body.partCount[line] >= 1 && IsVariableDirective(LinePart(body, line, 0));
}

// Marks the declaration lines before their part array is rewritten.
std::vector<bool> FindDeclarations(const SOURCE& body) {
  std::vector<bool> isDeclaration(static_cast<std::size_t>(std::max(body.lineCount, 0)));
  for (std::size_t line = 0; line < isDeclaration.size(); ++line)
    isDeclaration[line] = IsDeclaration(body, line);
  return isDeclaration;
}

// Slots of a kept line: slot 0 and its counted parts; the slots past them are never read.
std::size_t KeptSlots(const SOURCE& body, std::size_t line) {
  return std::max<std::size_t>(body.partCount[line], 1);
}

// One array of the table rewritten from its front while it is still being read, so that a
// large body is not held twice. An item that is about to be overwritten before it was read is
// set aside first: the aside items are always the input items from readAt up to writeAt.
template <typename T>
struct Rewrite {
  std::vector<T>& items;
  std::size_t inputSize;
  std::size_t readAt;
  std::size_t writeAt;
  std::deque<T> aside;
};

// Rewrites items from index first on into outputSize items in all.
template <typename T>
Rewrite<T> StartRewrite(std::vector<T>& items, std::size_t first, std::size_t outputSize) {
  Rewrite<T> rewrite{items, items.size(), first, first, {}};
  if (outputSize > items.size())
    items.resize(outputSize);
  return rewrite;
}

template <typename T>
T Take(Rewrite<T>& rewrite) {
  T item;
  if (rewrite.readAt < rewrite.writeAt) {
    item = rewrite.aside.front();
    rewrite.aside.pop_front();
  } else {
    item = rewrite.items[rewrite.readAt];
  }
  ++rewrite.readAt;
  return item;
}

template <typename T>
void Skip(Rewrite<T>& rewrite, std::size_t count) {
  for (; count > 0; --count) {
    if (rewrite.readAt < rewrite.writeAt)
      rewrite.aside.pop_front();
    ++rewrite.readAt;
  }
}

template <typename T>
void Put(Rewrite<T>& rewrite, T item) {
  if (rewrite.writeAt >= rewrite.readAt && rewrite.writeAt < rewrite.inputSize)
    rewrite.aside.push_back(rewrite.items[rewrite.writeAt]);
  rewrite.items[rewrite.writeAt++] = item;
}

template <typename T>
void FinishRewrite(Rewrite<T>& rewrite) {
  rewrite.items.resize(rewrite.writeAt);
}

// The line table's four arrays under rewrite; ends is firstPart from its second entry on.
struct TableRewrite {
  Rewrite<uint32_t> address;
  Rewrite<uint32_t> partCount;
  Rewrite<std::size_t> ends;
  Rewrite<PartText> parts;
  std::size_t inputEnd = 0;
};

void PutLineOf(TableRewrite& rewrite, uint32_t address, uint32_t partCount) {
  Put(rewrite.address, address);
  Put(rewrite.partCount, partCount);
  Put(rewrite.ends, rewrite.parts.writeAt);
}

void PutDataLine(SOURCE& body, TableRewrite& rewrite, uint32_t address, uint32_t value) {
  char text[16] = {'0', 'x'};
  Put(rewrite.parts, StorePartText(body, std::string_view(text, FormatHex(text + 2, value, 4))));
  PutLineOf(rewrite, address, 1);
}
}  // namespace

SOURCE InsertVariables(SOURCE body, const VART& vart) {
  const int64_t lineCount = body.lineCount > 0 ? body.lineCount : 0;
  const int64_t entryCount = vart.entryCount > 0 ? vart.entryCount : 0;
  const std::vector<bool> isDeclaration = FindDeclarations(body);
  const auto declarations =
      static_cast<int64_t>(std::count(isDeclaration.begin(), isDeclaration.end(), true));
  const int64_t newCount = lineCount + entryCount - declarations;
  std::cout << "Variable declarations found: " << declarations << "\n";
  std::cout << "There are " << body.lineCount << " lines in SOURCE structure, and "
            << vart.entryCount << " entries in VART structure.\n";
  std::cout << "New SOURCE structure will have " << newCount << " lines in it.\n";
  if (declarations == 0)
    return body;

  const auto lines = static_cast<std::size_t>(lineCount);
  const auto entries = static_cast<std::size_t>(entryCount);
  const auto newLines = static_cast<std::size_t>(newCount);
  std::size_t newSlots = entries;
  for (std::size_t line = 0; line < lines; ++line) {
    if (!isDeclaration[line])
      newSlots += KeptSlots(body, line);
  }
  TableRewrite rewrite{
      StartRewrite(body.address, 0, newLines), StartRewrite(body.partCount, 0, newLines),
      StartRewrite(body.firstPart, 1, newLines + 1), StartRewrite(body.parts, 0, newSlots)};

  std::size_t entry = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    const uint32_t address = Take(rewrite.address);
    const uint32_t partCount = Take(rewrite.partCount);
    const std::size_t end = Take(rewrite.ends);
    const std::size_t slots = end - rewrite.inputEnd;
    rewrite.inputEnd = end;
    // Words up to the line's address come first: the tail of the declarations before it and,
    // on a tie, the word itself. A declaration's first word so takes the declaration's place.
    while (entry < entries && vart.address[entry] <= address) {
      PutDataLine(body, rewrite, vart.address[entry], vart.value[entry]);
      ++entry;
    }
    if (isDeclaration[line]) {
      Skip(rewrite.parts, slots);
      continue;
    }
    // A kept line keeps slot 0 and its counted parts; the slots past them are never read.
    const std::size_t kept = std::max<std::size_t>(partCount, 1);
    for (std::size_t slot = 0; slot < kept; ++slot)
      Put(rewrite.parts, Take(rewrite.parts));
    Skip(rewrite.parts, slots - kept);
    PutLineOf(rewrite, address, partCount);
  }
  for (; entry < entries; ++entry) {
    PutDataLine(body, rewrite, vart.address[entry], vart.value[entry]);
  }
  FinishRewrite(rewrite.address);
  FinishRewrite(rewrite.partCount);
  FinishRewrite(rewrite.ends);
  FinishRewrite(rewrite.parts);
  body.lineCount = static_cast<int32_t>(body.address.size());
  return body;
}
