/*
 * Paints the card game from the state in m_game and owns its bitmaps and fonts. LoadSprites loads
 * the sheets and creates the fonts; DrawScene then clears the whole scene, draws each card of the
 * row through DrawCard and puts the score on top. Card position, rise and state are only read
 * here; the one thing painting changes is the pointer's bobbing, kept in m_nBob and m_lastBob.
 */
#include "CardGameWnd.h"
#include "../app/DrawHelpers.h"
#include "../desk/content/CodePageText.h"
#include <string>

namespace {
// These three tables are indexed by faceSet and must keep the order of kCardFaces. Font sizes are
// in tenths of a point, so 140 means 14 points.
const int kLatinTenths[CARD_FACE_SETS] = {140, 200, 240};
const int kCjkTenths[CARD_FACE_SETS] = {110, 160, 200};
const UINT kFaceIds[CARD_FACE_SETS] = {IDB_CARD_SMALL, IDB_CARD_MIDDLE, IDB_CARD_LARGE};
}

CCardGameWnd::CCardGameWnd() : CGameWnd(&m_game)
{
    UseModel();
    m_nTickInterval = 30;
    m_hudColor = 0x5A7ADB;
    m_scoreFont.CreatePointFont(110, "Tahoma", TRUE);
    m_labelFont.CreatePointFont(90, "Tahoma", FALSE);
}

const char* CCardGameWnd::SoundFileName(int code) const
{
    return code == CARD_SOUND_HIT ? "card.wav" : code == CARD_SOUND_MISS ? "card_crash.wav" : nullptr;
}

BOOL CCardGameWnd::GetGameInfo(CString* name, CString* description, int* image)
{
    LoadGameString(57003, *name, "Card!");
    LoadGameString(57004, *description, "");
    *image = 0;
    return FALSE;
}

BOOL CCardGameWnd::LoadSprites()
{
    if (m_game.m_bSpritesLoaded) return TRUE;
    m_background = RGB(255, 255, 255);
    LoadSheet(IDB_CARD_SLOTS, m_slots, &m_slotMask);
    LoadSheet(IDB_CARD_CROSS, m_cross, &m_crossMask);
    LoadSheet(IDB_CARD_POINTER, m_pointer, nullptr);
    for (int i = 0; i < CARD_FACE_SETS; ++i) LoadSheet(kFaceIds[i], m_faces[i].face, nullptr);
    // BuildKinds sets the flag tested at the top, so later calls return at once. Failed loads do
    // not stop this; the drawing code checks each sheet instead.
    m_game.BuildKinds();
    // The constructor creates only the score and label fonts; the card fonts come from the stored
    // face names here, or from an earlier SetFonts.
    SetFonts(m_cjkFace, m_latinFace);
    return TRUE;
}

void CCardGameWnd::SetFonts(const char* cjkFace, const char* latinFace)
{
    // A null or empty name selects the fallback face, so both stored names are always usable for
    // creating fonts.
    m_latinFace = latinFace && *latinFace ? latinFace : "Arial";
    m_cjkFace = cjkFace && *cjkFace ? cjkFace : "\xCB\xCE\xCC\xE5";
    for (int i = 0; i < CARD_FACE_SETS; ++i) {
        m_faces[i].latin.DeleteObject();
        m_faces[i].latin.CreatePointFont(kLatinTenths[i], m_latinFace, TRUE, TRUE);
        m_faces[i].cjk.DeleteObject();
        m_faces[i].cjk.CreatePointFont(kCjkTenths[i], m_cjkFace, TRUE, TRUE);
    }
}

void CCardGameWnd::ResizeScene(int cx, int cy)
{
    RemakeScene(cx, cy);
}

void CCardGameWnd::DrawCard(CDC& dc, const GameCard& c, HDC face, BOOL pointed, const SheetDCs& slots,
                            const SheetDCs& cross, HDC pointer)
{
    const CardFaceGeometry& g = kCardFaces[c.faceSet];
    if (pointed && pointer) {
        DWORD now = GetTickCount();
        // The pointer moves one of 8 steps when at least 50 ms have passed, and only while being
        // painted. Its lift runs 0, 1, 2, 3, 5, 6, 7, 8 pixels and then drops back to 0. The
        // unsigned difference stays right when the tick counter wraps.
        if (now - m_lastBob >= 50) {
            m_nBob = (m_nBob + 1) % 8;
            m_lastBob = now;
        }
        TransparentBlit(dc, c.x + (g.width - 16) / 2, c.y - m_nBob * 10 / 8 - c.rise - 8, 16, 8, pointer, 0, 0);
    }
    // The slot is centred on the line c.y and drawn before the face, which then covers its upper
    // half and seems to stand in it.
    if (slots.Ok())
        DrawMasked(dc, c.x + g.slotOffset, c.y - 12, CARD_SLOT_W, CARD_SLOT_H, slots.sheet, slots.mask, 0,
                   c.faceSet * CARD_SLOT_H);
    // Only the top c.rise rows of the face are copied, ending at the slot line, so the card seems
    // to slide out. The colours are stacked in the sheet: colour 2 of the small face starts at row
    // 68.
    if (face) dc.BitBlt(c.x, c.y - c.rise, g.width, c.rise, face, 0, c.colour * g.height, SRCCOPY);
    if (c.state == CARD_HIT) return;
    // The box has the full face height even while the card is rising, so the character keeps its
    // place on the face and travels up with it.
    RECT box = {c.x, c.y - c.rise, c.x + g.width, c.y - c.rise + g.height};
    WCHAR ch = m_game.TextAt(c.textPos);
    // Tab and space have no visible glyph, so a label stands for them.
    if (ch == L'\t' || ch == L' ') {
        CSelectObject font(dc, m_labelFont.GetSafeHandle());
        const CString& label = ch == L'\t' ? m_tabLabel : m_spaceLabel;
        dc.SetTextColor(m_shadowColor);
        for (int pass = 0; pass < 2; ++pass) {
            RECT r = box;
            OffsetRect(&r, -pass, -pass);
            dc.DrawText(label, label.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    } else if (ch == L'\r' || ch == L'\n') {
        // The pen is declared before its selection and so outlives it; GDI must not delete a pen
        // that is still selected.
        CPen pen(PS_SOLID, 1, c.letterColor);
        CSelectObject sel(dc, pen.GetSafeHandle());
        DrawEnterGlyph(dc, c.x + g.width / 2 - 4, box.top + 5, g.height / 2);
    } else {
        // One character can become more than one byte, so the length passed to DrawText is that of
        // the converted string.
        std::string bytes = WideCharToAnsi(ch);
        CSelectObject font(dc, (ch < 256 ? m_faces[c.faceSet].latin : m_faces[c.faceSet].cjk).GetSafeHandle());
        dc.SetTextColor(c.letterColor);
        dc.DrawText(bytes.c_str(), static_cast<int>(bytes.size()), &box,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (c.state == CARD_MISSED && cross.Ok()) {
        SIZE s = m_cross.GetSize();
        DrawMasked(dc, c.x + (g.width - s.cx) / 2, box.top + (g.height - s.cy) / 2, s.cx, s.cy, cross.sheet,
                   cross.mask, 0, 0);
    }
}

void CCardGameWnd::DrawScene(CDC* pdc)
{
    if (!m_game.m_pText) return;
    CDC& dc = *pdc;
    int w = m_game.m_nWidth;
    dc.FillSolidRect(0, 0, w, m_game.m_nHeight, m_background);
    dc.SetBkMode(TRANSPARENT);
    SheetDCs slots(dc, m_slots, m_slotMask), cross(dc, m_cross, m_crossMask), pointer(dc, m_pointer, nullptr);
    // With no card waiting this is -1, which equals no index, and no pointer is drawn.
    int pointed = m_game.FirstWaiting();
    for (int i = 0; i < m_game.m_nObjects; ++i) {
        const GameCard& c = m_game.m_cards[i];
        // The face sheet depends on the card's size and is chosen per card; the other three sheets
        // serve the whole row.
        SheetDCs face(dc, m_faces[c.faceSet].face, nullptr);
        DrawCard(dc, c, face.Ok() ? face.sheet.GetSafeHdc() : nullptr, i == pointed, slots, cross,
                 pointer.Ok() ? pointer.sheet.GetSafeHdc() : nullptr);
    }
    CSelectObject font(dc, m_scoreFont.GetSafeHandle());
    dc.SetTextColor(m_hudColor);
    CString score = ScoreText();
    RECT rc = {w - 130, 10, w - 10, 40};
    dc.DrawText(score, score.GetLength(), &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void CCardGameWnd::SelectGameMusic(CMusicPlayer* player)
{
    CGameWnd::SelectGameMusic(player);
    AddMusic(player, "bk_card.mid");
}
