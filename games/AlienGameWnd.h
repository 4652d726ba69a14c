// CAlienGameWnd: the alien attack game's window (view id 2): the sprite sheet, the base at the left
// edge, the words under the aliens and the lives left; its rules are CAlienGame.
#pragma once
#include "AlienGame.h"
#include "GameWnd.h"

enum { IDB_ALIEN_BASE = 300, IDB_ALIEN_SPRITES = 301 };

class CAlienGameWnd : public CGameWnd {
public:
    CAlienGameWnd();

    BOOL LoadSprites() override;
    void DrawScene(CDC* dc) override;
    BOOL GetGameInfo(CString* name, CString* description, int* image) override;
    void ResizeScene(int cx, int cy) override;
    void SetFonts(const char* cjkFace, const char* latinFace) override { SetSharedFonts(cjkFace, latinFace); }
    void SelectGameMusic(CMusicPlayer* player) override;
    void OnObjectHit(int index) { m_game.OnObjectHit(index); }

    CAlienGame m_game;

protected:
    const char* SoundFileName(int code) const override { return code == ALIEN_SOUND_HIT ? "ALIEN_hit.wav" : nullptr; }

private:
    void DrawWord(CDC& dc, const GameObject& o);

    CBitmap m_base;
};
