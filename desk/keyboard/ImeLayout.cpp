#include "ImeLayout.h"
#include "../../app/ConfigStore.h"
#include <cstring>

namespace {
const char kImeTag[] = "IMEKEYBOARDLAYOUT";
}

BOOL IsImeLayoutFile(const char* path)
{
    if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
    char tag[64] = "";
    // Only looked at: a refused file is left as it is.
    GetPrivateProfileStringA("General", "Tag", "", tag, sizeof tag, path);
    return strcmp(tag, kImeTag) == 0;
}

void ReadImeLayoutInfo(const char* path, ImeLayoutInfo& info)
{
    CConfigStore ini;
    char face[261] = "";
    ini.ReadIniString(path, "General", "FontName", face, sizeof face, "");
    info.FontName = face;
    ini.ReadIniInt(path, "General", "Stress_CapitalChar", info.StressCapital, 1);
    ini.ReadIniInt(path, "General", "ContainNumericKey", info.ContainNumericKey, 0);
    ini.ReadIniInt(path, "General", "Standard_layout", info.StandardLayout, 0);
    ini.ReadIniInt(path, "General", "SmallFont_Size", info.SmallFontSize, 0);
    ini.ReadIniInt(path, "General", "SmallFont_Bold", info.SmallFontBold, 0);
}

void ImeKeyName(char keyChar, char name[3])
{
    if (keyChar == ';' || keyChar == '[' || keyChar == ']') {
        name[0] = 'C';
        name[1] = keyChar;
        name[2] = '\0';
    } else {
        name[0] = keyChar;
        name[1] = '\0';
    }
}

void ReadImeCaps(const char* path, const char* keyChars, int count, ImeKeyCap* caps)
{
    CConfigStore ini;
    for (int i = 0; i < count; ++i) {
        char name[3];
        ImeKeyName(keyChars[i], name);
        caps[i].KeyChar = static_cast<BYTE>(keyChars[i]);
        caps[i].Text[0] = '\0';
        ini.ReadIniString(path, "KeyChars", name, caps[i].Text, sizeof caps[i].Text, "");
    }
}

const char* StandardCapChars() { return "`1234567890-+QWERTYUIOP[ASDFGHJKL;'ZXCVBNM,./"; }

const char* OwnGridChars(BOOL digits)
{
    return digits ? "1234567890QWERTYUIOPASDFGHJKLZXCVBNM" : "QWERTYUIOPASDFGHJKLZXCVBNM";
}

int BuildOwnGrid(KeyLayout& layout, BOOL digits)
{
    static const BYTE withDigits[KEY_ROWS] = {10, 10, 9, 7, 0};
    static const BYTE lettersOnly[KEY_ROWS] = {10, 9, 7, 0, 0};
    const char* chars = OwnGridChars(digits);
    const int count = static_cast<int>(strlen(chars));
    memcpy(layout.Header.RowKeys, digits ? withDigits : lettersOnly, KEY_ROWS);
    layout.Header.KeyCount = static_cast<DWORD>(count);
    memset(layout.Keys, 0, sizeof(KeyRecord) * KEY_MAIN_SLOTS);
    for (int i = 0; i < count; ++i) {
        KeyRecord& k = layout.Keys[i];
        const BYTE c = static_cast<BYTE>(chars[i]);
        const bool digit = c >= '0' && c <= '9';
        // A digit key types its digit; a letter key its small letter, the capital with Shift.
        k.Normal = digit ? c : static_cast<BYTE>(c + 32);
        k.Shifted = c;
        k.Flags = 0;        // character key, no finger, right hand
        k.WidthCode = KEYWIDTH_ONE;
    }
    return count;
}

const ImeKeyCap* FindStandardCap(const ImeKeyCap* caps, int count, const KeyRecord& key)
{
    for (int i = 0; i < count; ++i) {
        const ImeKeyCap& c = caps[i];
        if (!c.Text[0] || !c.KeyChar) continue;
        if (c.KeyChar == key.Normal || c.KeyChar == key.Shifted) return &c;
    }
    return nullptr;
}

void SplitCapText(const char* text, BOOL stress, char lines[3][9], char stressed[3])
{
    char copy[41] = "";
    if (text) strncpy(copy, text, 40);
    stressed[0] = '\0';
    if (stress && copy[0]) {
        // The first radical: two bytes of a double-byte character, else one.
        const int n = IsDBCSLeadByte(static_cast<BYTE>(copy[0])) && copy[1] ? 2 : 1;
        memcpy(stressed, copy, n);
        stressed[n] = '\0';
        // Left blank: a double-byte radical leaves an ideographic space, so the line keeps its width.
        if (n == 2) memcpy(copy, "\xA1\xA1", 2);
        else copy[0] = ' ';
    }
    // Each line takes whole characters up to 8 bytes: a radical that would be cut starts the
    // next line instead.
    const char* p = copy;
    for (int line = 0; line < 3; ++line) {
        int n = 0;
        while (p[n]) {
            const int step = IsDBCSLeadByte(static_cast<BYTE>(p[n])) && p[n + 1] ? 2 : 1;
            if (n + step > 8) break;
            n += step;
        }
        memcpy(lines[line], p, n);
        lines[line][n] = '\0';
        p += n;
    }
}
