// CHistoryPage: the second page of the statistics sheet: the current user's stored exercises of
// one data type, newest first (at most the 1000 newest), in a record grid with date, duration,
// speeds, accuracy, strokes, net hits, error hits and content. Print Diploma asks the desk to print
// the selected exercise's result; the history report prints the page's rows.
#pragma once
#include "StatMath.h"
#include "../../skin/controls/RecordGrid.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/dialogs/SkinDialog.h"
#include <vector>

class CActionFile;
class CStringRes;

class CHistoryPage : public CSheetPage {
public:
    enum {
        IDD = 243,
        IDC_PRINT_DIPLOMA = 1186,
        IDC_DATA_TYPE = 1147,
        IDC_GRID_PLACE = 1149,
        IDC_COUNT = 1150,
        IDC_GRID = 1201,
    };
    // The user's records in the action file; strings may be NULL (the built-in texts).
    CHistoryPage(CActionFile* actionFile, const UserRecord* user, CStringRes* strings, CWnd* parent = nullptr);
    ~CHistoryPage() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetupGrid();
    void LoadRecords(int kind);
    void OnPrintDiploma();

    // Read by the history report.
    const HistoryRow* Rows() const { return m_rows.data(); }
    int RowCount() const { return m_nRows; }
    CString GetDataTypeText() const;
    int GetDataType() const;

    // Where Print Diploma sends WM_PRINTRESULT (the desk); NULL: nowhere.
    CWnd* m_pPrintTarget = nullptr;
    CRecordGrid m_grid;

private:
    void ShowCount();
    CString String(int id) const;

    CSkinButton m_btnDiploma;
    CSkinComboBox m_dataType;
    std::vector<HistoryRow> m_rows;   // room for HISTORY_MAX_ROWS, made once
    int m_nRows = 0;
    CActionFile* m_pActionFile;
    const UserRecord* m_pUser;
    CStringRes* m_pStrings;
    BOOL m_bUnitWpm;
};
