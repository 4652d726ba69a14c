// Input-method keyboard layouts (.ikbl, INI with the tag "IMEKEYBOARDLAYOUT"): key caps of Wubi
// radicals, either on a simple grid of their own (26 letters, optionally a digit row) or laid
// over the user's own keyboard (a "standard" layout).
#pragma once
#include "KeyLayout.h"
#include "../../framework/KlString.h"

#pragma pack(push, 1)
// One key cap: the key's character as the layout lists it (upper case; 0 no cap) and its text.
struct ImeKeyCap {
    BYTE KeyChar;
    char Text[41];      // at most 40 bytes (radicals, two bytes each), NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(ImeKeyCap) == 42, "a key cap is 42 bytes");

enum { IME_CAP_SLOTS = 64, IME_STANDARD_CAPS = 45 };

// The [General] values of an .ikbl.
struct ImeLayoutInfo {
    CString FontName;
    int StressCapital = 1;
    int ContainNumericKey = 0;
    int StandardLayout = 0;
    int SmallFontSize = 0;
    int SmallFontBold = 0;
};

// TRUE when the file exists and its [General] Tag is "IMEKEYBOARDLAYOUT".
BOOL IsImeLayoutFile(const char* path);
// Reads [General] (missing keys are written back with their defaults).
void ReadImeLayoutInfo(const char* path, ImeLayoutInfo& info);
// The name of a key character in [KeyChars]: the character itself, "C;", "C[" or "C]".
void ImeKeyName(char keyChar, char name[3]);
// Fills count caps for the key characters listed (their texts from [KeyChars], empty when missing).
void ReadImeCaps(const char* path, const char* keyChars, int count, ImeKeyCap* caps);
// The 45 key characters of a standard layout, in cap order.
const char* StandardCapChars();
// The key characters of an own grid, row by row (36 with the digit row, else 26).
const char* OwnGridChars(BOOL digits);
// Replaces the layout's main block with an own grid: rows of 10, 10, 9, 7 with digits or 10, 9, 7
// without; letter keys give the small letter unshifted and the capital shifted, digit keys their
// digit either way. Returns the number of keys.
int BuildOwnGrid(KeyLayout& layout, BOOL digits);
// The cap of a standard layout for a key: the first with a text whose character the key gives
// (unshifted or shifted); NULL when none.
const ImeKeyCap* FindStandardCap(const ImeKeyCap* caps, int count, const KeyRecord& key);
// The three lines of a cap text on an own-grid key, at most 8 bytes of whole characters each;
// with stress the first character goes to stress (the first radical) and is left blank in line 1
// (an ideographic space for a radical).
void SplitCapText(const char* text, BOOL stress, char lines[3][9], char stressed[3]);
