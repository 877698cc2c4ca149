// Placeholder until this pass is written.
#include "variables.h"

VART VarTable(VART table, uint32_t, const std::vector<std::string>&, uint32_t, int32_t) {
  return table;
}
