// Placeholder until this pass is written.
#include "variables.h"

void Initialize(std::string_view, int32_t, int32_t, int32_t, VART&, int32_t) {}
