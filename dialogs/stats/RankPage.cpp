/*
 * Ranks all users by summed results of one test kind. The constructor makes a row for each user it
 * can read, LoadRanking has the action file scanned into those rows, and SortRows orders them in
 * place and gives them to the grid again. Changing the test kind runs the scan and the sort;
 * changing the method, by list or by column click, only sorts. m_nMethod survives a change of test
 * kind, so the new sums appear in the order chosen before.
 */
#include "RankPage.h"
#include "StatGrid.h"
#include "StatLoad.h"
#include "StatTestState.h"
#include "../../app/RecordFile.h"
#include "../../app/StringRes.h"
#include <cstddef>

namespace {
// The list index is the test kind passed to LoadRanking, so the order of these texts matters.
const int kTestKindText[RANK_KIND_COUNT] = {52145, 52146, 52147, 52155};
const int kMethodText[] = {52150, 52151, 52152, 52153, 57365};   // methods 2..6
enum { COL_GROSS = 2, COL_NET = 3 };
}  // namespace

// The rows are made once, so a user added to the file later does not appear on this page. The
// current user's record is kept as a pointer and must outlive the page.
CRankPage::CRankPage(CActionFile* actionFile, CUserInfoFile* userFile, const UserRecord* current, CStringRes* strings,
                     CWnd* parent)
    : CSheetPage(IDD, parent), m_pActionFile(actionFile), m_pUser(current), m_pStrings(strings),
      m_bUnitWpm(current && current->SpeedUnit_WPM ? TRUE : FALSE)
{
    m_strTitle = String(52154);
    // A missing, closed or empty user file leaves the page with its title and no rows.
    if (!userFile || !userFile->IsOpen() || userFile->m_nCount == 0 || !userFile->MoveFirst()) return;
    UserRecord user{};
    for (DWORD i = 0; i < userFile->m_nCount; ++i) {
        if (i > 0 && !userFile->MoveNext()) break;
        // A failed read ends the list, and the users read up to then are kept.
        if (!userFile->GetRecord(&user, TRUE)) break;
        TerminateStringFields(user);
        RankRow row;
        MakeRankRow(user.UserID, user.UserName, row);
        m_rows.push_back(row);
    }
}

CRankPage::~CRankPage()
{
    // m_rows is destroyed before m_grid, being declared later, so the grid has to let go of the
    // rows here.
    if (m_grid.IsWindow()) m_grid.SetRecords(nullptr, 0, FALSE);
}

CString CRankPage::String(int id) const { return StringOf(m_pStrings, id); }

// Needed because grid and method list differ in order: the grid puts gross speed before net speed,
// the list the other way round. Columns 0, 1 and 7 (rank number, name, error hits) give 0, and a
// click on them changes nothing.
int CRankPage::MethodOfColumn(int column)
{
    switch (column) {
    case 2: return RANK_GROSS_SPEED;
    case 3: return RANK_NET_SPEED;
    case 4: return RANK_SECONDS;
    case 5: return RANK_STROKES;
    case 6: return RANK_NET_HITS;
    default: return 0;
    }
}

void CRankPage::SetupGrid()
{
    SetDlgItemText(1148, String(52144));
    SetDlgItemText(1151, String(52156));
    m_testKind.SendMessage(CB_RESETCONTENT);
    for (int id : kTestKindText) m_testKind.AddString(String(id));
    m_method.SendMessage(CB_RESETCONTENT);
    for (int id : kMethodText) m_method.AddString(String(id));
    // Item 0 stands for RANK_NET_SPEED, the initial value of m_nMethod, so list and ranking agree
    // from the start.
    m_method.SetCurSel(0);

    const CString speed = SpeedColumnFormat(String(163));
    // The rank column is bound to userId only because a column needs a field; its callback prints
    // the row's position instead.
    const GridColumn columns[] = {
        MakeGridColumn(" ", GRID_UINT, offsetof(RankRow, userId), 4, "", 20, RankNumberCell),
        MakeGridColumn(String(52149), GRID_TEXT, offsetof(RankRow, userName), sizeof(RankRow::userName), "", 74),
        MakeGridColumn(String(52151), GRID_FLOAT, offsetof(RankRow, grossSpeed), 4, speed, 90),
        MakeGridColumn(String(52150), GRID_FLOAT, offsetof(RankRow, netSpeed), 4, speed, 90),
        MakeGridColumn(String(52152), GRID_UINT, offsetof(RankRow, seconds), 4, "", 90, DurationCell),
        MakeGridColumn(String(52153), GRID_UINT, offsetof(RankRow, strokes), 4, "%d", 64),
        MakeGridColumn(String(57365), GRID_UINT, offsetof(RankRow, netHits), 4, "%d", 64),
        MakeGridColumn(String(52186), GRID_UINT, offsetof(RankRow, wrong), 4, "%d", 140, ErrorHitsCell),
    };
    m_grid.SetColumns(columns, static_cast<int>(sizeof columns / sizeof columns[0]));
    m_grid.SetRecordSize(sizeof(RankRow));
    ApplyStatGridLook(m_grid, m_pAspect, 2);
    SetErrorHitsCellText(m_pUser ? m_pUser->Error_Factor : 0, String(57363));
    SetDurationCellUnits(String(174), String(165), String(164));
}

void CRankPage::LoadRanking(int kind)
{
    // Only test kind 0 can be shown in words per minute. The flag is stored because the report
    // reads it through InWordsPerMinute.
    m_bShownInWpm = kind == 0 && m_bUnitWpm;
    const CString speed = SpeedColumnFormat(String(m_bShownInWpm ? 162 : 163));
    m_grid.SetColumnFormat(COL_GROSS, speed, FALSE);
    m_grid.SetColumnFormat(COL_NET, speed, FALSE);
    const int factor = UsedErrorFactor(m_pUser ? m_pUser->Error_Factor : 0);
    // Without an action file the rows keep the values they have and are still sorted and shown.
    if (m_pActionFile)
        ScanRanking(*m_pActionFile, RankContentType(kind), factor, m_bShownInWpm != FALSE, m_rows.data(), RowCount());
    SortRows(m_nMethod);
}

void CRankPage::SortRows(int method)
{
    SortRankRows(m_rows.data(), RowCount(), method);
    // The sort moves rows inside the array the grid draws from, so the grid is given the array and
    // count again.
    m_grid.SetRecords(m_rows.data(), RowCount(), TRUE);
    if (StatisticsStateWanted()) {
        NoteStatisticsState("rank.kind", std::to_string(m_testKind.IsWindow() ? m_testKind.GetCurSel() : 0));
        NoteStatisticsState("rank.method", std::to_string(method));
        NoteGridRows("rank", m_grid, m_rows.data());
    }
}

BOOL CRankPage::OnInitDialog()
{
    CSheetPage::OnInitDialog();
    m_testKind.SubclassDlgItem(IDC_TEST_KIND, this, m_pAspect);
    m_method.SubclassDlgItem(IDC_METHOD, this, m_pAspect);
    PlaceGridAtItem(m_grid, m_hWnd, IDC_GRID_PLACE);
    // Both lists must be subclassed and the grid created by now, since the setup fills them;
    // LoadRanking then changes formats of columns defined here.
    SetupGrid();
    m_testKind.SetCurSel(0);
    LoadRanking(0);
    return FALSE;
}

LRESULT CRankPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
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
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == IDC_TEST_KIND) {
            const int kind = m_testKind.GetCurSel();
            // GetCurSel gives -1 when nothing is selected; the ranking then stays as it is.
            if (kind >= 0 && kind < RANK_KIND_COUNT) LoadRanking(kind);
            // The page's background goes under its controls first: they all paint again.
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return 0;
        }
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == IDC_METHOD) {
            const int item = m_method.GetCurSel();
            if (item >= 0) {
                // The list starts at the net speed method, so the item index is an offset from it:
                // item 0 is RANK_NET_SPEED, item 4 is the method four above it.
                m_nMethod = item + RANK_NET_SPEED;
                SortRows(m_nMethod);
            }
            return 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (wParam) NoteSheetPage(*this);
        break;
    case WM_GRIDSORT: {
        // A click on a column that ranks ranks by it; the method list follows. No sort mark:
        // the ranking is always largest first.
        const int method = MethodOfColumn(static_cast<int>(wParam));
        if (method) {
            m_nMethod = method;
            // Setting the selection from code sends no CBN_SELCHANGE, so the rows are not sorted
            // twice and SortRows has to be called here.
            m_method.SetCurSel(method - RANK_NET_SPEED);
            SortRows(method);
        }
        return 0;
    }
    }
    return CSheetPage::WindowProc(msg, wParam, lParam);
}
