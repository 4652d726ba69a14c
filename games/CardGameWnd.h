// CCardGameWnd: the card game's window (view id 5): slots, card faces of three sizes, the bouncing
// pointer and the cross of a wrong card; its rules are CCardGame.
#pragma once
#include "CardGame.h"
#include "GameWnd.h"

enum {
    IDB_CARD_SLOTS = 267, IDB_CARD_CROSS = 268, IDB_CARD_LARGE = 269, IDB_CARD_MIDDLE = 270,
    IDB_CARD_SMALL = 274, IDB_CARD_POINTER = 275,
};

class CCardGameWnd : public CGameWnd {
public:
    CCardGameWnd();

    BOOL GetGameInfo(CString* name, CString* description, int* image) override;
    BOOL LoadSprites() override;
    void DrawScene(CDC* dc) override;
    void ResizeScene(int cx, int cy) override;
    void SetFonts(const char* cjkFace, const char* latinFace) override;
    void SelectGameMusic(CMusicPlayer* player) override;
    void OnObjectMissed(int index) { m_game.OnObjectMissed(index); }
    void OnObjectHit(int index) { m_game.OnObjectHit(index); }

    CCardGame m_game;

protected:
    const char* SoundFileName(int code) const override;

private:
    struct FaceSet {
        CBitmap face;
        CPointFont latin, cjk;
    };
    void DrawCard(CDC& dc, const GameCard& c, HDC face, BOOL pointed, const SheetDCs& slots, const SheetDCs& cross,
                  HDC pointer);

    FaceSet m_faces[CARD_FACE_SETS];
    CBitmap m_slots, m_slotMask, m_cross, m_crossMask, m_pointer;
    COLORREF m_background = RGB(255, 255, 255);
    CString m_latinFace = "Times New Roman";
    CString m_cjkFace = "\xCB\xCE\xCC\xE5";
    int m_nBob = 0;
    DWORD m_lastBob = 0;
};
