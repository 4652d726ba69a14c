// The rules of the card game: a row of cards rises out of slots, each showing one character of
// the text, typed strictly from left to right; a typed card sinks, a wrong one stays up crossed,
// and a new row is dealt from the following text once no card of the row waits.
#pragma once
#include "GameModel.h"

enum CardState { CARD_WAITING = 0, CARD_MISSED = 1, CARD_HIT = 2 };
enum {
    CARD_MAX = 100, CARD_FACE_SETS = 3, CARD_SLOT_W = 104, CARD_SLOT_H = 24, CARD_REST_RISE = 20,
    CARD_SOUND_HIT = 0, CARD_SOUND_MISS = 1,
};

// The sizes of the three card faces (small, middle, large) and their slots.
struct CardFaceGeometry {
    int width, height;     // one face
    int slotOffset;        // x of the slot relative to the card
};
extern const CardFaceGeometry kCardFaces[CARD_FACE_SETS];

struct GameCard {
    int faceSet;           // 0 small, 1 middle, 2 large
    COLORREF letterColor;
    int colour;            // 0..3
    int x, y;              // left edge and slot line
    int speed;             // pixels per tick of the rise or sink, 0 at rest
    int rise;              // visible height of the face above the slot line
    int spare;
    int textPos;
    int state;
};

class CCardGame : public CGameModel {
public:
    CCardGame();

    BOOL BuildKinds() override;
    BOOL Tick() override;
    WCHAR GetExpectedChar(int index) const override;
    BOOL OnTypedChar(WCHAR ch, int* textPos) override;
    int GetObjectCount() const override { return m_nObjects; }
    void OnObjectMissed(int index);
    void OnObjectHit(int index);
    // Deals a new row from the next text position.
    void Deal();
    // The first waiting card, -1 for none.
    int FirstWaiting() const;

    GameCard m_cards[CARD_MAX];
    COLORREF m_letterColors[4];
};
