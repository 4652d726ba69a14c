// CViewHostWnd: the desk's view area, a skinned panel named "View" that owns the typing board and
// one window of each typing game, shows exactly one of them and passes the desk's requests (text,
// typed position, view settings, pause, stop and keys) to the one shown. It also lists the views
// for the choice dialogs. The desk creates it once and keeps it; the content object and the
// clock are the desk's and only borrowed here. UI thread only.
#pragma once
#include "PageTurnClock.h"
#include "TypingBoardWnd.h"
#include "ViewGames.h"
#include "../../skin/SkinFrame.h"

class CTypingContent;
struct UserRecord;

class CViewHostWnd : public CSkinPanelWnd {
public:
    CViewHostWnd();
    ~CViewHostWnd() override;

    BOOL SetContent(const WCHAR* text, int length, const WCHAR* typed, int typedPos);
    // Shows the view; an id outside 0..5, or a game that is not there, shows the board.
    BOOL SelectView(int viewId);
    int GetViewId() const { return m_nViewId; }
    CGameWnd* GetCurrentGame() const { return m_pShownGame; }
    void SetTypedPos(int pos);
    void RedrawView();
    void ApplyViewSettings(const UserRecord* user, const char* specialFace);
    void StopGame();
    void PauseGame(BOOL pause);
    BOOL IsGamePaused() const;
    void ResizeGame();
    void RestartGame();
    // TRUE when the shown game took the key; textPos is where it matched (-1 a wrong key).
    BOOL MapGameKey(WCHAR key, int* textPos);
    BOOL GetFirstViewInfo(CString* name, CString* description, int* image, int* strict, int* viewId);
    BOOL GetNextViewInfo(CString* name, CString* description, int* image, int* strict, int* viewId);

    void SetContentObject(CTypingContent* content) { m_pContent = content; }
    void SetClock(CPageTurnClock* clock) { m_pClock = clock; }
    CTypingBoardWnd& Board() { return m_board; }
    int GetTypedPos() const { return m_nTypedPos; }
    // The length of the text the view was handed.
    int GetLength() const { return m_nLength; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreate();
    void LayoutViews();
    BOOL ContentIsFreeTyping() const;
    BOOL ContentIsImeLesson() const;

    const WCHAR* m_pText = nullptr;
    int m_nLength = 0;
    const WCHAR* m_pTyped = nullptr;
    int m_nTypedPos = 0;
    int m_nViewId = VIEW_BOARD;
    CTypingContent* m_pContent = nullptr;
    CGameWnd* m_games[VIEW_GAME_COUNT] = {};   // by view id - 1, in creation order
    CGameWnd* m_pShownGame = nullptr;
    int m_nEnumPos = 0;
    CPageTurnClock* m_pClock = nullptr;
    CTypingBoardWnd m_board;
};

// The face of the board's text: the lesson's special face when there is one, the English face for
// single-byte content other than free typing, else the Chinese face when a font of it has the
// GB2312 character set, else SimSun.
CString ChooseBoardFace(const UserRecord& user, const char* specialFace, BOOL english, BOOL freeTyping);
