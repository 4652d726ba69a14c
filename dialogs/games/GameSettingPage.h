// CGameSettingPage: the "Game setting" page: the game speed and sprite quantity levels (two radio
// groups), the game time in minutes and the automatic speed adjustment of the user record it is
// given. The desk shows it alone in the game settings sheet and as a page of its configuration
// and typing option sheets; the sheet owns and deletes it. It writes the record only on the
// sheet's OK and only when the game time is a whole number of 0..120 minutes; otherwise it shows
// its message, takes the focus to the edit and keeps the sheet open. Cancel writes nothing.
#pragma once
#include "GameSettingValues.h"
#include "../../skin/controls/SkinButton.h"
#include "../../skin/controls/SkinEdit.h"
#include "../../skin/dialogs/SkinDialog.h"

class CStringResMsg;

enum {
    IDC_GAME_MINUTES = 1136,
    IDC_CHK_AUTOADJUSTSPEED = 1141,
    IDC_S_GAMESPEED = 1160,
    IDC_S_SPRITEAMOUNT = 1162,
    IDC_S_GAMETIME = 1164,
    IDC_S_TIMEUNIT = 1169,
    IDC_RDO_VERYSLOW = 1170,   // speed levels 0..4: 1170..1174
    IDC_RDO_LEAST = 1175,      // sprite amount levels 0..4: 1175..1179
};

class CGameSettingPage : public CSheetPage {
public:
    enum { IDD = 293 };
    // The record the page edits and the strings service of its texts and messages; neither is
    // owned. Without a record the page shows the defaults and stores nothing; without a strings
    // service it takes the built-in texts and shows no message (a refused time still keeps the
    // sheet open).
    CGameSettingPage(UserRecord* user, CStringResMsg* strings, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // The minutes edit as a whole number (a text that is no plain number leaves m_nMinutes as it
    // was), the radio groups as level indices (-1 when none is checked), the check box as a flag.
    void DoDataExchange(BOOL save) override;
    BOOL OnSheetOK() override;

    // The exchanged values.
    int m_nMinutes = 2;
    int m_nSpriteAmount = 2;
    int m_nSpeed = 2;
    BOOL m_bAutoAdjust = TRUE;

    UserRecord* m_pUser;
    CStringResMsg* m_pStrings;

private:
    CSkinButton m_groups[2];
    CSkinButton m_speedRadios[5];
    CSkinButton m_amountRadios[5];
    CSkinButton m_checkAutoAdjust;
    CSkinEdit m_editMinutes;
};
