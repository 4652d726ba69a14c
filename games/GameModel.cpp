/*
 * Holds the bookkeeping the typing games share: run state, text position, levels, and the object
 * and kind tables. SetServices must come before Start, which seeds the random source through the
 * clock. Reset clears score and counters but keeps text, levels and reading position; SetText is
 * what rewinds to the first character.
 */
#include "GameModel.h"
#include <cstring>
#include <ctime>

DWORD CSystemGameClock::Ticks() { return GetTickCount(); }
unsigned CSystemGameClock::Seconds() { return static_cast<unsigned>(time(nullptr)); }

CGameModel::CGameModel()
{
    memset(m_objects, 0, sizeof m_objects);
    memset(m_kinds, 0, sizeof m_kinds);
}

void CGameModel::SetServices(IGameClock* clock, IGameRandom* random, IGameEvents* events)
{
    m_pClock = clock;
    m_pRandom = random;
    m_pEvents = events;
}

void CGameModel::Start()
{
    m_nState = GAME_RUNNING;
    m_bGameOverRaised = FALSE;
    SeedWithTime();
}

void CGameModel::SetPaused(BOOL pause) { m_bPaused = pause ? TRUE : FALSE; }

void CGameModel::Resize(int cx, int cy)
{
    m_nWidth = cx;
    m_nHeight = cy;
}

void CGameModel::SetSpeedLevel(int level) { m_nSpeedLevel = ClampLevel(level); }
void CGameModel::SetDensityLevel(int level) { m_nDensityLevel = ClampLevel(level); }

void CGameModel::Reset()
{
    m_nScore = 0;
    m_nObjects = 0;
    m_nErrors = 0;
    m_nState = GAME_READY;
    m_bPaused = FALSE;
    m_bGameOverRaised = FALSE;
}

void CGameModel::SetText(const WCHAR* text, int length)
{
    m_pText = text;
    // A null text or a length below 1 counts as empty, so TextAt gives 0 everywhere.
    m_nTextLength = (text && length > 0) ? length : 0;
    m_nNextPos = 0;
}

void CGameModel::RemoveObject(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    // With 5 objects, removing index 1 moves 3 records down. A loop over the table must then look
    // at the same index again.
    memmove(&m_objects[index], &m_objects[index + 1], sizeof(GameObject) * (m_nObjects - index - 1));
    --m_nObjects;
}

void CGameModel::RaiseGameOverAt(int misses)
{
    if (misses >= GAME_MISSES_TO_END && !m_bGameOverRaised) {
        // Set before the call, so a sink that gets back here cannot raise the event twice.
        m_bGameOverRaised = TRUE;
        m_pEvents->GameOver();
    }
}

void CGameModel::SetKind(GameObject& obj, int kind, DWORD now)
{
    obj.kind = static_cast<BYTE>(kind);
    obj.frame = static_cast<BYTE>(m_kinds[kind].firstFrame);
    obj.frameWidth = static_cast<BYTE>(m_kinds[kind].frameWidth);
    obj.frameHeight = static_cast<BYTE>(m_kinds[kind].frameHeight);
    obj.frameTime = static_cast<int32_t>(now);
}

void CGameModel::DefineKind(int index, int first, int last, int w, int h, int interval, int hold, int dx,
                            int dy, int left, int top, int right, int bottom, COLORREF color, int points)
{
    GameObjectKind& k = m_kinds[index];
    // The bitmaps are filled in separately by the window, so they are carried over when the record
    // is replaced.
    HBITMAP sprite = k.sprite, mask = k.mask;
    k = GameObjectKind{index, sprite, mask, first, last, w, h, interval, hold, dx, dy,
                       left, top, right, bottom, color, points};
    if (index >= m_nKinds) m_nKinds = index + 1;
}

void CGameModel::ShiftSpawnTimes(int ms)
{
    if (ms == 0) return;
    // Keeps the pause out of an object's age: spawned at 1000 and paused for 500 ms, it is 2000 ms
    // old at 3500.
    for (int i = 0; i < m_nObjects; ++i) m_objects[i].spawnTime += ms;
}
