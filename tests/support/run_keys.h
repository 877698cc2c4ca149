// The keystrokes of a whole run, for every runner of the real program: the source name, the
// Enters of the listing pauses, the answer to the save question and the output name, and the
// line that a run ends with.
#pragma once

#include <string>

// The Enters that take a run through its seven listing pauses: the first pause's first read
// takes the line break typed after the source name, so it needs one; each other needs two.
inline constexpr int kListingPauseEnters = 13;

inline const std::string kClosingLine = "\nPress any key to exit the program.\n";

// The keystrokes of a whole run of that source: every pause, the answer to the save question,
// and for the answer "y" the output name; then the closing pause.
inline std::string RunKeys(const std::string& sourceName, const std::string& saveAnswer = "n",
                           const std::string& outputName = "") {
  std::string keys = sourceName + "\n" + std::string(kListingPauseEnters, '\n') + saveAnswer + "\n";
  if (saveAnswer == "y")
    keys += outputName + "\n";
  return keys + "\n";
}

// A whole run that saves its image under the output name.
inline std::string SavingRunKeys(const std::string& sourceName, const std::string& outputName) {
  return RunKeys(sourceName, "y", outputName);
}
