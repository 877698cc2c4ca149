// Placeholder until this pass is written.
#include "source.h"

SOURCE SubstituteLabels(SOURCE body, const LUT&) {
  return body;
}
std::string SubstituteViaLUT(const std::string& text, const LUT&, int32_t) {
  return text;
}
