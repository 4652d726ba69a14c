/*
 * Shows one user's start date, number of uses, practice and test time, and a trend chart chosen
 * from a list. LoadRecords fills m_series from the action file once when the dialog opens; after
 * that, each choice in the list only redraws from those series. RenderChart paints into the bitmap
 * m_back, and WM_PAINT merely copies that bitmap to the page. DrawChart takes any device context,
 * so it can also draw with the printing style.
 */
#include "StatisticPage.h"
#include "StatLoad.h"
#include "StatTestState.h"
#include "../../app/DateTexts.h"
#include "../../app/RecordFile.h"
#include "../../app/StringRes.h"
#include "../../skin/ControlAspect.h"
#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
// The chart-type list in its order: the chart type is the item's index.
const int kChartTypeText[CHART_TYPE_COUNT] = {55027, 55030, 55028, 55029};

// A label of the page is transparent: the page's background goes under its new text first.
void SetLabelText(HWND page, int id, const char* text)
{
    HWND label = ::GetDlgItem(page, id);
    if (!label) return;
    ::SetWindowTextA(label, text);
    // The label's rectangle is needed in page coordinates because the page is erased and repainted
    // there first, then the label on top; otherwise the old digits would show through the new
    // ones.
    RECT rc;
    ::GetWindowRect(label, &rc);
    ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rc), 2);
    ::InvalidateRect(page, &rc, TRUE);
    ::InvalidateRect(label, nullptr, TRUE);
}

// Drops the part below a second, so 90,999 ms gives 90, and holds a sum too large for a UINT at
// UINT_MAX instead of letting it wrap.
UINT WholeSeconds(ULONGLONG ms)
{
    const ULONGLONG s = ms / 1000;
    return s > UINT_MAX ? UINT_MAX : static_cast<UINT>(s);
}
}  // namespace

// The unit setting is read once here, so the page keeps it even if the user's record changes
// later. The file and user are used again when the dialog opens and so have to outlive the
// constructor call. Without a user, speeds stay in strokes.
CStatisticPage::CStatisticPage(CActionFile* actionFile, const UserRecord* user, CStringRes* strings, CWnd* parent)
    : CSheetPage(IDD, parent), m_bUnitWpm(user && user->SpeedUnit_WPM ? TRUE : FALSE), m_pActionFile(actionFile),
      m_pUser(user), m_pStrings(strings)
{
    m_strTitle = String(52072);
    m_font.CreatePointFont(90, "Tahoma", FALSE, TRUE);
}

CStatisticPage::~CStatisticPage() = default;

CString CStatisticPage::String(int id) const { return StringOf(m_pStrings, id); }

void CStatisticPage::SetLabels()
{
    static const struct { int control, text; } labels[] = {
        {1086, 52073}, {1088, 52074}, {1090, 52075}, {1092, 52076}, {1094, 52077}, {1096, 52078}, {1097, 52022},
    };
    for (const auto& l : labels) SetDlgItemText(l.control, String(l.text));
    // Emptying the list first keeps a second call from doubling the items. It also drops the
    // selection, so a choice has to be set again afterwards.
    m_chartType.SendMessage(CB_RESETCONTENT);
    for (int i = 0; i < CHART_TYPE_COUNT; ++i) m_chartType.AddString(String(kChartTypeText[i]));
}

void CStatisticPage::LoadRecords()
{
    // A fresh series is needed because AddStatisticRecord only ever adds; loading twice into the
    // same one would double the times and the points.
    m_series = StatisticSeries();
    if (m_pUser) {
        CString date;
        FormatShortDate(m_pUser->DateCreate, date);
        SetDlgItemText(1087, date);
        char uses[16];
        snprintf(uses, sizeof uses, "%lu", static_cast<unsigned long>(m_pUser->TimesUsage));
        SetDlgItemText(1089, uses);
        if (m_pActionFile) ScanStatistics(*m_pActionFile, m_pUser->UserID, m_bUnitWpm, m_series);
    }
    const CString hours = String(174), minutes = String(165), seconds = String(164);
    const DurationUnits units{hours, minutes, seconds};
    FormatDuration(WholeSeconds(m_series.practiceMs), m_strPracticeTime, units);
    FormatDuration(WholeSeconds(m_series.testMs), m_strTestTime, units);
    SetDlgItemText(1091, m_strPracticeTime);
    SetDlgItemText(1093, m_strTestTime);
    if (StatisticsStateWanted()) {
        for (const auto& item : {std::make_pair("start", 1087), std::make_pair("uses", 1089), std::make_pair("train", 1091),
                                 std::make_pair("test", 1093)}) {
            // The texts are read back from the controls, so the state holds what the page really
            // shows and not what was computed.
            CString text;
            GetDlgItemText(item.second, text);
            NoteStatisticsState(std::string("statistic.") + item.first, text.str());
        }
    }
}

TrendLevels CStatisticPage::Levels() const
{
    // Without a user the chart gets default levels.
    return m_pUser ? TrendLevelsOf(*m_pUser, m_nPassAccuracy, m_bUnitWpm) : TrendLevels{};
}

int CStatisticPage::GetChartType() const
{
    const int sel = m_chartType.IsWindow() ? m_chartType.GetCurSel() : 0;
    // No selection gives -1 and falls back to chart type 0, so the result can be used as an index
    // into the chart types.
    return sel >= 0 && sel < CHART_TYPE_COUNT ? sel : 0;
}

CString CStatisticPage::GetChartTypeText() const
{
    CString text;
    if (m_chartType.IsWindow()) m_chartType.GetLBText(m_chartType.GetCurSel(), text);
    return text;
}

void CStatisticPage::DrawChart(HDC dc, int x, int y, int w, int h, HFONT font, int chartType, BOOL fillBackground,
                               BOOL printing, BOOL accuracyPanel)
{
    TrendChartStyle style;
    style.font = font;
    style.fillBackground = fillBackground != FALSE;
    style.printing = printing != FALSE;
    style.accuracyPanel = accuracyPanel != FALSE;
    style.background = m_crBack;
    // Without an aspect, the text colour and axis pen keep the defaults of TrendChartStyle.
    if (m_pAspect) {
        style.screenText = m_pAspect->TintColor(m_pAspect->m_crTextInactivate);
        style.screenAxisPen = static_cast<HPEN>(m_pAspect->m_penBorderNormal.GetSafeHandle());
    }
    DrawTrendChart(dc, x, y, w, h, m_series, chartType, Levels(), style, m_pStrings);
}

void CStatisticPage::RenderChart(int chartType)
{
    // The bitmap is missing when the page has no chart frame or the frame is empty; then the count
    // label is not updated either.
    if (!m_back.GetSafeHandle()) return;
    CClientDC screen(m_hWnd);
    CDC mem;
    mem.CreateCompatibleDC(screen);
    const HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(mem) : nullptr;
    {
        // The inner block takes the bitmap out of the memory DC before that DC is destroyed. A
        // bitmap can be selected into only one DC at a time, and WM_PAINT selects this one again.
        CSelectObject bitmap(mem, m_back.GetSafeHandle());
        // Free typing has no accuracy series, so its chart is drawn without that panel.
        DrawChart(mem, 0, 12, m_chartSize.cx, m_chartSize.cy, static_cast<HFONT>(m_font.GetSafeHandle()), chartType,
                  TRUE, FALSE, ChartContentType(chartType) != CONTENT_FREE_TYPING);
    }
    if (oldPalette) ::SelectPalette(mem, oldPalette, FALSE);
    // Every chart tells its own number of values, the typing-at-will one included.
    const int index = SeriesIndexOfType(ChartContentType(chartType));
    char count[16];
    snprintf(count, sizeof count, "%d", index >= 0 ? m_series.counts[index] : 0);
    SetLabelText(m_hWnd, IDC_COUNT, count);
    NoteStatisticsState("statistic.chart", std::to_string(chartType));
    NoteStatisticsState("statistic.count", count);
}

BOOL CStatisticPage::OnInitDialog()
{
    CSheetPage::OnInitDialog();
    // The controls are attached before SetLabels, which fills the list through m_chartType. The
    // bitmap and the records must then be ready before the first RenderChart.
    m_group.SubclassDlgItem(IDC_CHART_GROUP, this, m_pAspect);
    m_chartType.SubclassDlgItem(IDC_CHART_TYPE, this, m_pAspect);
    SetLabels();
    HWND frame = ::GetDlgItem(m_hWnd, IDC_CHART_FRAME);
    if (frame) {
        RECT client;
        ::GetClientRect(frame, &client);
        ::GetWindowRect(frame, &m_chartRect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&m_chartRect), 2);
        // The bitmap has the size of the frame's client area, while its place on the page comes
        // from the frame's window rectangle.
        m_chartSize = SIZE{client.right, client.bottom};
        if (m_chartSize.cx > 0 && m_chartSize.cy > 0) {
            // The bitmap is made to match the screen DC; one made from a new memory DC would be
            // monochrome.
            CClientDC screen(m_hWnd);
            m_back.CreateCompatibleBitmap(screen, m_chartSize.cx, m_chartSize.cy);
        }
    }
    LoadRecords();
    m_chartType.SetCurSel(0);
    RenderChart(0);
    // FALSE tells the dialog manager not to set the focus to the first control.
    return FALSE;
}

LRESULT CStatisticPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        // The paint DC is made even when there is no bitmap, because it validates the page;
        // otherwise WM_PAINT would keep coming.
        CPaintDC paint(m_hWnd);
        if (m_back.GetSafeHandle()) {
            CDC mem;
            mem.CreateCompatibleDC(paint);
            CSelectObject bitmap(mem, m_back.GetSafeHandle());
            // The palette goes into the DC that is drawn to, and the old one is put back before
            // the paint ends.
            const HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(paint) : nullptr;
            ::BitBlt(paint, m_chartRect.left, m_chartRect.top, m_chartSize.cx, m_chartSize.cy, mem, 0, 0, SRCCOPY);
            if (oldPalette) ::SelectPalette(paint, oldPalette, FALSE);
        }
        return 0;
    }
    case WM_SHOWWINDOW:
        // Noted only when the page becomes visible, so the state names the page that is now in
        // front.
        if (wParam) NoteSheetPage(*this);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CHART_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
            // The bitmap is redrawn first and the chart's area invalidated after it, so the next
            // paint copies the new chart. The background is not erased, which avoids flicker.
            RenderChart(GetChartType());
            ::InvalidateRect(m_hWnd, &m_chartRect, FALSE);
            return 0;
        }
        break;
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
