/*
 * Turns one field of a raw record into a short, terminated cell text. FormatGridCell first asks
 * GridFieldBytes whether the field lies inside the record, then GridEffectiveFormat for a format
 * that suits the column type, and only then copies the field out and formats it. Formats come from
 * the descriptor and reach snprintf or strftime only after the parsers here accept them; otherwise
 * the type's default takes their place. Texts cut to the cell size end on a whole character.
 */
#include "GridColumn.h"
#include "../../app/DateTexts.h"
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
const char kTmDefault[] = "%Y-%m-%d %H:%M";

// Bounded length of a fixed-size text that may lack its terminator.
size_t BoundedLength(const char* s, size_t room)
{
    // memchr stops at room, so a text that fills its field without a terminator is not read past
    // its end.
    const void* nul = memchr(s, '\0', room);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - s) : room;
}

void CopyCell(char* text, const char* src, size_t length)
{
    if (length > GRID_CELL_CHARS) length = GRID_CELL_CHARS;
    memcpy(text, src, length);
    text[length] = '\0';
    // The clamp above may have split a double-byte character; this pass drops the lone lead byte.
    CutToCharacters(text, static_cast<int>(length));
}

// One printf conversion at p (just past '%'): flags, width, precision, length modifiers the
// value's type allows, and the conversion letter. Returns the letter, or 0 when the conversion
// is not one of `letters`; *end is set past it.
char ParseConversion(const char* p, const char* letters, const char* lengths, const char** end)
{
    while (*p && strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
    }
    // strchr also matches the terminating NUL, hence the test of *p first. With "%lld" the first l
    // is taken here and the second is then refused as a conversion letter.
    if (*p && strchr(lengths, *p)) ++p;   // one modifier: the value is passed as 32 bits
    const char c = *p;
    *end = c ? p + 1 : p;
    return c && strchr(letters, c) ? c : 0;
}

// Exactly one conversion of the given letters, and "%%" anywhere.
BOOL OneConversion(const char* format, const char* letters, const char* lengths)
{
    int conversions = 0;
    for (const char* p = format; *p;) {
        if (*p != '%') { ++p; continue; }
        if (p[1] == '%') { p += 2; continue; }
        const char* end = nullptr;
        if (!ParseConversion(p + 1, letters, lengths, &end)) return FALSE;
        ++conversions;
        p = end;
    }
    // A text without a conversion would ignore the value, and a second conversion would read an
    // argument that was not passed. "%5.1f%%" counts one.
    return conversions == 1;
}

BOOL StrftimeFormat(const char* format)
{
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '#') ++p;
        // A '%' at the very end must fail by the !*p test, because strchr would find the NUL and
        // accept it.
        if (!*p || !strchr("aAbBcdHIjmMpSUwWxXyYzZ%", *p)) return FALSE;
    }
    return TRUE;
}

// A struct tm that strftime can take: every field within the range the C library indexes by.
bool TmInRange(const struct tm& t)
{
    // Seconds run to 61 to admit leap seconds. tm_yday counts from 0, so 365 is the last day of a
    // leap year.
    return t.tm_sec >= 0 && t.tm_sec <= 61 && t.tm_min >= 0 && t.tm_min <= 59 && t.tm_hour >= 0 && t.tm_hour <= 23 &&
           t.tm_mday >= 1 && t.tm_mday <= 31 && t.tm_mon >= 0 && t.tm_mon <= 11 && t.tm_year >= -1900 &&
           t.tm_year <= 8099 && t.tm_wday >= 0 && t.tm_wday <= 6 && t.tm_yday >= 0 && t.tm_yday <= 365;
}
}  // namespace

// Walks from the start because a trail byte can have the value of a lead byte, so looking at the
// end alone cannot tell. The buffer needs maxBytes + 1 bytes: the terminator may land at
// text[maxBytes].
void CutToCharacters(char* text, int maxBytes)
{
    int i = 0;
    while (i < maxBytes && text[i]) {
        // A lead byte whose trail byte was cut off goes too.
        const int step = IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1;
        if (step == 2 && !text[i + 1]) break;
        if (i + step > maxBytes) break;
        i += step;
    }
    text[i] = '\0';
}

const char* GridDefaultFormat(int type)
{
    switch (type) {
    case GRID_TEXT: return "%s";
    case GRID_UINT: return "%d";
    case GRID_FLOAT: return "%f";
    case GRID_BOOL: return "TRUE;FALSE";
    case GRID_TM: return kTmDefault;
    default: return "";
    }
}

UINT GridDefaultTextFlags(int type)
{
    switch (type) {
    case GRID_UINT:
    case GRID_FLOAT: return DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    case GRID_TEXTPTR: return 0;
    default: return DT_VCENTER | DT_SINGLELINE;
    }
}

BOOL GridFormatFits(int type, const char* format)
{
    if (!format) return FALSE;
    char f[64];
    // Works on a terminated copy, since the descriptor's format may fill its array without a NUL.
    const size_t n = BoundedLength(format, 63);
    memcpy(f, format, n);
    f[n] = '\0';
    switch (type) {
    case GRID_UINT: return OneConversion(f, "diouxXc", "hl");
    case GRID_FLOAT: return OneConversion(f, "eEfFgGaA", "");
    case GRID_TM: return StrftimeFormat(f);
    default: return TRUE;
    }
}

void GridEffectiveFormat(const GridColumn& column, char out[64])
{
    const size_t n = BoundedLength(column.format, 63);
    if (n == 0 || !GridFormatFits(column.type, column.format)) {
        lstrcpynA(out, GridDefaultFormat(column.type), 64);
        return;
    }
    memcpy(out, column.format, n);
    out[n] = '\0';
}

// A text field is shortened to what the record still holds, while the other types need their full
// width or are refused. In a 20-byte record, a 4-byte integer at offset 16 fits and one at 18
// gives -1.
int GridFieldBytes(const GridColumn& column, int recordSize)
{
    if (column.offset < 0 || recordSize <= 0 || column.offset >= recordSize) return -1;
    const int room = recordSize - column.offset;
    int need;
    switch (column.type) {
    case GRID_TEXT: return column.size > 0 && column.size < room ? column.size : room;
    case GRID_UINT:
    case GRID_FLOAT: need = column.size <= 0 || column.size > 4 ? 4 : column.size; break;
    case GRID_BOOL: need = 1; break;
    case GRID_TM: need = static_cast<int>(sizeof(struct tm)); break;
    case GRID_TEXTPTR: need = static_cast<int>(sizeof(const char*)); break;
    case GRID_SYSTEMTIME: need = static_cast<int>(sizeof(SYSTEMTIME)); break;
    default: return -1;
    }
    return need <= room ? need : -1;
}

void FormatGridCell(const GridColumn& column, const BYTE* record, int recordSize, char* text)
{
    // Emptied first, so that each early return below leaves an empty cell.
    text[0] = '\0';
    const int bytes = record ? GridFieldBytes(column, recordSize) : -1;
    if (bytes < 0) return;
    const BYTE* field = record + column.offset;
    char format[64];
    GridEffectiveFormat(column, format);
    switch (column.type) {
    case GRID_TEXT: {
        const char* s = reinterpret_cast<const char*>(field);
        CopyCell(text, s, BoundedLength(s, static_cast<size_t>(bytes)));
        return;
    }
    case GRID_UINT: {
        unsigned int value = 0;
        // A narrow field fills the low bytes of the zeroed value: the bytes 34 12 with size 2 give
        // 0x1234. memcpy also spares the record from having to align its fields.
        memcpy(&value, field, static_cast<size_t>(bytes));
        snprintf(text, GRID_CELL_CHARS + 1, format, value);
        break;
    }
    case GRID_FLOAT: {
        BYTE raw[4] = {0, 0, 0, 0};
        memcpy(raw, field, static_cast<size_t>(bytes));
        float value;
        memcpy(&value, raw, sizeof value);
        snprintf(text, GRID_CELL_CHARS + 1, format, static_cast<double>(value));
        break;
    }
    case GRID_BOOL: {
        const bool on = *field != 0;
        const char* semi = strchr(format, ';');
        if (!semi) {
            CopyCell(text, on ? "TRUE" : "FALSE", on ? 4 : 5);
            return;
        }
        // For "Yes;No" the separator is at index 3: true copies the three bytes before it, false
        // the text after it. Without a separator the fixed words above are used.
        if (on) CopyCell(text, format, static_cast<size_t>(semi - format));
        else CopyCell(text, semi + 1, strlen(semi + 1));
        return;
    }
    case GRID_TM: {
        struct tm t;
        memcpy(&t, field, sizeof t);
        if (!TmInRange(t)) return;
        // strftime returns 0 when the result does not fit and leaves the buffer's content
        // unspecified, so it is emptied.
        if (strftime(text, GRID_CELL_CHARS + 1, format, &t) == 0) text[0] = '\0';
        break;
    }
    case GRID_TEXTPTR: {
        const char* s = nullptr;
        memcpy(&s, field, sizeof s);
        // At most GRID_CELL_CHARS bytes of the pointed-to text are looked at. A null pointer
        // leaves the cell empty; another value must point to readable text.
        if (s) CopyCell(text, s, BoundedLength(s, GRID_CELL_CHARS));
        return;
    }
    case GRID_SYSTEMTIME: {
        SYSTEMTIME st;
        memcpy(&st, field, sizeof st);
        CString joined;
        FormatDateTime(st, joined);
        CopyCell(text, joined, static_cast<size_t>(joined.GetLength()));
        return;
    }
    }
    // The cases that break arrive here; a text cut short by snprintf could otherwise end in half a
    // character.
    text[GRID_CELL_CHARS] = '\0';
    CutToCharacters(text, GRID_CELL_CHARS);
}
