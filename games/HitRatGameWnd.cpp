/*
 * Paints the hit rats game and supplies its sound names, strings and music, while m_game keeps the
 * rats, the score and the misses. ResizeScene prepares the background bitmap ahead of time.
 * DrawScene then copies that background for a frame and lays over it the rats, the boxes with
 * their characters, the lives left and the score, so later steps cover earlier ones. Rats and the
 * life icon are cut from one sprite sheet with its mask.
 */
#include "HitRatGameWnd.h"
#include "../app/DrawHelpers.h"

CHitRatGameWnd::CHitRatGameWnd() : CGameWnd(&m_game)
{
    UseModel();
    m_nLetterSize = 120;
    m_nTickInterval = 10;
    m_hudColor = RGB(255, 255, 255);
    m_scoreFont.CreatePointFont(110, "Tahoma", TRUE);
    m_smallFont.CreatePointFont(80, "Tahoma", FALSE);
    m_secondsFont.CreatePointFont(80, "Tahoma", TRUE);
    SetSharedFonts(nullptr, nullptr);
}

const char* CHitRatGameWnd::SoundFileName(int code) const
{
    switch (code) {
    case RAT_SOUND_HIT: return "hitrat_hit.wav";
    case RAT_SOUND_RUN: return "hitrat_run.wav";
    case RAT_SOUND_WRONG: return "hitrat_err.wav";
    case RAT_SOUND_UPGRADE: return "hitrat_upgrade.wav";
    }
    // Code 3 is not in the sound enumeration, so it ends here with null, as an unknown code does.
    return nullptr;
}

BOOL CHitRatGameWnd::LoadSprites()
{
    // The flag is kept in the model, so once it is set a repeated call leaves the loaded sheet
    // alone.
    if (m_game.m_bSpritesLoaded) return TRUE;
    LoadSpriteSheet(IDB_HITRAT_SPRITES, RAT_CELL);
    return TRUE;
}

void CHitRatGameWnd::ResizeScene(int cx, int cy)
{
    if (!RemakeScene(cx, cy)) return;
    // The field tiled over the scene, the two corner pictures over it.
    PaintScene(cx, cy, RGB(110, 175, 70), IDB_HITRAT_SCENE, m_pictures, [cx, cy](CDC& dc, CDC& pics, SIZE) {
        // The tiles go down first because the corner pictures are blitted with transparency and
        // let the field show through. Tiles that cross the right or bottom edge are clipped by the
        // bitmap.
        for (int y = 0; y < cy; y += 96)
            for (int x = 0; x < cx; x += 96) dc.BitBlt(x, y, 96, 96, pics, 0, 384, SRCCOPY);
        TransparentBlit(dc, 0, 0, 256, 240, pics, 0, 144);
        TransparentBlit(dc, cx - 280, 0, 280, 144, pics, 0, 0);
    });
}

void CHitRatGameWnd::DrawRat(CDC& dc, const GameObject& o, const SheetDCs& sprites)
{
    POINT p = SheetFramePos(o.frame, m_nFramesPerRow, RAT_CELL, RAT_CELL);
    DrawMasked(dc, o.x, o.y, RAT_CELL, RAT_CELL, sprites.sheet, sprites.mask, p.x, p.y);
}

void CHitRatGameWnd::DrawScene(CDC* pdc)
{
    if (!m_game.m_pText) return;
    CDC& dc = *pdc;
    int w = m_game.m_nWidth, h = m_game.m_nHeight;
    CopyScene(dc, RGB(110, 175, 70));
    SheetDCs sprites(dc, m_sprites, m_mask);
    if (!sprites.Ok()) return;
    // Pass 0 draws rats in the other states and pass 1 those that are up, so an up rat is not
    // covered by a neighbour climbing or running past.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < m_game.m_nObjects; ++i)
            if ((m_game.m_objects[i].state == RAT_UP) == (pass == 1)) DrawRat(dc, m_game.m_objects[i], sprites);
    DWORD now = m_game.ClockNow();
    CSelectObject brush(dc, ::GetStockObject(WHITE_BRUSH));
    CSelectObject pen(dc, ::GetStockObject(BLACK_PEN));
    for (int i = 0; i < m_game.m_nObjects; ++i) {
        const GameObject& o = m_game.m_objects[i];
        if (o.state != RAT_UP) continue;
        const GameObjectKind& k = m_game.m_kinds[o.kind];
        RECT box = {o.x + k.letterLeft, o.y + k.letterTop, o.x + k.letterRight, o.y + k.letterBottom};
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
        DrawTargetChar(dc, box, m_game.TextAt(o.textPos), k.letterColor);
        // Adding 500 rounds to the nearest second: 2499 ms shows 2 and 2500 ms shows 3. The
        // unsigned subtraction stays right when the tick counter wraps, and a spawn time ahead of
        // the clock is shown as 0.
        int seconds = (static_cast<int>(now - static_cast<DWORD>(o.spawnTime)) + 500) / 1000;
        if (seconds < 0) seconds = 0;
        char digit = static_cast<char>('0' + seconds);
        // The digit stands in a 10-pixel strip left of the rat, or right of it when the rat is too
        // near the left edge.
        int sx = o.x <= 10 ? o.x + RAT_CELL : o.x - 10;
        RECT srect = {sx, box.top, sx + 10, box.bottom};
        CSelectObject font(dc, m_secondsFont.GetSafeHandle());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText(&digit, 1, &srect, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    }
    // Icons run leftwards from the bottom right corner, 34 pixels apart: in a scene 800 wide they
    // start at 766, 732 and so on. At or past the miss limit the loop draws none.
    for (int i = 0; i < GAME_MISSES_TO_END - m_game.Misses(); ++i)
        DrawMasked(dc, w - (i + 1) * 34, h - 34, 32, 32, sprites.sheet, sprites.mask, 240, 144);
    dc.SetBkMode(TRANSPARENT);
    CSelectObject font(dc, m_scoreFont.GetSafeHandle());
    dc.SetTextColor(m_hudColor);
    CString score = ScoreText();
    dc.TextOut(10, 10, score, score.GetLength());
}

BOOL CHitRatGameWnd::GetGameInfo(CString* name, CString* description, int* image)
{
    // Both loads run before the results are joined, so a failed name does not keep the description
    // from being loaded.
    BOOL a = LoadGameString(57002, *name, "Hit rats");
    BOOL b = LoadGameString(57007, *description, "");
    *image = 2;
    return a && b;
}

void CHitRatGameWnd::SelectGameMusic(CMusicPlayer* player)
{
    CGameWnd::SelectGameMusic(player);
    AddMusic(player, "bk_hitrat.mid");
    AddMusic(player, "bk_hitrat_2.mid");
}
