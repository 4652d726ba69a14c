// CRankPage: the third page of the statistics sheet: every user of user.dat ranked by the sums of
// all their stored exercises of one test kind, by the ranking method chosen in its list or by a
// click on the column to rank by. The rank report prints the rows in the order shown.
#pragma once
#include "StatMath.h"
#include "../../skin/controls/RecordGrid.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/dialogs/SkinDialog.h"
#include <vector>

class CActionFile;
class CUserInfoFile;
class CStringRes;

class CRankPage : public CSheetPage {
public:
    enum {
        IDD = 247,
        IDC_TEST_KIND = 1147,
        IDC_METHOD = 1150,
        IDC_GRID_PLACE = 1149,
        IDC_GRID = 1201,
    };
    // One row per live user of the user file, in file order; current gives the error factor and
    // the unit of every row. strings may be NULL (the built-in texts).
    CRankPage(CActionFile* actionFile, CUserInfoFile* userFile, const UserRecord* current, CStringRes* strings,
              CWnd* parent = nullptr);
    ~CRankPage() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetupGrid();
    void LoadRanking(int kind);
    void SortRows(int method);
    // The ranking method of a grid column; 0 for a column that ranks nothing.
    static int MethodOfColumn(int column);

    // Read by the rank report.
    const RankRow* Rows() const { return m_rows.data(); }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    BOOL InWordsPerMinute() const { return m_bShownInWpm; }
    int GetMethod() const { return m_nMethod; }

    CRecordGrid m_grid;

private:
    CString String(int id) const;

    CSkinComboBox m_testKind, m_method;
    std::vector<RankRow> m_rows;
    CActionFile* m_pActionFile;
    const UserRecord* m_pUser;
    CStringRes* m_pStrings;
    int m_nMethod = RANK_NET_SPEED;
    BOOL m_bUnitWpm;
    BOOL m_bShownInWpm = FALSE;
};
