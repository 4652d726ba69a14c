/*
 * Shows how slowly each character was typed, as a bar chart spread over pages, and in review mode
 * turns the slow ones into a practice text. ComputeDelays scores the recorded delays and sorts
 * them slowest first, DrawDelays paints the current page into the bitmap m_back, and WM_PAINT
 * merely copies that bitmap. Anything that changes the page or the data must therefore redraw the
 * bitmap before invalidating the window. Scores above 600 mean slower than the pass speed; the
 * count of bars, the review text and the initial radio button depend on these scores.
 */
#include "KeyDelayPage.h"
#include "../app/DateTexts.h"
#include "../app/DrawHelpers.h"
#include "../app/AppServices.h"
#include "../skin/TypingAspect.h"
#include "../desk/content/ImeTrainFile.h"
#include <algorithm>

// Turns a speed per minute into milliseconds per character: 200 gives 300. A speed of 0 counts as
// 1, giving 60000 instead of a division by zero.
DWORD DelayOfSpeed(DWORD perMinute) { return 60000u / (perMinute ? perMinute : 1u); }

// Maps a delay to a score of 0 to 1000 in two straight pieces that meet at 600, the pass delay.
// With a pass delay of 300, a full-mark delay of 100 and a largest delay of 700, a delay of 200
// scores 300, 300 scores 600, 500 scores 800 and 700 scores 1000; 100 or less scores 0. The
// largest delay passed in must be at least d. Under that condition neither divisor can be 0, since
// each branch is entered only when its upper limit lies above its lower one.
DWORD ScaleKeyDelay(DWORD d, DWORD largest, DWORD passDelay, DWORD fullDelay)
{
    if (d > passDelay) return (d - passDelay) * 400u / (largest - passDelay) + 600u;
    if (d > fullDelay) return (d - fullDelay) * 600u / (passDelay - fullDelay);
    return 0;
}

// Slots 0 to 255 start as the single-byte characters by code, slots 256 to 511 as the record's
// difficult characters. The two groups are scored against their own speeds and their own largest
// delay, then sorted together.
std::vector<KeyDelayEntry> ComputeKeyDelayTable(const ActionRecord& r, DWORD singlePass, DWORD singleFull,
                                                DWORD imePass, DWORD imeFull, int* shown)
{
    std::vector<KeyDelayEntry> e(512, KeyDelayEntry{0, 0});
    const DWORD p = DelayOfSpeed(singlePass), f = DelayOfSpeed(singleFull);
    DWORD largest = 0;
    for (int i = 0; i < 256; ++i) largest = std::max<DWORD>(largest, r.KeyDelay[i]);
    for (int i = 0; i < 256; ++i) e[i] = KeyDelayEntry{static_cast<WORD>(i), ScaleKeyDelay(r.KeyDelay[i], largest, p, f)};
    // The difficult characters end at the first 0.
    int wide = 0;
    while (wide < 256 && r.HardChars[wide]) ++wide;
    DWORD wideLargest = 0;
    for (int k = 0; k < wide; ++k) wideLargest = std::max<DWORD>(wideLargest, r.HardCharDelay[k]);
    const DWORD ip = DelayOfSpeed(imePass), iff = DelayOfSpeed(imeFull);
    for (int k = 0; k < wide; ++k)
        e[256 + k] = KeyDelayEntry{r.HardChars[k], ScaleKeyDelay(r.HardCharDelay[k], wideLargest, ip, iff)};
    int i = 0;
    // Selection sort, highest score first, which stops as soon as the best remaining score is 0.
    // At that point i is the number of entries with a score, and everything behind it is 0.
    for (; i < 512; ++i) {
        int best = i;
        for (int j = i + 1; j < 512; ++j)
            if (e[j].scaled > e[best].scaled) best = j;
        if (e[best].scaled == 0) break;
        std::swap(e[i], e[best]);
    }
    if (shown) *shown = i;
    return e;
}

// Distance from the top of a plot of height f to the top of the bar. For f = 120 a score of 1000
// gives 0, 600 gives 20, 300 gives 60, and a score near 0 gives about 100, so even the smallest
// bar stays a sixth of the plot high. Scores above 600 rise past the upper dotted line, which is
// drawn at f / 6.
int KeyDelayBarOffset(int f, DWORD m)
{
    const int twoThirds = (2 * f) / 3, sixth = f / 6;
    if (m <= 600) return twoThirds + sixth - static_cast<int>(m) * twoThirds / 600;
    return sixth - (static_cast<int>(m) - 600) * sixth / 400;
}

CKeyDelayPage::CKeyDelayPage(ActionRecord* record, CWnd* parent) : CSheetPage(IDD, parent), m_pRecord(record)
{
    m_strTitle = AppString(52082, "Key delay");
    m_fontLabel.CreatePointFont(90, "\xCB\xCE\xCC\xE5", FALSE);
    m_fontSmallLabel.CreatePointFont(80, "\xCB\xCE\xCC\xE5", FALSE);
    m_fontScale.CreatePointFont(90, "Tahoma", FALSE);
}

CKeyDelayPage::~CKeyDelayPage() = default;

// Views have to be added before the dialog opens, because the combo is filled from m_views only in
// OnInitDialog.
void CKeyDelayPage::AddView(const char* name, int viewId) { m_views.emplace_back(CString(name ? name : ""), viewId); }

void CKeyDelayPage::DoDataExchange(BOOL save)
{
    if (save) {
        GetDlgItemText(1033, m_strReviewChars);
        m_nRadio = IsDlgButtonChecked(1100) ? 1 : 0;
    } else {
        SetDlgItemText(1033, m_strReviewChars);
        CheckDlgButton(1099, m_nRadio == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(1100, m_nRadio == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The character edit is open for typing only while the user's own choice of characters is
// selected; these two handlers switch it.
void CKeyDelayPage::OnDifficultKeys() { ::EnableWindow(::GetDlgItem(m_hWnd, 1033), FALSE); }

void CKeyDelayPage::OnChooseChars()
{
    HWND edit = ::GetDlgItem(m_hWnd, 1033);
    ::EnableWindow(edit, TRUE);
    ::SetFocus(edit);
}

// Subclasses the controls and sets their texts. It clears the date label, so it has to run before
// DrawDelays, which fills that label.
void CKeyDelayPage::SetLabels()
{
    CControlAspect* aspect = m_pAspect ? m_pAspect : AppAspect();
    struct { CSkinButton* b; int id; } buttons[] = {{&m_btnPrev, 1009}, {&m_btnNext, 1010}, {&m_groupDelay, 1106},
                                                  {&m_groupReview, 1107}, {&m_radioDifficult, 1099}, {&m_radioChoose, 1100}};
    for (auto& b : buttons) b.b->SubclassDlgItem(b.id, this, aspect);
    m_editChars.SubclassDlgItem(1033, this, aspect);
    m_comboView.SubclassDlgItem(1151, this, aspect);
    SetDlgItemText(1097, AppString(52086, "Date:"));
    SetDlgItemText(1098, "");
    SetDlgItemText(1106, AppString(52100, "Keys delay"));
    SetDlgItemText(1107, AppString(52101, "Review option"));
    SetDlgItemText(1099, AppString(52102, "Diffcult keys"));
    SetDlgItemText(1100, AppString(52103, "Choose chars"));
    SetDlgItemText(1157, AppString(52158, "View mode:"));
}

// Rebuilds the table and the page count from the record and returns how many entries score above
// 600. Without a record it leaves an empty table and no pages.
int CKeyDelayPage::ComputeDelays()
{
    m_entries.assign(512, KeyDelayEntry{0, 0});
    m_nShown = m_nPageCount = m_nCurPage = 0;
    if (!m_pRecord) return 0;
    UserRecord* user = CWinApp::GetApp() ? GetAppServices().m_pUser : nullptr;
    UserRecord none{};
    UserRecord& u = user ? *user : none;
    // When there is a current user, u refers to that live record, so these defaults remain in it.
    // They correspond to delays of 3000 and 1000 milliseconds.
    if (u.IME_Pass == 0) u.IME_Pass = 20;
    if (u.IME_Fullmark == 0) u.IME_Fullmark = 60;
    const int type = m_pRecord->ContentType;
    // IME exercises can name their own font in the training file's header; the bar labels then use
    // it in place of the fonts made in the constructor.
    if ((type == CONTENT_IME_LESSON || type == CONTENT_IME_COMPREHENSIVE || type == CONTENT_RANDOM_IME_CHARS) &&
        m_pRecord->FileName[0]) {
        ImeTrainHeader header{};
        // The length is bounded by the field's size, since the file name may fill the field
        // without a final zero.
        CString path(m_pRecord->FileName, static_cast<int>(strnlen(m_pRecord->FileName, sizeof m_pRecord->FileName)));
        if (ProbeHeader(path, &header) && header.Special_FontName[0]) {
            header.Special_FontName[sizeof header.Special_FontName - 1] = 0;
            // The handles made in the constructor are released before the same objects take new
            // fonts.
            m_fontLabel.DeleteObject();
            m_fontSmallLabel.DeleteObject();
            m_fontLabel.CreatePointFont(90, header.Special_FontName, FALSE);
            m_fontSmallLabel.CreatePointFont(80, header.Special_FontName, FALSE);
        }
    }
    m_entries = ComputeKeyDelayTable(*m_pRecord, u.Single_Pass, u.Single_Fullmark, u.IME_Pass, u.IME_Fullmark, &m_nShown);
    // Rounds up, so a partly filled last page counts; with nothing to show the result is 0.
    m_nPageCount = (m_nShown + PER_PAGE - 1) / PER_PAGE;
    m_startTime = m_pRecord->StartTime;
    int difficult = 0;
    for (int i = 0; i < m_nShown; ++i) difficult += m_entries[static_cast<size_t>(i)].scaled > 600;
    return difficult;
}

// Paints the current page into m_back, not onto the screen. It does nothing until OnInitDialog has
// created the bitmap.
void CKeyDelayPage::DrawDelays()
{
    if (!m_back.GetSafeHandle()) return;
    CControlAspect* aspect = m_pAspect ? m_pAspect : AppAspect();
    UserRecord* user = CWinApp::GetApp() ? GetAppServices().m_pUser : nullptr;
    HDC screen = ::GetDC(m_hWnd);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(m_hWnd, screen);
    // A bitmap can be selected into only one device context at a time, so it is taken out again at
    // the end; otherwise WM_PAINT could not select it.
    HGDIOBJ oldBmp = ::SelectObject(dc, m_back.GetSafeHandle());
    const int W = m_backSize.cx, H = m_backSize.cy;
    RECT all{0, 0, W, H};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Two plots of height f share the bitmap with 42 pixels left for the labels. A height of 242
    // gives f = 100: the second plot starts at 123 and its labels end at 238.
    const int f = (H - 42) / 2;
    // The column width for 12 bars between the axis at 70 and the right margin of 14. A width of
    // 684 gives 50: the last bar starts at 624 and ends at 670, exactly where the base line stops.
    const int c = (2 * W - 168) / 24;
    const COLORREF text = aspect ? aspect->TintColor(aspect->m_crTextInactivate) : 0x808080;
    HPEN border = aspect ? static_cast<HPEN>(aspect->m_penBorderNormal.GetSafeHandle()) : nullptr;
    if (!border) border = static_cast<HPEN>(::GetStockObject(BLACK_PEN));
    // A COLORREF keeps red in its lowest byte, so this is a dark red.
    HBRUSH bar = ::CreateSolidBrush(0x000080);
    HPEN dotted = ::CreatePen(PS_DOT, 1, 0xC0C0C0);
    ::SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < 2; ++row) {
        const int top = row == 0 ? 0 : f + 23;
        for (int k = 0; k < 12; ++k) {
            const int index = m_nCurPage * PER_PAGE + row * 12 + k;
            // Leaves only the loop over the columns; the scale below is still drawn for a row
            // without bars.
            if (index >= m_nShown) break;
            const KeyDelayEntry& e = m_entries[static_cast<size_t>(index)];
            if (e.scaled == 0) break;
            const int left = 74 + k * c, right = left + c - 4;
            RECT b{left, top + KeyDelayBarOffset(f, e.scaled), right, top + f};
            ::FillRect(dc, &b, bar);
            RECT label{left, top + f + 1, right, top + f + 15};
            ::SetTextColor(dc, text);
            // Tab and space have no visible shape, so they are shown as a short framed name, taken
            // from the user record if there is one.
            if (e.ch == '\t' || e.ch == ' ') {
                const char* s = user ? (e.ch == '\t' ? user->Tab_String : user->Space_String) : (e.ch == '\t' ? "TAB" : "SPC");
                char buf[9] = "";
                // Copies at most 7 characters and always ends the text with a zero, so a long name
                // is cut.
                lstrcpynA(buf, s, 8);
                HGDIOBJ oldFont = ::SelectObject(dc, m_fontSmallLabel.GetSafeHandle());
                RECT wide{label.left - 2, label.top, label.right + 2, label.bottom};
                HGDIOBJ oldPen = ::SelectObject(dc, border);
                HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
                ::Rectangle(dc, wide.left, wide.top, wide.right, wide.bottom);
                ::SelectObject(dc, oldBrush);
                ::SelectObject(dc, oldPen);
                ::SetTextColor(dc, 0x0000FF);
                ::DrawTextA(dc, buf, -1, &wide, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
                ::SelectObject(dc, oldFont);
            } else if (e.ch == 10 || e.ch == 13) {
                CDC painter;
                painter.Attach(dc);
                HGDIOBJ oldPen = ::SelectObject(dc, border);
                DrawEnterGlyph(painter, left + 5, top + f + 5 - 4, 14);
                ::SelectObject(dc, oldPen);
                // Detached before painter goes out of scope, as its destructor would otherwise
                // delete the device context still in use here.
                painter.Detach();
            } else {
                char buf[3] = {0, 0, 0};
                // A two-byte character is stored with its first byte in the low half: 0xA1B0 is
                // drawn as the bytes B0 and A1.
                if (e.ch >= 256) {
                    buf[0] = static_cast<char>(e.ch & 0xFF);
                    buf[1] = static_cast<char>(e.ch >> 8);
                } else {
                    buf[0] = static_cast<char>(e.ch);
                }
                HGDIOBJ oldFont = ::SelectObject(dc, m_fontLabel.GetSafeHandle());
                ::DrawTextA(dc, buf, -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
                ::SelectObject(dc, oldFont);
            }
        }
        // The scale.
        HGDIOBJ oldFont = ::SelectObject(dc, m_fontScale.GetSafeHandle());
        // The previous pen is kept until the axes are done and then put back, so the dotted pen is
        // no longer selected when it is deleted.
        HGDIOBJ oldPen = ::SelectObject(dc, dotted);
        for (int y : {top + f / 6, top + (2 * f) / 3}) {
            ::MoveToEx(dc, 70, y, nullptr);
            ::LineTo(dc, W - 14, y);
        }
        ::SetTextColor(dc, text);
        struct { int id; const char* def; int y0, y1; } labels[] = {
            {52084, "Difficult", top, top + f / 6}, {52083, "Pass", top + f / 6, top + (2 * f) / 3},
            {52085, "Good", top + (2 * f) / 3, top + f}};
        for (auto& l : labels) {
            RECT r{0, l.y0, 70, l.y1};
            ::DrawTextA(dc, AppString(l.id, l.def), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
        ::SelectObject(dc, border);
        ::MoveToEx(dc, 70, top, nullptr);
        ::LineTo(dc, 70, top + f);
        ::LineTo(dc, W - 14, top + f);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldFont);
    }
    ::DeleteObject(bar);
    ::DeleteObject(dotted);
    ::SelectObject(dc, oldBmp);
    ::DeleteDC(dc);
    // With no pages the date label stays empty.
    if (m_nPageCount > 0) {
        CString date;
        FormatShortDate(m_startTime, date);
        SetDlgItemText(1098, date);
    }
}

// The order matters: the layout is settled first, then the chart is measured and the bitmap made
// to its size, then the labels are set, the table computed and the page drawn. The base class and
// the exchange follow last, so that they show a radio choice changed on the way.
BOOL CKeyDelayPage::OnInitDialog()
{
    HWND chart = ::GetDlgItem(m_hWnd, 1096);
    if (m_bReview) {
        if (m_nRadio == 1) OnChooseChars();
        else OnDifficultKeys();
    } else {
        // Outside review mode the review controls are hidden and the chart takes over their space.
        for (int id : {1107, 1100, 1099, 1033, 1157, 1151}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        RECT g6, g7, ch;
        auto place = [&](int id, RECT& r) {
            ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        };
        place(1106, g6);
        place(1107, g7);
        place(1096, ch);
        // The margin between the chart and its group box, applied twice below. With a chart bottom
        // of 290, a group bottom of 300 and a review group bottom of 360, the gap is 10, the group
        // box grows to 360 and the chart to 340.
        const int gap = g6.bottom - ch.bottom;
        ::MoveWindow(::GetDlgItem(m_hWnd, 1106), g6.left, g6.top, g6.right - g6.left, g7.bottom - g6.top, TRUE);
        ::MoveWindow(chart, ch.left, ch.top, ch.right - ch.left, g7.bottom - 2 * gap - ch.top, TRUE);
    }
    ::GetWindowRect(chart, &m_chart);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&m_chart), 2);
    m_backSize = SIZE{m_chart.right - m_chart.left, m_chart.bottom - m_chart.top};
    {
        HDC screen = ::GetDC(m_hWnd);
        // Made from the screen's context, as a new memory context would give a monochrome bitmap.
        // The lower bound of 1 covers a chart of no width or height.
        m_back.Attach(::CreateCompatibleBitmap(screen, std::max<LONG>(1, m_backSize.cx), std::max<LONG>(1, m_backSize.cy)));
        ::ReleaseDC(m_hWnd, screen);
    }
    SetLabels();
    // With no slow characters there is nothing to review automatically, so the page switches to
    // the user's own choice and opens the edit.
    if (ComputeDelays() == 0) {
        m_nRadio = 1;
        ::EnableWindow(::GetDlgItem(m_hWnd, 1033), TRUE);
    }
    if (m_nPageCount > 1) ::EnableWindow(::GetDlgItem(m_hWnd, 1010), TRUE);
    DrawDelays();
    if (!m_views.empty()) {
        const int wanted = CWinApp::GetApp() && GetAppServices().m_pUser ? GetAppServices().m_pUser->Review_ViewID : 0;
        int select = 0;
        for (size_t i = 0; i < m_views.size(); ++i) {
            int item = static_cast<int>(m_comboView.AddString(m_views[i].first));
            // The view's id is attached to the item, so OnSheetOK can read it back without relying
            // on list positions. If the stored view is not offered, the selection stays at 0.
            m_comboView.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(m_views[i].second));
            if (m_views[i].second == wanted) select = item;
        }
        m_comboView.SetCurSel(select);
    }
    CSheetPage::OnInitDialog();
    UpdateData(FALSE);
    if (m_bReview) ::SetFocus(::GetDlgItem(m_hWnd, 1033));
    // FALSE tells the dialog manager to leave the focus where this method put it.
    return FALSE;
}

// Steps forwards or backwards; a step past either end is ignored without a sound. The bitmap is
// redrawn before the chart area is invalidated, and no erase is needed because the copy covers
// that area.
void CKeyDelayPage::Page(int delta)
{
    const int target = m_nCurPage + delta;
    if (target < 0 || target >= m_nPageCount) return;
    AppPlaySound(UISOUND_CLIP_PAGE);
    m_nCurPage = target;
    DrawDelays();
    ::InvalidateRect(m_hWnd, &m_chart, FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1010), m_nCurPage < m_nPageCount - 1);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1009), m_nCurPage > 0);
}

// In review mode this leaves the text to practise in m_strReviewChars and refuses to close while
// it would be empty. With the user's own choice that is the edit's text; otherwise it is replaced
// by the characters scoring above 600, slowest first. Outside review mode nothing is read or
// stored.
BOOL CKeyDelayPage::OnSheetOK()
{
    if (!m_bReview) return TRUE;
    UpdateData(TRUE);
    UserRecord* user = CWinApp::GetApp() ? GetAppServices().m_pUser : nullptr;
    // The view is the selected item's own id, so no index ever runs outside the list.
    const int sel = static_cast<int>(m_comboView.GetCurSel());
    if (user && sel >= 0) user->Review_ViewID = static_cast<BYTE>(m_comboView.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel)));
    m_nReviewKind = IsDlgButtonChecked(1100) ? 1 : 0;
    if (m_nRadio == 1) {
        if (!m_strReviewChars.IsEmpty()) return TRUE;
        if (CWinApp::GetApp()) GetAppServices().m_strRes.MessageById(51034, this, MB_OK, FALSE);
        ::SetFocus(::GetDlgItem(m_hWnd, 1033));
        return FALSE;
    }
    CString chars;
    for (int i = 0; i < m_nShown; ++i) {
        const KeyDelayEntry& e = m_entries[static_cast<size_t>(i)];
        // Entries at 600 or below reached the pass speed and are left out.
        if (e.scaled <= 600) continue;
        if (e.ch > 254) {
            chars += static_cast<char>(e.ch & 0xFF);
            chars += static_cast<char>(e.ch >> 8);
        } else {
            chars += static_cast<char>(e.ch);
        }
    }
    m_strReviewChars = chars;
    if (!chars.IsEmpty()) return TRUE;
    if (CWinApp::GetApp()) GetAppServices().m_strRes.MessageById(51035, this, MB_OK, FALSE);
    return FALSE;
}

LRESULT CKeyDelayPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        if (m_back.GetSafeHandle()) {
            HDC mem = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(mem, m_back.GetSafeHandle());
            ::BitBlt(dc, m_chart.left, m_chart.top, m_backSize.cx, m_backSize.cy, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            // Paging is finished here, while the radio buttons go on to the base class after their
            // handler has run.
            case 1010: Page(1); return 0;
            case 1009: Page(-1); return 0;
            case 1099: OnDifficultKeys(); break;
            case 1100: OnChooseChars(); break;
            }
        }
        break;
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
