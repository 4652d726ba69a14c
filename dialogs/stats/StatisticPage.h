// CStatisticPage: the first page of the statistics sheet. It sums the current user's exercises
// in action.dat into the start date, use count, practice time and test time, and draws the trend
// chart of one test kind (speed above, accuracy below, one point per exercise) once per choice of
// kind into a back buffer that painting only copies. The trend report prints from its series.
#pragma once
#include "StatMath.h"
#include "TrendChart.h"
#include "../../framework/Gdi.h"
#include "../../skin/PointFont.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/dialogs/SkinDialog.h"

class CActionFile;
class CStringRes;

class CStatisticPage : public CSheetPage {
public:
    enum { IDD = 199, IDC_CHART_FRAME = 1095, IDC_CHART_TYPE = 1031, IDC_CHART_GROUP = 1094, IDC_COUNT = 1098 };
    // The user's records in the action file; strings may be NULL (the built-in texts).
    CStatisticPage(CActionFile* actionFile, const UserRecord* user, CStringRes* strings, CWnd* parent = nullptr);
    ~CStatisticPage() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetLabels();
    void LoadRecords();
    // Draws one chart (chart type 0..3; another draws nothing) into the rectangle.
    void DrawChart(HDC dc, int x, int y, int w, int h, HFONT font, int chartType, BOOL fillBackground, BOOL printing,
                   BOOL accuracyPanel);
    // The chart of the type into the back buffer, and the count of its values into static 1098.
    void RenderChart(int chartType);

    // Read by the trend report.
    const StatisticSeries& Series() const { return m_series; }
    TrendLevels Levels() const;
    int GetChartType() const;
    CString GetChartTypeText() const;

    int m_nPassAccuracy = 0;            // set by the desk before the sheet runs
    CString m_strTestTime, m_strPracticeTime;
    BOOL m_bUnitWpm;

private:
    CActionFile* m_pActionFile;
    const UserRecord* m_pUser;
    CStringRes* m_pStrings;
    StatisticSeries m_series;
    CBitmap m_back;
    SIZE m_chartSize{0, 0};
    RECT m_chartRect{};
    CPointFont m_font;
    COLORREF m_crBack = 0xFFFFFF;
    CSkinButton m_group;
    CSkinComboBox m_chartType;
    CString String(int id) const;
};
