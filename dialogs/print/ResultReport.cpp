/*
 * Turns one exercise record and its user into thirteen placeholder texts and puts them into the
 * three template blocks. SetRecord fixes the date and substitutes at once; each later Substitute
 * works the texts out again from the kept pointers and that same date.
 */
#include "ResultReport.h"
#include "../stats/StatMath.h"
#include "../../app/RecordFile.h"
#include "../../app/StringRes.h"

int ResultSpeed(long long hits, DWORD ms, int divisor)
{
    if (ms == 0 || divisor <= 0) return 0;
    static const float k = 1.0f / 60000.0f;
    // 300 hits in 90000 ms are 200 a minute, and 40 with a divisor of 5.
    return static_cast<int>(hits / (ms * static_cast<double>(k)) / divisor + 0.5);
}

void MakeResultPlaceholders(const ActionRecord* r, const UserRecord* u, CStringResMsg* strings, const CString& today,
                            Placeholder (&out)[RESULT_PLACEHOLDER_COUNT])
{
    static const char* const names[RESULT_PLACEHOLDER_COUNT] = {
        "%TODAY%",       "%USER_NAME%",  "%TEST_FILENAME%", "%USE_DATE%",    "%DURATION%",
        "%GROSS_SPEED%", "%ACCURACY%",   "%NET_SPEED%",     "%GROSS_HITS%",  "%ERROR_HITS%",
        "%ERROR_STROKES%", "%ERROR_FACTOR%", "%NET_HITS%"};
    // The values below are set by index, so the order of the names must not change. Without a
    // record or user the rest stay empty.
    for (int i = 0; i < RESULT_PLACEHOLDER_COUNT; ++i) out[i] = Placeholder{names[i], CString()};
    out[0].value = today;
    if (u) out[1].value = FieldText(u->UserName);
    if (!r || !u) return;

    out[2].value = r->ContentType == CONTENT_FREE_TYPING ? StringOf(strings, 52161) : TestFileTitle(FieldText(r->FileName));
    out[3].value = ReportDateTime(r->StartTime);
    out[4].value = ReportDuration(r->Duration / 1000, strings);

    const long long n = r->Strokes, c = r->CorrectStrokes;
    const DWORD ms = r->Duration;
    // Errors are charged as the result sheet charges them: a stored factor of 0 counts 5.
    const int f = UsedErrorFactor(u->Error_Factor);
    const bool english = r->ContentType == CONTENT_KB_LESSON || r->ContentType == CONTENT_KB_COMPREHENSIVE ||
                         r->ContentType == CONTENT_TEXT_SBCS;
    // Five strokes make a word, but only for the English content types and a user who has chosen
    // words per minute.
    const int d = u->SpeedUnit_WPM && english ? 5 : 1;
    const CString unit = StringOf(strings, d == 5 ? 162 : 163);
    // With 500 strokes, 490 correct and a factor of 5, e is 50, leaving 450 net and 90.0%. With
    // 400 correct, e reaches 500 and the result is zero.
    const long long e = n > 0 ? (n - c) * f : 0;
    const bool scored = n > 0 && e < n;

    out[8].value.Format("%ld", static_cast<long>(n));
    out[10].value.Format("%ld", static_cast<long>(n > 0 ? n - c : 0));
    out[9].value.Format("%ld", static_cast<long>(e));
    out[11].value.Format("%d", f);
    out[5].value.Format("%d %s", n > 0 ? ResultSpeed(n, ms, d) : 0, static_cast<const char*>(unit));
    if (scored) {
        out[12].value.Format("%ld", static_cast<long>(n - e));
        out[7].value.Format("%d %s", ResultSpeed(n - e, ms, d), static_cast<const char*>(unit));
        out[6].value.Format("%.01f%%", (n - e) * 100.0 / n);
    } else {
        out[12].value = "0";
        out[7].value.Format("0 %s", static_cast<const char*>(unit));
        out[6].value = "0%";
    }
}

void CResultReport::SetRecord(const void* record)
{
    CReportPage::SetRecord(record);
    m_strToday = ReportToday();
    Substitute();
}

BOOL CResultReport::Substitute()
{
    MakeResultPlaceholders(static_cast<const ActionRecord*>(m_pRecord), m_pUser, m_pStrings, m_strToday, m_values);
    // The template blocks stay unchanged, so their placeholders are there for the next
    // substitution.
    m_strTitleCopy = ReplacePlaceholders(m_strTitle, m_values, RESULT_PLACEHOLDER_COUNT);
    m_strDetailCopy = ReplacePlaceholders(m_strDetail, m_values, RESULT_PLACEHOLDER_COUNT);
    m_strFootCopy = ReplacePlaceholders(m_strFoot, m_values, RESULT_PLACEHOLDER_COUNT);
    return TRUE;
}
