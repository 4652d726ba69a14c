// The game windows of the view host. The view host asks for one window of each game when it is
// made and deletes them when it goes; a game that is not part of the program yet gives none, and
// the host then shows the typing board in its place.
#pragma once

class CGameWnd;

enum { VIEW_BOARD = 0, VIEW_HIT_RATS = 1, VIEW_ALIEN = 2, VIEW_RESCUE = 3, VIEW_BALLOON = 4, VIEW_CARD = 5,
       VIEW_GAME_COUNT = 5 };

// A new game window object (not yet created as a window) for the view id 1..5, or nullptr.
CGameWnd* CreateViewGame(int viewId);
void DeleteViewGame(CGameWnd* game);
