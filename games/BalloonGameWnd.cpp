/*
 * Paints the balloon game and supplies its sounds, names and music, while the rules run in m_game.
 * ResizeScene prepares sky and ground when the size changes; DrawScene starts from that picture
 * and lays clouds, balloons, remaining lives and score over it, in that order. Sheets that cannot
 * be used are skipped, so the score still appears without them.
 */
#include "BalloonGameWnd.h"
#include "../app/DrawHelpers.h"

namespace {
const COLORREF kSky = 0xFBF0DB;
}

CBalloonGameWnd::CBalloonGameWnd() : CGameWnd(&m_game)
{
    // The base receives the address of m_game before that member is constructed; only here in the
    // body does the game exist.
    UseModel();
    m_nLetterSize = 140;
    m_nTickInterval = 10;
    m_hudColor = 0x0461B8;
    m_scoreFont.CreatePointFont(110, "Times New Roman", TRUE);
    m_smallFont.CreatePointFont(80, "Tahoma", FALSE);
    SetSharedFonts(nullptr, nullptr);
}

const char* CBalloonGameWnd::SoundFileName(int code) const
{
    switch (code) {
    case BALLOON_SOUND_HIT: return "BALLOON_hit.wav";
    case BALLOON_SOUND_WRONG: return "BALLOON_err.wav";
    case BALLOON_SOUND_MISS: return "BALLOON_explode.wav";
    case BALLOON_SOUND_UPGRADE: return "BALLOON_upgrade.wav";
    }
    return nullptr;
}

BOOL CBalloonGameWnd::LoadSprites()
{
    if (m_game.m_bSpritesLoaded) return TRUE;
    // After a failed load the size stays 0 by 0, and the height test in DrawScene then leaves the
    // clouds out.
    if (LoadSheet(IDB_BALLOON_CLOUD, m_cloud, nullptr)) m_cloudSize = m_cloud.GetSize();
    LoadSpriteSheet(IDB_BALLOON_SPRITES, BALLOON_FRAME);
    m_game.SetSpeedLevel(m_game.m_nSpeedLevel);
    return TRUE;
}

void CBalloonGameWnd::ResizeScene(int cx, int cy)
{
    if (!RemakeScene(cx, cy)) return;
    // The sky, and the ground tiled along the bottom edge.
    PaintScene(cx, cy, kSky, IDB_BALLOON_GROUND, m_ground, [cx, cy](CDC& dc, CDC& ground, SIZE g) {
        // A tile width of 0 would never advance x, hence the test on g.cx. With 300 pixel tiles
        // and a width of 800, copies start at 0, 300 and 600.
        for (int x = 0; g.cx > 0 && x < cx; x += g.cx) dc.BitBlt(x, cy - g.cy, g.cx, g.cy, ground, 0, 0, SRCCOPY);
    });
}

void CBalloonGameWnd::DrawScene(CDC* pdc)
{
    if (!m_game.m_pText) return;
    CDC& dc = *pdc;
    int w = m_game.m_nWidth, h = m_game.m_nHeight;
    CopyScene(dc, kSky);
    {
        SheetDCs cloud(dc, m_cloud, nullptr);
        // The sheet holds one cloud in its upper 118 rows and another below, so a height of 118 or
        // less leaves nothing for the second.
        if (cloud.Ok() && m_cloudSize.cy > 118) {
            int cxp = m_game.m_nCloudX, cyp = m_game.m_nCloudY;
            TransparentBlit(dc, cxp, cyp, m_cloudSize.cx, 118, cloud.sheet, 0, 0);
            TransparentBlit(dc, cxp - 5 * cyp - 450, cyp + 20, m_cloudSize.cx * 2 / 3, m_cloudSize.cy - 118,
                            cloud.sheet, 0, 118);
        }
    }
    SheetDCs sprites(dc, m_sprites, m_mask);
    if (sprites.Ok()) {
        // Flying balloons are drawn in the second pass, so they and their characters lie above
        // those bursting or popping.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < m_game.m_nObjects; ++i) {
                const GameObject& o = m_game.m_objects[i];
                if ((o.state == BALLOON_FLYING) != (pass == 1)) continue;
                int colour = CBalloonGame::Colour(o);
                POINT p;
                // Popping frames are packed four to a colour and wrap over the rows; for the other
                // states the colour picks a whole row. Frame 1 of colour 2 when flying is thus 148
                // pixels below frame 1 of colour 0.
                if (o.state == BALLOON_POPPING) {
                    p = SheetFramePos(o.frame + 4 * colour, m_nFramesPerRow, BALLOON_FRAME, BALLOON_FRAME);
                } else {
                    p = SheetFramePos(o.frame, m_nFramesPerRow, BALLOON_FRAME, BALLOON_FRAME);
                    p.y += colour * BALLOON_FRAME;
                }
                DrawMasked(dc, o.x, o.y, BALLOON_FRAME, BALLOON_FRAME, sprites.sheet, sprites.mask, p.x, p.y);
                if (pass == 1) {
                    const GameObjectKind& k = m_game.m_kinds[o.kind];
                    RECT box = {o.x + k.letterLeft, o.y + k.letterTop, o.x + k.letterRight, o.y + k.letterBottom};
                    DrawTargetChar(dc, box, m_game.TextAt(o.textPos), k.letterColor);
                }
            }
        }
        // The icons fill from the right edge: after 4 misses two remain, at w - 26 and w - 52.
        for (int i = 0; i < GAME_MISSES_TO_END - m_game.Misses(); ++i)
            DrawMasked(dc, w - (i + 1) * 26, h - 70, 24, 24, sprites.sheet, sprites.mask, 74, 518);
    }
    dc.SetBkMode(TRANSPARENT);
    CSelectObject font(dc, m_scoreFont.GetSafeHandle());
    dc.SetTextColor(m_hudColor);
    CString score = ScoreText();
    dc.TextOut(10, 10, score, score.GetLength());
}

BOOL CBalloonGameWnd::GetGameInfo(CString* name, CString* description, int* image)
{
    // Two separate calls, because joining them with && would leave the description unset when the
    // name fails to load.
    BOOL a = LoadGameString(57008, *name, "Balloon");
    BOOL b = LoadGameString(57009, *description, "");
    *image = 3;
    return a && b;
}

void CBalloonGameWnd::SelectGameMusic(CMusicPlayer* player)
{
    CGameWnd::SelectGameMusic(player);
    AddMusic(player, "bk_balloon.mid");
    AddMusic(player, "bk_balloon_2.mid");
}
