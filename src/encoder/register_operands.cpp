// Placeholder until this pass is written.
#include "encoder.h"

uint32_t StackOpParser(const std::vector<std::string>&, int32_t, int32_t, uint32_t b) {
  return b;
}
uint32_t MovOpParser(const std::vector<std::string>&, int32_t, int32_t, uint32_t b) {
  return b;
}
