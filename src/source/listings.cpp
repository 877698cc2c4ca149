// Placeholder until this pass is written.
#include "source.h"

void ShowSource(const SOURCE&) {}
void ShowLut(const LUT&) {}
void ShowVart(const VART&) {}
void Pause() {}
void WaitForKey() {}
