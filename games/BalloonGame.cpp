/*
 * Runs the rules of a typing game in which balloons sink towards the ground, each with one
 * character. Tick moves all of them together on a shared step clock, animates each by its own
 * frame time, turns those that reach the ground into misses and asks TrySpawn for a new one while
 * too few are flying. A typed character or a miss only changes a balloon's state and kind; Tick
 * removes it once that animation has run out. BuildKinds must come before Start, because
 * SetSpeedLevel sets the step interval and fall only when kinds exist.
 */
#include "BalloonGame.h"
#include <cstring>

namespace {
// Level 4 has a longer step than level 3 but is still faster: it falls 5 pixels per step of 20
// against 2 per step of 15.
const int kStepInterval[5] = {80, 50, 20, 15, 20};
const int kFall[5] = {1, 1, 1, 2, 5};
const int kDensity[5] = {2, 3, 4, 8, 12};
}

BOOL CBalloonGame::BuildKinds()
{
    if (m_bSpritesLoaded) return TRUE;
    const COLORREF letter = 0x000040;
    // The fall comes from the current speed, so a level chosen before the kinds existed still
    // takes effect.
    DefineKind(BALLOON_KIND_FLYING, 0, 0, BALLOON_FRAME, BALLOON_FRAME, 200, 0, 0, kFall[m_speed], 21, 21, 51, 54, letter, 100);
    DefineKind(BALLOON_KIND_BURST, 1, 4, BALLOON_FRAME, BALLOON_FRAME, 30, 0, 0, 0, 21, 21, 51, 54, letter, 100);
    DefineKind(BALLOON_KIND_POP, 20, 23, BALLOON_FRAME, BALLOON_FRAME, 100, 0, 0, -3, 21, 21, 51, 54, letter, 100);
    m_nObjects = 0;
    m_bSpritesLoaded = TRUE;
    return TRUE;
}

int CBalloonGame::SpawnInterval() const
{
    int level = static_cast<int>(m_speed);
    // Levels 0 to 2 all give 1000; level 3 gives 1000 - 333 = 667 and level 4 gives 1000 - 666 =
    // 334.
    return level < 2 ? 1000 : 1000 - (1000 * level - 2000) / 3;
}

void CBalloonGame::SetSpeedLevel(int level)
{
    CGameModel::SetSpeedLevel(level);
    m_speed = static_cast<unsigned>(m_nSpeedLevel);
    if (m_nKinds > 0) {
        m_nStepInterval = kStepInterval[m_speed];
        m_kinds[BALLOON_KIND_FLYING].dy = kFall[m_speed];
    }
}

void CBalloonGame::SetDensityLevel(int level)
{
    CGameModel::SetDensityLevel(level);
    m_nDensityLimit = kDensity[m_nDensityLevel];
}

void CBalloonGame::Start()
{
    m_pause.Reset();
    m_cloudTime = 0;
    m_lastStep = 0;
    SetSpeedLevel(static_cast<int>(m_speed));
    SetDensityLevel(m_nDensityLevel);
    m_nMisses = 0;
    m_lastSpawn = 0;
    m_nEmptyScreens = 0;
    CGameModel::Start();
}

void CBalloonGame::SetPaused(BOOL pause)
{
    if (pause) m_pause.Pause(Now());
    CGameModel::SetPaused(pause);
    if (!pause) {
        int paused = m_pause.Resume(Now());
        ShiftSpawnTimes(paused);
        // The step clock is moved on as well, so time spent paused does not count towards the next
        // step.
        m_lastStep += paused;
    }
}

int CBalloonGame::CountFlying() const
{
    int n = 0;
    for (int i = 0; i < m_nObjects; ++i)
        if (m_objects[i].state == BALLOON_FLYING) ++n;
    return n;
}

BOOL CBalloonGame::Tick()
{
    m_bInTick = TRUE;
    DWORD now = Now();
    BOOL step = Elapsed(now, static_cast<int32_t>(m_lastStep)) > m_nStepInterval;
    if (step) m_lastStep = now;
    BOOL changed = step;
    int sway = m_speed > 0 ? 2 : 1;
    for (int i = 0; i < m_nObjects && IsPlaying();) {
        GameObject& o = m_objects[i];
        if (o.state == BALLOON_FLYING && o.y >= m_nHeight - BALLOON_GROUND) {
            ChargeMiss(o.textPos, Elapsed(now, o.spawnTime));
            ++m_nMisses;
            // The balloon stays in the list as a burst one, so the ground test above cannot charge
            // it twice.
            OnObjectMissed(i);
            if (m_bAutoAdjust && m_speed > 0) SetSpeedLevel(static_cast<int>(m_speed) - 1);
            RaiseGameOverAt(m_nMisses);
            changed = TRUE;
        }
        // Read only now, because a miss just above gives the balloon another kind.
        const GameObjectKind& k = m_kinds[o.kind];
        if (Elapsed(now, o.frameTime) > k.frameInterval) {
            ++o.frame;
            o.frameTime = static_cast<int32_t>(now);
            if (o.frame > k.lastFrame) {
                if (o.state == BALLOON_BURSTING || o.state == BALLOON_POPPING) {
                    RemoveObject(i);
                    continue;
                }
                o.frame = static_cast<BYTE>(k.firstFrame);
            }
        }
        if (step) {
            // c counts steps within a sway of p steps: the first half drifts right, the second
            // left. With p = 100, steps 0 to 49 go right and 50 to 99 left.
            int c = o.user[0], p = o.user[1];
            if (c < p / 2) o.x += sway;
            else if (c < p) o.x -= sway;
            // A balloon that drifts off one side comes back at the other.
            if (o.x < 0) o.x = m_nWidth - o.frameWidth;
            else if (o.x > m_nWidth - o.frameWidth) o.x = 0;
            o.user[0] = c + 1;
            // The fall halts at the end of each sway. Balloons with 5 in user[2] then rise for
            // four steps, with p = 100 at c = 99 to 102, and start over at 103; the others start
            // over at once.
            if (c + 1 < p) o.y += (o.state == BALLOON_FLYING && m_speed == 0) ? 1 : k.dy;
            else if (o.user[2] == 5 && c + 1 < p + 4) o.y -= sway;
            else o.user[0] = 0;
        }
        ++i;
    }
    if (Elapsed(now, static_cast<int32_t>(m_cloudTime)) >= 50) {
        m_cloudTime = now;
        if (++m_nCloudX > 2 * m_nWidth) {
            m_nCloudX = 0;
            m_nCloudY = Rand() % 30;
        }
    }
    int flying = CountFlying();
    if (flying < m_nDensityLimit) TrySpawn(flying);
    m_bInTick = FALSE;
    return changed;
}

void CBalloonGame::TrySpawn(int flying)
{
    if (!m_bSpritesLoaded) return;
    SeedWithTime();
    DWORD now = Now();
    // An empty sky does not wait for the interval, so the player gets a new balloon at once.
    if (flying > 0 && Elapsed(now, static_cast<int32_t>(m_lastSpawn)) < SpawnInterval()) return;
    if (m_bAutoAdjust) {
        // Each attempt on an empty sky counts up and each one with balloons flying counts down, so
        // only a player who keeps clearing the sky reaches 6 and the next speed level.
        if (flying == 0) ++m_nEmptyScreens;
        else if (m_nEmptyScreens > 0) --m_nEmptyScreens;
        if (m_nEmptyScreens > 5) {
            m_nEmptyScreens = 0;
            if (m_speed < 4) {
                SetSpeedLevel(static_cast<int>(m_speed) + 1);
                Sound(BALLOON_SOUND_UPGRADE);
                if (m_nMisses > 0) --m_nMisses;
            }
        }
    }
    if (m_nNextPos >= m_nTextLength) {
        m_nNextPos = 0;
        return;
    }
    if (m_nObjects >= GAME_MAX_OBJECTS) return;
    int columns = m_nWidth / BALLOON_FRAME;
    // The list of free columns has GAME_MAX_OBJECTS entries, so a very wide window must not give
    // more columns.
    if (columns > GAME_MAX_OBJECTS) columns = GAME_MAX_OBJECTS;
    int free[GAME_MAX_OBJECTS];
    int nFree = 0;
    for (int c = 0; c < columns; ++c) {
        bool taken = false;
        for (int i = 0; i < m_nObjects && !taken; ++i) {
            const GameObject& o = m_objects[i];
            // A column is taken while a balloon whose left edge lies in it is within the top two
            // frame heights, so a new one does not cover it.
            taken = o.state == BALLOON_FLYING && o.y < 2 * BALLOON_FRAME && o.x / BALLOON_FRAME == c;
        }
        if (!taken) free[nFree++] = c;
    }
    // With one free column the modulus below would be zero.
    if (nFree < 2) return;
    int column = free[Rand() % (nFree - 1)];
    GameObject& o = m_objects[m_nObjects];
    memset(&o, 0, sizeof o);
    o.moveTime = Rand() % 4;
    o.state = BALLOON_FLYING;
    SetKind(o, BALLOON_KIND_FLYING, now);
    o.x = column * BALLOON_FRAME;
    o.y = 0;
    o.textPos = m_nNextPos++;
    o.spawnTime = static_cast<int32_t>(now);
    // The sway lasts 100 to 199 steps and starts at a random point, so balloons do not swing in
    // unison; one value in ten of user[2] gives the short rise in Tick.
    o.user[1] = 100 + Rand() % 100;
    o.user[0] = Rand() % o.user[1];
    o.user[2] = Rand() % 10;
    ++m_nObjects;
    m_lastSpawn = now;
}

WCHAR CBalloonGame::GetExpectedChar(int index) const
{
    if (index < 0 || index >= m_nObjects || m_objects[index].state != BALLOON_FLYING) return 0;
    return TextAt(m_objects[index].textPos);
}

// FALSE means that no balloon was flying and the key cost nothing. Otherwise the first match in
// list order is hit, so with two equal characters one key takes one balloon.
BOOL CBalloonGame::OnTypedChar(WCHAR ch, int* textPos)
{
    if (m_nObjects == 0) return FALSE;
    bool anyFlying = false;
    for (int i = 0; i < m_nObjects; ++i) {
        if (m_objects[i].state != BALLOON_FLYING) continue;
        anyFlying = true;
        if (TextAt(m_objects[i].textPos) == ch) {
            *textPos = m_objects[i].textPos;
            OnObjectHit(i);
            return TRUE;
        }
    }
    if (!anyFlying) return FALSE;
    Sound(BALLOON_SOUND_WRONG);
    m_nScore -= 100;
    *textPos = -1;
    return TRUE;
}

void CBalloonGame::OnObjectHit(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    GameObject& o = m_objects[index];
    m_nScore += m_kinds[o.kind].points;
    SetKind(o, BALLOON_KIND_POP, Now());
    // No longer flying, so it can't be matched, missed or counted again while it plays its
    // animation.
    o.state = BALLOON_POPPING;
    Sound(BALLOON_SOUND_HIT);
}

void CBalloonGame::OnObjectMissed(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    GameObject& o = m_objects[index];
    // A miss costs three times what a hit on the same kind earns; the points are read before
    // SetKind changes the kind.
    m_nScore -= 3 * m_kinds[o.kind].points;
    SetKind(o, BALLOON_KIND_BURST, Now());
    o.state = BALLOON_BURSTING;
    Sound(BALLOON_SOUND_MISS);
}
