// Placeholder until this pass is written.
#include "literals.h"

int32_t CharToInt(char) {
  return 16;
}
int32_t BinTextToInt(std::string_view) {
  return 0;
}
int32_t HexTextToInt(std::string_view) {
  return 0;
}
int32_t DecTextToInt(std::string_view, std::string_view) {
  return 0;
}
std::vector<int32_t> LongHexTextToInt(std::string_view, int32_t groupCount) {
  return std::vector<int32_t>(static_cast<std::size_t>(groupCount), 0);
}
