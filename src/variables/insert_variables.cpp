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

#include "literals.h"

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

// A kept line keeps slot 0 and its counted parts; the slots past them are never read.
std::size_t KeptSlots(const SOURCE& body, std::size_t line) {
  return std::max<std::size_t>(body.partCount[line], 1);
}

// The part array rewritten from its front while it is still being read, so that a large body
// is not held twice. A slot that is about to be overwritten before it was read is set aside
// first: the aside slots are always the input slots from readAt up to writeAt.
struct PartRewrite {
  std::vector<PartText>& parts;
  std::size_t inputSize;
  std::size_t readAt = 0;
  std::size_t writeAt = 0;
  std::deque<PartText> aside;
};

PartText TakeSlot(PartRewrite& rewrite) {
  PartText slot;
  if (rewrite.readAt < rewrite.writeAt) {
    slot = rewrite.aside.front();
    rewrite.aside.pop_front();
  } else {
    slot = rewrite.parts[rewrite.readAt];
  }
  ++rewrite.readAt;
  return slot;
}

void SkipSlots(PartRewrite& rewrite, std::size_t count) {
  for (; count > 0; --count) {
    if (rewrite.readAt < rewrite.writeAt)
      rewrite.aside.pop_front();
    ++rewrite.readAt;
  }
}

void PutSlot(PartRewrite& rewrite, PartText slot) {
  if (rewrite.writeAt >= rewrite.readAt && rewrite.writeAt < rewrite.inputSize)
    rewrite.aside.push_back(rewrite.parts[rewrite.writeAt]);
  rewrite.parts[rewrite.writeAt++] = slot;
}

void AppendDataLine(SOURCE& out, PartRewrite& rewrite, uint32_t address, uint32_t value) {
  char text[16] = {'0', 'x'};
  PutSlot(rewrite, StorePartText(out, std::string_view(text, FormatHex(text + 2, value, 4))));
  out.address.push_back(address);
  out.partCount.push_back(1);
  out.firstPart.push_back(rewrite.writeAt);
}

void AppendLine(SOURCE& out, PartRewrite& rewrite, const SOURCE& body, std::size_t line) {
  const std::size_t kept = KeptSlots(body, line);
  for (std::size_t slot = 0; slot < kept; ++slot)
    PutSlot(rewrite, TakeSlot(rewrite));
  SkipSlots(rewrite, body.firstPart[line + 1] - body.firstPart[line] - kept);
  out.address.push_back(body.address[line]);
  out.partCount.push_back(body.partCount[line]);
  out.firstPart.push_back(rewrite.writeAt);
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
  std::size_t newSlots = entries;
  for (std::size_t line = 0; line < lines; ++line) {
    if (!isDeclaration[line])
      newSlots += KeptSlots(body, line);
  }
  SOURCE out;
  out.address.reserve(static_cast<std::size_t>(newCount));
  out.partCount.reserve(static_cast<std::size_t>(newCount));
  out.firstPart.reserve(static_cast<std::size_t>(newCount) + 1);
  out.firstPart.push_back(0);
  out.parts = std::move(body.parts);
  out.text = std::move(body.text);
  PartRewrite rewrite{out.parts, out.parts.size(), 0, 0, {}};
  if (newSlots > out.parts.size())
    out.parts.resize(newSlots);

  std::size_t entry = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    // Words up to the line's address come first: the tail of the declarations before it and,
    // on a tie, the word itself. A declaration's first word so takes the declaration's place.
    while (entry < entries && vart.address[entry] <= body.address[line]) {
      AppendDataLine(out, rewrite, vart.address[entry], vart.value[entry]);
      ++entry;
    }
    if (isDeclaration[line]) {
      SkipSlots(rewrite, body.firstPart[line + 1] - body.firstPart[line]);
    } else {
      AppendLine(out, rewrite, body, line);
    }
  }
  for (; entry < entries; ++entry) {
    AppendDataLine(out, rewrite, vart.address[entry], vart.value[entry]);
  }
  out.parts.resize(rewrite.writeAt);
  out.lineCount = static_cast<int32_t>(out.address.size());
  return out;
}
