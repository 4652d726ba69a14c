/*
 * Turns system times and second counts into display text, using the Windows locale functions for
 * dates and clock times. The FormatDuration without units fetches its words from the string table
 * and leaves the composing to the other one.
 */
#include "DateTexts.h"
#include "AppServices.h"

void FormatShortDate(const SYSTEMTIME& time, CString& out)
{
    char buf[64];
    if (GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buf, sizeof buf) > 0) {
        out = buf;
        return;
    }
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) return;
    out.Empty();
}

void FormatDateTime(const SYSTEMTIME& time, CString& out)
{
    char date[128] = "", clock[128] = "";
    // A half that fails becomes empty, but the space between the two stays.
    if (GetDateFormatA(LOCALE_USER_DEFAULT, LOCALE_USE_CP_ACP, &time, nullptr, date, sizeof date) <= 0)
        date[0] = '\0';
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, LOCALE_USE_CP_ACP, &time, nullptr, clock, sizeof clock) <= 0)
        clock[0] = '\0';
    out.Format("%s %s", date, clock);
}

void FormatDuration(UINT seconds, CString& out, const DurationUnits& units)
{
    out.Empty();
    CString part;
    if (seconds >= 3600) {
        part.Format("%d %s", static_cast<int>(seconds / 3600), units.hours);
        out += part;
    }
    // For 3725 seconds the hours part is 1 and rest is 125, giving 2 minutes and 5 seconds; 3605
    // skips the minutes.
    UINT rest = seconds % 3600;
    if (rest >= 60) {
        part.Format("%d %s", static_cast<int>(rest / 60), units.minutes);
        if (!out.IsEmpty()) out += " ";
        out += part;
    }
    if (rest % 60 != 0) {
        part.Format("%d %s", static_cast<int>(rest % 60), units.seconds);
        if (!out.IsEmpty()) out += " ";
        out += part;
    }
}

void FormatDuration(UINT seconds, CString& out)
{
    CString hours, minutes, secs;
    CStringResMsg& strings = GetAppServices().m_strRes;
    strings.GetString(174, hours, FALSE);
    strings.GetString(165, minutes, FALSE);
    strings.GetString(164, secs, FALSE);
    // DurationUnits holds bare pointers into the three strings, which must outlive the call.
    FormatDuration(seconds, out, DurationUnits{hours, minutes, secs});
}
