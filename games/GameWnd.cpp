/*
 * Gives a game model its window: a tick timer, an event sink and a picture kept in a back buffer.
 * WM_TIMER leads through OnTimer to Tick, and when that reports a change, Redraw has the derived
 * DrawScene paint the buffer, which WM_PAINT later copies to the screen. Sounds, miss charges and
 * the end of the game come back from the model as events. The rest helps derived games draw sheets
 * with masks, scene bitmaps and letters. ResizeScene must have made the back buffer before
 * anything shows, since Redraw and OnPaint both give up without it.
 */
#include "GameWnd.h"
#include "../app/DrawHelpers.h"
#include "../app/PathHelpers.h"
#include "../app/AppServices.h"
#include "../desk/content/CodePageText.h"
#include "../desk/MusicPlayer.h"
#include "../skin/TypingAspect.h"
#include <mmsystem.h>
#include <string>

namespace {
// A game over raised inside a tick, delivered after it.
const UINT WM_GAME_OVER_POSTED = WM_APP + 0x47;

// The cast is unchecked, so the process's CWinApp has to be a CAppServices. Callers test for null
// and go on without an application object.
CAppServices* App()
{
    return static_cast<CAppServices*>(CWinApp::GetApp());
}
}

CGameWnd::CGameWnd(CGameModel* model) : m_pModel(model), m_pDesk(&CGameDeskLink::Default()) {}

CGameWnd::~CGameWnd()
{
    // The derived part, and the model in it, is already gone here. Messages sent by the
    // destruction reach this class's WindowProc, whose WM_DESTROY case touches only the timer and
    // not the model.
    if (IsWindow()) DestroyWindow();
}

void CGameWnd::SetServices(IGameClock* clock, IGameRandom* random)
{
    m_pModel->SetServices(clock ? clock : &m_systemClock, random ? random : &m_random, this);
}

int CGameWnd::GetObjectCount() { return m_pModel->GetObjectCount(); }

void CGameWnd::Start()
{
    // Cleared before the new game runs, so a game over message still queued from the previous game
    // is ignored when it arrives.
    m_bGameOverPosted = FALSE;
    m_pModel->Start();
    // An existing timer is kept, so starting twice does not lose the first id. Without sprites
    // there is no timer and so no tick.
    if (m_pModel->m_bSpritesLoaded && !m_nTimerId && IsWindow())
        m_nTimerId = SetTimer(IDT_GAMETICK, static_cast<UINT>(m_nTickInterval));
}

BOOL CGameWnd::SetPaused(BOOL pause)
{
    m_pModel->SetPaused(pause);
    Redraw();
    return TRUE;
}

void CGameWnd::ResizeScene(int cx, int cy)
{
    if (cx <= 0 || cy <= 0) return;
    if (cx == m_pModel->m_nWidth && cy == m_pModel->m_nHeight && m_backBuffer.GetSafeHandle()) return;
    CClientDC screen(nullptr);
    if (!screen.GetSafeHdc()) return;
    CBitmap fresh;
    // The new bitmap is made before anything is replaced: if it fails, the old buffer and the
    // model's old size stay together.
    if (!fresh.CreateCompatibleBitmap(screen, cx, cy)) return;
    m_backBuffer.Attach(fresh.Detach());
    m_pModel->Resize(cx, cy);
}

BOOL CGameWnd::Tick() { return m_pModel->Tick(); }
WCHAR CGameWnd::GetExpectedChar(int index) { return m_pModel->GetExpectedChar(index); }
BOOL CGameWnd::OnTypedChar(WCHAR ch, int* textPos) { return m_pModel->OnTypedChar(ch, textPos); }
void CGameWnd::SetSpeedLevel(int level) { m_pModel->SetSpeedLevel(level); }
void CGameWnd::SetDensityLevel(int level) { m_pModel->SetDensityLevel(level); }
void CGameWnd::EnableSound(BOOL on) { m_pModel->m_bSoundOn = on ? TRUE : FALSE; }

void CGameWnd::SelectGameMusic(CMusicPlayer* player)
{
    // The base only empties the list; a game with music of its own has to add tracks afterwards,
    // for which AddMusic is there.
    if (player) player->ClearGamePlaylist();
}

void CGameWnd::SetKeyLabels(const char* spaceLabel, const char* tabLabel)
{
    if (spaceLabel) m_spaceLabel.Format("%s", spaceLabel);
    if (tabLabel) m_tabLabel.Format("%s", tabLabel);
}

void CGameWnd::Stop()
{
    m_pModel->Stop();
    if (m_nTimerId && IsWindow()) KillTimer(m_nTimerId);
    m_nTimerId = 0;
    Redraw();
}

void CGameWnd::Reset()
{
    // LoadSprites is the derived game's; it comes first so that the model resets with its kinds in
    // place and Redraw has sheets to draw from.
    LoadSprites();
    m_pModel->Reset();
    m_bGameOverPosted = FALSE;
    Redraw();
}

void CGameWnd::Redraw()
{
    if (!IsWindow() || !m_backBuffer.GetSafeHandle()) return;
    CClientDC wnd(m_hWnd);
    CDC mem;
    if (!wnd.GetSafeHdc() || !mem.CreateCompatibleDC(wnd)) return;
    HGDIOBJ old = mem.SelectObject(m_backBuffer);
    DrawScene(&mem);
    // A bitmap can be selected into only one DC at a time, so it must be released here before
    // OnPaint can select it.
    mem.SelectObject(old);
    Invalidate(TRUE);
}

LRESULT CGameWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the back buffer covers the whole window
    case WM_DESTROY:
        if (m_nTimerId) KillTimer(m_nTimerId);
        // Zeroed so that a later Stop does not kill the timer a second time.
        m_nTimerId = 0;
        break;
    case WM_GAME_OVER_POSTED:
        OnGameOverPosted();
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CGameWnd::OnTimer(UINT_PTR id)
{
    if (id != IDT_GAMETICK) return;
    if (!m_pModel->IsPlaying() || m_pModel->m_bPaused || m_pModel->m_bInTick) return;
    if (Tick()) Redraw();
}

void CGameWnd::OnPaint()
{
    // Built even when there is no buffer: BeginPaint validates the window, and without it Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(m_hWnd);
    if (!m_backBuffer.GetSafeHandle()) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) return;
    HGDIOBJ old = mem.SelectObject(m_backBuffer);
    CAppServices* app = App();
    HPALETTE oldPal = app && app->m_pAspect ? app->m_pAspect->SelectAspectPalette(dc) : nullptr;
    // Buffer and client area share their coordinates, so the invalid rectangle serves as source
    // and target alike.
    const RECT& rc = dc.m_ps.rcPaint;
    dc.BitBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem, rc.left, rc.top, SRCCOPY);
    mem.SelectObject(old);
    if (oldPal) dc.SelectPalette(oldPal, FALSE);
}

void CGameWnd::PlayGameSound(int code)
{
    // The sound plays asynchronously, so the tick does not wait for it, and a missing file stays
    // silent because of SND_NODEFAULT.
    if (!m_pModel->m_bSoundOn) return;
    const char* name = SoundFileName(code);
    if (!name) return;
    CString path;
    MakeFullPath(path, ProgramFolder(), CString("Sound\\game\\") + name);
    ::PlaySoundA(path, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void CGameWnd::ChargeMissDelay(int textPos, int milliseconds) { m_pDesk->ChargeMissDelay(textPos, milliseconds); }

void CGameWnd::GameOver()
{
    // The desk ends the exercise on it, which stops this game and may open the result sheet and
    // start another game: none of that may happen inside the tick that is still running.
    if (m_bGameOverPosted) return;
    // Stays set until Start or Reset, so one game posts at most one message however often the
    // model raises its end.
    m_bGameOverPosted = TRUE;
    if (IsWindow()) PostMessage(WM_GAME_OVER_POSTED);
}

void CGameWnd::OnGameOverPosted()
{
    // A game stopped or reset since then has nothing to end.
    if (!m_bGameOverPosted || m_pModel->m_nState != GAME_RUNNING) return;
    m_pDesk->OnGameOver();
}

void CGameWnd::SetSharedFonts(const char* cjkFace, const char* latinFace)
{
    LOGFONTA lf = {};
    lf.lfHeight = m_nLetterSize;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    // An empty face name counts like NULL. The copy is cut to LF_FACESIZE including the
    // terminator, and the same LOGFONT then serves the CJK font with only the face changed.
    lstrcpynA(lf.lfFaceName, latinFace && *latinFace ? latinFace : "Arial", LF_FACESIZE);
    m_latinFont.DeleteObject();
    m_latinFont.CreatePointFontIndirect(&lf, TRUE);
    lstrcpynA(lf.lfFaceName, cjkFace && *cjkFace ? cjkFace : "\xCB\xCE\xCC\xE5", LF_FACESIZE);
    m_cjkFont.DeleteObject();
    m_cjkFont.CreatePointFontIndirect(&lf, TRUE);
}

BOOL CGameWnd::MakeMask(HBITMAP sheet, CBitmap& mask)
{
    BITMAP bm;
    if (!sheet || !::GetObjectA(sheet, sizeof bm, &bm)) return FALSE;
    CClientDC screen(nullptr);
    CDC src, dst;
    if (!src.CreateCompatibleDC(screen) || !dst.CreateCompatibleDC(screen)) return FALSE;
    CBitmap made;
    if (!made.CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr)) return FALSE;
    HGDIOBJ oldSrc = src.SelectObject(sheet);
    HGDIOBJ oldDst = dst.SelectObject(made);
    // Pixels of the key colour become 1 (kept screen), all others 0 (the sprite).
    src.SetBkColor(src.GetPixel(0, 0));
    dst.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    // Both bitmaps leave their DCs before the mask is handed over, because SheetDCs will select
    // them again for drawing.
    src.SelectObject(oldSrc);
    dst.SelectObject(oldDst);
    mask.Attach(made.Detach());
    return TRUE;
}

CGameWnd::SheetDCs::SheetDCs(HDC target, HBITMAP sheetBmp, HBITMAP maskBmp)
{
    if (!sheetBmp || !sheet.CreateCompatibleDC(target)) return;
    // A missing mask does not matter to Ok, which looks at the sheet alone; PaintScene and
    // CopyScene rely on that and pass none.
    if (maskBmp && mask.CreateCompatibleDC(target)) oldMask = mask.SelectObject(maskBmp);
    oldSheet = sheet.SelectObject(sheetBmp);
}

CGameWnd::SheetDCs::~SheetDCs()
{
    // The destructor body runs before the CDC members are destroyed, so the bitmaps are out of the
    // DCs by the time those go.
    if (oldSheet) sheet.SelectObject(oldSheet);
    if (oldMask) mask.SelectObject(oldMask);
}

BOOL CGameWnd::LoadSheet(UINT id, CBitmap& sheet, CBitmap* mask, BOOL dibSection)
{
    // Sheet and mask are checked separately: if only the mask failed last time, the next call
    // keeps the sheet and retries the mask.
    if (!sheet.GetSafeHandle()) {
        HANDLE h = ::LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                dibSection ? LR_CREATEDIBSECTION : 0);
        if (!h) return FALSE;
        sheet.Attach(h);
    }
    if (mask && !mask->GetSafeHandle() && !MakeMask(sheet, *mask)) return FALSE;
    return TRUE;
}

void CGameWnd::LoadSpriteSheet(UINT id, int frameWidth, BOOL dibSection)
{
    LoadSheet(id, m_sprites, &m_mask, dibSection);
    // Whole frames only: a sheet 320 pixels wide with frames of 40 gives 8 per row. Without a
    // sheet the count keeps its former value.
    if (m_sprites.GetSafeHandle()) m_nFramesPerRow = m_sprites.GetSize().cx / frameWidth;
    m_pModel->BuildKinds();
    for (int i = 0; i < m_pModel->m_nKinds; ++i) {
        m_pModel->m_kinds[i].sprite = m_sprites;
        m_pModel->m_kinds[i].mask = m_mask;
    }
}

BOOL CGameWnd::RemakeScene(int cx, int cy)
{
    // Asked before the resize, which brings the model to the new size; afterwards an old scene
    // bitmap would seem to fit and would be kept.
    BOOL keep = KeepsScene(cx, cy);
    // Named with its class so that a derived ResizeScene that calls RemakeScene is not entered
    // again.
    CGameWnd::ResizeScene(cx, cy);
    if (keep) return FALSE;
    CClientDC screen(nullptr);
    CBitmap scene;
    if (!scene.CreateCompatibleBitmap(screen, cx, cy)) return FALSE;
    m_scene.Attach(scene.Detach());
    return TRUE;
}

void CGameWnd::PaintScene(int cx, int cy, COLORREF fill, UINT pictureId, CBitmap& picture, const ScenePainter& paint)
{
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    HGDIOBJ old = dc.SelectObject(m_scene);
    dc.FillSolidRect(0, 0, cx, cy, fill);
    if (picture.GetSafeHandle() || LoadSheet(pictureId, picture, nullptr)) {
        SheetDCs pic(dc, picture, nullptr);
        paint(dc, pic.sheet, picture.GetSize());
    }
    dc.SelectObject(old);
}

void CGameWnd::CopyScene(CDC& dc, COLORREF fill)
{
    int w = m_pModel->m_nWidth, h = m_pModel->m_nHeight;
    SheetDCs scene(dc, m_scene, nullptr);
    if (scene.Ok()) dc.BitBlt(0, 0, w, h, scene.sheet, 0, 0, SRCCOPY);
    else dc.FillSolidRect(0, 0, w, h, fill);
}

void CGameWnd::DrawMasked(CDC& dc, int x, int y, int w, int h, HDC sheet, HDC mask, int sx, int sy)
{
    // A monochrome source is drawn with the text colour for 0 bits and the background colour for 1
    // bits, so these two make the mask pure black and white.
    COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    COLORREF oldBk = dc.SetBkColor(RGB(255, 255, 255));
    dc.BitBlt(x, y, w, h, sheet, sx, sy, SRCINVERT);
    // With screen 0x0F and sheet 0x3C the first XOR gives 0x33. Where the mask is 1 this keeps
    // 0x33 and the last XOR returns 0x0F, the screen; where it is 0 this clears it and the last
    // XOR leaves 0x3C, the sprite.
    dc.BitBlt(x, y, w, h, mask, sx, sy, SRCAND);
    dc.BitBlt(x, y, w, h, sheet, sx, sy, SRCINVERT);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
}

void CGameWnd::DrawTargetChar(CDC& dc, const RECT& box, WCHAR ch, COLORREF color)
{
    RECT rc = box;
    int oldMode = dc.SetBkMode(TRANSPARENT);
    if (ch == L'\t' || ch == L' ') {
        dc.FillSolidRect(rc, RGB(255, 255, 255));
        CSelectObject font(dc, m_smallFont.GetSafeHandle());
        // Labels use the shadow colour; the colour passed in applies to letters and the Enter
        // arrow only.
        COLORREF old = dc.SetTextColor(m_shadowColor);
        const CString& label = ch == L'\t' ? m_tabLabel : m_spaceLabel;
        dc.DrawText(label, label.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SetTextColor(old);
    } else if (ch == L'\r' || ch == L'\n') {
        dc.FillSolidRect(rc, RGB(255, 255, 255));
        // Two thirds of the box height, at least 8: a box 30 high gets an arrow of 20, starting 5
        // below its top.
        int h = (rc.bottom - rc.top) * 2 / 3;
        if (h < 8) h = 8;
        CPen pen(PS_SOLID, 1, color);
        CSelectObject sel(dc, pen.GetSafeHandle());
        DrawEnterGlyph(dc, (rc.left + rc.right) / 2 - 4, (rc.top + rc.bottom - h) / 2, h);
    } else {
        // One character may become two bytes in the ANSI code page, so the length comes from the
        // converted string.
        std::string bytes = WideCharToAnsi(ch);
        CSelectObject font(dc, LetterFont(ch).GetSafeHandle());
        COLORREF old = dc.SetTextColor(color);
        dc.DrawText(bytes.c_str(), static_cast<int>(bytes.size()), &rc,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        dc.SetTextColor(old);
    }
    dc.SetBkMode(oldMode);
}

CString CGameWnd::ScoreText() const
{
    CString label, out;
    LoadGameString(56002, label, "Score:");
    out.Format("%s%d", label.GetString(), m_pModel->m_nScore);
    return out;
}

BOOL CGameWnd::LoadGameString(int id, CString& out, const char* def)
{
    CAppServices* app = App();
    // Sources in order: the application's string file, or without an application the built-in
    // table, then the default, which still returns FALSE.
    if (app) return app->m_strRes.GetString(out, id, def);
    if (CStringRes::GetTableString(id, out)) return TRUE;
    out = def;
    return FALSE;
}

CString CGameWnd::ProgramFolder()
{
    CAppServices* app = App();
    if (app && app->m_szAppFolder[0]) return CString(app->m_szAppFolder);
    CString folder;
    GetProgramFolder(folder);
    return folder;
}

void CGameWnd::AddMusic(CMusicPlayer* player, const char* name)
{
    if (!player) return;
    CString path;
    // The file path is joined without a separator, so ProgramFolder has to end in a backslash.
    path.Format("%smusic\\game\\%s", ProgramFolder().GetString(), name);
    player->AddGameTrack(path);
}
