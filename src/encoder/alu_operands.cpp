// Placeholder until this pass is written.
#include "encoder.h"

uint32_t ArLogOpParser(const std::vector<std::string>&, int32_t, int32_t, uint32_t b) {
  return b;
}
uint32_t ArCarryOpParser(const std::vector<std::string>&, int32_t, int32_t, uint32_t b) {
  return b;
}
uint32_t CMPandShiftOpParser(const std::vector<std::string>&, int32_t, int32_t, uint32_t b) {
  return b;
}
uint32_t RotOpParser(const std::vector<std::string>&, int32_t, int32_t, uint32_t b) {
  return b;
}
