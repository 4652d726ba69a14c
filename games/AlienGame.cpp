/*
 * Runs the rules of a typing game in which aliens carrying text move left towards a base. Start
 * resets the counters and the lock; Tick then moves and animates the objects, takes off those that
 * reach the left side and lets TrySpawn add one from the text. OnTypedChar locks an alien by its
 * first letter, counts the letters typed and hands a finished one to OnObjectHit, which turns it
 * into an explosion that Tick later removes. The lock is an object id, because removals change
 * array indexes. BuildKinds must have run, or nothing spawns.
 */
#include "AlienGame.h"
#include <cstring>

// Set when a tick finds no word and cleared when one spawns, so an empty screen counts once,
// however many ticks it lasts.
BOOL CAlienGame::s_bFoundEmpty = FALSE;

namespace {
// Levels 3 and 4 share delay 0; Tick tells them apart by moving objects one pixel further at level
// 4.
const int kMoveDelay[5] = {50, 40, 20, 0, 0};
const int kDensity[5] = {2, 3, 4, 8, 12};
}

CAlienGame::CAlienGame()
{
    m_bWordMode = TRUE;
    m_nSpeedLevel = 2;
}

BOOL CAlienGame::BuildKinds()
{
    if (m_bSpritesLoaded) return TRUE;
    // The letter box starts at 32, below the 27-high frame, so the word hangs under the alien; its
    // right edge is 95 - 10 = 85.
    const int right = ALIEN_FRAME_W - 10, bottom = 32 + 24;
    DefineKind(ALIEN_KIND_WORD, 0, 5, ALIEN_FRAME_W, ALIEN_FRAME_H, 50, 0, -1, 0, 10, 32, right, bottom, RGB(0, 0, 0), 100);
    DefineKind(ALIEN_KIND_SAUCER, 6, 11, ALIEN_FRAME_W, ALIEN_FRAME_H, 100, 0, -3, 0, 10, 32, right, bottom, RGB(0, 0, 0), 100);
    DefineKind(ALIEN_KIND_LOCKED, 12, 17, ALIEN_FRAME_W, ALIEN_FRAME_H, 100, 0, -1, 0, 10, 32, right, bottom, RGB(0, 0, 0), 100);
    DefineKind(ALIEN_KIND_EXPLOSION, 18, 23, ALIEN_FRAME_W, ALIEN_FRAME_H, 50, 0, 0, 0, 10, 32, right, bottom, RGB(0, 0, 0), 100);
    m_nObjects = 0;
    m_bSpritesLoaded = TRUE;
    return TRUE;
}

void CAlienGame::Start()
{
    Unlock();
    m_nNextId = 0;
    m_pause.Reset();
    SetSpeedLevel(m_nSpeedLevel);
    SetDensityLevel(m_nDensityLevel);
    m_nMisses = 0;
    m_nEmptyScreens = 0;
    CGameModel::Start();
}

// Spawn times move forward by the length of the pause, so the time charged for a missed word
// leaves the pause out.
void CAlienGame::SetPaused(BOOL pause)
{
    if (pause) m_pause.Pause(Now());
    CGameModel::SetPaused(pause);
    if (!pause) ShiftSpawnTimes(m_pause.Resume(Now()));
}

// The base class goes first because the table is indexed by the level it stores, not by the
// argument: TrySpawn can ask for 5, while the table ends at 4.
void CAlienGame::SetSpeedLevel(int level)
{
    CGameModel::SetSpeedLevel(level);
    m_nMoveDelay = kMoveDelay[m_nSpeedLevel];
}

void CAlienGame::SetDensityLevel(int level)
{
    CGameModel::SetDensityLevel(level);
    m_nDensityLimit = kDensity[m_nDensityLevel];
}

int CAlienGame::CountWords() const
{
    int n = 0;
    for (int i = 0; i < m_nObjects; ++i)
        if (m_objects[i].state == ALIEN_WORD) ++n;
    return n;
}

int CAlienGame::FindLocked() const
{
    if (m_nLockedId < 0) return -1;
    for (int i = 0; i < m_nObjects; ++i)
        if (m_objects[i].state == ALIEN_WORD && m_objects[i].id == m_nLockedId) return i;
    return -1;
}

BOOL CAlienGame::Tick()
{
    m_bInTick = TRUE;
    DWORD now = Now();
    BOOL changed = FALSE;
    int words = 0;
    // The index advances only at the bottom of the loop: after a removal the same slot is looked
    // at again, as another object may now be in it.
    for (int i = 0; i < m_nObjects && IsPlaying();) {
        GameObject& o = m_objects[i];
        if (o.state == ALIEN_WORD && o.x < ALIEN_BASE_X) {
            ChargeMiss(o.textPos, Elapsed(now, o.spawnTime));
            ++m_nMisses;
            // Must come before RemoveObject, after which o no longer stands for this alien.
            if (o.id == m_nLockedId) Unlock();
            RemoveObject(i);
            if (m_nSpeedLevel > 0) SetSpeedLevel(m_nSpeedLevel - 1);
            RaiseGameOverAt(m_nMisses);
            changed = TRUE;
            continue;
        }
        if (o.state == ALIEN_SAUCER && o.x <= 0) {
            RemoveObject(i);
            changed = TRUE;
            continue;
        }
        const GameObjectKind& k = m_kinds[o.kind];
        int extra = m_nSpeedLevel == 4 ? 1 : 0;
        // Saucers and explosions pass on every tick; only words wait for the move delay, so the
        // speed level mainly sets the pace of the words.
        if (o.state != ALIEN_WORD || Elapsed(now, o.moveTime) > m_nMoveDelay) {
            o.x += k.dx - extra;
            o.moveTime = static_cast<int32_t>(now);
            changed = TRUE;
        }
        if (Elapsed(now, o.frameTime) > k.frameInterval) {
            ++o.frame;
            o.y += k.dy;
            o.frameTime = static_cast<int32_t>(now);
            changed = TRUE;
            if (o.frame > k.lastFrame) {
                if (o.state == ALIEN_EXPLODING) {
                    RemoveObject(i);
                    continue;
                }
                o.frame = static_cast<BYTE>(k.firstFrame);
            }
        }
        if (o.state == ALIEN_WORD) ++words;
        ++i;
    }
    if (words <= m_nDensityLimit) {
        int before = m_nObjects;
        TrySpawn(words);
        if (m_nObjects != before) changed = TRUE;
    }
    m_bInTick = FALSE;
    return changed;
}

void CAlienGame::TrySpawn(int words)
{
    if (!m_bSpritesLoaded) return;
    SeedWithTime();
    if (m_bAutoAdjust) {
        if (words == 0 && !s_bFoundEmpty) {
            ++m_nEmptyScreens;
            s_bFoundEmpty = TRUE;
            // The sixth empty screen shows the player is ahead: the speed goes up one level and
            // one miss is forgiven.
            if (m_nEmptyScreens >= 6) {
                SetSpeedLevel(m_nSpeedLevel + 1);
                if (m_nMisses > 0) --m_nMisses;
                m_nEmptyScreens = 0;
            }
        } else if (words >= 2 && s_bFoundEmpty) {
            if (m_nEmptyScreens > 0) --m_nEmptyScreens;
            s_bFoundEmpty = FALSE;
        }
    }
    // Keeps 200 pixels between arrivals: at a width of 800, nothing spawns while an object is
    // still right of x = 600.
    for (int i = 0; i < m_nObjects; ++i)
        if (m_nWidth - m_objects[i].x < 200) return;
    if (m_nObjects >= GAME_MAX_OBJECTS) return;
    if (m_nNextPos >= m_nTextLength) {
        m_nNextPos = 0;
        return;
    }
    int rows = (m_nHeight - ALIEN_FRAME_H) / ALIEN_ROW_SPACING;
    // One row would make the modulus below zero. A height of 600 gives (600 - 27) / 54 = 10 rows,
    // and the row drawn is 0 to 8.
    if (rows == 1) return;
    int row = rows < 1 ? 0 : Rand() % (rows - 1);
    DWORD now = Now();
    // The new object is filled in past the end of the list and joins it only when m_nObjects is
    // raised, so the returns below drop it without cleanup.
    GameObject& o = m_objects[m_nObjects];
    memset(&o, 0, sizeof o);
    o.x = m_nWidth;
    o.y = row * ALIEN_ROW_SPACING;
    o.spawnTime = o.moveTime = static_cast<int32_t>(now);
    if (Rand() % 5 == 0) {
        o.state = ALIEN_SAUCER;
        o.id = m_nNextId++;
        SetKind(o, ALIEN_KIND_SAUCER, now);
        o.textPos = m_nNextPos;     // no text taken
        ++m_nObjects;
        return;
    }
    for (;;) {
        while (m_nNextPos < m_nTextLength && IsSeparator(m_pText[m_nNextPos])) ++m_nNextPos;
        if (m_nNextPos >= m_nTextLength) {
            m_nNextPos = 0;
            return;
        }
        if (!m_bWordMode) break;
        WCHAR first = m_pText[m_nNextPos];
        bool clash = false;
        // The first letter selects the alien, so a word starting like the text of an object in
        // play is passed over: with "red" on screen, "rose" is skipped.
        for (int i = 0; i < m_nObjects && !clash; ++i) clash = TextAt(m_objects[i].textPos) == first;
        if (!clash) break;
        while (m_nNextPos < m_nTextLength && !IsSeparator(m_pText[m_nNextPos])) ++m_nNextPos;
        if (m_nNextPos >= m_nTextLength) {
            m_nNextPos = 0;
            return;
        }
        ++m_nNextPos;               // the separator
    }
    o.state = ALIEN_WORD;
    o.id = m_nNextId++;
    SetKind(o, ALIEN_KIND_WORD, now);
    o.textPos = m_nNextPos;
    int length = 0;
    if (m_bWordMode) {
        // A longer word is cut: 40 letters give 32 now, and the other 8 are left in the text as
        // the start of a later word.
        while (m_nNextPos < m_nTextLength && length < ALIEN_MAX_WORD && !IsSeparator(m_pText[m_nNextPos])) {
            ++length;
            ++m_nNextPos;
        }
        if (m_nNextPos < m_nTextLength && IsSeparator(m_pText[m_nNextPos])) ++m_nNextPos;
    } else {
        length = 1;
        ++m_nNextPos;
    }
    if (m_nNextPos >= m_nTextLength) m_nNextPos = 0;
    o.user[2] = length;
    ++m_nObjects;
    s_bFoundEmpty = FALSE;
}

// For the locked alien this is the next letter to type, for other word aliens the first one; 0
// means that nothing is expected.
WCHAR CAlienGame::GetExpectedChar(int index) const
{
    if (index < 0 || index >= m_nObjects || m_objects[index].state != ALIEN_WORD) return 0;
    const GameObject& o = m_objects[index];
    int typed = o.id == m_nLockedId ? m_nTyped : 0;
    return typed < o.user[2] ? TextAt(o.textPos + typed) : 0;
}

// *textPos is written in two cases: -1 for a wrong key, and the position of the last letter for a
// finished word. A right letter inside a word, or Enter, leaves the caller's value alone.
BOOL CAlienGame::OnTypedChar(WCHAR ch, int* textPos)
{
    int locked = FindLocked();
    // The locked alien may have gone since the last key; this also drops its count of typed
    // letters.
    if (locked < 0) Unlock();
    // Enter gives up the locked word: its typed letters are forgotten and it must be started again
    // from the first.
    if (ch == 13 && locked >= 0) {
        SetKind(m_objects[locked], ALIEN_KIND_WORD, Now());
        Unlock();
        return TRUE;
    }
    if (locked < 0) {
        for (int i = 0; i < m_nObjects && locked < 0; ++i)
            if (m_objects[i].state == ALIEN_WORD && TextAt(m_objects[i].textPos) == ch) locked = i;
        if (locked < 0) {
            *textPos = -1;
            return TRUE;
        }
        // The key that locks is also the first letter typed, so control goes on to the count
        // below. A wrong key later on keeps both lock and count.
        m_nLockedId = m_objects[locked].id;
        m_nTyped = 0;
        SetKind(m_objects[locked], ALIEN_KIND_LOCKED, Now());
    } else if (TextAt(m_objects[locked].textPos + m_nTyped) != ch) {
        *textPos = -1;
        return TRUE;
    }
    ++m_nTyped;
    const GameObject& o = m_objects[locked];
    // A word of 3 letters at position 10 ends here on its third letter and reports 12.
    if (m_nTyped >= o.user[2]) {
        *textPos = o.textPos + o.user[2] - 1;
        Unlock();
        OnObjectHit(locked);
    }
    return TRUE;
}

void CAlienGame::OnObjectHit(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    GameObject& o = m_objects[index];
    // Points are read before SetKind, since they belong to the kind the alien had when it was hit.
    m_nScore += m_kinds[o.kind].points;
    SetKind(o, ALIEN_KIND_EXPLOSION, Now());
    o.state = ALIEN_EXPLODING;
    Sound(ALIEN_SOUND_HIT);
}
