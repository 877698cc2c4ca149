// Placeholder until this pass is written.
#include "encoder.h"

uint32_t Convert(const std::vector<std::string>&, int32_t, int32_t) {
  return 0;
}
void SpRegNameSubstitution(std::vector<std::string>&, int32_t) {}
void PrintLineError(int32_t, std::string_view, std::string_view, std::string_view) {}
