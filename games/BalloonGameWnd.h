// CBalloonGameWnd: the balloon game's window (view id 4): sky, ground strip, a drifting cloud,
// the balloons with their characters and the lives left; its rules are CBalloonGame.
#pragma once
#include "BalloonGame.h"
#include "GameWnd.h"

enum { IDB_BALLOON_SPRITES = 296, IDB_BALLOON_GROUND = 297, IDB_BALLOON_CLOUD = 299 };

class CBalloonGameWnd : public CGameWnd {
public:
    CBalloonGameWnd();

    BOOL LoadSprites() override;
    void DrawScene(CDC* dc) override;
    BOOL GetGameInfo(CString* name, CString* description, int* image) override;
    void ResizeScene(int cx, int cy) override;
    void SetFonts(const char* cjkFace, const char* latinFace) override { SetSharedFonts(cjkFace, latinFace); }
    void SelectGameMusic(CMusicPlayer* player) override;
    void OnObjectHit(int index) { m_game.OnObjectHit(index); }
    void OnObjectMissed(int index) { m_game.OnObjectMissed(index); }

    CBalloonGame m_game;

protected:
    const char* SoundFileName(int code) const override;

private:
    CBitmap m_cloud, m_ground;
    SIZE m_cloudSize = {0, 0};
};
