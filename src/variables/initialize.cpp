// Initial values of variable elements. Initialize converts one value text by its prefix and
// the element's width and writes the element's words, each with its address, into the
// reservation table. Every value is cut to its element's width before it is stored, so a
// malformed digit can never reach a neighbouring byte or bits above the word.
#include "variables.h"

#include <iostream>

#include "literals.h"

namespace {
// Longest "0x" and "0b" texts, prefix included, of an element of 0, 1 and 2 words.
constexpr std::size_t kHexLengths[] = {4, 6, 10};
constexpr std::size_t kBinLengths[] = {10, 18, 34};

void PrintTooLong(std::string_view valueText, int32_t wordsPerElement, bool isHex) {
  if (wordsPerElement == 0) {
    std::cout << (isHex ? "Initialize Error! (Hex) Value of " : "Initialize Error! (Bin) Value of ")
              << valueText << " can not fit into one 8 bit byte! Will be replaced with zero.\n";
  } else if (wordsPerElement == 1) {
    std::cout << "Initialize Error! Value of " << valueText
              << " can not fit into one 16 bit word! Will be replaced with zero.\n";
  } else {
    std::cout << "Initialize Error! Value of " << valueText
              << " can not fit into two 16bit words! Will be replaced with zero.\n";
  }
}

// The value of an element of at most two words, before it is cut to the element's width.
uint32_t ReadShortValue(std::string_view valueText, int32_t wordsPerElement) {
  const auto width = static_cast<std::size_t>(wordsPerElement);
  const bool isHex = valueText.starts_with("0x");
  if (isHex || valueText.starts_with("0b")) {
    const std::size_t limit = isHex ? kHexLengths[width] : kBinLengths[width];
    if (valueText.size() > limit) {
      PrintTooLong(valueText, wordsPerElement, isHex);
      return 0;
    }
    return static_cast<uint32_t>(isHex ? HexTextToInt(valueText) : BinTextToInt(valueText));
  }
  return static_cast<uint32_t>(DecTextToInt(valueText, "Initialize/init"));
}

// The words of an element of four or more words, the most significant first.
std::vector<uint32_t> ReadLongValue(std::string_view valueText, int32_t wordsPerElement) {
  std::vector<uint32_t> words(static_cast<std::size_t>(wordsPerElement), 0);
  if (valueText.starts_with("0x")) {
    const std::vector<int32_t> groups = LongHexTextToInt(valueText, wordsPerElement);
    for (std::size_t j = 0; j < words.size() && j < groups.size(); ++j) {
      words[j] = static_cast<uint32_t>(groups[j]);
    }
    return words;
  }
  // A "0b" text has no long form: the decimal conversion refuses it.
  const auto value = static_cast<uint32_t>(DecTextToInt(valueText, "Initialize/init"));
  words[words.size() - 1] = value & 0xffffU;
  words[words.size() - 2] = value >> 16U;
  return words;
}

// Entry firstEntry + offset holds the word at baseAddress + offset. A word past the table's
// end is skipped, so a table sized for fewer words than the element is never overrun.
void StoreWord(VART& table, uint64_t firstEntry, uint32_t baseAddress, uint64_t offset,
               uint32_t value) {
  const uint64_t index = firstEntry + offset;
  if (index >= table.address.size() || index >= table.value.size())
    return;
  table.address[index] = baseAddress + static_cast<uint32_t>(offset);
  table.value[index] = value & 0xffffU;
}

// Even bytes take the high byte of a fresh word; odd bytes join the word of the one before.
void StoreByte(VART& table, uint64_t firstEntry, uint32_t baseAddress, uint64_t element,
               uint32_t byte) {
  const uint64_t index = firstEntry + element / 2;
  if (index >= table.address.size() || index >= table.value.size())
    return;
  table.address[index] = baseAddress + static_cast<uint32_t>(element / 2);
  if (element % 2 == 1) {
    table.value[index] |= byte & 0xffU;
  } else {
    table.value[index] = (byte & 0xffU) << 8U;
  }
}
}  // namespace

void Initialize(std::string_view valueText, uint32_t baseAddress, int32_t elementIndex,
                int32_t wordsPerElement, VART& table, int32_t firstEntry) {
  if (elementIndex < 0 || firstEntry < 0 || wordsPerElement < 0)
    return;
  const auto element = static_cast<uint64_t>(elementIndex);
  const auto first = static_cast<uint64_t>(firstEntry);
  const uint64_t offset = element * static_cast<uint64_t>(wordsPerElement);
  if (wordsPerElement == 0) {
    StoreByte(table, first, baseAddress, element, ReadShortValue(valueText, wordsPerElement));
  } else if (wordsPerElement == 1) {
    StoreWord(table, first, baseAddress, offset, ReadShortValue(valueText, wordsPerElement));
  } else if (wordsPerElement == 2) {
    const uint32_t value = ReadShortValue(valueText, wordsPerElement);
    StoreWord(table, first, baseAddress, offset, value >> 16U);
    StoreWord(table, first, baseAddress, offset + 1, value & 0xffffU);
  } else {
    const std::vector<uint32_t> words = ReadLongValue(valueText, wordsPerElement);
    for (std::size_t j = 0; j < words.size(); ++j) {
      StoreWord(table, first, baseAddress, offset + j, words[j]);
    }
  }
}
