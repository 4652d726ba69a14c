/*
 * Fills a grid with one user's exercises of a chosen data type and sends the selected one to a
 * print target. SetupGrid defines the columns as offsets into HistoryRow, LoadRecords refills
 * m_rows and hands the array to the grid, and ShowCount then reports the result. The grid works on
 * m_rows itself, so it is detached before the rows are rebuilt or destroyed. Printing does not use
 * the row's figures: it rereads the record from the action file and checks that it is still the
 * same exercise.
 */
#include "HistoryPage.h"
#include "StatGrid.h"
#include "StatLoad.h"
#include "StatTestState.h"
#include "../../app/RecordFile.h"
#include "../../app/StringRes.h"
#include "../../desk/shell/ResultMath.h"
#include "../../framework/WaitCursor.h"
#include <cstddef>

namespace {
// The data-type list in its order: the data type is the item's index.
const int kDataTypeText[HISTORY_KIND_COUNT] = {52135, 52159, 52136, 52160, 52161};
// Indexes into the column array of SetupGrid; LoadRecords changes the formats of these two, so
// reordering the columns means changing these too.
enum { COL_GROSS = 2, COL_NET = 3 };
}  // namespace

// The row buffer gets its full size here and is never resized, so the pointer given to the grid
// stays valid across loads. The user record is kept as a pointer and must outlive the page.
CHistoryPage::CHistoryPage(CActionFile* actionFile, const UserRecord* user, CStringRes* strings, CWnd* parent)
    : CSheetPage(IDD, parent), m_rows(HISTORY_MAX_ROWS), m_pActionFile(actionFile), m_pUser(user),
      m_pStrings(strings), m_bUnitWpm(user && user->SpeedUnit_WPM ? TRUE : FALSE)
{
    m_strTitle = String(52132);
}

// m_rows is declared after m_grid and is therefore destroyed first, while the grid object still
// exists.
CHistoryPage::~CHistoryPage()
{
    // The grid shows the rows until it goes.
    if (m_grid.IsWindow()) m_grid.SetRecords(nullptr, 0, FALSE);
}

CString CHistoryPage::String(int id) const { return StringOf(m_pStrings, id); }

void CHistoryPage::SetupGrid()
{
    SetDlgItemText(IDC_PRINT_DIPLOMA, String(57364));
    SetDlgItemText(1148, String(52133));
    // Emptying the list first keeps its indexes equal to the data types even if the setup runs
    // again.
    m_dataType.SendMessage(CB_RESETCONTENT);
    for (int i = 0; i < HISTORY_KIND_COUNT; ++i) m_dataType.AddString(String(kDataTypeText[i]));

    const CString unit = String(163), speed = SpeedColumnFormat(unit);
    const GridColumn columns[] = {
        MakeGridColumn(String(52138), GRID_SYSTEMTIME, offsetof(HistoryRow, date), 16, "", 127),
        MakeGridColumn(String(52139), GRID_UINT, offsetof(HistoryRow, seconds), 4, "", 49, DurationCell),
        MakeGridColumn(String(52142), GRID_FLOAT, offsetof(HistoryRow, grossSpeed), 4, speed, 94),
        MakeGridColumn(String(52184), GRID_FLOAT, offsetof(HistoryRow, netSpeed), 4, speed, 94),
        MakeGridColumn(String(52141), GRID_FLOAT, offsetof(HistoryRow, accuracy), 4, "%.02f%% ", 62),
        MakeGridColumn(String(52140), GRID_UINT, offsetof(HistoryRow, strokes), 4, "%ld", 69),
        MakeGridColumn(String(57366), GRID_UINT, offsetof(HistoryRow, netHits), 4, "%ld", 69),
        MakeGridColumn(String(52186), GRID_UINT, offsetof(HistoryRow, wrong), 4, "%ld", 140, ErrorHitsCell),
        // The content name's own field: no cell reads past its 256 bytes into the date.
        MakeGridColumn(String(57369), GRID_TEXT, offsetof(HistoryRow, name), sizeof(HistoryRow::name), "", 0),
    };
    m_grid.SetColumns(columns, static_cast<int>(sizeof columns / sizeof columns[0]));
    m_grid.SetRecordSize(sizeof(HistoryRow));
    ApplyStatGridLook(m_grid, m_pAspect, 1);
    // These cell texts are shared by all grids that use the callbacks, the ranking's included, so
    // the last page to set them decides for both.
    SetErrorHitsCellText(m_pUser ? m_pUser->Error_Factor : 0, String(57363));
    SetDurationCellUnits(String(174), String(165), String(164));
}

// A list with no selection reports -1, which becomes type 0, so the result can be used as an index
// or a kind without a further check.
int CHistoryPage::GetDataType() const
{
    const int sel = m_dataType.IsWindow() ? m_dataType.GetCurSel() : 0;
    return sel >= 0 && sel < HISTORY_KIND_COUNT ? sel : 0;
}

CString CHistoryPage::GetDataTypeText() const
{
    CString text;
    if (m_dataType.IsWindow()) m_dataType.GetLBText(m_dataType.GetCurSel(), text);
    return text;
}

// Replaces the rows with the exercises of one kind. With no user, or no open file holding records,
// it returns before touching anything, so the rows, the count and the button keep their former
// state.
void CHistoryPage::LoadRecords(int kind)
{
    if (!m_pActionFile || !m_pUser || !m_pActionFile->IsOpen() || m_pActionFile->m_nCount == 0) return;
    CWaitCursor wait;
    // The unit depends on the kind as well as on the user's setting, so both speed columns get
    // their format again at each load. The same flag goes to the scan, which keeps figures and
    // unit text in step.
    const bool wpm = HistoryKindInWpm(kind, m_bUnitWpm);
    const CString speed = SpeedColumnFormat(String(wpm ? 162 : 163));
    m_grid.SetColumnFormat(COL_GROSS, speed, FALSE);
    m_grid.SetColumnFormat(COL_NET, speed, FALSE);
    // The cells of the old rows go before the rows are rebuilt.
    m_grid.SetRecords(nullptr, 0, FALSE);
    m_nRows = ScanHistoryRows(*m_pActionFile, m_pUser->UserID, kind, UsedErrorFactor(m_pUser->Error_Factor), wpm,
                              String(52161), m_rows.data(), static_cast<int>(m_rows.size()));
    m_grid.SetRecords(m_rows.data(), m_nRows, TRUE);
    // The newest exercise starts out selected. The diploma button is then enabled only when there
    // are rows and the kind is 2 or higher; for kinds 0 and 1 it stays disabled.
    m_grid.SetSelection(0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_DIPLOMA), m_nRows > 0 && kind >= 2);
    m_grid.EnsureSelectionVisible(TRUE);
}

void CHistoryPage::ShowCount()
{
    const char builtIn[] = "Record count: %d";
    SetDlgItemText(IDC_COUNT, FormatFromString(String(52134), builtIn, "d", m_nRows));
    // The remaining lines record the page's state under "history." keys when that is wanted. The
    // count is read back from the control, so the note holds the text as displayed.
    if (StatisticsStateWanted()) {
        CString count;
        GetDlgItemText(IDC_COUNT, count);
        NoteStatisticsState("history.count", count.str());
        NoteStatisticsState("history.kind", std::to_string(GetDataType()));
        NoteStatisticsState("history.diploma", ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_PRINT_DIPLOMA)) ? "1" : "0");
        NoteGridRows("history", m_grid, m_rows.data());
    }
}

void CHistoryPage::OnPrintDiploma()
{
    // m_nRows rises above 0 only in a load that had a user, which is why m_pUser is used below
    // without a check of its own.
    if (!m_pActionFile || m_nRows <= 0) return;
    const int row = m_grid.GetSelection();
    if (row < 0 || row >= m_nRows) return;
    const HistoryRow& shown = m_rows[static_cast<size_t>(row)];
    // The ordinal dates from the last load, and the file may have fewer records by now.
    if (shown.recordOrdinal < 0 || static_cast<DWORD>(shown.recordOrdinal) >= m_pActionFile->m_nCount) return;
    ActionRecord record{};
    if (!m_pActionFile->MoveTo(shown.recordOrdinal) || !m_pActionFile->GetRecord(&record, TRUE)) return;
    TerminateStringFields(record);
    // The row's own exercise or none: a record that moved is not printed in its place.
    if (record.UserID != m_pUser->UserID || record.ContentType != shown.contentType ||
        memcmp(&record.StartTime, &shown.date, sizeof record.StartTime) != 0)
        return;
    // SendMessage returns only after the target has handled the message, so passing the address of
    // a local record works; a target that needs it longer must copy it.
    if (m_pPrintTarget && m_pPrintTarget->IsWindow())
        m_pPrintTarget->SendMessage(WM_PRINTRESULT, 0, reinterpret_cast<LPARAM>(&record));
}

BOOL CHistoryPage::OnInitDialog()
{
    CSheetPage::OnInitDialog();
    m_btnDiploma.SubclassDlgItem(IDC_PRINT_DIPLOMA, this, m_pAspect);
    m_dataType.SubclassDlgItem(IDC_DATA_TYPE, this, m_pAspect);
    // The grid was created at a dummy size in WM_CREATE, before the dialog's controls existed;
    // only now is there a placeholder to take the position from.
    PlaceGridAtItem(m_grid, m_hWnd, IDC_GRID_PLACE);
    SetupGrid();
    m_dataType.SetCurSel(0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PRINT_DIPLOMA), FALSE);
    // The button was disabled just before because this load can return early and would then leave
    // it as it was.
    LoadRecords(0);
    ShowCount();
    return FALSE;
}

LRESULT CHistoryPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const LRESULT r = CSheetPage::WindowProc(msg, wParam, lParam);
        if (r == -1) return r;
        m_grid.SetSkin(m_pAspect);
        if (!m_grid.Create(WS_BORDER, RECT{0, 0, 10, 10}, this, IDC_GRID)) return -1;
        return r;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_DATA_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
            LoadRecords(GetDataType());
            // Has to follow the load, since it reads the new row count and the button's new state.
            ShowCount();
            // The page's background goes under its controls first: they all paint again.
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return 0;
        }
        if (LOWORD(wParam) == IDC_PRINT_DIPLOMA && HIWORD(wParam) == BN_CLICKED) {
            OnPrintDiploma();
            return 0;
        }
        break;
    case WM_GRIDSORT:
        return 0;   // the history keeps its order: newest first
    case WM_SHOWWINDOW:
        if (wParam) NoteSheetPage(*this);
        break;
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
