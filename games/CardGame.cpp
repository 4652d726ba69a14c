/*
 * Deals the text out as rows of cards and settles each typed character against the leftmost
 * waiting card. Deal fills m_cards and advances m_nNextPos, Tick moves the cards and deals again
 * once none waits, and OnTypedChar turns the first waiting card into a hit or a miss. The row
 * lives in m_cards and shares only the count m_nObjects with the base, whose RemoveObject shifts
 * m_objects instead and so does not fit here.
 */
#include "CardGame.h"
#include <cstring>

const CardFaceGeometry kCardFaces[CARD_FACE_SETS] = {{41, 34, 0}, {50, 42, -10}, {65, 54, -10}};

CCardGame::CCardGame()
{
    memset(m_cards, 0, sizeof m_cards);
    m_bStrictOrder = TRUE;
    for (COLORREF& c : m_letterColors) c = 0x905F32;
}

BOOL CCardGame::BuildKinds()
{
    m_nObjects = 0;
    m_bSpritesLoaded = TRUE;
    return TRUE;
}

int CCardGame::FirstWaiting() const
{
    // Deal places cards with growing x, so the lowest waiting index is also the leftmost card.
    for (int i = 0; i < m_nObjects; ++i)
        if (m_cards[i].state == CARD_WAITING) return i;
    return -1;
}

BOOL CCardGame::Tick()
{
    for (int i = 0; i < m_nObjects; ++i) {
        GameCard& c = m_cards[i];
        if (!c.speed) continue;
        if (c.state == CARD_HIT) {
            c.rise -= c.speed;
            if (c.rise <= CARD_REST_RISE) {
                c.rise = CARD_REST_RISE;
                c.speed = 0;
            }
        } else if (c.state == CARD_WAITING) {
            int face = kCardFaces[c.faceSet].height;
            // A small card goes from 20 to 25, 30 and then 35, which is cut to its height of 34. A
            // missed card enters neither branch and stands still despite its speed.
            c.rise += c.speed;
            if (c.rise >= face) {
                c.rise = face;
                c.speed = 0;
            }
        }
    }
    if (FirstWaiting() < 0) Deal();
    return TRUE;
}

void CCardGame::Deal()
{
    // At the end of the text the last row stays on screen with no card waiting, so typed
    // characters are refused.
    if (m_nNextPos >= m_nTextLength) return;
    SeedWithTime();
    int x = 50 + Rand() % 100;
    int n = 0;
    while (n < CARD_MAX && m_nNextPos < m_nTextLength) {
        // One number sets both size and height: 45 gives a large card 45 pixels below the middle.
        int d = Rand() % 60;
        GameCard c = {};
        c.faceSet = d / 20;
        c.y = m_nHeight / 2 + d;
        c.colour = Rand() % 4;
        c.letterColor = m_letterColors[c.colour];
        c.state = CARD_WAITING;
        c.textPos = m_nNextPos;
        c.speed = 5;
        c.rise = CARD_REST_RISE;
        c.x = x;
        // The limit is tested against the next card's left edge. At width 800, a small card at 640
        // with a random gap of 15 moves x to 759, past 750, and is itself left out.
        x += CARD_SLOT_W + kCardFaces[c.faceSet].slotOffset + Rand() % 30;
        if (x > m_nWidth - 50) break;       // its character waits for the next row
        m_cards[n++] = c;
        ++m_nNextPos;
    }
    m_nObjects = n;
}

WCHAR CCardGame::GetExpectedChar(int index) const
{
    if (index < 0 || index >= m_nObjects || m_cards[index].state != CARD_WAITING) return 0;
    return TextAt(m_cards[index].textPos);
}

BOOL CCardGame::OnTypedChar(WCHAR ch, int* textPos)
{
    int target = FirstWaiting();
    if (target < 0) return FALSE;
    if (TextAt(m_cards[target].textPos) == ch) {
        OnObjectHit(target);
    } else {
        if (!m_bAcceptWrongKeys) return FALSE;
        OnObjectMissed(target);
    }
    *textPos = m_cards[target].textPos;
    return TRUE;
}

void CCardGame::OnObjectHit(int index)
{
    GameCard& c = m_cards[index];
    m_nScore += 100;
    c.state = CARD_HIT;
    // A fully risen card has speed 0 and Tick would pass over it, so the speed is set again to
    // make it sink.
    c.speed = 5;
    Sound(CARD_SOUND_HIT);
}

void CCardGame::OnObjectMissed(int index)
{
    GameCard& c = m_cards[index];
    m_nScore -= 100;
    c.state = CARD_MISSED;
    c.speed = 5;
    // Tick no longer lifts a missed card, so one caught halfway up is put at full height here.
    c.rise = kCardFaces[c.faceSet].height;
    Sound(CARD_SOUND_MISS);
    ++m_nErrors;
}
