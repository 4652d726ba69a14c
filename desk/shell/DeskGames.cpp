// What the desk tells the game windows and asks of them. The game windows join the build with the
// games themselves (KL_VIEW_GAMES); until then the view host has no game to show and these calls
// are never reached with one.
#include "TypingDeskWnd.h"
#include "../../app/AppServices.h"
#include "../content/TypingContent.h"
#ifdef KL_VIEW_GAMES
#include "../../games/GameWnd.h"
#endif

void CTypingDeskWnd::ApplyGameSettings(CGameWnd* game, BOOL full)
{
    if (!game) return;
#ifdef KL_VIEW_GAMES
    const BOOL sound = !GetAppServices().m_bMute;
    if (full) {
        game->SetSpeedLevel(m_pUser->GameSpeed_Level);
        game->SetDensityLevel(m_pUser->SpriteAmount_Level);
        game->EnableSound(sound);
        game->SetAutoAdjust(m_pUser->GameSpeed_AutoAdjust);
    } else {
        game->EnableSound(sound);
    }
#else
    (void)full;
#endif
}

void CTypingDeskWnd::SetGameWordMode()
{
#ifdef KL_VIEW_GAMES
    if (CGameWnd* game = m_viewHost.GetCurrentGame()) game->SetWordMode(m_pContent && m_pContent->IsEnglish());
#endif
}

BOOL CTypingDeskWnd::GameIsStrictOrder(CGameWnd* game) const
{
#ifdef KL_VIEW_GAMES
    return game && game->IsStrictOrder();
#else
    (void)game;
    return FALSE;
#endif
}

void CTypingDeskWnd::ChooseMusic()
{
    CGameWnd* game = m_viewHost.GetCurrentGame();
#ifdef KL_VIEW_GAMES
    if (game) game->SelectGameMusic(&m_music);
#endif
    if (!game) m_music.ClearGamePlaylist();
    if (!GetAppServices().m_bMute) m_music.PlayRandom();
}
