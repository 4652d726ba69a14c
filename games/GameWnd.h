// CGameWnd: the child window every typing game derives from. The view host owns one window of
// each game for the life of the desk (create it with CWnd::Create(nullptr, "", WS_CHILD |
// WS_VISIBLE, rect, host, viewId)); the desk starts, pauses, feeds and stops the shown one.
// The game's rules live in its CGameModel; the window gives the model its clock, random source
// and event sink, runs the tick timer (IDT_GAMETICK), paints the scene into a back buffer on
// ticks that changed something, and copies that buffer on WM_PAINT. Its messages: WM_TIMER
// (the tick, skipped while stopped, paused or inside a tick), WM_PAINT, WM_DESTROY (kills the
// timer) and a private message by which a game over raised inside the tick reaches the desk
// only after the tick has returned.
#pragma once
#include "GameModel.h"
#include "../framework/Wnd.h"
#include "../framework/Gdi.h"
#include "../skin/PointFont.h"
#include <functional>

class CMusicPlayer;

// The two calls a game makes to the desk. The desk is above the games, so the link into it is
// installed from above: start-up installs the default link, which goes through the application's
// typing desk. Without one a game calls nothing.
class CGameDeskLink {
public:
    virtual ~CGameDeskLink() = default;
    virtual void ChargeMissDelay(int textPos, int milliseconds) {}
    virtual void OnGameOver() {}
    // The link a new game window starts with: the installed one, else one that calls nothing.
    static CGameDeskLink& Default();
    // Not owned; NULL removes it. Game windows made before keep the link they have.
    static void InstallDefault(CGameDeskLink* link);
};

class CGameWnd : public CWnd, protected IGameEvents {
public:
    // model: the game's state machine, a member of the derived window that is built after this
    // base; the window gives it its services once the derived constructor calls UseModel.
    explicit CGameWnd(CGameModel* model);
    ~CGameWnd() override;

    // --- the operations every game offers, in the order of their slots ---
    virtual int GetObjectCount();
    virtual void Start();
    virtual BOOL SetPaused(BOOL pause);
    virtual void ResizeScene(int cx, int cy);
    // NULL faces: "宋体" for the CJK letter font, "Arial" for the Latin one.
    virtual void SetFonts(const char* cjkFace, const char* latinFace) = 0;
    virtual BOOL Tick();
    virtual BOOL LoadSprites() = 0;
    virtual WCHAR GetExpectedChar(int index);
    virtual BOOL GetGameInfo(CString* name, CString* description, int* image) = 0;
    virtual BOOL OnTypedChar(WCHAR ch, int* textPos);
    virtual void DrawScene(CDC* dc) = 0;
    virtual void SetSpeedLevel(int level);
    virtual void SetDensityLevel(int level);
    virtual void EnableSound(BOOL on);
    virtual void SelectGameMusic(CMusicPlayer* player);

    void SetAutoAdjust(BOOL on) { m_pModel->m_bAutoAdjust = on ? TRUE : FALSE; }
    // Each formatted with "%s"; NULL leaves a label as it is.
    void SetKeyLabels(const char* spaceLabel, const char* tabLabel);
    void Stop();
    // Kept, not copied: the text must outlive the game's use of it.
    void SetText(const WCHAR* text, int length) { m_pModel->SetText(text, length); }
    void Reset();
    void Redraw();

    // What the desk sets before it starts a game.
    void SetWrongKeysAccepted(BOOL on) { m_pModel->m_bAcceptWrongKeys = on ? TRUE : FALSE; }
    void SetWordMode(BOOL on) { m_pModel->m_bWordMode = on ? TRUE : FALSE; }
    BOOL IsStrictOrder() const { return m_pModel->m_bStrictOrder; }
    int GetScore() const { return m_pModel->m_nScore; }
    int GetErrorCount() const { return m_pModel->m_nErrors; }
    int GetState() const { return m_pModel->m_nState; }
    BOOL IsPaused() const { return m_pModel->m_bPaused; }
    int GetSpeedLevel() const { return m_pModel->m_nSpeedLevel; }
    int GetDensityLevel() const { return m_pModel->m_nDensityLevel; }
    BOOL IsTimerRunning() const { return m_nTimerId != 0; }
    CGameModel& Model() { return *m_pModel; }

    // Other services (tests): NULL restores the default. Not owned.
    void SetDeskLink(CGameDeskLink* link) { m_pDesk = link ? link : &CGameDeskLink::Default(); }
    void SetServices(IGameClock* clock, IGameRandom* random);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // TRUE when a resize to this size keeps the scene as it is (a size that is not positive, or
    // the size the scene already has).
    BOOL KeepsScene(int cx, int cy) const
    {
        return cx <= 0 || cy <= 0 ||
               (cx == m_pModel->m_nWidth && cy == m_pModel->m_nHeight && m_scene.GetSafeHandle() && m_backBuffer.GetSafeHandle());
    }
    // Called first in the derived constructor, once the model exists.
    void UseModel() { SetServices(nullptr, nullptr); }

    // The WAV file of a sound code under Sound\game, NULL for none.
    virtual const char* SoundFileName(int code) const { return nullptr; }

    // IGameEvents.
    void PlayGameSound(int code) override;
    void ChargeMissDelay(int textPos, int milliseconds) override;
    void GameOver() override;

    // The letter fonts of the alien, balloon, rescue and hit-rats games.
    void SetSharedFonts(const char* cjkFace, const char* latinFace);
    // A sheet and its mask selected into memory DCs for one scene.
    struct SheetDCs {
        CDC sheet, mask;
        HGDIOBJ oldSheet = nullptr, oldMask = nullptr;
        SheetDCs(HDC target, HBITMAP sheetBmp, HBITMAP maskBmp);
        ~SheetDCs();
        BOOL Ok() const { return oldSheet != nullptr; }
    };
    // Loads a bitmap resource and makes its mask from the colour of its top-left pixel.
    static BOOL LoadSheet(UINT id, CBitmap& sheet, CBitmap* mask, BOOL dibSection = FALSE);
    static BOOL MakeMask(HBITMAP sheet, CBitmap& mask);
    // A sprite cell drawn transparently: XOR with the sheet, AND with the mask, XOR again.
    static void DrawMasked(CDC& dc, int x, int y, int w, int h, HDC sheet, HDC mask, int sx, int sy);
    // The sprite sheet of the alien, balloon, rescue and hit-rats games: loads it and its mask
    // (once), counts its frames per row of frameWidth pixels, builds the model's kinds and gives
    // every kind the two bitmaps. A sheet that does not load leaves the kinds without bitmaps.
    void LoadSpriteSheet(UINT id, int frameWidth, BOOL dibSection = FALSE);
    // The base resize, then a new scene bitmap (not drawn yet) for a size that does not keep the
    // scene. FALSE when the scene is kept, or no bitmap could be made (the old one stays).
    BOOL RemakeScene(int cx, int cy);
    // Draws the background of a scene bitmap of cx x cy: the fill, then paint with the picture
    // selected, once the picture is loaded from pictureId (kept for later sizes). Without the
    // picture the scene is the fill alone.
    using ScenePainter = std::function<void(CDC& scene, CDC& picture, SIZE pictureSize)>;
    void PaintScene(int cx, int cy, COLORREF fill, UINT pictureId, CBitmap& picture, const ScenePainter& paint);
    // The scene bitmap over the whole back buffer, or the fill while there is none.
    void CopyScene(CDC& dc, COLORREF fill);
    // The character of a target centred in its box: Tab and blank as their labels and CR/LF as
    // the Enter arrow on a white box, any other character in the letter font of its code.
    void DrawTargetChar(CDC& dc, const RECT& box, WCHAR ch, COLORREF color);
    // The letter of a code: below 256 the Latin font, else the CJK font.
    CFont& LetterFont(WCHAR ch) { return ch < 256 ? m_latinFont : m_cjkFont; }
    // "Score:" and the score, as "%s%d".
    CString ScoreText() const;
    // A string of the string file or the built-in table; FALSE when neither has it.
    static BOOL LoadGameString(int id, CString& out, const char* def = nullptr);
    // The program folder with its trailing backslash.
    static CString ProgramFolder();
    // "%smusic\game\<name>" added to the player's game playlist.
    static void AddMusic(CMusicPlayer* player, const char* name);

    CGameModel* m_pModel;
    CBitmap m_backBuffer;
    CBitmap m_scene;
    CBitmap m_sprites, m_mask;
    int m_nFramesPerRow = 1;
    CPointFont m_latinFont, m_cjkFont;
    CPointFont m_scoreFont, m_labelFont, m_smallFont;
    COLORREF m_hudColor = RGB(255, 255, 255);
    int m_nLetterSize = 120;
    int m_nTickInterval = 50;
    UINT_PTR m_nTimerId = 0;
    CString m_tabLabel = "Tab";
    CString m_spaceLabel = "SP";
    COLORREF m_shadowColor = 0x808080;

private:
    void OnTimer(UINT_PTR id);
    void OnPaint();
    void OnGameOverPosted();

    CSystemGameClock m_systemClock;
    CGameRandom m_random;
    CGameDeskLink* m_pDesk;
    BOOL m_bGameOverPosted = FALSE;
};
