#include "ViewHostWnd.h"
#include "../content/TypingContent.h"
#include "../../app/ActionRecord.h"
#include "../../app/UserRecord.h"
#include "../../skin/TypingAspect.h"

// The game windows join the build with the games themselves (KL_VIEW_GAMES); until then every
// game slot is empty and the calls below are never reached.
#ifdef KL_VIEW_GAMES
#include "../../games/GameWnd.h"
namespace {
BOOL GameCreate(CGameWnd* g, CWnd* parent, UINT id)
{
    // The size is zero because LayoutViews gives every child the client area later.
    RECT none{0, 0, 0, 0};
    return g->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, parent, id);
}
void GameStop(CGameWnd* g) { g->Stop(); }
void GameSetText(CGameWnd* g, const WCHAR* text, int length) { g->SetText(text, length); }
void GameSetPaused(CGameWnd* g, BOOL pause) { g->SetPaused(pause); }
BOOL GameIsPaused(const CGameWnd* g) { return g->IsPaused(); }
void GameResize(CGameWnd* g)
{
    RECT rc;
    g->GetClientRect(&rc);
    g->ResizeScene(rc.right, rc.bottom);
}
void GameRestart(CGameWnd* g) { g->Reset(); g->Start(); }
void GameRedraw(CGameWnd* g) { g->Redraw(); }
void GameApplySettings(CGameWnd* g, const UserRecord& user, const char* specialFace)
{
    g->SetFonts(specialFace, nullptr);
    g->SetKeyLabels(user.Space_String, user.Tab_String);
    g->SetWrongKeysAccepted(user.AllowErrorKey);
    g->EnableSound(user.SoundOn);
}
int GameObjectCount(CGameWnd* g) { return g->GetObjectCount(); }
WCHAR GameExpectedChar(CGameWnd* g, int i) { return g->GetExpectedChar(i); }
BOOL GameIsStrict(CGameWnd* g) { return g->IsStrictOrder(); }
BOOL GameTypedChar(CGameWnd* g, WCHAR ch, int* pos) { return g->OnTypedChar(ch, pos); }
BOOL GameInfo(CGameWnd* g, CString* name, CString* description, int* image) { return g->GetGameInfo(name, description, image); }
CWnd* GameWindow(CGameWnd* g) { return g; }
}
#else
namespace {
BOOL GameCreate(CGameWnd*, CWnd*, UINT) { return FALSE; }
void GameStop(CGameWnd*) {}
void GameSetText(CGameWnd*, const WCHAR*, int) {}
void GameSetPaused(CGameWnd*, BOOL) {}
BOOL GameIsPaused(const CGameWnd*) { return FALSE; }
void GameResize(CGameWnd*) {}
void GameRestart(CGameWnd*) {}
void GameRedraw(CGameWnd*) {}
void GameApplySettings(CGameWnd*, const UserRecord&, const char*) {}
int GameObjectCount(CGameWnd*) { return 0; }
WCHAR GameExpectedChar(CGameWnd*, int) { return 0; }
BOOL GameIsStrict(CGameWnd*) { return FALSE; }
BOOL GameTypedChar(CGameWnd*, WCHAR, int*) { return FALSE; }
BOOL GameInfo(CGameWnd*, CString*, CString*, int*) { return FALSE; }
CWnd* GameWindow(CGameWnd*) { return nullptr; }
}
#endif

namespace {
const char kSimSun[] = "\xCB\xCE\xCC\xE5";   // SimSun in the Chinese code page

BOOL FaceHasGb2312(const char* face)
{
    CPointFont font;
    if (!face || !*face || !font.CreatePointFont(90, face, FALSE)) return FALSE;
    CClientDC screen(nullptr);
    CSelectObject sel(screen, font.GetSafeHandle());
    // Windows substitutes another font when the face is not installed, so the character set is
    // read from the font really selected into the DC, not from the name.
    return GetTextCharset(screen) == GB2312_CHARSET;
}

// A code of the lesson's character that begins with the typed letter.
BOOL CodeStartsWith(const CTypingContent* content, WCHAR ch, WCHAR key)
{
    if (!content || !ch) return FALSE;
    char letters[IMETRAIN_CODE_LETTERS_ROOM] = "";
    int count = 0;
    if (!content->m_imeFile.LookupCode(ch, letters, &count) || count == 0) return FALSE;
    // Only the first letter counts, and case matters. The cast through unsigned char keeps a byte
    // of 0x80 or more from being sign-extended into a different WCHAR.
    return static_cast<WCHAR>(static_cast<unsigned char>(letters[0])) == key;
}
}

CString ChooseBoardFace(const UserRecord& user, const char* specialFace, BOOL english, BOOL freeTyping)
{
    if (specialFace && *specialFace) return CString(specialFace);
    if (english && !freeTyping) return CString(user.Font_EngName);
    if (FaceHasGb2312(user.Font_Name)) return CString(user.Font_Name);
    return CString(kSimSun);
}

CViewHostWnd::CViewHostWnd()
{
    // Slot i holds view id i + 1. These are objects without windows until OnCreate, and a null
    // slot stays null for good, so users of m_games test for it.
    for (int i = 0; i < VIEW_GAME_COUNT; ++i) m_games[i] = CreateViewGame(i + 1);
}

CViewHostWnd::~CViewHostWnd()
{
    // The window goes first, taking its child windows with it, while the game objects that handle
    // their messages still exist.
    if (IsWindow()) DestroyWindow();
    for (CGameWnd*& game : m_games) {
        DeleteViewGame(game);
        game = nullptr;
    }
}

int CViewHostWnd::OnCreate()
{
    // A null aspect fails this cast as well as one of another type; the -1 makes window creation
    // fail.
    if (!dynamic_cast<CTypingAspect*>(m_pAspect)) return -1;
    RECT none{0, 0, 0, 0};
    if (!m_board.Create(WS_VISIBLE, none, this, VIEW_BOARD)) return -1;
    for (int i = 0; i < VIEW_GAME_COUNT; ++i)
        if (m_games[i] && !GameCreate(m_games[i], this, static_cast<UINT>(i + 1))) return -1;
    // The games were created visible. Hiding them leaves the board alone on view, which matches
    // the initial m_nViewId and null m_pShownGame.
    for (CGameWnd* game : m_games)
        if (game) GameWindow(game)->ShowWindow(SW_HIDE);
    return 0;
}

void CViewHostWnd::LayoutViews()
{
    if (!IsWindow()) return;
    RECT rc;
    GetClientRect(&rc);
    // Hidden windows are sized too, so whichever is shown next already fits.
    for (CGameWnd* game : m_games)
        if (game) GameWindow(game)->MoveWindow(0, 0, rc.right, rc.bottom, TRUE);
    if (m_board.IsWindow()) m_board.MoveWindow(0, 0, rc.right, rc.bottom, TRUE);
}

BOOL CViewHostWnd::SetContent(const WCHAR* text, int length, const WCHAR* typed, int typedPos)
{
    // Only the pointers are kept, so both buffers must outlive their use here or be replaced by
    // another call.
    m_pText = text;
    m_nLength = length;
    m_pTyped = typed;
    if (m_pShownGame) {
        // Every game gets the text, not just the shown one, so changing games needs no new call.
        // The board and m_nTypedPos are left alone in this branch, and SelectView passes no text
        // on; the board takes a new text only from a call made while it is the view shown.
        for (CGameWnd* game : m_games)
            if (game) GameSetText(game, text, length);
    } else {
        m_nTypedPos = typedPos;
        m_board.SetTexts(text, length, typed, typedPos);
    }
    return TRUE;
}

BOOL CViewHostWnd::SelectView(int viewId)
{
    // The old game is stopped even when the same view is chosen again. The new one is shown but
    // not started; that takes RestartGame.
    if (m_pShownGame) GameStop(m_pShownGame);
    m_pShownGame = nullptr;
    // user.dat may hold any byte: what is not a game that is there means the board.
    CGameWnd* game = viewId >= 1 && viewId <= VIEW_GAME_COUNT ? m_games[viewId - 1] : nullptr;
    if (game) {
        if (m_board.IsWindow()) m_board.ShowWindow(SW_HIDE);
        for (CGameWnd* other : m_games)
            if (other && other != game) GameWindow(other)->ShowWindow(SW_HIDE);
        GameWindow(game)->ShowWindow(SW_SHOW);
        m_pShownGame = game;
        m_nViewId = viewId;
    } else {
        for (CGameWnd* other : m_games)
            if (other) GameWindow(other)->ShowWindow(SW_HIDE);
        if (m_board.IsWindow()) m_board.ShowWindow(SW_SHOW);
        // The id records what is really shown: a request for view 3 with m_games[2] empty ends
        // here, and GetViewId then answers 0.
        m_nViewId = VIEW_BOARD;
    }
    LayoutViews();
    return TRUE;
}

void CViewHostWnd::SetTypedPos(int pos)
{
    m_nTypedPos = pos;
    if (m_pShownGame) return;
    // The count must reach the board before the page is looked up, because free typing extends its
    // pages from it.
    m_board.SetTypedCount(pos);
    int page = m_board.PageOfOffset(pos);
    if (page == m_board.GetPage()) {
        m_board.RedrawTyped();
        return;
    }
    // Turning the page may play a wipe, so the clock is held meanwhile. The flag is true only when
    // this call did the pausing; a clock that was already paused stays paused afterwards.
    BOOL paused = m_pClock && m_pClock->IsRunningUnpaused() && m_pClock->Pause(TRUE);
    m_board.ShowPage(page);
    if (paused) m_pClock->Pause(FALSE);
}

void CViewHostWnd::RedrawView()
{
    if (m_pShownGame) GameRedraw(m_pShownGame);
    else m_board.Relayout(FALSE);
}

BOOL CViewHostWnd::ContentIsFreeTyping() const
{
    return m_pContent && m_pContent->GetContentType() == CONTENT_FREE_TYPING;
}

BOOL CViewHostWnd::ContentIsImeLesson() const
{
    if (!m_pContent) return FALSE;
    int type = m_pContent->GetContentType();
    return type == CONTENT_IME_LESSON || type == CONTENT_IME_COMPREHENSIVE || type == CONTENT_RANDOM_IME_CHARS;
}

// Hands the settings to the board and to all games, then redraws the shown view once. The order
// matters: the final RedrawView runs the board's Relayout, which measures the fonts and rebuilds
// the pages from the values set before it. With a game shown that Relayout is not run here.
void CViewHostWnd::ApplyViewSettings(const UserRecord* user, const char* specialFace)
{
    if (!user) return;
    const BOOL freeTyping = ContentIsFreeTyping();
    m_board.SetColors(user->Color_NormalText, user->Color_CorrectText, user->Color_ErrorText);
    m_board.SetSpacing(user->Intercharacter_Spacing, user->Interrow_spacing);
    m_board.SetBackground(user->Color_Background, nullptr);
    BOOL english = m_pContent && m_pContent->IsEnglish();
    CString face = ChooseBoardFace(*user, specialFace, english, freeTyping);
    m_board.SetFont(face, user->Font_Size, user->Font_Bold, FALSE, specialFace && *specialFace);
    if (freeTyping) {
        m_board.SetWhitespaceSymbols("", "");
        m_board.SetSystemCaret(FALSE);
    } else {
        char blank[sizeof user->Space_String + 1] = "", tab[sizeof user->Tab_String + 1] = "";
        // The limit is the size of the field, terminator included, so a field without a terminator
        // is not read past its end: 8 full bytes would give 7 characters and a zero.
        lstrcpynA(blank, user->Space_String, sizeof user->Space_String);
        lstrcpynA(tab, user->Tab_String, sizeof user->Tab_String);
        m_board.SetWhitespaceSymbols(blank, tab);
        m_board.SetSystemCaret(user->UseBitCaret() != 0);
    }
    m_board.SetWordBreak(user->AllowWordBreak);
    // Free typing is forced to the single-line view, whatever the user chose.
    m_board.m_bSingleLine = (user->DoubleLineView() == 0 || freeTyping) ? 1 : 0;
    m_board.SetFreeTypingMode(freeTyping);
    for (CGameWnd* game : m_games)
        if (game) GameApplySettings(game, *user, specialFace);
    RedrawView();
}

void CViewHostWnd::StopGame()
{
    if (m_pShownGame) GameStop(m_pShownGame);
}

void CViewHostWnd::PauseGame(BOOL pause)
{
    if (m_pShownGame) GameSetPaused(m_pShownGame, pause);
}

BOOL CViewHostWnd::IsGamePaused() const { return m_pShownGame && GameIsPaused(m_pShownGame); }

void CViewHostWnd::ResizeGame()
{
    if (m_pShownGame) GameResize(m_pShownGame);
}

void CViewHostWnd::RestartGame()
{
    if (m_pShownGame) GameRestart(m_pShownGame);
}

// In an input-method lesson the objects stand for characters while the player types code letters,
// so the key is first exchanged for a character whose code begins with it. A strict game offers
// only object 0; otherwise the lowest matching index wins. If object 0's code starts with a and
// object 1's with s, the key s becomes object 1's character in a loose game but stays s in a
// strict one. An unmatched key goes to the game unchanged.
BOOL CViewHostWnd::MapGameKey(WCHAR key, int* textPos)
{
    CGameWnd* game = m_pShownGame;
    // On this return textPos is not written.
    if (!game || GameObjectCount(game) == 0) return FALSE;
    WCHAR ch = key;
    if (ContentIsImeLesson()) {
        if (GameIsStrict(game)) {
            WCHAR expected = GameExpectedChar(game, 0);
            if (CodeStartsWith(m_pContent, expected, key)) ch = expected;
        } else {
            for (int i = 0, n = GameObjectCount(game); i < n; ++i) {
                WCHAR candidate = GameExpectedChar(game, i);
                if (CodeStartsWith(m_pContent, candidate, key)) {
                    ch = candidate;
                    break;
                }
            }
        }
    }
    return GameTypedChar(game, ch, textPos);
}

BOOL CViewHostWnd::GetFirstViewInfo(CString* name, CString* description, int* image, int* strict, int* viewId)
{
    m_board.GetViewInfo(name, description, image);
    if (strict) *strict = 1;
    if (viewId) *viewId = VIEW_BOARD;
    // The position is a member, so only one enumeration can run at a time, and this call must come
    // before GetNextViewInfo to restart it.
    m_nEnumPos = 0;
    return TRUE;
}

BOOL CViewHostWnd::GetNextViewInfo(CString* name, CString* description, int* image, int* strict, int* viewId)
{
    while (m_nEnumPos < VIEW_GAME_COUNT) {
        // The position advances before the null test, so an empty slot is passed over and the ids
        // returned may have gaps.
        int index = m_nEnumPos++;
        CGameWnd* game = m_games[index];
        if (!game) continue;
        GameInfo(game, name, description, image);
        if (strict) *strict = GameIsStrict(game);
        if (viewId) *viewId = index + 1;
        return TRUE;
    }
    return FALSE;
}

LRESULT CViewHostWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = CSkinPanelWnd::WindowProc(msg, wParam, lParam);
        if (r == -1) return -1;
        // The base class handles the message first; a -1 from either step cancels the window.
        return OnCreate() == -1 ? -1 : r;
    }
    case WM_SIZE: {
        LRESULT r = CSkinPanelWnd::WindowProc(msg, wParam, lParam);
        LayoutViews();
        return r;
    }
    case WM_SHOWWINDOW: {
        LRESULT r = CSkinPanelWnd::WindowProc(msg, wParam, lParam);
        // Windows sends this message only to the window being shown or hidden, not to its
        // children, so it is forwarded to each direct child, hidden ones included.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageA(child, WM_SHOWWINDOW, wParam, lParam);
        return r;
    }
    }
    return CSkinPanelWnd::WindowProc(msg, wParam, lParam);
}
