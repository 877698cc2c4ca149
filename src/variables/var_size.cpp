// Word counts of variable declarations. VarSize reads the element count of a declaration (one,
// the count after "*", or a string's length), prints its trace and returns the words the
// declaration occupies. A count that is negative or takes more than kWordLimit words is
// refused and counts 0, so the address counter never runs backwards.
#include "variables.h"

#include <iostream>

#include "literals.h"

namespace {
struct DirectiveRow {
  std::string_view directive;
  int32_t wordsPerElement;
};
constexpr DirectiveRow kDirectives[] = {
    {".BYTE", 0}, {".WORD", 1}, {".DWORD", 2}, {".QWORD", 4}, {".OWORD", 8}, {".HWORD", 16},
};

int64_t CheckedCount(int32_t wordsPerElement, int64_t elementCount) {
  if (IsElementCountInRange(wordsPerElement, elementCount))
    return elementCount;
  std::cout << "\n VarSize Error! Array size is out of range!\nAssigning value of 0\n";
  return 0;
}
}  // namespace

bool IsQuotedString(std::string_view part) {
  return !part.empty() && part.front() == '"' && part.back() == '"';
}

int32_t ReadElementCount(std::string_view text, std::size_t longestHex, std::size_t longestBin,
                         std::string_view caller) {
  if (text.starts_with("0x") && text.size() <= longestHex)
    return HexTextToInt(text);
  if (text.starts_with("0b") && text.size() <= longestBin)
    return BinTextToInt(text);
  return DecTextToInt(text, caller);
}

bool IsVariableDirective(std::string_view part) {
  // Most parts are passed over on their first character.
  if (part.empty() || part[0] != '.')
    return false;
  for (const DirectiveRow& row : kDirectives) {
    if (row.directive == part)
      return true;
  }
  return false;
}

int32_t WordsPerElement(std::string_view directive) {
  for (const DirectiveRow& row : kDirectives) {
    if (row.directive == directive)
      return row.wordsPerElement;
  }
  return 1;
}

int64_t ElementWords(int32_t wordsPerElement, int64_t elementCount) {
  if (wordsPerElement == 0)
    return (elementCount + 1) / 2;
  return wordsPerElement * elementCount;
}

bool IsElementCountInRange(int32_t wordsPerElement, int64_t elementCount) {
  return elementCount >= 0 && ElementWords(wordsPerElement, elementCount) <= kWordLimit;
}

int32_t VarSize(uint32_t partCount, std::span<const std::string_view> parts) {
  const int32_t wordsPerElement = WordsPerElement(parts[0]);
  int64_t elementCount = 1;
  if (partCount > 1) {
    if (parts[1] == "*") {
      if (partCount <= 2) {
        std::cout << "\n VarSize Error! Array should have size!\nAssigning default value of 1\n";
      } else {
        // The prefix alone chooses the conversion, whatever the text's length.
        const int32_t count = ReadElementCount(parts[2], kAnyLength, kAnyLength, "VarSize");
        elementCount = CheckedCount(wordsPerElement, count);
        std::cout << '\n' << parts[0] << " array\t";
      }
    } else if (IsQuotedString(parts[1])) {
      const int64_t length = static_cast<int64_t>(parts[1].size());
      elementCount = CheckedCount(wordsPerElement, length - 2);
      std::cout << '\n' << parts[0] << " array\t";
    }
  }
  if (elementCount == 1)
    std::cout << '\n' << parts[0] << " variable\t";
  const int64_t wordCount = ElementWords(wordsPerElement, elementCount);
  std::cout << "locatitons: " << wordCount << ";\t";
  return static_cast<int32_t>(wordCount);
}
