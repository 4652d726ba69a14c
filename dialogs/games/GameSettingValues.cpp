/*
 * Reads the typed minutes strictly and carries the game settings to and from the user record.
 * ParseGameMinutes decides what counts as a number, and CheckGameMinutes adds the range. A level
 * out of range is clamped on reading but skipped on storing, so the -1 of an unchecked group does
 * not overwrite the record.
 */
#include "GameSettingValues.h"
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
int ClampLevel(int level) { return level < 0 ? 0 : (level > GAME_LEVEL_MAX ? GAME_LEVEL_MAX : level); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

BOOL ParseGameMinutes(const char* text, int* minutes)
{
    if (!text) return FALSE;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    const char* start = p;
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return FALSE;
    while (*p >= '0' && *p <= '9') ++p;
    const char* end = p;
    while (IsBlank(*p)) ++p;
    // Anything left after the closing blanks refuses the text: "2.5" stops at the point, "2 5" at
    // the second digit.
    if (*p) return FALSE;
    errno = 0;
    char* stop = nullptr;
    const long value = strtol(start, &stop, 10);
    // Where long has 32 bits an overflow shows as ERANGE; where it is wider, the comparisons with
    // the int limits catch it.
    if (stop != end || errno == ERANGE || value < INT_MIN || value > INT_MAX) return FALSE;
    if (minutes) *minutes = static_cast<int>(value);
    return TRUE;
}

BOOL CheckGameMinutes(const char* text, int* minutes)
{
    int value = 0;
    if (!ParseGameMinutes(text, &value) || value < GAME_MINUTES_MIN || value > GAME_MINUTES_MAX) return FALSE;
    if (minutes) *minutes = value;
    return TRUE;
}

GameSettingValues ReadGameSettings(const UserRecord& user)
{
    GameSettingValues v;
    v.speed = ClampLevel(user.GameSpeed_Level);
    v.spriteAmount = ClampLevel(user.SpriteAmount_Level);
    // The minutes are not clamped as the levels are: a recorded 500 is shown as 500, and the page
    // refuses it on OK.
    v.minutes = user.Game_Timing;
    v.autoAdjust = user.GameSpeed_AutoAdjust != 0;
    return v;
}

void StoreGameSettings(const GameSettingValues& values, UserRecord& user)
{
    if (values.speed >= 0 && values.speed <= GAME_LEVEL_MAX) user.GameSpeed_Level = static_cast<BYTE>(values.speed);
    if (values.spriteAmount >= 0 && values.spriteAmount <= GAME_LEVEL_MAX)
        user.SpriteAmount_Level = static_cast<BYTE>(values.spriteAmount);
    user.Game_Timing = values.minutes;
    user.GameSpeed_AutoAdjust = values.autoAdjust ? 1 : 0;
}
