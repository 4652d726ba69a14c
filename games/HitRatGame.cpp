/*
 * Runs a game in which rats rise from holes in a grid of RAT_CELL squares, each standing for one
 * character of the text. Tick takes a rat from rising to up, and from there it is either hit by
 * OnTypedChar or runs off once its time is over; at the end of each tick TrySpawn may add another.
 * All of them share m_grid, where 0 is a free hole and 1 a blocked or occupied cell, so rats must
 * leave through RemoveRat, which frees the hole.
 */
#include "HitRatGame.h"
#include <cstring>

namespace {
// Milliseconds between spawns by speed level. All are multiples of 250, which the automatic
// adjustment in TrySpawn relies on.
const int kSpawnInterval[5] = {3000, 2250, 1500, 750, 500};
const int kDensity[5] = {2, 3, 4, 8, 12};
// Random tries before the search walks the grid in order.
const int kRandomTries = 64;
}

CHitRatGame::CHitRatGame()
{
    memset(m_grid, 0, sizeof m_grid);
}

BOOL CHitRatGame::BuildKinds()
{
    // Sprite loading calls this again on later resets; returning early keeps the rats that are
    // still listed.
    if (m_bSpritesLoaded) return TRUE;
    // The row number is the kind number. The third row, for example, cycles frames 11 to 14 and
    // moves 5 pixels left with each frame.
    struct { int first, last, interval, hold, dx, dy; } k[7] = {
        {21, 25, 50, 0, 0, 0}, {0, 6, 100, 2000, 0, 0}, {11, 14, 50, 0, -5, 0}, {15, 18, 50, 0, 5, 0},
        {15, 18, 50, 0, 0, -5}, {7, 10, 50, 0, 0, 0}, {28, 34, 100, 1000, 0, 0},
    };
    for (int i = 0; i < 7; ++i)
        DefineKind(i, k[i].first, k[i].last, RAT_CELL, RAT_CELL, k[i].interval, k[i].hold, k[i].dx, k[i].dy,
                   16, 22, 34, 39, RGB(0, 0, 0), 100);
    m_nObjects = 0;
    m_bSpritesLoaded = TRUE;
    return TRUE;
}

void CHitRatGame::Resize(int cx, int cy)
{
    CGameModel::Resize(cx, cy);
    int columns = cx / RAT_CELL;
    auto set = [&](int row, int col, int value) {
        // The column test keeps a narrow window from wrapping a cell into the next row; cells past
        // the array are dropped.
        int index = row * columns + col;
        if (col >= 0 && col < columns && index >= 0 && index < RAT_GRID_CELLS) m_grid[index] = value;
    };
    memset(m_grid, 0, sizeof m_grid);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < columns; ++col) set(row, col, 1);
    // Blocks the top four rows, then reopens their holes; rows below stay free. With k = 3,
    // columns 5 to 7 open in rows 0 and 1, the same range PickHole draws from.
    int k = TopRowHoles();
    for (int row = 0; row < 2; ++row)
        for (int col = 5; col <= 4 + k; ++col) set(row, col, 0);
    for (int col = 5; col < columns; ++col) set(2, col, 0);
    for (int col = 3; col < columns; ++col) set(3, col, 0);
}

void CHitRatGame::SetSpeedLevel(int level)
{
    CGameModel::SetSpeedLevel(level);
    m_nSpawnInterval = kSpawnInterval[m_nSpeedLevel];
}

void CHitRatGame::SetDensityLevel(int level)
{
    CGameModel::SetDensityLevel(level);
    m_nDensityLimit = kDensity[m_nDensityLevel];
}

void CHitRatGame::Start()
{
    m_pause.Reset();
    // Setting the levels again undoes what automatic adjustment did to the spawn interval in the
    // previous game.
    SetSpeedLevel(m_nSpeedLevel);
    SetDensityLevel(m_nDensityLevel);
    m_nMisses = 0;
    m_nEscapeTime = 6;
    m_lastSpawn = 0;
    m_nEmptyScreens = 0;
    CGameModel::Start();
}

// Rats are removed one by one because each has to free its hole; emptying the list alone would
// leave the holes marked as occupied.
void CHitRatGame::Reset()
{
    while (m_nObjects > 0) RemoveRat(m_nObjects - 1);
    CGameModel::Reset();
}

void CHitRatGame::SetPaused(BOOL pause)
{
    if (pause) m_pause.Pause(Now());
    CGameModel::SetPaused(pause);
    // Escape time is measured from the spawn time, so that is shifted on resume to keep the pause
    // from counting against the player.
    if (!pause) ShiftSpawnTimes(m_pause.Resume(Now()));
}

BOOL CHitRatGame::Tick()
{
    m_bInTick = TRUE;
    DWORD now = Now();
    BOOL changed = FALSE;
    int up = 0, rising = 0;
    for (int i = 0; i < m_nObjects; ++i) {
        if (m_objects[i].state == RAT_UP) ++up;
        else if (m_objects[i].state == RAT_RISING) ++rising;
    }
    // The index advances only at the bottom: after a removal the loop looks at the same slot
    // again, which may now hold another rat.
    for (int i = 0; i < m_nObjects && IsPlaying();) {
        GameObject& o = m_objects[i];
        if (o.state == RAT_UP) {
            // Whole seconds since the spawn, so the rise counts too. With an escape time of 6, a
            // rat may turn restless from second 3 and runs at 6000 ms, not at 5999.
            int seconds = Elapsed(now, o.spawnTime) / 1000;
            bool secondsChanged = seconds != o.user[0];
            o.user[0] = seconds;
            if (seconds >= m_nEscapeTime) {
                OnObjectMissed(i);
                // Slows the spawning after an escape. The limit is tested before adding, so 2750
                // becomes 3250 and then grows no further.
                if (m_bAutoAdjust && m_nSpawnInterval < 3000) m_nSpawnInterval += 500;
                changed = TRUE;
            } else if (!changed && secondsChanged && seconds >= m_nEscapeTime / 2) {
                SetKind(o, RAT_KIND_RESTLESS, now);
            }
        }
        if (o.state == RAT_RUNNING &&
            (o.x + o.frameWidth <= 0 || o.x >= m_nWidth || o.y + o.frameHeight <= 0)) {
            // The text position and spawn time are read before RemoveRat, after which the
            // reference may no longer mean this rat.
            ChargeMiss(o.textPos, Elapsed(now, o.spawnTime));
            ++m_nMisses;
            RemoveRat(i);
            RaiseGameOverAt(m_nMisses);
            changed = TRUE;
            continue;
        }
        const GameObjectKind& k = m_kinds[o.kind];
        int since = Elapsed(now, o.frameTime);
        // The first frame waits for the hold time as well as the interval. With interval 100 and
        // hold 2000 it stays for just over 2000 ms, and the later frames just over 100 ms each.
        if ((o.frame != k.firstFrame || k.holdTime == 0 || since > k.holdTime) && since > k.frameInterval) {
            ++o.frame;
            o.x += k.dx;
            o.y += k.dy;
            o.frameTime = static_cast<int32_t>(now);
            changed = TRUE;
            // The end of the animation moves the state on: a risen rat is up, a hit one is
            // removed, the others start their frames again.
            if (o.frame > k.lastFrame) {
                if (o.state == RAT_RISING) {
                    o.state = RAT_UP;
                    SetKind(o, RAT_KIND_UP, now);
                } else if (o.state == RAT_HIT) {
                    RemoveRat(i);
                    continue;
                } else {
                    o.frame = static_cast<BYTE>(k.firstFrame);
                }
            }
        }
        ++i;
    }
    if (up < m_nDensityLimit) {
        int before = m_nObjects;
        TrySpawn(up, rising);
        if (m_nObjects != before) changed = TRUE;
    }
    m_bInTick = FALSE;
    return changed;
}

bool CHitRatGame::HoleCandidate(int row, int col, int columns) const
{
    int index = row * columns + col;
    return col >= 0 && col < columns && index < RAT_GRID_CELLS && m_grid[index] == 0;
}

int CHitRatGame::PickHole(int columns, int rows)
{
    int k = TopRowHoles();
    for (int t = 0; t < kRandomTries; ++t) {
        int row = Rand() % rows;
        int col;
        if (row < 2) {
            if (k <= 0) continue;
            // Columns 5 to 4 + k, the only ones open in the top two rows.
            col = 5 + Rand() % k;
        } else {
            col = Rand() % columns;
        }
        if (HoleCandidate(row, col, columns)) return row * columns + col;
    }
    // Few holes left: the first free one in grid order.
    for (int row = 0; row < rows; ++row) {
        // This walk finds a hole whenever one is left, so -1 means the grid is full.
        if (row < 2 && k <= 0) continue;
        int from = row < 2 ? 5 : 0, to = row < 2 ? 5 + k : columns;
        for (int col = from; col < to; ++col)
            if (HoleCandidate(row, col, columns)) return row * columns + col;
    }
    return -1;
}

void CHitRatGame::TrySpawn(int up, int rising)
{
    if (!m_bSpritesLoaded) return;
    SeedWithTime();
    DWORD now = Now();
    // With no rat rising or up the interval is skipped and the next one comes at once.
    if (up + rising > 0 && Elapsed(now, static_cast<int32_t>(m_lastSpawn)) < m_nSpawnInterval) return;
    if (m_bAutoAdjust) {
        if (up > 0) {
            // The sixth attempt with no rat up, less one for each attempt that found some,
            // forgives a miss and shortens the interval, say from 1500 to 1250. Steps of 250 and
            // 500 on multiples of 250 land exactly on 0, so it cannot turn negative.
            if (m_nEmptyScreens > 0) --m_nEmptyScreens;
        } else if (++m_nEmptyScreens > 5) {
            if (m_nMisses > 0) --m_nMisses;
            if (m_nSpawnInterval != 0) {
                m_nSpawnInterval -= 250;
                Sound(RAT_SOUND_UPGRADE);
            }
            m_nEmptyScreens = 0;
        }
    }
    if (up + rising >= m_nDensityLimit) return;
    if (m_nNextPos >= m_nTextLength) {
        // At the end of the text this attempt spawns nothing and the next begins at the first
        // character. An empty text ends here each time.
        m_nNextPos = 0;
        return;
    }
    if (m_nObjects >= GAME_MAX_OBJECTS) return;
    int columns = m_nWidth / RAT_CELL, rows = m_nHeight / RAT_CELL;
    if (columns <= 0 || rows <= 0) return;
    int hole = PickHole(columns, rows);
    if (hole < 0) return;
    int row = hole / columns, col = hole % columns;
    // Below row 2 the side decides: in a window 960 wide, columns 0 to 9 run left and the rest
    // right.
    int direction = row < 2 ? RAT_RUN_UP : row == 2 ? RAT_RUN_RIGHT
                  : (col < m_nWidth / 96 ? RAT_RUN_LEFT : RAT_RUN_RIGHT);
    m_grid[hole] = 1;
    GameObject& o = m_objects[m_nObjects];
    memset(&o, 0, sizeof o);
    o.state = RAT_RISING;
    SetKind(o, RAT_KIND_RISING, now);
    o.x = col * RAT_CELL;
    o.y = row * RAT_CELL;
    // Hole in the low 16 bits, direction above them; RemoveRat needs the first and OnObjectMissed
    // the second.
    o.moveTime = hole | (direction << 16);
    o.textPos = m_nNextPos++;
    o.spawnTime = static_cast<int32_t>(now);
    ++m_nObjects;
    m_lastSpawn = now;
}

WCHAR CHitRatGame::GetExpectedChar(int index) const
{
    if (index < 0 || index >= m_nObjects || m_objects[index].state != RAT_UP) return 0;
    return TextAt(m_objects[index].textPos);
}

BOOL CHitRatGame::OnTypedChar(WCHAR ch, int* textPos)
{
    if (m_nObjects == 0) return FALSE;
    bool anyUp = false;
    // If several rats show the same character, the first in the list is hit.
    for (int i = 0; i < m_nObjects; ++i) {
        if (m_objects[i].state != RAT_UP) continue;
        anyUp = true;
        if (TextAt(m_objects[i].textPos) == ch) {
            *textPos = m_objects[i].textPos;
            OnObjectHit(i);
            return TRUE;
        }
    }
    // With no rat up the key is not taken at all; otherwise a wrong key is taken and reported as
    // position -1.
    if (!anyUp) return FALSE;
    Sound(RAT_SOUND_WRONG);
    *textPos = -1;
    return TRUE;
}

void CHitRatGame::OnObjectHit(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    GameObject& o = m_objects[index];
    // Points are read before SetKind changes the kind. The rat stays listed until Tick has played
    // its last frame, but its new state keeps it from being hit again.
    m_nScore += m_kinds[o.kind].points;
    SetKind(o, RAT_KIND_HIT, Now());
    o.state = RAT_HIT;
    Sound(RAT_SOUND_HIT);
}

void CHitRatGame::OnObjectMissed(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    GameObject& o = m_objects[index];
    // The score may fall below zero. The error is counted now, while the miss that can end the
    // game waits until the rat has left the window.
    m_nScore -= m_kinds[o.kind].points;
    int dir = Direction(o);
    SetKind(o, dir == RAT_RUN_LEFT ? RAT_KIND_LEFT : dir == RAT_RUN_RIGHT ? RAT_KIND_RIGHT : RAT_KIND_AWAY_UP, Now());
    o.state = RAT_RUNNING;
    Sound(RAT_SOUND_RUN);
    ++m_nErrors;
}

void CHitRatGame::RemoveRat(int index)
{
    if (index < 0 || index >= m_nObjects) return;
    // Read before RemoveObject gives up the slot. Until then a hit or running rat keeps its hole
    // closed to new ones.
    int hole = Hole(m_objects[index]);
    if (hole >= 0 && hole < RAT_GRID_CELLS) m_grid[hole] = 0;
    RemoveObject(index);
}
