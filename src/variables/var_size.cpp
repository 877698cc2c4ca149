// Placeholder until this pass is written.
#include "variables.h"

bool IsVariableDirective(std::string_view) {
  return false;
}
int32_t VarSize(uint32_t, const std::vector<std::string>&) {
  return 1;
}
