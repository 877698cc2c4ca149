// The driver: the chain of passes between the two halves of the console dialogue, and the save
// of the memory image that ends it.
#pragma once

#include <string>

// pass_chain.cpp
// Runs every pass on the source text, with its headings and listings; returns the memory image.
std::string RunPasses(std::string sourceText);

// image_file.cpp
// True when the image reached the file of that name whole and the file was closed. A save that
// fails leaves a file that was there as it was, unless its folder takes no new file.
bool WriteImageFile(const std::string& name, const std::string& image);
