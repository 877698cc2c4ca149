// Placeholder until this pass is written.
#include "variables.h"

SOURCE InsertVariables(SOURCE body, const VART&) {
  return body;
}
