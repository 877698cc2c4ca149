// Placeholder until this pass is written.
#include "encoder.h"

std::string Assemble(SOURCE) {
  return "v2.0 raw\n";
}
