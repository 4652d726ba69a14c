/*
 * Lets the user pick a practice text from one of three folders, or free typing. OnInitDialog takes
 * the folders and the last tab from the user record, creates the controls and fills the tabs;
 * choosing a tab or browsing for a folder lists that folder's files again. OnOK turns the tab and
 * list selection into a path or the free-typing mark, which the opener reads after DoModal. Tab
 * ids run from 1 to 3 and the folder slots from 0 to 2. List item 0 is free typing, so item n is
 * title n - 1.
 */
#include "TestTextChoiceDlg.h"
#include "../../app/DrawHelpers.h"
#include "../../app/StringRes.h"
#include "../../app/UiSounds.h"
#include "../../app/UserRecord.h"
#include "../../skin/TypingAspect.h"
#include "../../framework/WaitCursor.h"
#include <shlobj.h>

namespace {
// What the desk reads in place of a path for free typing.
const char kFreeTyping[] = "$FREETYPING$";

// An empty folder stays empty: a lone backslash would mean the root of the current drive.
CString WithBackslash(const CString& folder)
{
    if (folder.IsEmpty() || mbcs::LastIndexOf(folder, '\\') == folder.GetLength() - 1) return folder;
    return folder + "\\";
}

BOOL BrowseWithSystemDialog(CWnd* owner, const char* title, CString& path)
{
    char display[MAX_PATH] = "";
    BROWSEINFOA bi{};
    bi.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    bi.pszDisplayName = display;
    bi.lpszTitle = title;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    if (!chosen) return FALSE;
    char folder[MAX_PATH] = "";
    const BOOL ok = SHGetPathFromIDListA(chosen, folder);
    // The shell allocates the item list and leaves it to the caller to free, whether or not the
    // path could be read.
    CoTaskMemFree(chosen);
    if (ok) path = folder;
    // The caller's path is changed only when the chosen item has a file system path.
    return ok && folder[0];
}
}  // namespace

std::vector<TestTextEntry> FindTestTexts(const char* folder)
{
    std::vector<TestTextEntry> found;
    const CString base = WithBackslash(folder ? folder : "");
    if (base.IsEmpty()) return found;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(base + "*.txt", &fd);
    if (h == INVALID_HANDLE_VALUE) return found;
    const DWORD skipped = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
    do {
        // In a do-while loop, continue goes on to the condition, so a skipped file still moves the
        // search forward.
        if (fd.dwFileAttributes & skipped) continue;
        const ULONGLONG size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        if (size == 0) continue;
        found.push_back({FileTitleOf(fd.cFileName), SizeInKB(size),
                         FileDateText(fd.ftLastWriteTime, fd.ftLastAccessTime, fd.ftCreationTime)});
    } while (found.size() < TEST_TEXT_MAX_FILES && FindNextFileA(h, &fd));
    FindClose(h);
    return found;
}

CTestTextChoiceDlg::CTestTextChoiceDlg(const ChoiceContext& context, CWnd* parent)
    : CSkinDialog(IDD, parent), m_ctx(context)
{
    m_frame.Attach(this, m_ctx.aspect);
}

// Returns a trimmed copy, so a slot holding only blanks counts as empty. An id outside 1 to 3
// gives an empty text as well.
CString CTestTextChoiceDlg::Folder(int tab) const
{
    if (tab < 1 || tab > 3) return CString();
    CString folder = m_folders[tab - 1];
    folder.Trim();
    return folder;
}

BOOL CTestTextChoiceDlg::OnInitDialog()
{
    // With a user record, its slot replaces the one given through SetLastTab.
    if (m_ctx.user) m_nLastTab = m_ctx.user->TestFile_PathIndex;
    CSkinDialog::OnInitDialog();
    m_ctx.Play(UISOUND_WINDOW_EXPAND);

    CTypingAspect* aspect = m_ctx.aspect;
    m_btnCancel.SubclassDlgItem(IDCANCEL, this, aspect);
    m_btnOk.SubclassDlgItem(IDOK, this, aspect);
    m_btnBrowse.SubclassDlgItem(IDC_BROWSE, this, aspect);
    SetWindowText(m_ctx.Text(52014));
    SetDlgItemText(IDC_BROWSE, m_ctx.Text(52015));
    SetDlgItemText(IDOK, m_ctx.Text(50116));
    SetDlgItemText(IDCANCEL, m_ctx.Text(50104));
    SetDlgItemText(IDC_PATH, m_ctx.Text(52017));

    if (m_ctx.user) {
        m_folders[0] = FieldText(m_ctx.user->TestFile_Path_1);
        m_folders[1] = FieldText(m_ctx.user->TestFile_Path_2);
        m_folders[2] = FieldText(m_ctx.user->TestFile_Path_3);
    }

    const RECT none{0, 0, 0, 0};
    m_list.Create(WS_VISIBLE, none, this, IDC_LIST, aspect);
    if (aspect) {
        ApplyMenuColors(m_list, *aspect);
        if (aspect->m_hListBoxBitmap) m_list.SetImageStrip(aspect->m_hListBoxBitmap, aspect->m_nListIconHeight, FALSE);
    }
    m_tabs.Create(this, IDC_TABS);
    m_tabs.SetSkin(aspect);
    // The list has its size before it is filled, so that the item it selects is scrolled to
    // within the rows it really shows.
    Layout();

    FillTabs();
    EnableOk();
    Layout();
    // The zoom ends where the window appears.
    PlaceByAnchor(*this, m_anchor);
    AnimateWindowZoom(this, TRUE, FALSE);
    FocusWhenShown(*this, m_list);
    // FALSE tells the dialog manager that the focus is already set, so it does not move it to the
    // first control.
    return FALSE;
}

void CTestTextChoiceDlg::FillTabs()
{
    m_tabs.RemoveAllTabs();
    for (int tab = 1; tab <= 3; ++tab) {
        const CString folder = Folder(tab);
        // A slot without a folder gets string 139 as its label.
        const CString label = CutLabel(folder.IsEmpty() ? m_ctx.Text(139) : LastFolderName(folder), 14);
        m_tabs.AddTab(tab, label, folder, 0, TRUE);
    }
    // The slot comes from user.dat: anything but 1..3 opens the first tab.
    if (m_nLastTab < 1 || m_nLastTab > 3) m_nLastTab = 1;
    // Called directly, without sound, to fill the list for the opening tab.
    OnTabSelect(m_nLastTab, FALSE);
    m_tabs.SelectTab(m_nLastTab);
}

// The sound flag also stands for a click by the user: only then does the list take the focus.
void CTestTextChoiceDlg::OnTabSelect(int tab, BOOL sound)
{
    if (sound) m_ctx.Play(UISOUND_CLIP_PAGE);
    if (!m_tabs.FindTab(tab)) return;
    // A tab clicked: its list takes the keys and the wheel.
    if (sound) m_list.SetFocus();
    m_strShownPath = Folder(tab);
    if (HWND path = ::GetDlgItem(m_hWnd, IDC_PATH)) {
        RECT rc;
        ::GetWindowRect(path, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        InvalidateRect(&rc, TRUE);
    }
    ListTestTextFiles(m_strShownPath);
    // ListTestTextFiles has selected free typing at 0; this moves on to 1, the first file when the
    // folder has any.
    if (m_list.GetCount() > 0) m_list.SetSel(1);
    EnableOk();
}

// Returns FALSE only for an empty folder; a folder without texts still lists free typing and gives
// TRUE. It sets the current directory of the whole process to the program folder, so that stored
// relative folders can be searched.
BOOL CTestTextChoiceDlg::ListTestTextFiles(const CString& folder)
{
    m_list.RemoveAll();
    m_titles.clear();
    if (folder.IsEmpty()) {
        m_list.Redraw();
        return FALSE;
    }
    // Relative folders are relative to the program folder.
    if (!m_ctx.programFolder.IsEmpty()) SetCurrentDirectoryA(m_ctx.programFolder);
    CWaitCursor wait;
    if (ViewListItem* free = m_list.AddItem(m_ctx.Text(54016), m_ctx.Text(54017), 2, TRUE)) free->separator = 1;
    const CString format = m_ctx.Text(141);
    for (const TestTextEntry& e : FindTestTexts(folder)) {
        const CString subtitle = FormatFromString(format, "Size %d KB, Date: %s.", "ds", e.sizeKB, e.date.GetString());
        // A title is kept only when its item was added, which keeps titles and items in step.
        if (m_list.AddItem(e.title, subtitle, 0, TRUE)) m_titles.push_back(e.title);
    }
    m_list.SetSel(0);
    m_list.Redraw();
    return TRUE;
}

// Changes the folder of the current tab. The user record is written here and not in OnOK, so a
// later Cancel does not take the change back.
void CTestTextChoiceDlg::OnChangeFolder()
{
    TabItem* tab = m_tabs.GetCurSelTab();
    if (!tab) return;
    const int id = tab->id;
    CString chosen;
    // A browse function set in m_pfnBrowseFolder takes the place of the system's folder dialog.
    BOOL (*browse)(CWnd*, const char*, CString&) = m_pfnBrowseFolder ? m_pfnBrowseFolder : BrowseWithSystemDialog;
    if (!browse(this, m_ctx.Text(52018), chosen) || chosen.IsEmpty()) return;
    // Folders inside the program folder are kept relative to it; whatever the user record's
    // buffer cannot hold is cut.
    char field[sizeof UserRecord::TestFile_Path_1];
    SetFieldText(field, StoredPath(chosen, m_ctx.programFolder, true));
    // Reading the text back from the field makes the slot hold exactly what the record can hold,
    // cut or not.
    const CString stored = field;
    if (id >= 1 && id <= 3) m_folders[id - 1] = stored;
    if (UserRecord* user = m_ctx.user) {
        SetFieldText(user->TestFile_Path_1, m_folders[0]);
        SetFieldText(user->TestFile_Path_2, m_folders[1]);
        SetFieldText(user->TestFile_Path_3, m_folders[2]);
    }
    // The path line shows the folder as it was picked, while the list and the tab use the stored
    // form.
    m_strShownPath = chosen;
    Invalidate(TRUE);
    if (ListTestTextFiles(stored)) {
        const CString folder = Folder(id);
        m_tabs.SetTabText(id, CutLabel(LastFolderName(folder), 14), folder, 0);
    }
    EnableOk();
}

// Also reached by a double click in the list. Without a current tab the dialog stays open.
void CTestTextChoiceDlg::OnOK()
{
    TabItem* tab = m_tabs.GetCurSelTab();
    if (!tab) return;
    // Stores the tab id, 1 to 3, which OnInitDialog reads back the next time.
    if (m_ctx.user) m_ctx.user->TestFile_PathIndex = static_cast<BYTE>(tab->id);
    const int sel = m_list.GetSel();
    // The list keeps its selection index when it is emptied: only an item it holds counts.
    if (sel == 0 && m_list.GetCount() > 0) {
        m_strResult = kFreeTyping;
    } else if (sel > 0 && sel < m_list.GetCount() && sel - 1 < static_cast<int>(m_titles.size())) {
        // FileTitleOf took the extension off, so it is put back here. Folder "texts\" with item 1
        // titled "notes" gives "texts\notes.txt", relative to the program folder.
        m_strResult.Format("%s%s.txt", WithBackslash(Folder(tab->id)).GetString(), m_titles[sel - 1].GetString());
    }
    EndDialog(IDOK);
}

void CTestTextChoiceDlg::OnCancel()
{
    m_strResult.Empty();
    EndDialog(IDCANCEL);
}

void CTestTextChoiceDlg::EnableOk()
{
    // Free typing is listed for every folder that is set, so a folder without texts still allows
    // OK, while an empty slot does not.
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(ok, m_list.GetCount() > 0);
}

// Runs before the tabs are filled and again after, since the tab metrics it reads may have
// changed. Without the path control the tabs reach down to 5 pixels above the client's bottom
// edge.
void CTestTextChoiceDlg::Layout()
{
    RECT client;
    GetClientRect(&client);
    RECT path{0, client.bottom, 0, client.bottom};
    if (HWND st = ::GetDlgItem(m_hWnd, IDC_PATH)) {
        ::GetWindowRect(st, &path);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&path), 2);
    }
    const RECT tabs{10, 20, client.right - 10, path.top - 5};
    m_tabs.MoveWindow(tabs);
    m_tabs.ShowWindow(SW_SHOW);
    int cell = 0, tabHeight = 0;
    m_tabs.GetMetrics(&cell, &tabHeight);
    // The list fills the tab control below the tab row, inset by cell on the other sides. Tabs at
    // 10, 20, 410, 320 with cell 4 and tabHeight 24 give a list at 14, 44, sized 392 by 272.
    m_list.SetWindowPos(HWND_TOP, tabs.left + cell, tabs.top + tabHeight, tabs.right - tabs.left - 2 * cell,
                        tabs.bottom - tabs.top - tabHeight - cell, SWP_SHOWWINDOW);
    m_list.SetFocus();
}

// The path control supplies only the rectangle; its text is drawn here, shortened with an ellipsis
// when it is too long.
void CTestTextChoiceDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    HWND st = ::GetDlgItem(m_hWnd, IDC_PATH);
    if (dc && st) {
        CTypingAspect* aspect = m_ctx.aspect;
        HPALETTE palette = aspect ? aspect->SelectAspectPalette(dc) : nullptr;
        RECT rc;
        ::GetWindowRect(st, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, aspect ? aspect->TintColor(aspect->m_crTextInactivate) : ::GetSysColor(COLOR_WINDOWTEXT));
        ::DrawTextA(dc, m_strShownPath, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
        ::SelectObject(dc, font);
        // The font and the palette are put back before EndPaint releases the device context.
        if (palette) ::SelectPalette(dc, palette, FALSE);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CTestTextChoiceDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TABSELECT:
        // wParam carries the tab id; a nonzero lParam asks for the sound and the focus change.
        OnTabSelect(static_cast<int>(wParam), lParam != 0);
        return 0;
    case WM_LISTITEMDBLCLK:
        OnOK();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLORBTN:
        // Without an aspect there is no brush, and the base class answers the message.
        if (HBRUSH brush = m_back.Get(m_ctx.aspect)) return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
            OnChangeFolder();
            return 0;
        }
        break;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
