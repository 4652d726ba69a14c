/*
 * Lets the user pair a game with a lesson and turns the two selections into a view id, a file and
 * a lesson number. OnInitDialog fills both controls, so the view host, keyboard and program folder
 * must be set before DoModal. The lessons of three files share one combo box, and m_slots records
 * where each file's part begins. FillLessons uses it to find the entry to preselect, and OnOK to
 * turn the selected entry back into file slot and lesson.
 */
#include "ChooseGameDlg.h"
#include "GameDialogText.h"
#include "../../app/DrawHelpers.h"
#include "../../app/RecordFile.h"
#include "../../app/UiSounds.h"
#include "../../app/UserRecord.h"
#include "../../desk/keyboard/ImeKeyboardWnd.h"
#include "../../desk/views/ViewHostWnd.h"
#include "../../skin/TypingAspect.h"
#include "../../framework/WaitCursor.h"

CChooseGameDlg::CChooseGameDlg(UserRecord* user, CStringResMsg* strings, CTypingAspect* aspect, CWnd* parent)
    : CSkinDialog(IDD, parent), m_pUser(user), m_pStrings(strings), m_pSkin(aspect)
{
}

// Slot 0 keeps the current file slot, but the lesson is replaced in either case.
void CChooseGameDlg::SetSelection(BYTE fileSlot, int lesson)
{
    if (fileSlot != 0) m_nFileSlot = static_cast<BYTE>(GameSlotOf(fileSlot));
    m_nLesson = lesson;
}

void CChooseGameDlg::SetAnchor(int x, int y)
{
    m_nAnchorX = x;
    m_nAnchorY = y;
}

BOOL CChooseGameDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    if (m_bOpenEffect) {
        AppPlaySound(UISOUND_WINDOW_EXPAND);
        AnimateWindowZoom(this, TRUE, FALSE);
    }
    m_btnOk.SubclassDlgItem(IDOK, this, m_pSkin);
    m_btnCancel.SubclassDlgItem(IDCANCEL, this, m_pSkin);
    m_comboLessons.SubclassDlgItem(IDC_GAME_LESSONS, this, m_pSkin);
    SetWindowText(GameDialogString(m_pStrings, 52162, "Choose a game"));
    SetDlgItemText(IDOK, GameDialogString(m_pStrings, 50116, "&Start"));
    SetDlgItemText(IDCANCEL, GameDialogString(m_pStrings, 50104, "&Cancel"));
    SetDlgItemText(IDC_S_DATALIST, GameDialogString(m_pStrings, 52163, "Data list:"));

    if (m_pUser) {
        m_strFiles[0] = FieldText(m_pUser->Tutorial_File_1);
        m_strFiles[1] = FieldText(m_pUser->Tutorial_File_2);
        m_strFiles[2] = FieldText(m_pUser->Tutorial_File_3);
    }

    m_list.Create(WS_VISIBLE | WS_BORDER, RECT{0, 0, 0, 0}, this, IDC_GAME_LIST, m_pSkin);
    if (m_pSkin) {
        ApplyMenuColors(m_list, *m_pSkin);
        int iconHeight = 0;
        if (HBITMAP icons = m_pSkin->GetViewListIcons(&iconHeight)) m_list.SetImageStrip(icons, iconHeight, FALSE);
    }
    // Needs the combo box in its final place, since the list is fitted above it.
    PlaceList();
    MoveToAnchor();
    FillGames();
    FillLessons();
    // If the wanted lesson was not found, the first one is selected, so that OK has a lesson to
    // work with whenever there is one.
    if (m_comboLessons.GetCurSel() < 0 && m_comboLessons.GetCount() > 0) m_comboLessons.SetCurSel(0);
    m_list.SetSel(0);
    return TRUE;
}

// The list runs from 20 below the client top to 5 above the combo box. With a client width of 400
// and the combo box at 300 it lies at 10,20 with 380 by 275; if there is no room the height is 0,
// not negative.
void CChooseGameDlg::PlaceList()
{
    RECT client, combo;
    GetClientRect(&client);
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_GAME_LESSONS), &combo);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&combo), 2);
    const int bottom = combo.top - 5;
    m_list.SetWindowPos(HWND_TOP, client.left + 10, client.top + 20, client.right - client.left - 20,
                        bottom - client.top - 20 > 0 ? bottom - client.top - 20 : 0, SWP_NOACTIVATE);
}

void CChooseGameDlg::MoveToAnchor()
{
    if (m_nAnchorX == -1 && m_nAnchorY == -1) return;
    RECT rc;
    GetWindowRect(&rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // The anchor is the top-right corner: a dialog 500 wide anchored at 1200 starts at 700.
    int x = m_nAnchorX - width, y = m_nAnchorY;
    // Kept on the screen that holds the anchor, so a desk moved partly off it still shows it whole.
    MONITORINFO mi{sizeof mi};
    const POINT anchor{m_nAnchorX, m_nAnchorY};
    if (::GetMonitorInfoA(::MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT& work = mi.rcWork;
        // Right and bottom are corrected first, left and top last, so a dialog larger than the
        // work area keeps its top-left corner visible.
        if (x + width > work.right) x = work.right - width;
        if (y + height > work.bottom) y = work.bottom - height;
        if (x < work.left) x = work.left;
        if (y < work.top) y = work.top;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without a view host the list stays empty. Each item keeps its view id as user data, which OnOK
// reads back, since the list position is not the id.
void CChooseGameDlg::FillGames()
{
    if (!m_pViewHost) return;
    CString name, description;
    int image = 0, strict = 0, view = 0;
    // The first view is the typing board, which is no game.
    m_pViewHost->GetFirstViewInfo(&name, &description, &image, &strict, &view);
    while (m_pViewHost->GetNextViewInfo(&name, &description, &image, &strict, &view)) {
        if (ViewListItem* item = m_list.AddItem(name, description, image, TRUE)) item->userData = view;
    }
}

void CChooseGameDlg::FillLessons()
{
    CWaitCursor wait;
    m_comboLessons.SendMessage(CB_RESETCONTENT);
    GameLessonSource source;
    source.appFolder = m_strAppFolder;
    source.keyboardType = m_dwKeyboardType;
    // Without a keyboard or strings the matching callback is simply left unset.
    if (const CImeKeyboardWnd* keyboard = m_pKeyboard)
        source.expandKeyRefs = [keyboard](const char* text, CString& out, BOOL numericPad) {
            return keyboard->ExpandKeyRefs(text, out, numericPad);
        };
    if (m_pStrings)
        source.report = [this](int messageId, const char* path) {
            m_pStrings->MessageByIdArg(messageId, path, this, MB_OK, FALSE);
        };
    for (int slot = 0; slot < GAME_LESSON_SLOTS; ++slot) {
        // Files with 3, 0 and 5 lessons give the starts 0, 3 and 3 and the count 8, so entry 4 is
        // the second lesson of the third file. This holds only while entries stay in the order
        // they were added; a sorting combo box would mix the files.
        m_slots.start[slot] = m_comboLessons.GetCount();
        for (const CString& lesson : ListGameLessons(m_strFiles[slot], source)) m_comboLessons.AddString(lesson);
    }
    m_slots.count = m_comboLessons.GetCount();
    const int entry = GameLessonEntry(m_slots, m_nFileSlot, m_nLesson);
    // A negative entry means there is nothing to preselect; OnInitDialog then falls back to the
    // first lesson.
    if (entry >= 0) m_comboLessons.SetCurSel(entry);
}

void CChooseGameDlg::OnOK()
{
    int slot = 0, lesson = 0;
    // With no lesson selected the dialog stays open and nothing is stored.
    if (!GameLessonOfEntry(m_slots, m_comboLessons.GetCurSel(), &slot, &lesson)) return;
    if (m_pUser) m_pUser->Tutorial_FileIndex = static_cast<BYTE>(slot);
    // Slots count from 1, the array from 0.
    m_strChosenFile = m_strFiles[slot - 1];
    m_nChosenLesson = lesson;
    // With no game selected the first one is taken.
    const int game = m_list.GetSel() >= 0 ? m_list.GetSel() : 0;
    m_nChosenView = static_cast<BYTE>(m_list.GetItemData(game));
    EndDialog(IDOK);
}

// The record is not touched, as the file slot is written only by OnOK.
void CChooseGameDlg::OnCancel()
{
    m_strChosenFile.Empty();
    m_nChosenLesson = -1;
    EndDialog(IDCANCEL);
}

LRESULT CChooseGameDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LISTITEMDBLCLK) {
        OnOK();
        return 0;
    }
    return CSkinDialog::WindowProc(msg, wParam, lParam);
}
