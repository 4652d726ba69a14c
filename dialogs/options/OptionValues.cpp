/*
 * Checks the numbers and font faces of the option pages and writes the view options into the fixed
 * fields of the user record. ParsePlainNumber is the base of the number checks: PlainNumberInRange
 * adds the limits, and FirstRefusedRule applies a table of them. The functions that store text
 * clear the field first, so no bytes of a longer earlier text stay behind it.
 */
#include "OptionValues.h"
#include "../../app/RecordFile.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

BOOL ParsePlainNumber(const char* text, int* value)
{
    if (!text || !*text) return FALSE;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno || *end || n < INT_MIN || n > INT_MAX) return FALSE;
    // Only the number's own decimal form: no blanks, no sign but '-', no leading zeros.
    char again[24];
    std::snprintf(again, sizeof again, "%ld", n);
    // Printing the number back shows what strtol forgave: "012" returns as "12" and "-0" as "0",
    // so both differ from the typed text.
    if (std::strcmp(again, text) != 0) return FALSE;
    if (value) *value = static_cast<int>(n);
    return TRUE;
}

BOOL PlainNumberInRange(const char* text, int lo, int hi, int* value)
{
    int n = 0;
    if (!ParsePlainNumber(text, &n) || n < lo || n > hi) return FALSE;
    if (value) *value = n;
    return TRUE;
}

// The rows stand in the order of the VIEW_RULE_ values, and texts and results share that index.
// The order also decides which message comes first when several edits are wrong.
const RangeRule kViewRules[VIEW_RULE_COUNT] = {
    {1033, 12, 100, 51032, " 12 -- 100 "},
    {1035, 0, 50, 51029, " 0 -- 50 "},
    {1038, 10, 50, 51030, " 10 -- 50 "},
};
// The control id is 0 because three edits share this rule; the typing page supplies their ids
// itself.
const RangeRule kDurationRule = {0, 1, 60, 51022, " 1 -- 60 "};

// The numbers before the refused one are already written: the texts 12, 60 and 10 against
// kViewRules return 1 with values[0] set to 12. The results are complete only after -1.
int FirstRefusedRule(const RangeRule* rules, const CString* texts, int count, int* values)
{
    for (int i = 0; i < count; ++i) {
        int n = 0;
        if (!PlainNumberInRange(texts[i], rules[i].lo, rules[i].hi, &n)) return i;
        if (values) values[i] = n;
    }
    return -1;
}

BOOL FontFaceOffered(const char* face, DWORD fontType, LONG maxCharWidth, LONG aveCharWidth, BOOL doubleWidthOnly)
{
    if (!face || !*face || face[0] == '@') return FALSE;
    if (!(fontType & TRUETYPE_FONTTYPE)) return FALSE;
    // A widest character of 16 passes with an average of 8, but not with an average of 7.
    if (doubleWidthOnly && maxCharWidth != 2 * aveCharWidth) return FALSE;
    return TRUE;
}

// Walks the items itself, since CB_FINDSTRINGEXACT ignores case and would not give a byte-for-byte
// match. Comparing lengths first spares fetching most texts.
int FindFaceExact(HWND combo, const char* text)
{
    if (!combo || !text) return -1;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    const size_t want = std::strlen(text);
    for (int i = 0; i < count; ++i) {
        const LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
        if (len < 0 || static_cast<size_t>(len) != want) continue;
        CString item;
        // One byte more than the length, for the ending zero that CB_GETLBTEXT writes.
        char* buf = item.GetBuffer(static_cast<int>(len) + 1);
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        item.ReleaseBuffer();
        if (std::strcmp(item, text) == 0) return i;
    }
    return -1;
}

void StoreFaceName(char (&field)[33], const char* face)
{
    memset(field, 0, sizeof field);
    StoreFieldText(field, FACE_NAME_MAX + 1, face);
}

void StoreWhitespaceLabel(char (&field)[8], const char* label)
{
    memset(field, 0, sizeof field);
    StoreFieldText(field, WHITESPACE_LABEL_MAX + 1, label);
}

// Checks nothing itself: the spacings are cut to bytes, so 256 would be stored as 0. The numbers
// must have passed kViewRules before.
void StoreViewOptions(const ViewOptionValues& v, UserRecord& user)
{
    user.Color_NormalText = v.normal;
    user.Color_CorrectText = v.correct;
    user.Color_ErrorText = v.error;
    user.Color_Background = v.background;
    StoreFaceName(user.Font_Name, v.imeFace);
    StoreFaceName(user.Font_EngName, v.englishFace);
    user.Font_Size = v.fontSize;
    user.Font_Bold = v.bold ? 1 : 0;
    user.Intercharacter_Spacing = static_cast<BYTE>(v.charSpace);
    user.Interrow_spacing = static_cast<BYTE>(v.rowSpace);
    user.AllowWordBreak = v.wordBreak ? 1 : 0;
    StoreWhitespaceLabel(user.Tab_String, v.tabLabel);
    StoreWhitespaceLabel(user.Space_String, v.spaceLabel);
    user.SetUseBitCaret(v.caret ? 1 : 0);
    user.SetDoubleLineView(v.doubleLine ? 1 : 0);
}

// A stored name made only of spaces counts as empty and gives Font_Name. The trimming is done on a
// copy, and the record stays as it is.
CString ShownEnglishFace(const UserRecord& user)
{
    CString face = FieldText(user.Font_EngName);
    const char* s = face;
    while (*s == ' ') ++s;
    CString trimmed = s;
    if (trimmed.IsEmpty()) trimmed = FieldText(user.Font_Name);
    return trimmed;
}
