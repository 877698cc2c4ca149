// The chain of passes between the two halves of the console dialogue.
#pragma once

#include <string>

// Runs every pass on the source text, with its headings and listings; returns the memory image.
std::string RunPasses(std::string sourceText);
