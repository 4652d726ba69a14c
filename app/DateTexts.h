// Date and duration texts for pages and reports, in the user's locale and the ANSI code page.
#pragma once
#include "../framework/KlString.h"
#include <windows.h>

// The short date; empty when formatting fails; out unchanged when the date would need 64
// characters or more.
void FormatShortDate(const SYSTEMTIME& time, CString& out);
// "date time" in the default formats.
void FormatDateTime(const SYSTEMTIME& time, CString& out);

// Unit words of a duration text.
struct DurationUnits {
    const char* hours;
    const char* minutes;
    const char* seconds;
};
// "1 hours 2 min. 5 sec." style: only the parts that are not 0; 0 seconds give an empty text.
void FormatDuration(UINT seconds, CString& out, const DurationUnits& units);
// The same with the unit words of strings 174, 165 and 164 of the string service.
void FormatDuration(UINT seconds, CString& out);
