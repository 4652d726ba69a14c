// Key references in lesson texts: "#" and a key number stand for the character of that key of the
// keyboard's layout, so that a lesson can name its keys on any layout.
#pragma once
#include "KeyLayout.h"
#include "../../framework/KlString.h"

// Copies text into out with every "#<digits>" replaced by the character of that key; the first
// character after the digits ends the reference and is copied, a "#" without a digit disappears.
// Main block: n below 100 is record n (over the main block and then the numeric pad, up to the
// layout's key count) giving the capital of a letter key, else its unshifted character; 100 + n
// gives the unshifted character of record n. With numericPad, n and 100 + n both give the
// unshifted character of numeric-pad record n. A number out of range, a key without a character,
// a modifier or lock key (whose byte is a key code) and a control key other than Tab and Enter
// insert nothing. FALSE for a NULL text.
BOOL ExpandKeyRefs(const KeyLayout& layout, const char* text, CString& out, BOOL numericPad);
