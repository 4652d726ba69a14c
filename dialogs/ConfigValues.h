// The values of the configuration page, their checks and their store into the user record.
#pragma once
#include "../app/UserRecord.h"
#include "../framework/KlString.h"

// Control ids of the configuration page's edits, which the checks name for the focus.
enum {
    IDC_CFG_PASS = 1035, IDC_CFG_FULLMARK = 1036, IDC_CFG_ERROR_FACTOR = 1037, IDC_CFG_IME_FULLMARK = 1038,
    IDC_CFG_ACCURACY = 1039, IDC_CFG_IME_PASS = 2037,
};

// The edit texts as numbers (ParseStrictInt: text that is not a plain number is 0).
struct ConfigLevels {
    int accuracy = 0, pass = 0, fullmark = 0, errorFactor = 0, imePass = 0, imeFullmark = 0;
};

// The first failing check: its message id, the range text filled into it (empty for none) and
// the edit that takes the focus.
struct ConfigCheckFailure {
    int messageId = 0;
    const char* range = "";
    int focusId = 0;
};
// FALSE with the failure when a value is out of its range or a pass level is not below its
// full mark; the checks go in the page's order.
BOOL CheckConfigLevels(const ConfigLevels& v, ConfigCheckFailure* failure);

// An edit's value when the shown unit changes: to words per minute a value above 5 becomes
// value / 5, any other 1; to characters per minute value x 5.
int ToWordsPerMinute(int cpm);
int ToCharsPerMinute(int wpm);

// Everything the page writes into the record when the sheet is confirmed.
struct ConfigPageValues {
    ConfigLevels levels;
    BOOL wordsPerMinute = FALSE;   // the unit the pass and full-mark edits show
    BOOL tutorialTips = FALSE, backgroundMusic = FALSE, internalIme = FALSE, lessonChoice = FALSE, sound = FALSE;
    CString codeTipsName, layoutName, skinName;
};
void StoreConfigValues(const ConfigPageValues& v, UserRecord& user);
