/*
 * Fills user records from an ini file of defaults, wholly for a new account and partly for an
 * upgraded one, and bounds the strings of a record. Both loaders read through a DefaultsReader,
 * which turns ini text into checked or truncated field values, and they share the game and
 * board-font helpers so that both give the same results there. Some reads depend on earlier ones:
 * a pass level is checked once its full mark is known, and a later key may replace an earlier
 * value. The string bounding works on the record alone and needs no ini file.
 */
#include "UserRecord.h"
#include "ConfigStore.h"
#include <cstring>

namespace {

// Reads the keys of the defaults file. Every read writes a missing key back with its default.
// Numbers count as unsigned, so 0 and negative values fall outside every range.
class DefaultsReader {
public:
    // Keeps the pointer, not a copy of the text, so the path must outlive the reader.
    explicit DefaultsReader(const char* path) : m_path(path) {}

    unsigned Number(const char* section, const char* key, int def)
    {
        // Preset to def, so the default stands if the store leaves value untouched.
        int value = def;
        m_store.ReadIniInt(m_path, section, key, value, def);
        return (unsigned)value;
    }
    unsigned Ranged(const char* section, const char* key, unsigned lo, unsigned hi, int def)
    {
        unsigned value = Number(section, key, def);
        // A value out of range gives def, not the nearest bound: Font_Size 300 with range 8 to 200
        // becomes 24. A stored -1 turns into 4294967295 and so fails the upper bound. def itself
        // is not checked.
        return value >= lo && value <= hi ? value : (unsigned)def;
    }
    BYTE Byte(const char* section, const char* key, int def)
    {
        // Keeps the low 8 bits with no range check: 256 becomes 0 and -1 becomes 255.
        return (BYTE)(Number(section, key, def) & 0xFF);
    }
    // N is deduced from the array, so the size cannot drift from the record's declaration; the
    // text may fill all but the last byte.
    template <size_t N>
    void Text(const char* section, const char* key, char (&field)[N], const char* def)
    {
        Text(section, key, field, N, N, def);
    }
    // Reads through a buffer of bufferSize bytes into a field of fieldSize bytes.
    void Text(const char* section, const char* key, char* field, size_t fieldSize,
              size_t bufferSize, const char* def)
    {
        char buffer[MAX_PATH + 1] = {};
        // The buffer holds MAX_PATH + 1 = 261 bytes, enough for the record's 260-byte paths; a
        // larger request is cut to that.
        if (bufferSize > sizeof buffer) bufferSize = sizeof buffer;
        m_store.ReadIniString(m_path, section, key, buffer, (int)bufferSize, def);
        buffer[bufferSize - 1] = 0;
        // Clears the whole field first: strncpy below stops at fieldSize - 1, so the last byte
        // stays 0 as terminator and no old text remains behind a shorter string.
        memset(field, 0, fieldSize);
        strncpy(field, buffer, fieldSize - 1);
    }

private:
    const char* m_path;
    CConfigStore m_store;
};

// Used for new accounts and upgrades alike, so a changed default here affects both.
void ReadGameConfig(DefaultsReader& ini, UserRecord& user)
{
    user.GameSpeed_Level = ini.Byte("Game_Config", "GameSpeed_Level", 2);
    user.SpriteAmount_Level = ini.Byte("Game_Config", "SpriteAmount_Level", 2);
    user.Game_Timing = (int)ini.Number("Game_Config", "Game_Timing", 2);
    user.GameSpeed_AutoAdjust = ini.Byte("Game_Config", "GameSpeed_AutoAdjust", 1);
}

void ReadBoardFont(DefaultsReader& ini, UserRecord& user)
{
    ini.Text("StandardView", "Font_Name", user.Font_Name, "Tahoma");
    ini.Text("StandardView", "Font_EngName", user.Font_EngName, "Tahoma");
    user.Font_Size = (int)ini.Ranged("StandardView", "Font_Size", 8, 200, 24);
    user.Font_Bold = ini.Byte("StandardView", "Font_Bold", 1);
    unsigned spacing = ini.Number("StandardView", "Intercharacter_Spacing", 2);
    // Only the upper limit needs a test because 0 is a valid spacing: 21 gives 2, and so does -1,
    // which is huge as unsigned.
    user.Intercharacter_Spacing = (BYTE)(spacing > 20 ? 2 : spacing);
    user.Interrow_spacing = (BYTE)ini.Ranged("StandardView", "Interrow_spacing", 10, 40, 20);
    user.AllowWordBreak = ini.Byte("StandardView", "AllowWordBreak", 0);
}

// Caps a pass level below its full mark.
void KeepPassBelowFullmark(DWORD& pass, DWORD fullmark)
{
    // Equal counts as too high. Pass 150 with full mark 100 becomes 50; the callers' full marks
    // are at least 1, so half of one is strictly lower.
    if (pass >= fullmark) pass = fullmark / 2;
}

}  // namespace

// Fields not assigned here, such as SkinHue, TimesUsage and Test_ViewID, keep what the caller's
// record held, so a new account should arrive zeroed.
BOOL LoadUserDefaults(UserRecord& user, const char* iniPath)
{
    DefaultsReader ini(iniPath);

    user.Single_Pass = ini.Ranged("Estimate", "Single_Pass", 1, 200, 60);
    user.Single_Fullmark = ini.Ranged("Estimate", "Single_Fullmark", 1, 400, 180);
    // The two ranges overlap, so each value can be valid and the pair still wrong: pass 200 with
    // full mark 180 becomes 90. This must follow both reads.
    KeepPassBelowFullmark(user.Single_Pass, user.Single_Fullmark);
    user.Always_RecommendAction = ini.Byte("Estimate", "AlwaysRecommend", 1);
    user.IME_Pass = ini.Ranged("Estimate", "IME_Pass", 1, 100, 25);
    user.IME_Fullmark = ini.Ranged("Estimate", "IME_Fullmark", 1, 300, 60);
    KeepPassBelowFullmark(user.IME_Pass, user.IME_Fullmark);
    user.Pass_Accuracy = (BYTE)ini.Ranged("Estimate", "Pass_Accuracy", 1, 100, 85);
    user.Error_Factor = (BYTE)ini.Ranged("Estimate", "Error_Factor", 1, 20, 5);

    user.AllowBackgndMusic = ini.Byte("General", "AllowBackgndMusic", 1);
    user.SpeedUnit_WPM = ini.Byte("General", "SpeedUnit_WPM", 0);
    // [General] has the last word over [Estimate] AlwaysRecommend.
    user.Always_RecommendAction = ini.Byte("General", "Always_RecommendAction", 0);
    user.SoundOn = ini.Byte("General", "SoundOn", 1);
    user.ChoiceLessonAtStartup = ini.Byte("General", "ChoiceLessonAtStartup", 1);
    user.Keyboard_AdvanceView = ini.Byte("General", "Keyboard_AdvanceView", 1);
    user.FullScreen = (int)ini.Number("General", "FullScreen", 1);
    // These three are constants with no key in the file.
    user.Reserved1 = 1;
    user.Reserved2 = 1;
    user.ShowKeyboard = 1;
    user.AllowKeyboardTips = ini.Byte("General", "AllowKeyboardTips", 1);
    user.AllowIMEWordCodeTips = ini.Byte("General", "AllowIMEWordCodeTips", 1);
    user.AllowIMECodeTips = ini.Byte("General", "AllowIMECodeTips", 1);
    user.UseInternalIME = ini.Byte("General", "UseInternalIME", 1);
    user.AllowErrorKey = ini.Byte("General", "AllowErrorKey", 1);
    user.AllowBackspace = ini.Byte("General", "AllowBackspace", 1);
    user.AllowTutorialTips = ini.Byte("General", "AllowTutorialTips", 1);

    ini.Text("FileOrPath", "Skin_Filename", user.Skin_Filename, "");
    ini.Text("FileOrPath", "Keyboard_LayoutFile", user.Keyboard_LayoutFile, "");
    ReadGameConfig(ini, user);
    // "五笔86版" in code page 936.
    ini.Text("FileOrPath", "IME_Codetip_File", user.IME_Codetip_File,
             "\xCE\xE5\xB1\xCA" "86" "\xB0\xE6");
    ini.Text("FileOrPath", "Tutorial_File_1", user.Tutorial_File_1, "");
    ini.Text("FileOrPath", "Tutorial_File_2", user.Tutorial_File_2, "");
    ini.Text("FileOrPath", "Tutorial_File_3", user.Tutorial_File_3, "");
    ini.Text("FileOrPath", "TestFile_Path_1", user.TestFile_Path_1, "TestText\\");
    ini.Text("FileOrPath", "TestFile_Path_2", user.TestFile_Path_2, "");
    ini.Text("FileOrPath", "TestFile_Path_3", user.TestFile_Path_3, "");
    // 0 selects the first file, as 1 does.
    user.Tutorial_FileIndex = 0;

    user.Train_GenerateSize = ini.Number("Train", "GenerateSize", 4096);
    user.Train_Time = (BYTE)ini.Ranged("Train", "Train_Time", 1, 60, 3);
    user.AlwaysColligateTrain = ini.Byte("Train", "AlwaysColligateTrain", 0);
    // One key sets both fields, so the current choice starts out equal to the lasting one.
    user.ColligateTrain = user.AlwaysColligateTrain;
    user.Train_Lesson = -1;
    user.Train_ViewID = ini.Byte("Train", "ViewID", 0);
    user.TestFile_PathIndex = 0;

    unsigned generateType = ini.Number("Test", "Data_GenerateType", 2);
    // Anything above 2 falls to 2, including negatives read as unsigned; 0 and 1 pass through.
    user.Data_GenerateType = (BYTE)(generateType > 2 ? 2 : generateType);
    // Limited to 1 to 4096, whereas the Train and Review sizes are taken as stored.
    user.Data_GenerateSize = ini.Ranged("Test", "Data_GenerateSize", 1, 4096, 4096);
    user.Test_Time = (BYTE)ini.Ranged("Test", "Test_Time", 1, 60, 12);

    user.Review_GenerateSize = ini.Number("Review", "GenerateSize", 4096);
    user.Review_Duration = (BYTE)ini.Ranged("Review", "Duration", 1, 60, 3);
    user.Review_ViewID = ini.Byte("Review", "ViewID", 0);
    user.GenerateByDictionary = ini.Byte("Review", "GenerateByDictionary", 1);

    user.Color_NormalText = ini.Number("StandardView", "Color_NormalText", 0);
    // Colours are decimal COLORREF values with red in the low byte: 12632256 is 0xC0C0C0, light
    // grey; 255 is pure red; 16777215 is white.
    user.Color_CorrectText = ini.Number("StandardView", "Color_CorrectText", 12632256);
    user.Color_ErrorText = ini.Number("StandardView", "Color_ErrorText", 255);
    user.Color_Background = ini.Number("StandardView", "Color_Background", 16777215);
    ReadBoardFont(ini, user);
    // Both setters write into CaretAndLineView and keep 4 bits each, so 16 would be stored as 0.
    // With the defaults, 0 here and 1 below, the low byte ends as 0x01.
    user.SetDoubleLineView((int)ini.Number("StandardView", "DoubleLineView", 0));
    user.SetUseBitCaret((int)ini.Number("StandardView", "UseBitCaret", 1));
    // A buffer of 5 bytes: at most 4 characters of the stored text.
    ini.Text("StandardView", "Tab_String", user.Tab_String, sizeof user.Tab_String, 5, "TAB");
    // Same 5-byte limit: of "SPACE" at most "SPAC" is kept, and the rest of the 8-byte field is
    // zero.
    ini.Text("StandardView", "Space_String", user.Space_String, sizeof user.Space_String, 5, "SP");
    // No path returns FALSE, so the result does not tell whether the file existed.
    return TRUE;
}

// Overwrites just the fields assigned here and leaves the user's other settings as they were; run
// on a current record, it would discard the user's own font and game choices.
void ApplyUpgradeDefaults(UserRecord& user, const char* iniPath)
{
    DefaultsReader ini(iniPath);
    ReadGameConfig(ini, user);
    user.AlwaysColligateTrain = ini.Byte("Train", "AlwaysColligateTrain", 0);
    user.ColligateTrain = user.AlwaysColligateTrain;
    user.Train_ViewID = ini.Byte("Train", "ViewID", 0);
    user.SkinHue = 0;
    user.SkinSaturation = 0;
    user.SkinLight = 0;
    ReadBoardFont(ini, user);
}

void TerminateStringFields(UserRecord& user)
{
    // Each pair holds a field's start and the address one past its end. sizeof has to be applied
    // here, where the array type is still known. A string field added to UserRecord needs a row of
    // its own.
    char* fields[][2] = {
        {user.UserName, user.UserName + sizeof user.UserName},
        {user.Password, user.Password + sizeof user.Password},
        {user.Skin_Filename, user.Skin_Filename + sizeof user.Skin_Filename},
        {user.Keyboard_LayoutFile, user.Keyboard_LayoutFile + sizeof user.Keyboard_LayoutFile},
        {user.IME_Codetip_File, user.IME_Codetip_File + sizeof user.IME_Codetip_File},
        {user.Tutorial_File_1, user.Tutorial_File_1 + sizeof user.Tutorial_File_1},
        {user.Tutorial_File_2, user.Tutorial_File_2 + sizeof user.Tutorial_File_2},
        {user.Tutorial_File_3, user.Tutorial_File_3 + sizeof user.Tutorial_File_3},
        {user.TestFile_Path_1, user.TestFile_Path_1 + sizeof user.TestFile_Path_1},
        {user.TestFile_Path_2, user.TestFile_Path_2 + sizeof user.TestFile_Path_2},
        {user.TestFile_Path_3, user.TestFile_Path_3 + sizeof user.TestFile_Path_3},
        {user.Font_Name, user.Font_Name + sizeof user.Font_Name},
        {user.Font_EngName, user.Font_EngName + sizeof user.Font_EngName},
        {user.Tab_String, user.Tab_String + sizeof user.Tab_String},
        {user.Space_String, user.Space_String + sizeof user.Space_String},
    };
    // Index -1 from the end is the field's last byte: byte 7 of the 8-byte Tab_String. A string
    // that ended earlier reads the same; one that filled its field loses its last byte.
    for (auto& field : fields) field[1][-1] = 0;
}
