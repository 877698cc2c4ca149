// Placeholder until this pass is written.
#include "source.h"

LUT FindLabels(SOURCE&, VART&) {
  return {};
}
