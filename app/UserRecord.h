// UserRecord: one user account with every per-user setting, the record of user.dat.
// LoadUserDefaults fills a new account from SysDat\DefConfig.ini; the same file upgrades the
// records of an older user.dat (version 256) when it is opened.
#pragma once
#include <windows.h>
#include <cstddef>

// 3168 bytes, little-endian, exactly as stored in user.dat. Strings are NUL-terminated ANSI
// (system code page) bounded by their fields; unlisted bytes are padding and zero.
struct UserRecord {
    BYTE Status;                     // 0 live, 1 deleted
    BYTE pad1[3];
    int UserID;                      // 1 or more, unique among live records
    char UserName[50];               // at most 49 bytes, compared without regard to case
    char Password[14];               // always empty
    SYSTEMTIME DateCreate;           // local time of creation
    DWORD TimesUsage;                // program runs of this user
    DWORD reserved1;
    DWORD Single_Pass;               // English pass level, characters per minute
    DWORD Single_Fullmark;
    DWORD IME_Pass;
    DWORD IME_Fullmark;
    BYTE Pass_Accuracy;              // percent
    BYTE Error_Factor;               // hits charged per wrong keystroke; 0 reads as 5
    BYTE SpeedUnit_WPM;
    BYTE Always_RecommendAction;
    BYTE SoundOn;
    BYTE AllowBackgndMusic;
    BYTE ChoiceLessonAtStartup;
    BYTE Keyboard_AdvanceView;
    BYTE Reserved1;                  // 1, never read
    BYTE Reserved2;                  // 1, never read
    BYTE ShowKeyboard;
    BYTE AllowKeyboardTips;
    BYTE AllowIMECodeTips;
    BYTE AllowIMEWordCodeTips;
    BYTE AllowErrorKey;
    BYTE AllowBackspace;
    BYTE AllowTutorialTips;
    BYTE reserved2[11];
    BYTE UseInternalIME;
    BYTE reserved3[11];
    char Skin_Filename[260];         // skin folder under "skin"; empty = built-in look
    char Keyboard_LayoutFile[260];   // layout name in KBLayout, without ".kbl"
    char IME_Codetip_File[260];      // code table name in IMECodeTips, or "QUILLET"
    char reserved4[260];
    BYTE GameSpeed_Level;            // 0..4
    BYTE SpriteAmount_Level;         // 0..4
    int Game_Timing;                 // minutes, 0 = no limit
    BYTE GameSpeed_AutoAdjust;
    int SkinHue;                     // -180..180
    int SkinSaturation;              // -100..100
    int SkinLight;                   // -100..100
    int FullScreen;
    BYTE reserved5[232];
    char Tutorial_File_1[260];
    char Tutorial_File_2[260];
    char Tutorial_File_3[260];
    char TestFile_Path_1[260];
    char TestFile_Path_2[260];
    char TestFile_Path_3[260];
    BYTE Tutorial_FileIndex;         // 1..3, 0 means 1
    DWORD Train_GenerateSize;
    BYTE Train_Time;                 // minutes
    int Train_Lesson;                // -1 none
    BYTE ColligateTrain;
    BYTE Train_ViewID;
    BYTE AlwaysColligateTrain;
    DWORD Review_GenerateSize;
    BYTE Review_Duration;            // minutes
    DWORD GenerateByDictionary;      // low byte used
    BYTE Review_ViewID;
    BYTE TestFile_PathIndex;         // 1..3, 0 means 1
    BYTE Data_GenerateType;          // 0 as written, 1 random start, 2 random content
    BYTE Test_ViewID;
    DWORD Data_GenerateSize;
    BYTE Test_Time;                  // minutes
    COLORREF Color_NormalText;
    COLORREF Color_CorrectText;
    COLORREF Color_ErrorText;
    COLORREF Color_Background;
    char Font_Name[33];              // face for Chinese text
    char Font_EngName[33];           // face for English text
    int Font_Size;
    BYTE Font_Bold;
    BYTE Intercharacter_Spacing;
    BYTE Interrow_spacing;
    BYTE AllowWordBreak;
    DWORD CaretAndLineView;          // bits 0-3 UseBitCaret, bits 4-7 DoubleLineView
    char Tab_String[8];              // at most 7 bytes
    char Space_String[8];

    int UseBitCaret() const { return CaretAndLineView & 0x0F; }
    int DoubleLineView() const { return (CaretAndLineView >> 4) & 0x0F; }
    void SetUseBitCaret(int v) { CaretAndLineView = (CaretAndLineView & ~0x0Fu) | (v & 0x0F); }
    void SetDoubleLineView(int v)
    {
        CaretAndLineView = (CaretAndLineView & ~0xF0u) | ((DWORD)(v & 0x0F) << 4);
    }
};

static_assert(sizeof(UserRecord) == 3168, "UserRecord is 3168 bytes");
static_assert(offsetof(UserRecord, UserID) == 4);
static_assert(offsetof(UserRecord, UserName) == 8);
static_assert(offsetof(UserRecord, Password) == 58);
static_assert(offsetof(UserRecord, DateCreate) == 72);
static_assert(offsetof(UserRecord, TimesUsage) == 88);
static_assert(offsetof(UserRecord, Single_Pass) == 96);
static_assert(offsetof(UserRecord, Single_Fullmark) == 100);
static_assert(offsetof(UserRecord, IME_Pass) == 104);
static_assert(offsetof(UserRecord, IME_Fullmark) == 108);
static_assert(offsetof(UserRecord, Pass_Accuracy) == 112);
static_assert(offsetof(UserRecord, Error_Factor) == 113);
static_assert(offsetof(UserRecord, SpeedUnit_WPM) == 114);
static_assert(offsetof(UserRecord, Always_RecommendAction) == 115);
static_assert(offsetof(UserRecord, SoundOn) == 116);
static_assert(offsetof(UserRecord, AllowBackgndMusic) == 117);
static_assert(offsetof(UserRecord, ChoiceLessonAtStartup) == 118);
static_assert(offsetof(UserRecord, Keyboard_AdvanceView) == 119);
static_assert(offsetof(UserRecord, Reserved1) == 120);
static_assert(offsetof(UserRecord, Reserved2) == 121);
static_assert(offsetof(UserRecord, ShowKeyboard) == 122);
static_assert(offsetof(UserRecord, AllowKeyboardTips) == 123);
static_assert(offsetof(UserRecord, AllowIMECodeTips) == 124);
static_assert(offsetof(UserRecord, AllowIMEWordCodeTips) == 125);
static_assert(offsetof(UserRecord, AllowErrorKey) == 126);
static_assert(offsetof(UserRecord, AllowBackspace) == 127);
static_assert(offsetof(UserRecord, AllowTutorialTips) == 128);
static_assert(offsetof(UserRecord, UseInternalIME) == 140);
static_assert(offsetof(UserRecord, Skin_Filename) == 152);
static_assert(offsetof(UserRecord, Keyboard_LayoutFile) == 412);
static_assert(offsetof(UserRecord, IME_Codetip_File) == 672);
static_assert(offsetof(UserRecord, GameSpeed_Level) == 1192);
static_assert(offsetof(UserRecord, SpriteAmount_Level) == 1193);
static_assert(offsetof(UserRecord, Game_Timing) == 1196);
static_assert(offsetof(UserRecord, GameSpeed_AutoAdjust) == 1200);
static_assert(offsetof(UserRecord, SkinHue) == 1204);
static_assert(offsetof(UserRecord, SkinSaturation) == 1208);
static_assert(offsetof(UserRecord, SkinLight) == 1212);
static_assert(offsetof(UserRecord, FullScreen) == 1216);
static_assert(offsetof(UserRecord, Tutorial_File_1) == 1452);
static_assert(offsetof(UserRecord, Tutorial_File_2) == 1712);
static_assert(offsetof(UserRecord, Tutorial_File_3) == 1972);
static_assert(offsetof(UserRecord, TestFile_Path_1) == 2232);
static_assert(offsetof(UserRecord, TestFile_Path_2) == 2492);
static_assert(offsetof(UserRecord, TestFile_Path_3) == 2752);
static_assert(offsetof(UserRecord, Tutorial_FileIndex) == 3012);
static_assert(offsetof(UserRecord, Train_GenerateSize) == 3016);
static_assert(offsetof(UserRecord, Train_Time) == 3020);
static_assert(offsetof(UserRecord, Train_Lesson) == 3024);
static_assert(offsetof(UserRecord, ColligateTrain) == 3028);
static_assert(offsetof(UserRecord, Train_ViewID) == 3029);
static_assert(offsetof(UserRecord, AlwaysColligateTrain) == 3030);
static_assert(offsetof(UserRecord, Review_GenerateSize) == 3032);
static_assert(offsetof(UserRecord, Review_Duration) == 3036);
static_assert(offsetof(UserRecord, GenerateByDictionary) == 3040);
static_assert(offsetof(UserRecord, Review_ViewID) == 3044);
static_assert(offsetof(UserRecord, TestFile_PathIndex) == 3045);
static_assert(offsetof(UserRecord, Data_GenerateType) == 3046);
static_assert(offsetof(UserRecord, Test_ViewID) == 3047);
static_assert(offsetof(UserRecord, Data_GenerateSize) == 3048);
static_assert(offsetof(UserRecord, Test_Time) == 3052);
static_assert(offsetof(UserRecord, Color_NormalText) == 3056);
static_assert(offsetof(UserRecord, Color_CorrectText) == 3060);
static_assert(offsetof(UserRecord, Color_ErrorText) == 3064);
static_assert(offsetof(UserRecord, Color_Background) == 3068);
static_assert(offsetof(UserRecord, Font_Name) == 3072);
static_assert(offsetof(UserRecord, Font_EngName) == 3105);
static_assert(offsetof(UserRecord, Font_Size) == 3140);
static_assert(offsetof(UserRecord, Font_Bold) == 3144);
static_assert(offsetof(UserRecord, Intercharacter_Spacing) == 3145);
static_assert(offsetof(UserRecord, Interrow_spacing) == 3146);
static_assert(offsetof(UserRecord, AllowWordBreak) == 3147);
static_assert(offsetof(UserRecord, CaretAndLineView) == 3148);
static_assert(offsetof(UserRecord, Tab_String) == 3152);
static_assert(offsetof(UserRecord, Space_String) == 3160);

// Ends every string field at its last byte at the latest, so that a record read from a damaged
// file never lets a string run into the next field.
void TerminateStringFields(UserRecord& user);

// The new-user defaults file, relative to the program folder.
#define DEFCONFIG_FILE "SysDat\\DefConfig.ini"

// Fills a new account from the defaults file at iniPath, writing every missing key back with
// its default. Identity fields (Status, UserID, UserName, Password, DateCreate) are left alone.
BOOL LoadUserDefaults(UserRecord& user, const char* iniPath);

// The part of the defaults that an upgrade from a version-256 user.dat brings in: game
// settings, training view, skin shift (cleared) and the look of the typing board.
void ApplyUpgradeDefaults(UserRecord& user, const char* iniPath);
