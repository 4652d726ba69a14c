// CSaveGameWnd: the rescue game's window (view id 3): the terrain map drawn once per wave into the
// scene bitmap, the rescuer and hostages with their signs; its rules are CSaveGame.
#pragma once
#include "SaveGame.h"
#include "GameWnd.h"

enum { IDB_SAVE_SPRITES = 213, IDB_SAVE_TERRAIN = 238 };

class CSaveGameWnd : public CGameWnd {
public:
    CSaveGameWnd();

    BOOL LoadSprites() override;
    void DrawScene(CDC* dc) override;
    BOOL GetGameInfo(CString* name, CString* description, int* image) override;
    void ResizeScene(int cx, int cy) override;
    void SetFonts(const char* cjkFace, const char* latinFace) override { SetSharedFonts(cjkFace, latinFace); }
    void SelectGameMusic(CMusicPlayer* player) override;

    CSaveGame m_game;

protected:
    const char* SoundFileName(int code) const override;

private:
    void DrawMap();

    CBitmap m_terrain;
};
