/*
 * Holds the rules for the configuration levels apart from any window: range checks, unit
 * conversion and the store into the user record. CheckConfigLevels has to succeed before
 * StoreConfigValues is called, because the store narrows and scales the numbers without testing
 * them.
 */
#include "ConfigValues.h"
#include "../app/RecordFile.h"

BOOL CheckConfigLevels(const ConfigLevels& v, ConfigCheckFailure* failure)
{
    // Static, because the failure handed back keeps a pointer to the range text after this
    // function has returned.
    static const char kAccuracy[] = " 10 -- 100 ", kLevel[] = " 1 -- 999 ", kFactor[] = " 1 -- 20 ";
    struct Step {
        bool fails;
        int messageId;
        const char* range;
        int focusId;
    };
    // Every condition is evaluated here, but only the first failing row is reported. Each range
    // row stands before the comparison that uses its value, and equality fails too: a pass level
    // of 60 with a full mark of 60 gives message 51024.
    const Step steps[] = {
        {v.accuracy < 10 || v.accuracy > 100, 51023, kAccuracy, IDC_CFG_ACCURACY},
        {v.pass < 1 || v.pass > 999, 51023, kLevel, IDC_CFG_PASS},
        {v.fullmark < 1 || v.fullmark > 999, 51023, kLevel, IDC_CFG_FULLMARK},
        {v.pass >= v.fullmark, 51024, "", IDC_CFG_FULLMARK},
        {v.errorFactor < 1 || v.errorFactor > 20, 51021, kFactor, IDC_CFG_ERROR_FACTOR},
        {v.imePass < 1 || v.imePass > 999, 51023, kLevel, IDC_CFG_IME_PASS},
        {v.imeFullmark < 1 || v.imeFullmark > 999, 51023, kLevel, IDC_CFG_IME_FULLMARK},
        {v.imePass >= v.imeFullmark, 51024, "", IDC_CFG_IME_FULLMARK},
    };
    for (const Step& s : steps) {
        if (!s.fails) continue;
        if (failure) *failure = {s.messageId, s.range, s.focusId};
        return FALSE;
    }
    return TRUE;
}

// Results never fall below 1, the lowest level allowed. The way back is not exact: 203 becomes 40,
// and 40 becomes 200.
int ToWordsPerMinute(int cpm) { return cpm > 5 ? cpm / 5 : 1; }
int ToCharsPerMinute(int wpm) { return wpm * 5; }

void StoreConfigValues(const ConfigPageValues& v, UserRecord& user)
{
    const int scale = v.wordsPerMinute ? 5 : 1;
    user.AllowTutorialTips = v.tutorialTips ? 1 : 0;
    user.AllowBackgndMusic = v.backgroundMusic ? 1 : 0;
    // The checked limits of 100 and 20 fit into a byte.
    user.Pass_Accuracy = static_cast<BYTE>(v.levels.accuracy);
    user.Error_Factor = static_cast<BYTE>(v.levels.errorFactor);
    // 40 words per minute are stored as 200; the largest allowed level, 999, gives 4995.
    user.Single_Pass = static_cast<DWORD>(v.levels.pass * scale);
    user.Single_Fullmark = static_cast<DWORD>(v.levels.fullmark * scale);
    user.SpeedUnit_WPM = v.wordsPerMinute ? 1 : 0;
    user.IME_Pass = static_cast<DWORD>(v.levels.imePass);
    user.IME_Fullmark = static_cast<DWORD>(v.levels.imeFullmark);
    user.UseInternalIME = v.internalIme ? 1 : 0;
    StoreFieldText(user.IME_Codetip_File, sizeof user.IME_Codetip_File, v.codeTipsName);
    user.ChoiceLessonAtStartup = v.lessonChoice ? 1 : 0;
    StoreFieldText(user.Keyboard_LayoutFile, sizeof user.Keyboard_LayoutFile, v.layoutName);
    StoreFieldText(user.Skin_Filename, sizeof user.Skin_Filename, v.skinName);
    user.SoundOn = v.sound ? 1 : 0;
}
