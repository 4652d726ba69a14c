// The record grid: its cell texts for every column type (with descriptors and fields that are
// outside data: formats that do not fit, texts without terminators, fields past the record), its
// layout, scroll and key arithmetic, and the grid in a dialog driven by real mouse, wheel and keys
// (SendInput) with its two skinned scroll bars, in the built-in look and the default skin.
#include "controls/RecordGrid.h"
#include "KeyloomProcess.h"
#include "RealInput.h"
#include "TempDir.h"
#include "TypingAspect.h"
#include "../../app/DateTexts.h"
#include "../../framework/Dialog.h"
#include "../../framework/WinApp.h"
#include "Screenshots.h"
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {
using namespace realinput;

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

BOOL PreTranslate(MSG* msg) { return KlPreTranslateChain(msg); }

GridColumn Column(const char* title, int type, int offset, int size, const char* format = "", int width = 80)
{
    GridColumn c{};
    strncpy(c.title, title, sizeof c.title);
    c.type = type;
    c.offset = offset;
    c.size = size;
    strncpy(c.format, format, sizeof c.format);
    c.width = width;
    return c;
}

std::string Cell(const GridColumn& c, const void* record, int recordSize)
{
    char text[GRID_CELL_CHARS + 1];
    memset(text, 'Z', sizeof text);
    FormatGridCell(c, static_cast<const BYTE*>(record), recordSize, text);
    EXPECT_LE(strlen(text), static_cast<size_t>(GRID_CELL_CHARS));
    return text;
}

// --- cells ---------------------------------------------------------------------------------------

TEST(GridCells, EveryTypeWithItsDefaultAndOwnFormats)
{
    BYTE r[64] = {};
    memcpy(r, "Ann", 4);                       // 0: text of 8 bytes
    memcpy(r + 8, "ABCDEFGH", 8);              // 8: text filling its field, no terminator
    memcpy(r + 16, "\xFF\xFF\x01\x00", 4);     // 16: integer bytes
    const float f = 97.25f;
    memcpy(r + 20, &f, 4);                     // 20: float
    r[24] = 1;                                 // 24: true, 25: false
    const char* note = "pointed to";
    memcpy(r + 28, &note, sizeof note);        // 28: pointer
    struct Case { GridColumn column; std::string text; };
    const Case cases[] = {
        {Column("Name", GRID_TEXT, 0, 8), "Ann"},
        {Column("Raw", GRID_TEXT, 8, 8), "ABCDEFGH"},
        {Column("Size 2", GRID_UINT, 16, 2), "65535"},            // zero-extended
        {Column("Size 0", GRID_UINT, 16, 0), "131071"},           // 4 bytes
        {Column("Size 8", GRID_UINT, 16, 8), "131071"},
        {Column("Size 3", GRID_UINT, 16, 3, "%u"), "131071"},
        {Column("Hex", GRID_UINT, 16, 2, "%04X h"), "FFFF h"},
        {Column("Speed", GRID_UINT, 16, 2, "%5d wpm %%"), "65535 wpm %"},
        {Column("Float", GRID_FLOAT, 20, 4), "97.250000"},
        {Column("Float 0", GRID_FLOAT, 20, 0, "%.1f%%"), "97.2%"},
        {Column("Bool", GRID_BOOL, 24, 1), "TRUE"},
        {Column("Bool", GRID_BOOL, 25, 1), "FALSE"},
        {Column("Yes", GRID_BOOL, 24, 1, "Yes;No"), "Yes"},
        {Column("No", GRID_BOOL, 25, 1, "Yes;No"), "No"},
        {Column("Plain", GRID_BOOL, 24, 1, "passed"), "TRUE"},
        {Column("Ptr", GRID_TEXTPTR, 28, 4), "pointed to"},
        {Column("Null", GRID_TEXTPTR, 40, 4), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Cell(c.column, r, sizeof r), c.text) << c.column.title;

    // Dates: a struct tm with the default format (one the C library accepts) or its own.
    struct tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 9;
    t.tm_wday = 2;
    t.tm_yday = 64;
    EXPECT_EQ(Cell(Column("Day", GRID_TM, 0, 36), &t, sizeof t), "2024-03-05 07:09");
    EXPECT_EQ(Cell(Column("Day", GRID_TM, 0, 36, "%d.%m.%Y"), &t, sizeof t), "05.03.2024");
    SYSTEMTIME st{2024, 3, 2, 5, 7, 9, 30, 0};
    CString expected;
    FormatDateTime(st, expected);
    EXPECT_EQ(Cell(Column("When", GRID_SYSTEMTIME, 0, 16), &st, sizeof st), std::string(expected.GetString()));
}

TEST(GridCells, OutsideDataStaysInBounds)
{
    // Formats that do not hold exactly the conversions of their type give way to the default.
    struct Format { int type; const char* format; BOOL fits; };
    const Format formats[] = {
        {GRID_UINT, "%d", TRUE},       {GRID_UINT, "%-08lu", TRUE},  {GRID_UINT, "%%%x%%", TRUE},
        {GRID_UINT, "%s", FALSE},      {GRID_UINT, "%d %d", FALSE},  {GRID_UINT, "%n", FALSE},
        {GRID_UINT, "%*d", FALSE},     {GRID_UINT, "%lld", FALSE},   {GRID_UINT, "no value", FALSE},
        {GRID_UINT, "%", FALSE},       {GRID_UINT, "%f", FALSE},     {GRID_FLOAT, "%.2e", TRUE},
        {GRID_FLOAT, "%d", FALSE},     {GRID_FLOAT, "%Lf", FALSE},   {GRID_FLOAT, "%f%f", FALSE},
        {GRID_TM, "%Y-%m-%d %H:%M", TRUE}, {GRID_TM, "%#d %B", TRUE}, {GRID_TM, "%Q", FALSE},
        {GRID_TM, "%E", FALSE},        {GRID_TM, "trailing %", FALSE}, {GRID_BOOL, "%s;%n", TRUE},
        {GRID_TEXT, "%n", TRUE},
    };
    for (const Format& f : formats) EXPECT_EQ(GridFormatFits(f.type, f.format), f.fits) << f.type << " " << f.format;

    BYTE r[16] = {};
    r[0] = 42;
    EXPECT_EQ(Cell(Column("Bad", GRID_UINT, 0, 4, "%s%s%s"), r, sizeof r), "42");
    EXPECT_EQ(Cell(Column("Bad", GRID_FLOAT, 0, 4, "%n"), r, sizeof r), "0.000000");
    // A format filling its field without a terminator is read to 63 characters and refused.
    GridColumn unterminated = Column("Full", GRID_UINT, 0, 4);
    for (size_t i = 0; i < sizeof unterminated.format; ++i) unterminated.format[i] = i % 2 ? 'd' : '%';
    EXPECT_EQ(Cell(unterminated, r, sizeof r), "42");
    // Formats whose output is longer than a cell are cut to 64 characters.
    EXPECT_EQ(Cell(Column("Long", GRID_FLOAT, 0, 4, "%.70f"), r, sizeof r).size(), 64u);
    EXPECT_EQ(Cell(Column("Wide", GRID_UINT, 0, 4, "%200d"), r, sizeof r).size(), 64u);

    // Fields past the record: a number that does not fit shows nothing, a text is cut there.
    EXPECT_EQ(Cell(Column("Past", GRID_UINT, 14, 4), r, sizeof r), "");
    EXPECT_EQ(Cell(Column("Past", GRID_UINT, 16, 1), r, sizeof r), "");
    EXPECT_EQ(Cell(Column("Neg", GRID_UINT, -4, 4), r, sizeof r), "");
    EXPECT_EQ(Cell(Column("Tm", GRID_TM, 0, 36), r, sizeof r), "");
    BYTE text[12];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(Cell(Column("Cut", GRID_TEXT, 4, 100), text, sizeof text), "xxxxxxxx");
    // A text longer than a cell keeps 64 bytes and never half a double-byte character.
    std::string longText(63, 'a');
    longText += "\xB0\xA1\xB0\xA1";   // two GBK characters from byte 63
    EXPECT_EQ(Cell(Column("Long", GRID_TEXT, 0, 80), longText.c_str(), 80), std::string(63, 'a'));
    // A struct tm out of the C library's ranges is not handed to strftime.
    struct tm t{};
    t.tm_mday = 1;
    t.tm_mon = 50;
    EXPECT_EQ(Cell(Column("Tm", GRID_TM, 0, 36), &t, sizeof t), "");
    t.tm_mon = 0;
    t.tm_wday = -3;
    EXPECT_EQ(Cell(Column("Tm", GRID_TM, 0, 36, "%A"), &t, sizeof t), "");
}

// The user's short date made long for a while: the date and time of a SYSTEMTIME cell, 128
// characters each, join into a text longer than a cell.
class LongShortDate {
public:
    LongShortDate()
    {
        m_saved.resize(128);
        m_had = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, &m_saved[0], 128) > 0;
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE,
                       "'abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz 0123456789' yyyy-MM-dd");
    }
    ~LongShortDate()
    {
        if (m_had) SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, m_saved.c_str());
    }
private:
    std::string m_saved;
    bool m_had = false;
};

TEST(GridCells, AJoinedDateAndTimeIsCutToTheCell)
{
    LongShortDate longDate;
    SYSTEMTIME st{2024, 3, 2, 5, 7, 9, 30, 0};
    CString joined;
    FormatDateTime(st, joined);
    ASSERT_GT(joined.GetLength(), GRID_CELL_CHARS);   // the locale took the long format
    const std::string cell = Cell(Column("When", GRID_SYSTEMTIME, 0, 16), &st, sizeof st);
    EXPECT_EQ(cell, std::string(joined.GetString(), GRID_CELL_CHARS));
}

// --- layout --------------------------------------------------------------------------------------

TEST(GridLayout, ColumnsBarsScrollCodesAndKeys)
{
    std::vector<HeaderSlot> slots = {{100, true}, {60, true}, {0, true}, {80, false}, {120, true}, {90, true}};
    auto v = GridVisibleColumns(slots, 1, -70, 200);
    // The frozen column at 0; the second lies under it and is skipped; hidden and empty ones too.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].index, 0);
    EXPECT_EQ(v[1].index, 4);
    EXPECT_EQ(v[1].left, 90);
    EXPECT_EQ(v[1].right, 210);
    v = GridVisibleColumns(slots, 0, 0, 150);   // stops at the client width
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].right, 160);
    std::vector<HeaderSlot> many(300, HeaderSlot{1, true});
    EXPECT_EQ(GridVisibleColumns(many, 0, 0, 10000).size(), 256u);

    // Bars: client 400 x 300, header 25, rows 25 (11 rows fit), bars 16 thick.
    struct Bars { int count, total, frozen, vPos, hPos; bool v, h; int rows, vPage, vPos2, hMax, hPage, hPos2; };
    const Bars bars[] = {
        {11, 400, 0, 0, 0, false, false, 11, 0, 0, 0, 0, 0},       // everything fits
        {12, 300, 0, 5, 0, true, false, 11, 11, 1, 0, 0, 0},       // one row too many; the position lowered
        {12, 390, 0, 0, 0, true, true, 10, 10, 0, 389, 384, 0},    // the columns need the room the bar takes
        {11, 401, 0, 0, 0, true, true, 10, 10, 0, 400, 384, 0},    // the horizontal bar takes the 11th row
        {5, 600, 100, 0, 900, false, true, 10, 0, 0, 499, 300, 200},   // frozen columns do not scroll
        {5, 100, 100, 0, 0, false, false, 11, 0, 0, 0, 0, 0},
    };
    for (const Bars& b : bars) {
        const GridBars out = GridLayoutBars(GridBarsIn{400, 300, 25, 25, b.count, b.total, b.frozen, 16, 16, b.vPos, b.hPos});
        EXPECT_EQ(out.showV, b.v) << b.count << " " << b.total;
        EXPECT_EQ(out.showH, b.h) << b.count << " " << b.total;
        EXPECT_EQ(out.rowsFit, b.rows) << b.count << " " << b.total;
        if (out.showV) {
            EXPECT_EQ(out.vPage, b.vPage);
            EXPECT_EQ(out.vPos, b.vPos2);
        }
        if (out.showH) {
            EXPECT_EQ(out.hMax, b.hMax) << b.count << " " << b.total;
            EXPECT_EQ(out.hPage, b.hPage) << b.count << " " << b.total;
            EXPECT_EQ(out.hPos, b.hPos2) << b.count << " " << b.total;
        }
    }

    // Vertical codes on range 0..9, page 4 (the last top row is 6).
    struct V { int code, pos, sent, top; };
    const V vs[] = {
        {SB_LINEUP, 0, 0, -1},  {SB_LINEUP, 3, 0, 2},   {SB_LINEDOWN, 6, 0, -1}, {SB_LINEDOWN, 5, 0, 6},
        {SB_PAGEUP, 2, 0, 0},   {SB_PAGEUP, 0, 0, -1},  {SB_PAGEDOWN, 4, 0, 6},  {SB_PAGEDOWN, 6, 0, -1},
        {SB_THUMBPOSITION, 0, 9, 6}, {SB_THUMBTRACK, 0, -2, 0}, {SB_TOP, 5, 0, 0}, {SB_BOTTOM, 1, 0, 6},
        {SB_BOTTOM, 6, 0, -1},
    };
    for (const V& c : vs) EXPECT_EQ(GridVScrollTop(c.code, c.pos, 9, 4, c.sent), c.top) << c.code << " " << c.pos;
    // Horizontal codes on range 0..499, page 300: every move reaches position 200, where the
    // last pixel column shows.
    struct H { int code, pos, sent, next; };
    const H hs[] = {
        {SB_LINELEFT, 3, 0, 0},   {SB_LINERIGHT, 198, 0, 200}, {SB_PAGELEFT, 150, 0, 0}, {SB_PAGERIGHT, 0, 0, 200},
        {SB_THUMBTRACK, 0, 250, 200}, {SB_LEFT, 80, 0, 0}, {SB_RIGHT, 0, 0, 200}, {99, 0, 0, -1},
    };
    for (const H& c : hs) EXPECT_EQ(GridHScrollPos(c.code, c.pos, 499, 300, c.sent), c.next) << c.code;

    // Keys with 10 records and 4 rows in view.
    struct K { UINT vk; bool ctrl; int sel, top; int sel2, top2; bool moved; int h; };
    const K ks[] = {
        {VK_DOWN, false, 3, 0, 4, 1, true, -1},    // from the last row in view: row 1 becomes the top
        {VK_DOWN, false, 1, 0, 2, 0, true, -1},    {VK_DOWN, false, 9, 6, 9, 6, false, -1},
        {VK_UP, false, 4, 4, 3, 3, true, -1},      {VK_UP, false, 0, 0, 0, 0, false, -1},
        {VK_NEXT, false, 0, 0, 4, 4, true, -1},    // Page Down from the top shows rows 4 to 7
        {VK_NEXT, false, 4, 4, 8, 6, true, -1},    {VK_NEXT, false, 9, 6, 9, 6, false, -1},
        {VK_PRIOR, false, 5, 5, 1, 1, true, -1},   {VK_PRIOR, false, 0, 0, 0, 0, false, -1},
        {VK_HOME, true, 7, 5, 0, 0, true, -1},     {VK_END, true, 2, 0, 9, 6, true, -1},
        {VK_HOME, false, 7, 5, 7, 5, false, SB_LEFT}, {VK_END, false, 7, 5, 7, 5, false, SB_RIGHT},
        {VK_LEFT, false, 7, 5, 7, 5, false, SB_LINELEFT}, {VK_RIGHT, false, 7, 5, 7, 5, false, SB_LINERIGHT},
        {VK_RETURN, false, 7, 5, 7, 5, false, -1},
    };
    for (const K& k : ks) {
        const GridKeyResult r = GridKey(k.vk, k.ctrl, k.sel, k.top, 10, 4);
        EXPECT_EQ(r.selection, k.sel2) << k.vk << " from " << k.sel;
        EXPECT_EQ(r.top, k.top2) << k.vk << " from " << k.sel;
        EXPECT_EQ(r.moved, k.moved) << k.vk << " from " << k.sel;
        EXPECT_EQ(r.hCode, k.h) << k.vk;
    }
    EXPECT_EQ(GridTopShowing(8, 0, 10, 4), 5);
    EXPECT_EQ(GridTopShowing(2, 5, 10, 4), 0);
    EXPECT_EQ(GridTopShowing(6, 5, 10, 4), 5);
    EXPECT_EQ(GridTopShowing(9, 5, 3, 4), 0);   // every row fits
}

TEST(GridLayout, ColumnsRecordsAndSelectionWithoutAWindow)
{
    CRecordGrid grid;
    EXPECT_FALSE(grid.SetColumns(nullptr, 2));
    EXPECT_TRUE(grid.SetColumns(nullptr, 0));
    GridColumn cols[3] = {Column("Name", GRID_TEXT, 0, 8), Column("Speed", GRID_UINT, 8, 4, "%s"),
                          Column("Day", GRID_TM, 12, 36)};
    memset(cols[0].title, 'T', sizeof cols[0].title);   // a title filling its field
    ASSERT_TRUE(grid.SetColumns(cols, 3));
    EXPECT_EQ(grid.GetRecordSize(), 48);
    EXPECT_EQ(strlen(grid.m_header.FindColumn(0)->text), 32u);
    EXPECT_STREQ(grid.GetColumn(1)->format, "%d");              // a format of the wrong kind
    EXPECT_STREQ(grid.GetColumn(2)->format, "%Y-%m-%d %H:%M");  // the empty one of type 4
    EXPECT_EQ(grid.GetColumn(1)->textFlags, static_cast<UINT>(DT_RIGHT | DT_VCENTER | DT_SINGLELINE));
    EXPECT_FALSE(grid.SetColumnFormat(3, "%d", FALSE));
    EXPECT_FALSE(grid.SetColumnFormat(1, "%d%n", FALSE));
    EXPECT_STREQ(grid.GetColumn(1)->format, "%d");
    EXPECT_TRUE(grid.SetColumnFormat(1, "%u wpm", FALSE));
    grid.SetRecordSize(308);
    EXPECT_EQ(grid.GetRecordSize(), 308);
    grid.SetFrozenColumns(10);
    EXPECT_EQ(grid.GetFrozenColumns(), 3);

    std::vector<BYTE> records(308 * 6);
    grid.SetRecords(records.data(), 6, FALSE);
    EXPECT_TRUE(grid.SetSelection(5));
    EXPECT_FALSE(grid.SetSelection(6));
    EXPECT_EQ(grid.GetSelection(), 5);
    grid.SetRecords(records.data(), 2, FALSE);   // fewer records than the selected row
    EXPECT_EQ(grid.GetSelection(), 1);
    grid.SetRecords(records.data(), 0, FALSE);
    EXPECT_EQ(grid.GetSelection(), 0);
    EXPECT_EQ(grid.GetTopRow(), 0);
}

// --- the grid in a dialog ------------------------------------------------------------------------

struct Row {
    char name[16];
    unsigned short speed;
    unsigned char passed;
    unsigned char pad;
    float accuracy;
    SYSTEMTIME when;
    struct tm day;
    const char* note;
};

const char* const kNotes[] = {"home row", "top row", "numbers", "\xCE\xE5\xB1\xCA lesson", "review"};

std::vector<Row> MakeRows(int n)
{
    std::vector<Row> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Row& r = rows[static_cast<size_t>(i)];
        snprintf(r.name, sizeof r.name, "Typist %02d", i + 1);
        r.speed = static_cast<unsigned short>(20 + (i * 37) % 90);
        r.passed = i % 3 != 0;
        r.accuracy = 80.0f + static_cast<float>((i * 13) % 200) / 10.0f;
        r.when = SYSTEMTIME{2024, static_cast<WORD>(1 + i % 12), 0, static_cast<WORD>(1 + i % 28), static_cast<WORD>(8 + i % 10),
                            static_cast<WORD>((i * 7) % 60), 0, 0};
        r.day.tm_year = 124;
        r.day.tm_mon = i % 12;
        r.day.tm_mday = 1 + i % 28;
        r.day.tm_hour = 9;
        r.day.tm_min = (i * 5) % 60;
        r.note = kNotes[i % 5];
    }
    return rows;
}

std::vector<GridColumn> RowColumns()
{
    std::vector<GridColumn> c = {
        Column("Name", GRID_TEXT, offsetof(Row, name), 16, "", 100),
        Column("Speed", GRID_UINT, offsetof(Row, speed), 2, "%u wpm", 80),
        Column("Passed", GRID_BOOL, offsetof(Row, passed), 1, "Yes;No", 70),
        Column("Accuracy", GRID_FLOAT, offsetof(Row, accuracy), 4, "%.1f %%", 80),
        Column("When", GRID_SYSTEMTIME, offsetof(Row, when), 16, "", 180),
        Column("Day", GRID_TM, offsetof(Row, day), 36, "", 140),
        Column("Note", GRID_TEXTPTR, offsetof(Row, note), 4, "", 140),
    };
    c[1].alignment = c[3].alignment = 2;
    c[2].alignment = 1;
    return c;
}

// A dialog made in memory with a default button, hosting the grid.
class GridDialog : public CDialog {
public:
    int okPresses = 0;
    int sortAsks = 0;
    LRESULT sortAnswer = 0;
    bool Make(const char* title)
    {
        std::vector<WORD>& t = m_template;
        t.assign(sizeof(DLGTEMPLATE) / 2, 0);
        DLGTEMPLATE* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
        d->style = WS_POPUP | WS_VISIBLE | WS_BORDER;
        d->dwExtendedStyle = WS_EX_TOPMOST;
        d->cdit = 1;
        d->cx = 440;
        d->cy = 250;
        t.push_back(0);   // no menu
        t.push_back(0);   // the dialog class
        for (const char* p = title; *p; ++p) t.push_back(static_cast<WORD>(*p));
        t.push_back(0);
        if (t.size() % 2) t.push_back(0);   // items start on a DWORD
        const size_t at = t.size();
        t.resize(at + sizeof(DLGITEMTEMPLATE) / 2, 0);
        DLGITEMTEMPLATE* item = reinterpret_cast<DLGITEMTEMPLATE*>(t.data() + at);
        item->style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
        item->x = 380;
        item->y = 230;
        item->cx = 50;
        item->cy = 14;
        item->id = IDOK;
        t.push_back(0xFFFF);
        t.push_back(0x0080);   // button
        for (const char* p = "OK"; *p; ++p) t.push_back(static_cast<WORD>(*p));
        t.push_back(0);
        t.push_back(0);   // no creation data
        if (!CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(t.data()))) return false;
        SetWindowPos(HWND_TOPMOST, 20, 20, 640, 400, 0);
        SetForegroundWindow();
        Pump(PreTranslate);
        return true;
    }
    void OnOK() override { ++okPresses; }
    void OnCancel() override {}
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_GRIDSORT) {
            ++sortAsks;
            return sortAnswer;
        }
        return CDialog::WindowProc(msg, w, l);
    }
private:
    std::vector<WORD> m_template;
};

void Wheel(HWND over, int x, int y, int delta)
{
    MoveTo(over, x, y, PreTranslate);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(delta);
    SendInput(1, &in, sizeof in);
    Pump(PreTranslate);
}

// The screen point of a part of a bar, `along` pixels from its start, mid-way across.
void ClickBar(CSkinScrollBar& bar, int along)
{
    RECT rc;
    bar.GetClientRect(&rc);
    const int across = bar.IsVertical() ? rc.right / 2 : rc.bottom / 2;
    Click(bar.m_hWnd, bar.IsVertical() ? across : along, bar.IsVertical() ? along : across, PreTranslate);
}

int BarLength(CSkinScrollBar& bar)
{
    RECT rc;
    bar.GetClientRect(&rc);
    return bar.IsVertical() ? rc.bottom : rc.right;
}

std::string CellOf(CRecordGrid& grid, int row, int column)
{
    char text[GRID_CELL_CHARS + 1];
    grid.GetCellText(row, column, text);
    return text;
}

TEST(GridWindow, RealMouseWheelKeysAndBothBars)
{
    Aspect aspect;
    aspect.LoadDefaults();
    GridDialog dlg;
    ASSERT_TRUE(dlg.Make("Grid"));
    std::vector<Row> rows = MakeRows(40);
    CRecordGrid grid(&aspect);
    ASSERT_TRUE(grid.Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 610, 330}, &dlg, 100));
    const std::vector<GridColumn> cols = RowColumns();
    ASSERT_TRUE(grid.SetColumns(cols.data(), static_cast<int>(cols.size())));
    EXPECT_EQ(grid.GetRecordSize(), 16 + 2 + 1 + 4 + 16 + 36 + 4);
    grid.SetRecordSize(sizeof(Row));
    grid.SetFrozenColumns(1);
    grid.SetRecords(rows.data(), static_cast<int>(rows.size()), TRUE);
    Pump(PreTranslate);
    ASSERT_TRUE(grid.m_vScroll.IsWindowVisible());
    ASSERT_TRUE(grid.m_hScroll.IsWindowVisible());
    const int vis = grid.GetVisibleRows();
    EXPECT_EQ(vis, (318 - 25 - grid.m_hScroll.GetThickness()) / 25);
    EXPECT_EQ(CellOf(grid, 0, 1), "20 wpm");
    EXPECT_EQ(CellOf(grid, 1, 2), "Yes");
    EXPECT_EQ(CellOf(grid, 0, 5), "2024-01-01 09:00");

    // A click on the third row selects it and gives the grid the focus.
    Click(grid.m_hWnd, 150, 25 + 2 * 25 + 10, PreTranslate);
    EXPECT_EQ(grid.GetSelection(), 2);
    EXPECT_EQ(GetFocus(), grid.m_hWnd);

    // Keys: Enter stays with the grid (the dialog's default button is not pressed); Down past
    // the last row in view scrolls; Page Down and Ctrl+End; the bar follows the top row.
    Key(grid.m_hWnd, VK_RETURN, PreTranslate);
    EXPECT_EQ(dlg.okPresses, 0);
    for (int i = 0; i < vis; ++i) Key(grid.m_hWnd, VK_DOWN, PreTranslate);
    EXPECT_EQ(grid.GetSelection(), 2 + vis);
    EXPECT_EQ(grid.GetTopRow(), 2 + vis - vis + 1);
    EXPECT_EQ(grid.m_vScroll.GetScrollPos(), grid.GetTopRow());
    Key(grid.m_hWnd, VK_NEXT, PreTranslate);
    EXPECT_EQ(grid.GetSelection(), 2 + 2 * vis);
    {
        INPUT in[4]{};
        for (INPUT& i : in) i.type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[3].ki.wVk = VK_CONTROL;
        in[1].ki.wVk = in[2].ki.wVk = VK_END;
        in[1].ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
        in[2].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;
        in[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, in, sizeof in[0]);
        Pump(PreTranslate);
    }
    EXPECT_EQ(grid.GetSelection(), 39);
    EXPECT_EQ(grid.GetTopRow(), 40 - vis);
    EXPECT_EQ(grid.m_vScroll.GetScrollPos(), 40 - vis);

    // The wheel: one row per notch.
    Wheel(grid.m_hWnd, 300, 150, WHEEL_DELTA);
    EXPECT_EQ(grid.GetTopRow(), 40 - vis - 1);
    Wheel(grid.m_hWnd, 300, 150, -WHEEL_DELTA);
    EXPECT_EQ(grid.GetTopRow(), 40 - vis);

    // The vertical bar: its home button goes to the top, its line-down arrow one row on.
    const ScrollBarLayout& vl = grid.m_vScroll.Layout();
    ClickBar(grid.m_vScroll, vl.button / 2);
    EXPECT_EQ(grid.GetTopRow(), 0);
    ClickBar(grid.m_vScroll, BarLength(grid.m_vScroll) - vl.button - vl.button / 2);
    EXPECT_EQ(grid.GetTopRow(), 1);

    // The horizontal bar: the right arrow scrolls 5 pixels; the frozen column stays and the
    // scrolled ones start behind it; End shows the last pixel column.
    const ScrollBarLayout& hl = grid.m_hScroll.Layout();
    ClickBar(grid.m_hScroll, BarLength(grid.m_hScroll) - hl.button - hl.button / 2);
    EXPECT_EQ(grid.m_header.GetScrollOffset(), -5);
    ASSERT_GE(grid.VisibleColumns().size(), 2u);
    EXPECT_EQ(grid.VisibleColumns()[0].left, 0);
    EXPECT_EQ(grid.VisibleColumns()[1].left, 95);
    Key(grid.m_hWnd, VK_END, PreTranslate);
    int max = 0, min = 0, pos = 0, page = 0;
    grid.m_hScroll.GetScrollInfo(&max, &min, &pos, &page);
    EXPECT_EQ(pos, max - page + 1);
    EXPECT_EQ(grid.VisibleColumns().back().right, 600 - 2 - grid.m_vScroll.GetThickness());
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(dlg.m_hWnd, ShotPath("grid_scrolled_builtin.bmp")));
    Key(grid.m_hWnd, VK_HOME, PreTranslate);
    EXPECT_EQ(grid.m_header.GetScrollOffset(), 0);

    // Resizing the frozen column in the header moves the others, within its limits.
    const int before = grid.VisibleColumns()[1].left;
    MoveTo(grid.m_hWnd, 99, 12, PreTranslate);
    Button(true, PreTranslate);
    MoveTo(grid.m_hWnd, 139, 12, PreTranslate);
    Button(false, PreTranslate);
    EXPECT_EQ(grid.m_header.FindColumn(0)->width, 140);
    EXPECT_EQ(grid.VisibleColumns()[1].left, before + 40);
    EXPECT_EQ(grid.m_header.GetFrozenWidth(), 140);

    // Header clicks ask the parent once each; no answer shows no sort mark, an answer shows it
    // and a second click on the same column turns it.
    Click(grid.m_hWnd, 180, 12, PreTranslate);
    EXPECT_EQ(dlg.sortAsks, 1);
    EXPECT_EQ(grid.m_header.GetSortColumn(), nullptr);
    dlg.sortAnswer = 1;
    Click(grid.m_hWnd, 180, 12, PreTranslate);
    EXPECT_EQ(dlg.sortAsks, 2);
    ASSERT_EQ(grid.m_header.GetSortColumn(), grid.m_header.FindColumn(1));
    EXPECT_EQ(grid.m_header.GetSortDirection(), 0);
    Click(grid.m_hWnd, 180, 12, PreTranslate);
    EXPECT_EQ(grid.m_header.GetSortDirection(), 1);
    Click(grid.m_hWnd, 260, 12, PreTranslate);
    EXPECT_EQ(grid.m_header.GetSortColumn(), grid.m_header.FindColumn(2));
    EXPECT_EQ(grid.m_header.GetSortDirection(), 0);

    // With every row in view the wheel does nothing and no vertical bar shows.
    grid.SetRecords(rows.data(), 3, TRUE);
    Pump(PreTranslate);
    EXPECT_FALSE(grid.m_vScroll.IsWindowVisible());
    Wheel(grid.m_hWnd, 300, 100, -WHEEL_DELTA);
    EXPECT_EQ(grid.GetTopRow(), 0);
    grid.SetRecords(nullptr, 0, TRUE);
    dlg.DestroyWindow();
    Pump();
}

TEST(GridWindow, ScreenshotsWithDataInBothLooks)
{
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    std::vector<Row> rows = MakeRows(30);
    for (const bool skin : {false, true}) {
        Aspect aspect;
        aspect.LoadDefaults();
        if (skin) ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        GridDialog dlg;
        ASSERT_TRUE(dlg.Make("Grid look"));
        CRecordGrid grid(&aspect);
        ASSERT_TRUE(grid.Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 610, 330}, &dlg, 100));
        grid.m_header.SetColors(0xFFFFFF, 0x808080, 0xF6F6F6, 0xF6F6F6);
        grid.m_header.SetTextColors(aspect.TintColor(aspect.m_crTextInactivate), aspect.TintColor(aspect.m_crTextActivate));
        const std::vector<GridColumn> cols = RowColumns();
        ASSERT_TRUE(grid.SetColumns(cols.data(), static_cast<int>(cols.size())));
        grid.SetRecordSize(sizeof(Row));
        grid.SetFrozenColumns(1);
        grid.SetRecords(rows.data(), static_cast<int>(rows.size()), TRUE);
        grid.m_header.SetSortColumn(1, 1, TRUE);
        grid.SetSelection(3);
        grid.SetFocus();
        Pump(PreTranslate, 200);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(dlg.m_hWnd, ShotPath(skin ? "grid_lagoon.bmp" : "grid_builtin.bmp")));
        dlg.DestroyWindow();
        Pump();
    }
}
}  // namespace
