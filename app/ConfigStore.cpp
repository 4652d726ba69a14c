#include "ConfigStore.h"
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The word a key reads as when it is absent; a stored "default" therefore counts as absent too.
const char kSentinel[] = "default";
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
    int written = WritePrivateProfileStringA(section, key, def, path);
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
    WritePrivateProfileStringA(section, key, text, path);
    return TRUE;
}

BOOL CConfigStore::WriteIniString(const char* path, const char* section, const char* key, const char* text)
{
    WritePrivateProfileStringA(section, key, text, path);
    return TRUE;
}
