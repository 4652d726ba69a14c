// The settings store: the machine-wide registry key of Keyloom (never created by the program)
// and the INI helpers that every settings file of the program is read through.
// Reading a missing INI key writes the caller's default back, so files fill up with the keys read.
#pragma once
#include <windows.h>
#include <string>

class CConfigStore {
public:
    CConfigStore() = default;
    virtual ~CConfigStore();
    CConfigStore(const CConfigStore&) = delete;
    CConfigStore& operator=(const CConfigStore&) = delete;

    // Opens HKEY_LOCAL_MACHINE\<subKey> with the given access; FALSE when it does not exist
    // or may not be opened so.
    BOOL OpenKey(const char* subKey, REGSAM access);
    void CloseKey();
    bool HasKey() const { return m_hKey != nullptr; }

    // Values of the open key. Every call is FALSE without a key; reads then leave out unchanged.
    BOOL ReadInt(const char* name, DWORD& out, DWORD def);
    BOOL ReadString(const char* name, char* buffer, int size, const char* def);
    BOOL WriteInt(const char* name, DWORD value);
    BOOL WriteString(const char* name, const char* text);

    // INI helpers (no state). A write leaves the file whole: the new text goes to a copy beside
    // the file that then takes its place, and a write that cannot be made whole (a full disk)
    // keeps the old file and answers FALSE.
    int ReadIniString(const char* path, const char* section, const char* key, char* buffer,
                      int size, const char* def);
    BOOL ReadIniInt(const char* path, const char* section, const char* key, int& out, int def);
    // The same with the default first and the output by pointer.
    BOOL ReadIniInt(const char* path, const char* section, const char* key, int def, int* out);
    BOOL WriteIniInt(const char* path, const char* section, const char* key, int value);
    BOOL WriteIniString(const char* path, const char* section, const char* key, const char* text);

private:
    HKEY m_hKey = nullptr;
};

// The text of an INI file with one key of one section set to value, or removed when value is
// NULL; a missing key goes after the last line of its section, a missing section at the end. The
// rest of the text stays byte for byte. Names are found as the profile functions find them:
// trimmed, ASCII letters in either case, the first section of the name.
std::string SetIniText(const std::string& text, const char* section, const char* key, const char* value);
