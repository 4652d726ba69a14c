/*
 * Offers the lessons of three lesson files, one file per tab, and hands back the chosen file,
 * lesson and box state. OnInitDialog copies the record's file names into m_files, and File() then
 * supplies the name for probing a tab and listing its lessons. Opening a tab, from FillTabs or
 * through WM_TABSELECT, goes through OnTabSelect, which relists the lessons and updates OK. A
 * changed file is written to the user record at once, so Cancel does not undo it, while tab and
 * view wait for OK. Stored names may be relative, so the current directory is set to the program
 * folder before lessons are listed.
 */
#include "TrainDataChoiceDlg.h"
#include "ChoiceTexts.h"
#include "LessonLists.h"
#include "../../app/DrawHelpers.h"
#include "../../app/UiSounds.h"
#include "../../app/UserRecord.h"
#include "../../desk/views/ViewHostWnd.h"
#include "../../skin/TypingAspect.h"
#include <commdlg.h>

namespace {
// FALSE stands for a cancelled dialog as well as a failed one; path is then left as it was.
BOOL AskWithSystemDialog(CWnd* owner, const char* filter, const char* title, const char* folder, CString& path)
{
    // The buffer is read as well as written: its empty text means that no file name is proposed.
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title;
    ofn.lpstrInitialDir = folder;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&ofn)) return FALSE;
    path = file;
    return TRUE;
}
}  // namespace

std::string TrainFileFilter(const char* lines)
{
    // Null counts as an empty text and yields just the two 0s. "Text\n*.txt\n" already ends with
    // one 0 after the replacement and gets one more; without the last line break it gets two.
    std::string filter = lines ? lines : "";
    for (char& c : filter)
        if (c == '\n') c = '\0';
    // A list of filters ends with two 0s, whatever the text's own end was.
    while (filter.size() < 2 || filter[filter.size() - 1] || filter[filter.size() - 2]) filter.push_back('\0');
    return filter;
}

CTrainDataChoiceDlg::CTrainDataChoiceDlg(const ChoiceContext& context, CWnd* parent)
    : CSkinDialog(IDD, parent), m_ctx(context)
{
    m_frame.Attach(this, m_ctx.aspect);
}

void CTrainDataChoiceDlg::SetSelection(int tab, int lesson, BOOL comprehensive)
{
    m_nTabArgument = tab;
    m_nLesson = lesson;
    m_bComprehensive = comprehensive;
}

// Tabs count from 1, so tab 2 reads m_files[1]; a number outside 1..3 gives an empty name. Only
// the returned copy is trimmed.
CString CTrainDataChoiceDlg::File(int tab) const
{
    if (tab < 1 || tab > 3) return CString();
    CString file = m_files[tab - 1];
    file.Trim();
    return file;
}

BOOL CTrainDataChoiceDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    if (m_bOpenSound) m_ctx.Play(UISOUND_WINDOW_EXPAND);
    if (!m_ctx.programFolder.IsEmpty()) SetCurrentDirectoryA(m_ctx.programFolder);

    CTypingAspect* aspect = m_ctx.aspect;
    m_btnCancel.SubclassDlgItem(IDCANCEL, this, aspect);
    m_btnOk.SubclassDlgItem(IDOK, this, aspect);
    m_btnChange.SubclassDlgItem(IDC_CHANGE, this, aspect);
    m_checkComprehensive.SubclassDlgItem(IDC_COMPREHENSIVE, this, aspect);
    m_comboView.SubclassDlgItem(IDC_VIEW, this, aspect);
    SetWindowText(m_ctx.Text(52010));
    SetDlgItemText(IDC_CHANGE, m_ctx.Text(52011));
    SetDlgItemText(IDOK, m_ctx.Text(50116));
    SetDlgItemText(IDCANCEL, m_ctx.Text(50104));
    SetDlgItemText(IDC_COMPREHENSIVE, m_ctx.Text(52106));
    SetDlgItemText(IDC_VIEW_LABEL, m_ctx.Text(52124));

    // Without a user record the three names stay empty, and the tabs are still made.
    if (UserRecord* user = m_ctx.user) {
        m_files[0] = FieldText(user->Tutorial_File_1);
        m_files[1] = FieldText(user->Tutorial_File_2);
        m_files[2] = FieldText(user->Tutorial_File_3);
    }

    const RECT none{0, 0, 0, 0};
    m_list.Create(WS_VISIBLE, none, this, IDC_LIST, aspect);
    if (aspect) {
        ApplyMenuColors(m_list, *aspect);
        if (aspect->m_hListBoxBitmap) m_list.SetImageStrip(aspect->m_hListBoxBitmap, aspect->m_nListIconHeight, FALSE);
    }
    m_tabs.Create(this, IDC_TABS);
    m_tabs.SetSkin(aspect);
    // The list has its size before it is filled, so that the lesson it selects is scrolled to
    // within the rows it really shows.
    Layout();
    FillTabs();

    // The lesson comes from user.dat: one the set does not have selects the nearest it has.
    if (m_list.GetCount() > 0) {
        // With 10 lessons, a stored lesson 12 becomes 9 and a negative one 0.
        int lesson = m_nLesson < 0 ? 0 : m_nLesson;
        if (lesson >= m_list.GetCount()) lesson = m_list.GetCount() - 1;
        m_list.SetSel(lesson);
        m_list.EnsureVisible(lesson);
    }
    Layout();
    PlaceByAnchor(*this, m_anchor);
    FillViews();
    CheckDlgButton(IDC_COMPREHENSIVE, m_bComprehensive ? BST_CHECKED : BST_UNCHECKED);
    if (m_bOpenSound) AnimateWindowZoom(this, TRUE, FALSE);
    FocusWhenShown(*this, m_list);
    // FALSE tells the dialog manager that the focus is handled here; TRUE would have it set the
    // focus to its default control.
    return FALSE;
}

// Rebuilds the tabs and opens the recorded one. The tabs must exist before OnTabSelect, which
// looks its tab up and takes the file kind from it.
void CTrainDataChoiceDlg::FillTabs()
{
    m_tabs.RemoveAllTabs();
    for (int tab = 1; tab <= 3; ++tab) {
        CString name, description;
        // The probe's result is not checked: a slot whose file gives no kind still gets its tab,
        // so that Change has something to put a file on.
        int kind = TRAIN_FILE_NONE;
        ProbeTrainFile(File(tab), name, description, kind, m_dwLayoutType, m_ctx, this);
        m_tabs.AddTab(tab, CutLabel(name, 20), description, kind, TRUE);
    }
    // The slot comes from user.dat: anything but 1..3 opens the first tab.
    int tab = m_ctx.user ? m_ctx.user->Tutorial_FileIndex : 1;
    if (tab < 1 || tab > 3) tab = 1;
    // Called with sound off, so the list is filled without the page sound and without taking the
    // focus.
    OnTabSelect(tab, FALSE);
    m_tabs.SelectTab(tab);
}

// A tab without a usable kind empties the list; otherwise the lessons of the tab shown before
// would remain and keep OK enabled.
void CTrainDataChoiceDlg::ListLessons(int kind, const CString& file)
{
    if (kind == TRAIN_FILE_KEYBOARD) ListLessonSetLessons(file, m_list, this, nullptr, 9999, m_pKeyboard, m_ctx);
    else if (kind == TRAIN_FILE_IME) ListImeLessons(file, m_list, this, nullptr, 9999, m_ctx);
    else {
        m_list.RemoveAll();
        m_list.Redraw();
    }
}

void CTrainDataChoiceDlg::OnTabSelect(int tab, BOOL sound)
{
    if (!m_ctx.programFolder.IsEmpty()) SetCurrentDirectoryA(m_ctx.programFolder);
    if (sound) m_ctx.Play(UISOUND_CLIP_PAGE);
    TabItem* item = m_tabs.FindTab(tab);
    if (!item) return;
    // A tab clicked: its list takes the keys and the wheel.
    if (sound) m_list.SetFocus();
    ListLessons(item->value, File(tab));
    EnableOk();
}

void CTrainDataChoiceDlg::StoreFiles()
{
    if (UserRecord* user = m_ctx.user) {
        SetFieldText(user->Tutorial_File_1, m_files[0]);
        SetFieldText(user->Tutorial_File_2, m_files[1]);
        SetFieldText(user->Tutorial_File_3, m_files[2]);
    }
}

// A cancelled dialog, an empty path or a failed probe returns before the tab, the list or the
// record is touched.
void CTrainDataChoiceDlg::OnChangeFile()
{
    TabItem* tab = m_tabs.GetCurSelTab();
    if (!tab) return;
    // Only the id is carried past the file dialog, which runs its own message loop, so nothing
    // below relies on the TabItem pointer.
    const int id = tab->id;
    // Held in a local because the dialog gets a bare pointer into it, which must stay valid until
    // ask returns.
    const std::string filter = TrainFileFilter(m_ctx.Text(137));
    CString chosen;
    auto ask = m_pfnAskTrainFile ? m_pfnAskTrainFile : AskWithSystemDialog;
    if (!ask(this, filter.c_str(), m_ctx.Text(140), m_ctx.programFolder, chosen) || chosen.IsEmpty()) return;
    CString name, description;
    int kind = TRAIN_FILE_NONE;
    if (!ProbeTrainFile(chosen, name, description, kind, m_dwLayoutType, m_ctx, this)) return;
    // The probe went through but found no kind. The tab keeps its old file and lessons, and OK
    // stays off until EnableOk runs again, on a tab select or a successful change.
    if (kind == TRAIN_FILE_NONE) {
        m_ctx.Message(51019, nullptr, this);
        if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, FALSE);
        return;
    }
    // Inside the program folder a file is kept relative to it; what the user record's buffer
    // cannot hold is cut.
    char field[sizeof UserRecord::Tutorial_File_1];
    SetFieldText(field, StoredPath(chosen, m_ctx.programFolder, false));
    // m_files takes the cut text rather than the chosen path, so the lessons listed below come
    // from the same name that StoreFiles puts into the record.
    if (id >= 1 && id <= 3) m_files[id - 1] = field;
    m_tabs.SetTabText(id, CutLabel(name, 20), description, kind);
    // The name just stored may be relative now, so the folder must be right before ListLessons
    // opens it.
    if (!m_ctx.programFolder.IsEmpty()) SetCurrentDirectoryA(m_ctx.programFolder);
    ListLessons(kind, File(id));
    EnableOk();
    StoreFiles();
}

// Each entry carries its view id as item data, since positions in the combo box need not match
// ids. The first view is entered as 0, whatever id the host reports for it.
void CTrainDataChoiceDlg::FillViews()
{
    HWND combo = m_comboView.GetSafeHwnd();
    if (!combo) return;
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    auto add = [&](const CString& name, int id) {
        // The returned index is used because a sorting combo box may insert anywhere; a negative
        // value means the entry was not added.
        const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
        if (at >= 0) ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), id);
    };
    CString name, description;
    int image = 0, strict = 0, view = 0;
    if (m_pViewHost && m_pViewHost->GetFirstViewInfo(&name, &description, &image, &strict, &view)) {
        add(name, 0);
        while (m_pViewHost->GetNextViewInfo(&name, &description, &image, &strict, &view)) add(name, view);
    }
    const int wanted = m_ctx.user ? m_ctx.user->Train_ViewID : 0;
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // A recorded view that is no longer offered falls back to the first entry.
    int sel = 0;
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, i, 0)) == wanted) sel = i;
    if (count > 0) ::SendMessageA(combo, CB_SETCURSEL, sel, 0);
}

// Also reached by a double-click on a lesson. Without a valid lesson the dialog still ends with
// IDOK, but with lesson -1 and an empty path, so callers must look at the result too.
void CTrainDataChoiceDlg::OnOK()
{
    TabItem* tab = m_tabs.GetCurSelTab();
    if (!tab) return;
    m_strResultPath = File(tab->id);
    if (UserRecord* user = m_ctx.user) {
        user->Tutorial_FileIndex = static_cast<BYTE>(tab->id);
        const LRESULT view = ::SendMessageA(m_comboView.GetSafeHwnd(), CB_GETCURSEL, 0, 0);
        // With no entry selected CB_GETCURSEL gives -1, and the recorded view is kept.
        if (view >= 0)
            user->Train_ViewID =
                static_cast<BYTE>(::SendMessageA(m_comboView.GetSafeHwnd(), CB_GETITEMDATA, view, 0));
    }
    // The list keeps its selection index when it is emptied: only an item it holds counts.
    const int sel = m_list.GetSel();
    m_nResultLesson = sel >= 0 && sel < m_list.GetCount() ? sel : -1;
    if (m_nResultLesson < 0) m_strResultPath.Empty();
    m_bComprehensive = IsDlgButtonChecked(IDC_COMPREHENSIVE) == BST_CHECKED;
    EndDialog(IDOK);
}

void CTrainDataChoiceDlg::OnCancel()
{
    m_strResultPath.Empty();
    m_nResultLesson = -1;
    EndDialog(IDCANCEL);
}

void CTrainDataChoiceDlg::EnableOk()
{
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, m_list.GetCount() > 0);
}

// Fits the tabs above the comprehensive box and the list inside the tab page. With a client width
// of 400, the box at 300, cell 4 and tab height 24, the tabs span 10,20 to 390,295 and the list
// starts at 14,44 with 372 by 247.
void CTrainDataChoiceDlg::Layout()
{
    RECT client;
    GetClientRect(&client);
    // Stands in for the box if the control does not exist: the tabs then reach down to the client
    // bottom less 5.
    RECT box{0, client.bottom, 0, client.bottom};
    if (HWND check = ::GetDlgItem(m_hWnd, IDC_COMPREHENSIVE)) {
        ::GetWindowRect(check, &box);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    }
    const RECT tabs{10, 20, client.right - 10, box.top - 5};
    m_tabs.MoveWindow(tabs);
    m_tabs.ShowWindow(SW_SHOW);
    int cell = 0, tabHeight = 0;
    m_tabs.GetMetrics(&cell, &tabHeight);
    m_list.SetWindowPos(HWND_TOP, tabs.left + cell, tabs.top + tabHeight, tabs.right - tabs.left - 2 * cell,
                        tabs.bottom - tabs.top - tabHeight - cell, SWP_SHOWWINDOW);
    m_list.SetFocus();
}

LRESULT CTrainDataChoiceDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TABSELECT:
        // A nonzero lParam asks for the sound, which OnTabSelect also takes as the sign to give
        // the list the focus.
        OnTabSelect(static_cast<int>(wParam), lParam != 0);
        return 0;
    case WM_LISTITEMDBLCLK:
        OnOK();
        return 0;
    case WM_CTLCOLORBTN:
        // Without a brush the message goes on to the base class.
        if (HBRUSH brush = m_back.Get(m_ctx.aspect)) return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CHANGE && HIWORD(wParam) == BN_CLICKED) {
            OnChangeFile();
            return 0;
        }
        break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
