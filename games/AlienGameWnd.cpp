/*
 * Draws the alien game and supplies its pictures, texts and music, while the rules stay in m_game.
 * ResizeScene paints the black background and the base into a stored scene; DrawScene copies that
 * scene, then puts the objects, the lives left and the score over it, with DrawWord adding the
 * text of each word alien. Drawing reads the game's state and does not change it.
 */
#include "AlienGameWnd.h"
#include "../desk/content/CodePageText.h"
#include <string>

// The base constructor gets the address of m_game before that member is constructed, so the model
// is put to use only in the body, when it exists.
CAlienGameWnd::CAlienGameWnd() : CGameWnd(&m_game)
{
    UseModel();
    m_nLetterSize = 140;
    m_nTickInterval = 10;
    m_hudColor = RGB(255, 255, 255);
    m_scoreFont.CreatePointFont(110, "Tahoma", TRUE);
    m_smallFont.CreatePointFont(80, "Tahoma", FALSE);
    SetSharedFonts(nullptr, nullptr);
}

BOOL CAlienGameWnd::LoadSprites()
{
    if (m_game.m_bSpritesLoaded) return TRUE;
    // A null window asks for the screen's DC; if there is none, the call fails before anything is
    // loaded.
    CClientDC screen(nullptr);
    if (!screen.GetSafeHdc()) return FALSE;
    LoadSpriteSheet(IDB_ALIEN_SPRITES, ALIEN_FRAME_W);
    LoadSheet(IDB_ALIEN_BASE, m_base, nullptr);
    return TRUE;
}

void CAlienGameWnd::ResizeScene(int cx, int cy)
{
    if (!RemakeScene(cx, cy)) return;
    // Black, with the base at the left edge, vertically centred.
    PaintScene(cx, cy, RGB(0, 0, 0), IDB_ALIEN_BASE, m_base, [cy](CDC& dc, CDC& base, SIZE s) {
        dc.BitBlt(0, (cy - s.cy) / 2, s.cx, s.cy, base, 0, 0, SRCCOPY);
    });
}

void CAlienGameWnd::DrawWord(CDC& dc, const GameObject& o)
{
    const GameObjectKind& k = m_game.m_kinds[o.kind];
    int len = o.user[2];
    // Keeps the pointer and length below inside the text when the object's range does not fit it.
    if (o.textPos < 0 || o.textPos + len > m_game.m_nTextLength) return;
    const WCHAR* word = m_game.m_pText + o.textPos;
    bool locked = o.id == m_game.LockedId();
    int typed = locked ? m_game.TypedCount() : 0;
    // With 2 letters of "alien" typed, done is "al" and rest is "ien " with its added space.
    // Lengths are taken from the converted strings, as a character may become more than one byte.
    std::string done = WideToAnsi(word, typed), rest = WideToAnsi(word + typed, len - typed) + " ";
    // The font must be selected before measuring, or the box and the start of the second part
    // would not fit the drawn text.
    CSelectObject font(dc, LetterFont(word[0]).GetSafeHandle());
    SIZE a = dc.GetTextExtent(done.c_str(), static_cast<int>(done.size()));
    SIZE b = dc.GetTextExtent(rest.c_str(), static_cast<int>(rest.size()));
    int w = (done.empty() ? 0 : a.cx) + b.cx;
    // The box starts at the letter-box offset and is as wide as the word.
    int x = o.x + k.letterLeft, y = o.y + k.letterTop;
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    dc.FillSolidRect(x - 2, y, w + 4, b.cy, RGB(255, 255, 255));
    if (!done.empty()) {
        dc.SetTextColor(RGB(255, 0, 0));
        dc.TextOut(x, y, done.c_str(), static_cast<int>(done.size()));
        x += a.cx;
    }
    dc.SetTextColor(locked ? RGB(0, 0, 255) : k.letterColor);
    dc.TextOut(x, y, rest.c_str(), static_cast<int>(rest.size()));
}

void CAlienGameWnd::DrawScene(CDC* pdc)
{
    if (!m_game.m_pText) return;
    CDC& dc = *pdc;
    int w = m_game.m_nWidth, h = m_game.m_nHeight;
    CopyScene(dc, RGB(0, 0, 0));
    SheetDCs sprites(dc, m_sprites, m_mask);
    if (sprites.Ok()) {
        // Saucers and explosions are drawn in the first pass and word aliens in the second, so
        // words stay readable on top.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < m_game.m_nObjects; ++i) {
                const GameObject& o = m_game.m_objects[i];
                if ((o.state == ALIEN_WORD) != (pass == 1)) continue;
                POINT p = SheetFramePos(o.frame, m_nFramesPerRow, ALIEN_FRAME_W, ALIEN_FRAME_H);
                // Frame positions are worked out on a grid of 27-high frames for every state; only
                // the copied height grows to 37 for an explosion.
                int fh = o.state == ALIEN_EXPLODING ? ALIEN_EXPLOSION_H : ALIEN_FRAME_H;
                DrawMasked(dc, o.x, o.y, ALIEN_FRAME_W, fh, sprites.sheet, sprites.mask, p.x, p.y);
                if (pass == 1) DrawWord(dc, o);
            }
        }
        // Lives run leftwards from the corner: at a width of 800 the first is at x = 770, the next
        // at 740.
        for (int i = 0; i < GAME_MISSES_TO_END - m_game.Misses(); ++i)
            DrawMasked(dc, w - (i + 1) * 30, h - 30, 28, 28, sprites.sheet, sprites.mask, 0, 121);
    }
    // DrawWord leaves the DC opaque, which would put a filled box behind the score.
    dc.SetBkMode(TRANSPARENT);
    CSelectObject font(dc, m_scoreFont.GetSafeHandle());
    dc.SetTextColor(m_hudColor);
    CString score = ScoreText();
    RECT rc = {w - 100, 10, w - 10, 40};
    dc.DrawText(score, score.GetLength(), &rc, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

BOOL CAlienGameWnd::GetGameInfo(CString* name, CString* description, int* image)
{
    // Both strings are loaded before the results are combined, so a failed name does not keep the
    // description from being loaded.
    BOOL a = LoadGameString(57010, *name, "Attack of alien");
    BOOL b = LoadGameString(57011, *description, "");
    *image = 4;
    return a && b;
}

void CAlienGameWnd::SelectGameMusic(CMusicPlayer* player)
{
    CGameWnd::SelectGameMusic(player);
    AddMusic(player, "bk_alien.mid");
}
