// CChooseGameDlg: the modal "Choose a game" dialog of the desk's Game command. It lists the games
// of the view host (picture, name and description) and, in one combo box, the lessons of the
// user's three lesson files, whose text the game will use. OK (or a double-click on a game) gives
// the chosen game, lesson file and lesson and stores the chosen file's slot in the user record;
// Cancel gives no file and lesson -1. Built on the stack for each use; the record, strings, skin,
// keyboard and view host are the desk's and only borrowed.
#pragma once
#include "GameLessonList.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinComboBox.h"
#include "../../skin/controls/ViewListWnd.h"
#include "../../skin/dialogs/SkinDialog.h"

class CImeKeyboardWnd;
class CStringResMsg;
class CTypingAspect;
class CViewHostWnd;
struct UserRecord;

enum { IDC_GAME_LIST = 20, IDC_GAME_LESSONS = 1151, IDC_S_DATALIST = 1159 };

class CChooseGameDlg : public CSkinDialog {
public:
    enum { IDD = 286 };
    CChooseGameDlg(UserRecord* user, CStringResMsg* strings, CTypingAspect* aspect, CWnd* parent = nullptr);

    // The slot (1..3) of the file to preselect, 0 keeping the current one, and the lesson in it.
    void SetSelection(BYTE fileSlot, int lesson);
    // The dialog's top-right corner in screen coordinates; -1, -1 leaves it where it is.
    void SetAnchor(int x, int y);
    void EnableOpenEffect(BOOL on) { m_bOpenEffect = on ? 1 : 0; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Set by the desk before DoModal.
    CViewHostWnd* m_pViewHost = nullptr;
    const CImeKeyboardWnd* m_pKeyboard = nullptr;
    DWORD m_dwKeyboardType = 0;
    CString m_strAppFolder;              // the program folder, ending with a backslash

    // The results.
    BYTE m_nChosenView = 0;
    CString m_strChosenFile;
    int m_nChosenLesson = -1;

    const GameLessonSlots& Slots() const { return m_slots; }
    CViewListWnd& GameList() { return m_list; }

private:
    void PlaceList();
    void MoveToAnchor();
    void FillGames();
    void FillLessons();

    UserRecord* m_pUser;
    CStringResMsg* m_pStrings;
    CTypingAspect* m_pSkin;
    CString m_strFiles[GAME_LESSON_SLOTS];
    BYTE m_nFileSlot = 1;
    int m_nLesson = 0;
    int m_nAnchorX = -1, m_nAnchorY = -1;
    CViewListWnd m_list;
    int m_bOpenEffect = 1;
    GameLessonSlots m_slots;
    CSkinButton m_btnOk, m_btnCancel;
    CSkinComboBox m_comboLessons;
};
