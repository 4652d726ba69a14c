/*
 * Paints the rescue game from the state in m_game and supplies its sounds, strings and music. The
 * terrain is costly to compose, so DrawMap renders it into the scene bitmap only while the model's
 * m_bMapDrawn is FALSE. A new map or a new scene bitmap clears that flag. DrawScene calls DrawMap
 * first, copies the scene, then adds the sprites, the character boxes, the score and the error
 * count.
 */
#include "SaveGameWnd.h"
#include "../app/DrawHelpers.h"

CSaveGameWnd::CSaveGameWnd() : CGameWnd(&m_game)
{
    UseModel();
    m_hudColor = RGB(255, 255, 255);
    m_latinFont.CreatePointFont(120, "Arial", TRUE);
    m_cjkFont.CreatePointFont(120, "\xCB\xCE\xCC\xE5", TRUE);
    m_scoreFont.CreatePointFont(110, "Tahoma", TRUE);
    m_smallFont.CreatePointFont(80, "Tahoma", FALSE);
}

const char* CSaveGameWnd::SoundFileName(int code) const
{
    return code == SAVE_SOUND_RESCUE ? "save_ok.wav" : code == SAVE_SOUND_CRASH ? "save_crash.wav" : nullptr;
}

BOOL CSaveGameWnd::LoadSprites()
{
    if (m_game.m_bSpritesLoaded) return TRUE;
    // The terrain is loaded without a mask, as DrawMap copies its tiles either opaquely or with
    // TransparentBlit.
    LoadSheet(IDB_SAVE_TERRAIN, m_terrain, nullptr, TRUE);
    LoadSpriteSheet(IDB_SAVE_SPRITES, SAVE_FRAME, TRUE);
    return TRUE;
}

void CSaveGameWnd::ResizeScene(int cx, int cy)
{
    if (RemakeScene(cx, cy)) m_game.m_bMapDrawn = FALSE;     // a new scene bitmap holds no map yet
}

void CSaveGameWnd::DrawMap()
{
    // Leaving here or at the failed DC below keeps the flag FALSE, so the next paint tries again.
    if (m_game.m_bMapDrawn || !m_scene.GetSafeHandle()) return;
    CClientDC screen(nullptr);
    CDC dc;
    if (!dc.CreateCompatibleDC(screen)) return;
    HGDIOBJ old = dc.SelectObject(m_scene);
    dc.FillSolidRect(0, 0, m_game.m_nWidth, m_game.m_nHeight, RGB(0, 0, 0));
    SheetDCs tiles(dc, m_terrain, nullptr);
    if (tiles.Ok()) {
        for (int r = 0; r < SAVE_MAP_SIZE; ++r) {
            for (int c = 0; c < SAVE_MAP_SIZE; ++c) {
                // The whole map is drawn even when the scene shows fewer cells; the bitmap clips
                // the rest.
                WORD cell = m_game.m_map[r][c];
                int x = c * SAVE_CELL, y = SAVE_MAP_TOP + r * SAVE_CELL;
                int high = CSaveGame::High(cell), low = CSaveGame::Low(cell);
                if (high == 9 || high == 10) {
                    // Tile numbers start at 1 and the sheet has five tiles in a row: 9 becomes
                    // index 8, cut from column 3, row 1, at (288, 96). This layer is opaque and
                    // goes first, so the ground piece can lie over it.
                    int t = high - 1;
                    dc.BitBlt(x, y, SAVE_CELL, SAVE_CELL, tiles.sheet, (t % 5) * SAVE_CELL, (t / 5) * SAVE_CELL, SRCCOPY);
                }
                if (low >= 1 && low <= 8) {
                    int t = low - 1;
                    TransparentBlit(dc, x, y, SAVE_CELL, SAVE_CELL, tiles.sheet, (t % 5) * SAVE_CELL, (t / 5) * SAVE_CELL);
                }
            }
        }
    }
    // The scene must leave this DC before CopyScene uses it, since a bitmap can be selected into
    // only one memory DC at a time.
    dc.SelectObject(old);
    // Set even when the tile sheet could not be selected, so the black scene then stays until the
    // next map or resize.
    m_game.m_bMapDrawn = TRUE;
}

void CSaveGameWnd::DrawScene(CDC* pdc)
{
    if (!m_game.m_pText) return;
    CDC& dc = *pdc;
    int w = m_game.m_nWidth;
    // Must precede CopyScene, or the frame would still show the previous wave's terrain.
    DrawMap();
    CopyScene(dc, RGB(0, 0, 0));
    SheetDCs sprites(dc, m_sprites, m_mask);
    // Without a usable sprite sheet this loop is skipped, but the boxes and texts below are still
    // drawn and the game stays playable.
    for (int i = 0; sprites.Ok() && i < m_game.m_nObjects; ++i) {
        const GameObject& o = m_game.m_objects[i];
        POINT p = SheetFramePos(o.frame, m_nFramesPerRow, SAVE_FRAME, SAVE_FRAME);
        DrawMasked(dc, o.x, o.y, SAVE_FRAME, SAVE_FRAME, sprites.sheet, sprites.mask, p.x, p.y);
    }
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CSelectObject pen(dc, black.GetSafeHandle());
    CSelectObject brush(dc, ::GetStockObject(WHITE_BRUSH));
    for (int i = 0; i < m_game.m_nObjects; ++i) {
        const GameObject& o = m_game.m_objects[i];
        // The rescuer, signs and explosions carry no character to type, so they get no box.
        if (o.state != SAVE_WAITING) continue;
        const GameObjectKind& k = m_game.m_kinds[o.kind];
        RECT box = {o.x + k.letterLeft, o.y + k.letterTop, o.x + k.letterRight, o.y + k.letterBottom};
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
        // Shrunk by the one-pixel border so that drawing the character does not paint over the
        // frame.
        RECT inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        DrawTargetChar(dc, inner, m_game.TextAt(o.textPos), k.letterColor);
    }
    dc.SetBkMode(TRANSPARENT);
    CSelectObject font(dc, m_scoreFont.GetSafeHandle());
    dc.SetTextColor(m_hudColor);
    CString score = ScoreText();
    dc.TextOut(10, 10, score, score.GetLength());
    CString label, missed;
    LoadGameString(56004, label, "Missed:");
    missed.Format("%s%d", label.GetString(), m_game.m_nErrors);
    // The right edge stays 30 pixels inside the scene, and the text grows leftwards as the count
    // gains digits.
    RECT rc = {0, 10, w - 30, 40};
    dc.DrawText(missed, missed.GetLength(), &rc, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

BOOL CSaveGameWnd::GetGameInfo(CString* name, CString* description, int* image)
{
    // The second load runs even if the first one fails, so both strings are filled where possible.
    BOOL a = LoadGameString(57001, *name, "Rescue");
    BOOL b = LoadGameString(57005, *description, "");
    *image = 1;
    return a && b;
}

void CSaveGameWnd::SelectGameMusic(CMusicPlayer* player)
{
    CGameWnd::SelectGameMusic(player);
    AddMusic(player, "bk_save.mid");
}
