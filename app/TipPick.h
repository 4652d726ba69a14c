// The pick of the tip of the day from the tips text (one tip per line).
#pragma once
#include "../framework/KlString.h"

// The tip to show. first: line 0 (or the first line that is not empty); otherwise the
// (random mod n)-th of the n lines that are not empty, so every tip can come up and a trailing
// line feed never gives an empty tip. FALSE (out unchanged) when there is no text, it has no
// line feed (lines 0), or no line holds anything.
BOOL PickTipLine(const char* tips, int lines, bool first, int random, CString& out);
