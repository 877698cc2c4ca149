// Placeholder until this pass is written.
#include "source.h"

LUT FindConstants(const SOURCE&) {
  return {};
}
SOURCE CodeExtractor(const SOURCE&) {
  return {};
}
