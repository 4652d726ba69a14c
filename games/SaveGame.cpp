/*
 * Runs the rescue game on a 10 by 10 terrain map and an object list whose slot 0 is the rescuer.
 * SpawnHostages makes a map and places hostages row by row, left to right, handing out text
 * positions in that order, so the first waiting object holds the next character to type.
 * OnTypedChar turns that hostage into a sign or an explosion, and Tick plays these out and removes
 * them. Once no hostage waits, Tick starts the next wave. BuildKinds must run first, as it creates
 * the rescuer and SpawnHostages does nothing without it.
 */
#include "SaveGame.h"
#include <cstring>

int CSaveGame::s_nRescues = 0;

CSaveGame::CSaveGame()
{
    memset(m_map, 0, sizeof m_map);
    m_bStrictOrder = TRUE;
}

BOOL CSaveGame::BuildKinds()
{
    if (m_bSpritesLoaded) return TRUE;
    const COLORREF black = RGB(0, 0, 0);
    DefineKind(0, 0, 2, SAVE_FRAME, SAVE_FRAME, 200, 0, 0, 0, 12, 0, 34, 22, black, 100);
    // Kinds 1 to 3 are the hostage looks and must stay consecutive, because SpawnHostages picks
    // one as SAVE_KIND_HOSTAGE + Rand() % 3.
    DefineKind(1, 3, 5, SAVE_FRAME, SAVE_FRAME, 200, 0, 0, 0, 26, 0, 47, 22, black, 100);
    DefineKind(2, 6, 8, SAVE_FRAME, SAVE_FRAME, 200, 0, 0, 0, 26, 0, 47, 22, black, 100);
    DefineKind(3, 9, 11, SAVE_FRAME, SAVE_FRAME, 200, 0, 0, 0, 12, 0, 34, 22, black, 100);
    DefineKind(4, 12, 17, SAVE_FRAME, SAVE_FRAME, 100, 0, 0, 0, 12, 0, 34, 22, black, 100);
    DefineKind(5, 18, 23, SAVE_FRAME, SAVE_FRAME, 100, 0, 0, 0, 12, 0, 34, 22, black, 100);
    GameObject& r = m_objects[0];
    memset(&r, 0, sizeof r);
    r.state = SAVE_RESCUER;
    SetKind(r, SAVE_KIND_RESCUER, 0);
    m_nObjects = 1;
    m_bMapDrawn = FALSE;
    m_bSpritesLoaded = TRUE;
    return TRUE;
}

int CSaveGame::MapColumns() const
{
    int c = m_nWidth / SAVE_CELL;
    if (c < 2) return 0;        // column 0 never holds a hostage: one column could never place one
    return c > SAVE_MAP_SIZE ? SAVE_MAP_SIZE : c;
}

int CSaveGame::MapRows() const
{
    // The 12 spare pixels let the last row reach that far below the scene: a height of 574 still
    // gives (574 - 10 + 12) / 96 = 6 rows.
    int r = (m_nHeight - SAVE_MAP_TOP + 12) / SAVE_CELL;
    if (r < 0) return 0;
    return r > SAVE_MAP_SIZE ? SAVE_MAP_SIZE : r;
}

void CSaveGame::GenerateMap()
{
    SeedWithTime();
    for (int r = 0; r < SAVE_MAP_SIZE; ++r) {
        for (int c = 0; c < SAVE_MAP_SIZE; ++c) {
            // The low byte is the ground: 0 is a gap, 1 to 5 plain pieces, 6 a piece right of a
            // gap. The whole map is filled whatever the scene size.
            int low = Rand() % 6;
            if (low != 0 && c > 0 && Low(m_map[r][c - 1]) == 0) low = 6;
            // A gap closes the piece on its left, keeping that cell's high byte: 6 becomes 8,
            // other pieces 7. Rolls of 3, 0, 2, 0 thus end as 7, 0, 8, 0.
            if (low == 0 && c > 0) {
                WORD& left = m_map[r][c - 1];
                if (Low(left) == 6) left = static_cast<WORD>((left & 0xFF00) | 8);
                else if (Low(left) != 0) left = static_cast<WORD>((left & 0xFF00) | 7);
            }
            int high = 0;
            if (r > 0) {
                WORD up = m_map[r - 1][c];
                // The high byte fills what lies below ground: 9 directly under a piece, then 10
                // further down until another piece comes. The row above is finished, so its values
                // are final.
                if (Low(up)) high = 9;
                else if (High(up)) high = 10;
            }
            m_map[r][c] = static_cast<WORD>((high << 8) | low);
        }
    }
    m_bMapDrawn = FALSE;
}

int CSaveGame::FirstWaiting() const
{
    for (int i = 0; i < m_nObjects; ++i)
        if (m_objects[i].state == SAVE_WAITING) return i;
    return -1;
}

void CSaveGame::SpawnHostages()
{
    if (!m_bSpritesLoaded) return;
    GenerateMap();
    int columns = MapColumns(), rows = MapRows();
    if (m_nNextPos >= m_nTextLength || columns == 0 || rows == 0) return;
    // A map without a cell to stand on past column 0 would have the passes below run for ever.
    bool usable = false;
    for (int r = 0; r < rows && !usable; ++r)
        for (int c = 1; c < columns && !usable; ++c) usable = Low(m_map[r][c]) != 0;
    if (!usable) return;
    DWORD now = Now();
    int placed = 0;
    // Random picks may skip the usable cells, so passes repeat until one hostage stands. No pass
    // follows a successful one, which keeps two hostages off the same cell.
    while (placed == 0) {
        for (int r = 0; r < rows; ++r) {
            int last = 0;
            int col;
            do {
                col = Rand() % columns;
                while (col < columns && Low(m_map[r][col]) == 0) ++col;
                // Only columns right of the last one placed count, so a row's text reads left to
                // right. With 8 columns, picks of 5, 2 and 7 on solid ground place hostages in 5
                // and 7, and reaching the last column ends the row.
                if (col > last && col < columns) {
                    GameObject& o = m_objects[m_nObjects];
                    memset(&o, 0, sizeof o);
                    o.state = SAVE_WAITING;
                    SetKind(o, SAVE_KIND_HOSTAGE + Rand() % 3, now);
                    // The hostage takes the right half of its cell: column 3 gives x = 336,
                    // leaving 288 for the rescuer, whom Tick puts 48 pixels to the left.
                    o.x = col * SAVE_CELL + SAVE_FRAME;
                    o.y = SAVE_HOSTAGE_OFFSET + r * SAVE_CELL;
                    o.textPos = m_nNextPos++;
                    o.spawnTime = static_cast<int32_t>(now);
                    ++m_nObjects;
                    ++placed;
                    last = col;
                    // Stops before the next write could pass the end of the object array or of the
                    // text.
                    if (m_nObjects >= GAME_MAX_OBJECTS || m_nNextPos >= m_nTextLength) return;
                }
            } while (col + 1 < columns);
        }
    }
}

BOOL CSaveGame::Tick()
{
    DWORD now = Now();
    int first = FirstWaiting();
    if (first > 0) {
        m_objects[0].x = m_objects[first].x - SAVE_FRAME;
        m_objects[0].y = m_objects[first].y;
    }
    for (int i = 0; i < m_nObjects;) {
        GameObject& o = m_objects[i];
        const GameObjectKind& k = m_kinds[o.kind];
        if (Elapsed(now, o.frameTime) > k.frameInterval) {
            ++o.frame;
            o.frameTime = static_cast<int32_t>(now);
            // A sign goes as soon as it reaches its last frame, while an explosion shows its last
            // frame first. After a removal i stays put, so the object that moves into the slot is
            // not skipped.
            if (o.state == SAVE_RESCUED && o.frame >= m_kinds[SAVE_KIND_SIGN].lastFrame) {
                RemoveObject(i);
                continue;
            }
            if (o.frame > k.lastFrame) {
                if (o.state == SAVE_CRASHED) {
                    RemoveObject(i);
                    continue;
                }
                o.frame = static_cast<BYTE>(k.firstFrame);
            }
        }
        ++i;
    }
    if (FirstWaiting() < 0) {
        // This also drops signs and explosions still playing, so the new wave fills the list from
        // slot 1.
        m_nObjects = 1;         // the rescuer alone
        SpawnHostages();
    }
    return TRUE;
}

WCHAR CSaveGame::GetExpectedChar(int index) const
{
    if (index < 0 || index >= m_nObjects || m_objects[index].state != SAVE_WAITING) return 0;
    return TextAt(m_objects[index].textPos);
}

BOOL CSaveGame::OnTypedChar(WCHAR ch, int* textPos)
{
    if (m_nObjects == 0) return FALSE;
    int target = -1;
    for (int i = 0; i < m_nObjects && target < 0; ++i)
        if (m_objects[i].state == SAVE_WAITING && m_objects[i].y < m_nHeight) target = i;
    if (target < 0) return FALSE;
    GameObject& o = m_objects[target];
    if (TextAt(o.textPos) == ch) {
        Rescue(o);
    } else {
        // With wrong keys not accepted, the hostage, the score and *textPos all stay as they were.
        if (!m_bAcceptWrongKeys) return FALSE;
        Crash(o);
    }
    *textPos = o.textPos;
    return TRUE;
}

void CSaveGame::Rescue(GameObject& o)
{
    // The points must be read before SetKind replaces the hostage's kind.
    m_nScore += m_kinds[o.kind].points;
    SetKind(o, SAVE_KIND_SIGN, Now());
    o.state = SAVE_RESCUED;
    // The counter moves only while sound is on, and the sound plays on rescues 15, 30, 45 and so
    // on.
    if (m_bSoundOn && ++s_nRescues % SAVE_RESCUES_PER_SOUND == 0) Sound(SAVE_SOUND_RESCUE);
}

void CSaveGame::Crash(GameObject& o)
{
    m_nScore -= m_kinds[o.kind].points;
    SetKind(o, SAVE_KIND_EXPLOSION, Now());
    o.state = SAVE_CRASHED;
    Sound(SAVE_SOUND_CRASH);
    ++m_nErrors;
}
