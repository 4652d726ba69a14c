#include "ConfigStore.h"
#include "../framework/File.h"
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The word a key reads as when it is absent; a stored "default" therefore counts as absent too.
const char kSentinel[] = "default";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b)
{
    const std::string t = Trimmed(b);
    if (a.size() != t.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(t[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
    }
    return true;
}

// The value a key holds as the profile functions read it; false when the key is absent.
bool StoredValue(const char* path, const char* section, const char* key, std::string& out, size_t room)
{
    static const char kAbsent[] = "\001absent\001";
    std::vector<char> buf(room + sizeof kAbsent + 2, '\0');
    GetPrivateProfileStringA(section, key, kAbsent, buf.data(), static_cast<DWORD>(buf.size()), path);
    if (strcmp(buf.data(), kAbsent) == 0) return false;
    out = buf.data();
    return true;
}

// The whole file, or an empty text when there is none. FALSE when it exists but cannot be read.
BOOL ReadWholeFile(const char* path, std::string& out)
{
    out.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND;
    }
    char buf[8192];
    DWORD got = 0;
    BOOL ok = TRUE;
    while ((ok = ReadFile(file, buf, sizeof buf, &got, nullptr)) && got > 0) out.append(buf, got);
    CloseHandle(file);
    return ok;
}

// Sets one key so that the file on disk is always the old text or the new one, whole.
BOOL WriteIniValue(const char* path, const char* section, const char* key, const char* value)
{
    if (!path || !section || !key) return FALSE;
    std::string stored;
    // Reads write their defaults back again and again: a value already there is not written.
    if (value && StoredValue(path, section, key, stored, strlen(value)) && stored == value) return TRUE;
    std::string text;
    if (!ReadWholeFile(path, text)) return FALSE;
    // A file kept in UTF-16 is left to the system's own writer.
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
        return WritePrivateProfileStringA(section, key, value, path);
    const std::string changed = SetIniText(text, section, key, value);
    if (changed == text) return TRUE;

    // The copy lies beside the file, on the same volume, so that the move is a rename.
    const std::string temp = std::string(path) + ".new";
    CFile copy;
    if (!copy.Open(temp.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
    try {
        copy.Write(changed.data(), static_cast<UINT>(changed.size()));
        copy.Flush();
        copy.Close();
    } catch (const CFileException&) {
        copy.Abort();
        DeleteFileA(temp.c_str());
        return FALSE;
    }
    if (!MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp.c_str());
        return FALSE;
    }
    // The profile functions may hold the old text: they read the file again.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
    return TRUE;
}
}  // namespace

std::string SetIniText(const std::string& text, const char* section, const char* key, const char* value)
{
    const std::string newLine = value ? Trimmed(key) + "=" + value : std::string();
    bool inSection = false;
    size_t insertAt = std::string::npos;   // after the last non-blank line of the section
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        size_t contentEnd = end;
        if (contentEnd > pos && text[contentEnd - 1] == '\r') --contentEnd;
        const std::string line = Trimmed(text.substr(pos, contentEnd - pos));
        if (!line.empty() && line[0] == '[') {
            if (inSection) break;   // the section ends here
            size_t close = line.find(']');
            std::string name = Trimmed(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            if (insertAt == std::string::npos && SameName(name, section)) {
                inSection = true;
                insertAt = next;
            }
        } else if (inSection && !line.empty()) {
            if (line[0] != ';') {
                const size_t eq = line.find('=');
                if (SameName(Trimmed(line.substr(0, eq)), key)) {
                    // The line keeps its own line end.
                    if (!value) return text.substr(0, pos) + text.substr(next);
                    return text.substr(0, pos) + newLine + text.substr(contentEnd);
                }
            }
            insertAt = next;
        }
        pos = next;
    }
    if (!value) return text;
    if (insertAt != std::string::npos) {
        std::string before = text.substr(0, insertAt);
        if (!before.empty() && before.back() != '\n') before += "\r\n";
        return before + newLine + "\r\n" + text.substr(insertAt);
    }
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + "[" + Trimmed(section) + "]\r\n" + newLine + "\r\n";
}

CConfigStore::~CConfigStore() { CloseKey(); }

BOOL CConfigStore::OpenKey(const char* subKey, REGSAM access)
{
    CloseKey();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, access, &key) != ERROR_SUCCESS) return FALSE;
    m_hKey = key;
    return TRUE;
}

void CConfigStore::CloseKey()
{
    if (m_hKey) RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

BOOL CConfigStore::ReadInt(const char* name, DWORD& out, DWORD def)
{
    if (!m_hKey) return FALSE;
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS && size == sizeof value) {
        out = value;
        return TRUE;
    }
    out = def;
    return FALSE;
}

BOOL CConfigStore::ReadString(const char* name, char* buffer, int size, const char* def)
{
    if (!m_hKey || !buffer || size <= 0) return FALSE;
    // Read into a copy one byte larger, so that a value that fills the buffer still ends in NUL.
    std::vector<char> tmp(size + 1, '\0');
    DWORD got = size, type = 0;
    if (RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(tmp.data()), &got) ==
        ERROR_SUCCESS) {
        lstrcpynA(buffer, tmp.data(), size);
        return TRUE;
    }
    lstrcpynA(buffer, def ? def : "", size);
    return FALSE;
}

BOOL CConfigStore::WriteInt(const char* name, DWORD value)
{
    if (!m_hKey) return FALSE;
    return RegSetValueExA(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

BOOL CConfigStore::WriteString(const char* name, const char* text)
{
    if (!m_hKey) return FALSE;
    if (!text) text = "";
    return RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(strlen(text) + 1)) == ERROR_SUCCESS;
}

int CConfigStore::ReadIniString(const char* path, const char* section, const char* key,
                                char* buffer, int size, const char* def)
{
    if (!buffer || size <= 0) return 0;
    // Read into a buffer that holds the whole sentinel and one character more, so that a short
    // caller buffer neither misses it nor takes a longer value that begins like it for it.
    const int minRead = static_cast<int>(sizeof kSentinel) + 1;
    const int readSize = size > minRead ? size : minRead;
    std::vector<char> text(readSize, '\0');
    GetPrivateProfileStringA(section, key, kSentinel, text.data(), readSize, path);
    if (strcmp(text.data(), kSentinel) != 0) {
        lstrcpynA(buffer, text.data(), size);
        return static_cast<int>(strlen(buffer));
    }
    if (!def) def = "";
    int written = WriteIniValue(path, section, key, def);
    lstrcpynA(buffer, def, size);
    return written;
}

BOOL CConfigStore::ReadIniInt(const char* path, const char* section, const char* key, int& out, int def)
{
    out = static_cast<int>(GetPrivateProfileIntA(section, key, def, path));
    if (out == def) WriteIniInt(path, section, key, def);
    return TRUE;
}

BOOL CConfigStore::ReadIniInt(const char* path, const char* section, const char* key, int def, int* out)
{
    int value = 0;
    ReadIniInt(path, section, key, value, def);
    if (out) *out = value;
    return TRUE;
}

BOOL CConfigStore::WriteIniInt(const char* path, const char* section, const char* key, int value)
{
    char text[16];
    snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return WriteIniValue(path, section, key, text);
}

BOOL CConfigStore::WriteIniString(const char* path, const char* section, const char* key, const char* text)
{
    return WriteIniValue(path, section, key, text);
}
