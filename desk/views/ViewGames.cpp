/*
 * Turns a view id into a newly allocated game window and deletes such windows again, so callers
 * need only the forward declaration of CGameWnd; an id without a game, VIEW_BOARD included, gives
 * nullptr.
 */
#include "ViewGames.h"
#include "../../games/AlienGameWnd.h"
#include "../../games/BalloonGameWnd.h"
#include "../../games/CardGameWnd.h"
#include "../../games/HitRatGameWnd.h"
#include "../../games/SaveGameWnd.h"

CGameWnd* CreateViewGame(int viewId)
{
    switch (viewId) {
    case VIEW_HIT_RATS: return new CHitRatGameWnd;
    case VIEW_ALIEN:    return new CAlienGameWnd;
    case VIEW_RESCUE:   return new CSaveGameWnd;
    case VIEW_BALLOON:  return new CBalloonGameWnd;
    case VIEW_CARD:     return new CCardGameWnd;
    default:            return nullptr;
    }
}

void DeleteViewGame(CGameWnd* game)
{
    delete game;
}
