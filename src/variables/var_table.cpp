// The reservation table. VarTable grows the table by the word count of one declaration,
// gives every new entry its address and a value (zero unless the initialiser supplies one),
// and reports malformed initialisers. It reads the element count as VarSize does, refuses the
// same counts, and then writes nothing for it, so the table stays in step with the addresses.
#include "variables.h"

#include <algorithm>
#include <iostream>

#include "literals.h"

namespace {
bool StartsWithDigit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// The count after "*"; a "0x" or "0b" text too long for its conversion is read as decimal.
// VarSize has reported a count out of range; here it counts 0 without a message.
int64_t ReadArraySize(std::string_view text, int32_t wordsPerElement) {
  const int32_t count = ReadElementCount(text, kLongestHexText, kLongestBinText, "VarTable");
  return IsElementCountInRange(wordsPerElement, count) ? count : 0;
}

void PrintAllZeros(std::string_view reason) {
  std::cout << "\n VarTable Error! " << reason << "\nArray will be initialized with all zeros!\n";
}

// An array whose count is in part 2, with an optional value list from part 3 on.
void WriteArray(VART& table, uint32_t partCount, std::span<const std::string_view> parts,
                uint32_t address, int32_t wordsPerElement, int32_t firstEntry) {
  const int64_t elementCount = ReadArraySize(parts[2], wordsPerElement);
  if (partCount == 3)
    return;
  if (parts[3] != "{") {
    PrintAllZeros("Array initialization should start with '{'!");
    return;
  }
  if (partCount < elementCount + 5) {
    PrintAllZeros("Not enough values to initiallize array!");
    return;
  }
  if (parts[static_cast<std::size_t>(elementCount) + 4] != "}") {
    PrintAllZeros("Array initialization should end with '}'!");
    return;
  }
  for (int64_t j = 0; j < elementCount; ++j) {
    const std::string_view member = parts[static_cast<std::size_t>(j) + 4];
    if (StartsWithDigit(member)) {
      Initialize(member, address, static_cast<int32_t>(j), wordsPerElement, table, firstEntry);
    } else {
      std::cout << "\n VarTable Error! The " << member << ", array member #" << j
                << " is not a digit!\n";
    }
  }
}

// Each character between the quotes is one element; ".BYTE" packs two to a word.
void WriteString(VART& table, std::string_view part, int32_t wordsPerElement,
                 std::size_t firstEntry, std::size_t wordCount) {
  const int64_t elementCount = static_cast<int64_t>(part.size()) - 2;
  if (!IsElementCountInRange(wordsPerElement, elementCount))
    return;
  const std::size_t characters = part.size() - 2;
  if (wordsPerElement == 0) {
    const std::size_t stringWords = (part.size() - 1) / 2;
    for (std::size_t w = 0; w < std::min(wordCount, stringWords); ++w) {
      const auto high = static_cast<uint32_t>(static_cast<unsigned char>(part[2 * w + 1]));
      auto low = static_cast<uint32_t>(static_cast<unsigned char>(part[2 * w + 2]));
      if (w + 1 == stringWords && low == 0x22U)
        low = 0;
      table.value[firstEntry + w] = (high << 8U) | low;
    }
    return;
  }
  const auto width = static_cast<std::size_t>(wordsPerElement);
  for (std::size_t i = 0; i < characters && (i + 1) * width <= wordCount; ++i) {
    const auto code = static_cast<uint32_t>(static_cast<unsigned char>(part[i + 1]));
    table.value[firstEntry + i * width + width - 1] = code;
  }
}

// A value that is no array, no string and no number leaves its words zero.
void WriteScalar(VART& table, std::string_view value, uint32_t address, int32_t wordsPerElement,
                 int32_t firstEntry) {
  if (!StartsWithDigit(value)) {
    std::cout << "\n VarTable Error! " << value
              << " is not a proper value for initialization!\nThe value will be uninitialized.\n";
    return;
  }
  // A lone byte goes into the low byte of its word, as the second byte of a pair would.
  const int32_t elementIndex = wordsPerElement == 0 ? 1 : 0;
  Initialize(value, address, elementIndex, wordsPerElement, table, firstEntry);
}
}  // namespace

VART VarTable(VART table, uint32_t partCount, std::span<const std::string_view> parts,
              uint32_t address, int32_t wordCount) {
  const int64_t oldCount = table.entryCount > 0 ? table.entryCount : 0;
  int64_t words = wordCount > 0 ? wordCount : 0;
  if (oldCount + words > INT32_MAX)
    words = 0;
  const auto first = static_cast<std::size_t>(oldCount);
  const auto newCount = static_cast<std::size_t>(oldCount + words);
  table.address.resize(newCount);
  table.value.resize(newCount);
  for (std::size_t i = first; i < newCount; ++i) {
    table.address[i] = address + static_cast<uint32_t>(i - first);
    table.value[i] = 0;
  }
  table.entryCount = static_cast<int32_t>(newCount);

  const int32_t wordsPerElement = WordsPerElement(parts[0]);
  const auto firstEntry = static_cast<int32_t>(oldCount);
  if (partCount <= 1)
    return table;
  if (parts[1] == "*") {
    if (partCount <= 2) {
      std::cout << "\n VarTable Error! Array should have size!\nAssigning default value of 1\n";
    } else {
      WriteArray(table, partCount, parts, address, wordsPerElement, firstEntry);
    }
  } else if (IsQuotedString(parts[1])) {
    WriteString(table, parts[1], wordsPerElement, first, newCount - first);
  } else {
    WriteScalar(table, parts[1], address, wordsPerElement, firstEntry);
  }
  return table;
}
