// The values of the game settings page: the minutes edit read and checked, the levels as the radio
// groups show them, and their store into the user record.
#pragma once
#include "../../app/UserRecord.h"
#include "../../games/GameTypes.h"

// The game time in minutes, 0 for no limit; the levels are 0..GAME_LEVEL_MAX.
enum { GAME_MINUTES_MIN = 0, GAME_MINUTES_MAX = 120 };

// The minutes edit's text as a whole number: digits with an optional sign, blanks around them
// allowed. FALSE for anything else (an empty text, letters, a fraction, a number beyond int),
// so that a mistyped time is refused rather than taken as "no limit".
BOOL ParseGameMinutes(const char* text, int* minutes);
// TRUE when the text is a number of minutes within 0..120.
BOOL CheckGameMinutes(const char* text, int* minutes);

struct GameSettingValues {
    int speed = 2;          // 0..4, slowest to fastest
    int spriteAmount = 2;   // 0..4, least to abundant
    int minutes = 2;        // 0 = no time limit
    BOOL autoAdjust = TRUE;
};
// The record's values as the page shows them: a level outside 0..4 (a damaged file) shows the
// nearest one, so one radio button of each group is always checked.
GameSettingValues ReadGameSettings(const UserRecord& user);
// The levels and the flag as bytes, the minutes as a 32-bit number. A level outside 0..4 (no
// radio button checked) leaves the record's level as it was.
void StoreGameSettings(const GameSettingValues& values, UserRecord& user);
