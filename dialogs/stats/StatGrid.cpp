/*
 * Supplies what the statistics grids share: column definitions, cell callbacks, speed formats,
 * placement and colours. The callbacks get only a field and a row number, so the error factor and
 * the translated texts they need lie in one static CellTexts, which the pages fill through the two
 * setters. Cell texts end up cut to GRID_CELL_CHARS characters. ShownCellText repeats the path of
 * a cell, field text first and callback second, to obtain the displayed text without drawing.
 */
#include "StatGrid.h"
#include "../../app/DateTexts.h"
#include "../../app/StringRes.h"
#include "../../skin/ControlAspect.h"
#include <climits>
#include <cstring>
#include <string>

namespace {
const char kErrorHitsBuiltIn[] = "%ld ( %ld error * %ld )";

// Holds copies as std::string, so callers may pass the text of a temporary CString to the setters.
// The defaults apply until a setter is called.
struct CellTexts {
    BYTE factor = 0;
    std::string errorHits = kErrorHitsBuiltIn;
    std::string hours = "hours", minutes = "min.", seconds = "sec.";
};
CellTexts& Texts()
{
    static CellTexts texts;
    return texts;
}

// The field is a byte position inside a record, so it is copied rather than read through an int
// pointer. A null field counts as 0.
int FieldInt(const BYTE* field)
{
    int value = 0;
    if (field) memcpy(&value, field, sizeof value);
    return value;
}

// The target needs room for GRID_CELL_CHARS + 1 bytes. lstrcpynA counts the terminator and cuts by
// bytes, so the second call removes half a double-byte character left at the end.
void PutCell(char* text, const char* value)
{
    lstrcpynA(text, value, GRID_CELL_CHARS + 1);
    CutToCharacters(text, GRID_CELL_CHARS);
}

int Clamped(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }
}  // namespace

void SetErrorHitsCellText(BYTE storedFactor, const char* format)
{
    Texts().factor = storedFactor;
    // An empty text counts as missing here, whereas the duration units below accept an empty one
    // and replace only null.
    Texts().errorHits = format && *format ? format : kErrorHitsBuiltIn;
}

void SetDurationCellUnits(const char* hours, const char* minutes, const char* seconds)
{
    CellTexts& t = Texts();
    t.hours = hours ? hours : "hours";
    t.minutes = minutes ? minutes : "min.";
    t.seconds = seconds ? seconds : "sec.";
}

// Shows the weighted errors and how they come about: 3 errors with factor 5 give "15 ( 3 error * 5
// )" in the built-in text. The product is formed in long long and then limited to the int range,
// so a large count does not wrap to a negative number.
void FormatErrorHits(long long wrong, BYTE storedFactor, const char* format, char* text)
{
    // The text comes from the string file: it formats the numbers only when it is a format of
    // exactly them.
    const CString hits = FormatFromString(format ? format : kErrorHitsBuiltIn, kErrorHitsBuiltIn, "ddd",
                                          Clamped(wrong * storedFactor), Clamped(wrong), static_cast<int>(storedFactor));
    PutCell(text, hits);
}

int DurationCell(HDC, RECT*, const BYTE* field, int, int, char* text, int)
{
    const int seconds = FieldInt(field);
    CString out;
    const CellTexts& t = Texts();
    // A negative stored duration is shown as zero instead of turning into a huge unsigned number.
    FormatDuration(seconds > 0 ? static_cast<UINT>(seconds) : 0u, out,
                   DurationUnits{t.hours.c_str(), t.minutes.c_str(), t.seconds.c_str()});
    PutCell(text, out);
    return 0;
}

int ErrorHitsCell(HDC, RECT*, const BYTE* field, int, int, char* text, int)
{
    FormatErrorHits(FieldInt(field), Texts().factor, Texts().errorHits.c_str(), text);
    return 0;
}

int RankNumberCell(HDC, RECT*, const BYTE*, int, int, char* text, int row)
{
    // Rows are already in ranking order, so row 0 is rank 1; users with equal results still get
    // different numbers.
    snprintf(text, GRID_CELL_CHARS + 1, "%d", row + 1);
    return 0;
}

// Builds a printf format from a unit text, so a percent sign in the unit has to be doubled: the
// unit "%x" gives "%.01f %%x". A null unit leaves just the number and a space.
CString SpeedColumnFormat(const char* unit)
{
    std::string format = "%.01f ";
    for (const char* p = unit ? unit : ""; *p; ++p) {
        format += *p;
        if (*p == '%') format += '%';
    }
    // The grid keeps 63 characters of a format: a long unit text is cut whole, never inside a
    // "%%" pair or a double-byte character.
    char cut[64];
    lstrcpynA(cut, format.c_str(), sizeof cut);
    CutToCharacters(cut, 63);
    // Percent signs from the unit come in pairs, so an odd run at the end means the cut split one.
    // Dropping the last sign repairs it: a tail of three becomes one whole pair.
    size_t n = strlen(cut), run = 0;
    while (run < n && cut[n - 1 - run] == '%') ++run;
    if (run % 2) cut[n - 1] = '\0';
    return CString(cut);
}

void PlaceGridAtItem(CRecordGrid& grid, HWND page, int placeholderId)
{
    HWND place = ::GetDlgItem(page, placeholderId);
    if (!place) return;
    // The placeholder's rectangle comes in screen coordinates and is mapped to the page's client
    // area, which a child window's position is measured in.
    RECT rc;
    ::GetWindowRect(place, &rc);
    ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rc), 2);
    ::ShowWindow(place, SW_HIDE);
    // Inserting the grid right behind the placeholder in the window order also gives it the
    // placeholder's place in the tab order.
    grid.SetWindowPos(place, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOACTIVATE);
    grid.ShowWindow(SW_SHOW);
}

void ApplyStatGridLook(CRecordGrid& grid, const CControlAspect* aspect, int frozenColumns)
{
    grid.SetRowHeight(25);
    grid.SetFrozenColumns(frozenColumns);
    CSkinHeaderCtrl& header = grid.m_header;
    header.SetColors(0xFFFFFF, 0x808080, 0xF6F6F6, 0xF6F6F6);
    // Without a skin object the border and header text colours stay at the controls' own settings.
    if (aspect) {
        grid.SetBorderColor(aspect->TintColor(aspect->m_crBorderNormal));
        header.SetTextColors(aspect->TintColor(aspect->m_crTextInactivate), aspect->TintColor(aspect->m_crTextActivate));
    }
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    HCURSOR resize = ::LoadCursorA(module, MAKEINTRESOURCEA(IDC_GRID_RESIZE_CURSOR));
    HCURSOR hidden = ::LoadCursorA(module, MAKEINTRESOURCEA(IDC_GRID_HIDDEN_RESIZE_CURSOR));
    // The system's sizing cursor stands in when the program has no resize cursor; the
    // hidden-column cursor has no such substitute and may be passed as null.
    if (!resize) resize = ::LoadCursorA(nullptr, IDC_SIZEWE);
    grid.SetHeaderCursors(resize, hidden);
}

// records must be the array the grid is showing, because the row limit comes from the grid. For a
// column without a callback, the grid's own text is the result.
void ShownCellText(const CRecordGrid& grid, const void* records, int row, int column, char* text)
{
    grid.GetCellText(row, column, text);
    const GridColumn* c = grid.GetColumn(column);
    if (!c || !c->callback || !records || row < 0 || row >= grid.GetRecordCount()) return;
    const int bytes = GridFieldBytes(*c, grid.GetRecordSize());
    // A negative field size yields a null field, which the number callbacks here treat as 0.
    const BYTE* field = bytes >= 0 ? static_cast<const BYTE*>(records) + static_cast<size_t>(row) * grid.GetRecordSize() + c->offset : nullptr;
    RECT cell{0, 0, c->width, grid.GetRowHeight()};
    c->callback(nullptr, &cell, field, c->size, c->type, text, row);
    // The callback may be any function, so the end of the text is enforced here and not left to
    // it.
    text[GRID_CELL_CHARS] = '\0';
    CutToCharacters(text, GRID_CELL_CHARS);
}

GridColumn MakeGridColumn(const char* title, int type, int offset, int size, const char* format, int width,
                          GridCellCallback callback)
{
    // Starts zeroed, so members not set below are 0. Title and format are copied into fixed arrays
    // and cut to fit, which lets callers pass temporary strings.
    GridColumn c{};
    lstrcpynA(c.title, title ? title : "", sizeof c.title);
    CutToCharacters(c.title, static_cast<int>(sizeof c.title) - 1);
    c.alignment = 1;
    c.textFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    c.type = type;
    c.offset = offset;
    c.size = size;
    lstrcpynA(c.format, format ? format : "", sizeof c.format);
    c.width = width;
    c.callback = callback;
    return c;
}
