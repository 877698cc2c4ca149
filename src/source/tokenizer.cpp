// Placeholder until this pass is written.
#include "source.h"

std::string RemoveEmptyLines(const std::string& text) {
  return text;
}
SOURCE FileToStruct(const std::string&) {
  return {};
}
