#include "ViewGames.h"

// No game derives from the game window base yet: every game view falls back to the board.
CGameWnd* CreateViewGame(int) { return nullptr; }

void DeleteViewGame(CGameWnd* game)
{
    (void)game;   // nothing was made
}
