// CHitRatGameWnd: the hit rats game's window (view id 1): the field with its two corner pictures,
// the rats with their characters and seconds up, and the lives left; its rules are CHitRatGame.
#pragma once
#include "HitRatGame.h"
#include "GameWnd.h"

enum { IDB_HITRAT_SPRITES = 290, IDB_HITRAT_SCENE = 291 };

class CHitRatGameWnd : public CGameWnd {
public:
    CHitRatGameWnd();

    BOOL LoadSprites() override;
    void DrawScene(CDC* dc) override;
    BOOL GetGameInfo(CString* name, CString* description, int* image) override;
    void ResizeScene(int cx, int cy) override;
    void SetFonts(const char* cjkFace, const char* latinFace) override { SetSharedFonts(cjkFace, latinFace); }
    void SelectGameMusic(CMusicPlayer* player) override;
    void OnObjectMissed(int index) { m_game.OnObjectMissed(index); }
    void OnObjectHit(int index) { m_game.OnObjectHit(index); }
    void RemoveRat(int index) { m_game.RemoveRat(index); }

    CHitRatGame m_game;

protected:
    const char* SoundFileName(int code) const override;

private:
    void DrawRat(CDC& dc, const GameObject& o, const SheetDCs& sprites);

    CBitmap m_pictures;
    CPointFont m_secondsFont;
};
