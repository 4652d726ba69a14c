// Machine-wide settings: the registry key when it can be opened, else config.ini in the
// per-user application-data folder.
#include "AppServices.h"
#include "ConfigStore.h"
#include <shlobj.h>

namespace {

// The value name of a setting is taken from the built-in string table only.
CString ValueName(CStringResMsg& strings, int id)
{
    CString name;
    strings.GetString(id, name, TRUE);
    return name;
}

// The string ids tie loading and saving together: 129 names the key, and 130 to 136, 146 and 166
// name its values. Changing one of those strings cuts the program off from what was stored under
// the old name.
CString RegistryKeyName(CStringResMsg& strings) { return ValueName(strings, 129); }
}

// FALSE, with out untouched, on the 9x class of Windows. Elsewhere the result is TRUE even when
// the shell call fails; out is then empty, so only its text tells whether a folder was found.
BOOL CAppServices::GetAppDataFolder(CString& out)
{
    if (m_nWinVer == WINVER_CLASS_9X) return FALSE;
    char path[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE)) path[0] = '\0';
    out = path;
    return TRUE;
}

BOOL CAppServices::GetUserDataFolder(CString& out)
{
    CString base;
    GetAppDataFolder(base);
    CString fernwick = base + "\\Fernwick";
    // CreateDirectoryA makes one level at a time, so the parent has to come first. It also fails
    // when the folder exists, the usual case after the first run, so the result is not looked at.
    CreateDirectoryA(fernwick, nullptr);
    out = fernwick + "\\Typing";
    CreateDirectoryA(out, nullptr);
    return TRUE;
}

BOOL CAppServices::LoadGlobalSettings()
{
    CConfigStore store;
    // Loading asks for the right to set values too. A user who may only read the key thus goes to
    // config.ini, where SaveGlobalSettings ends up as well when it is refused KEY_WRITE.
    if (store.OpenKey(RegistryKeyName(m_strRes), KEY_READ | KEY_SET_VALUE)) {
        DWORD v = 0;
        // The default -1 passes through the DWORD unchanged: it is handed over as 0xFFFFFFFF and
        // the cast to int makes it -1 again.
        store.ReadInt(ValueName(m_strRes, 130), v, static_cast<DWORD>(-1)); m_nStraightLoginID = static_cast<int>(v);
        store.ReadInt(ValueName(m_strRes, 131), v, 0); m_bUseNetwork = static_cast<BOOL>(v);
        store.ReadInt(ValueName(m_strRes, 132), v, 0); m_bUseTcp = static_cast<BOOL>(v);
        store.ReadInt(ValueName(m_strRes, 133), v, static_cast<DWORD>(-1)); m_nLastUserID = static_cast<int>(v);
        store.ReadString(ValueName(m_strRes, 134), m_szRemoteIP, sizeof m_szRemoteIP, "");
        store.ReadInt(ValueName(m_strRes, 135), v, static_cast<DWORD>(-1)); m_nRemotePort = static_cast<int>(v);
        store.ReadString(ValueName(m_strRes, 136), m_szRemotePath, sizeof m_szRemotePath, "");
        store.ReadInt(ValueName(m_strRes, 146), v, 1); m_bFirstUse = static_cast<BOOL>(v);
        store.ReadInt(ValueName(m_strRes, 166), v, 0); m_nLanguage = static_cast<int>(v);
        store.CloseKey();
        return TRUE;
    }

    CString folder, appData;
    // Called for its side effect: it creates the folders config.ini lies in. SaveGlobalSettings
    // does not create them, so its ini branch relies on this having run before.
    GetUserDataFolder(folder);
    GetAppDataFolder(appData);
    CString ini = appData + "\\Fernwick\\Typing\\config.ini";
    store.ReadIniInt(ini, "Login", ValueName(m_strRes, 130), m_nStraightLoginID, -1);
    // With nothing stored, the last user and the port become 0 here but -1 in the registry branch.
    store.ReadIniInt(ini, "Login", ValueName(m_strRes, 133), m_nLastUserID, 0);
    int flag = 0;
    store.ReadIniInt(ini, "Network", ValueName(m_strRes, 131), flag, 0); m_bUseNetwork = flag;
    store.ReadIniInt(ini, "Network", ValueName(m_strRes, 132), flag, 0); m_bUseTcp = flag;
    store.ReadIniString(ini, "Network", ValueName(m_strRes, 134), m_szRemoteIP, sizeof m_szRemoteIP, "");
    store.ReadIniInt(ini, "Network", ValueName(m_strRes, 135), m_nRemotePort, 0);
    store.ReadIniString(ini, "Network", ValueName(m_strRes, 136), m_szRemotePath, sizeof m_szRemotePath, "");
    store.ReadIniInt(ini, "General", ValueName(m_strRes, 146), flag, 1); m_bFirstUse = flag;
    store.ReadIniInt(ini, "General", ValueName(m_strRes, 166), m_nLanguage, 0);
    return TRUE;
}

// Writes to one store only, the key or the ini file. Ids, sections and path must match those in
// LoadGlobalSettings, or a saved value comes back as its default. The result is TRUE whatever the
// single writes return.
BOOL CAppServices::SaveGlobalSettings()
{
    CConfigStore store;
    if (store.OpenKey(RegistryKeyName(m_strRes), KEY_WRITE)) {
        store.WriteInt(ValueName(m_strRes, 130), static_cast<DWORD>(m_nStraightLoginID));
        store.WriteInt(ValueName(m_strRes, 131), static_cast<DWORD>(m_bUseNetwork));
        store.WriteInt(ValueName(m_strRes, 132), static_cast<DWORD>(m_bUseTcp));
        store.WriteInt(ValueName(m_strRes, 133), static_cast<DWORD>(m_nLastUserID));
        store.WriteString(ValueName(m_strRes, 134), m_szRemoteIP);
        store.WriteInt(ValueName(m_strRes, 135), static_cast<DWORD>(m_nRemotePort));
        store.WriteString(ValueName(m_strRes, 136), m_szRemotePath);
        store.WriteInt(ValueName(m_strRes, 146), static_cast<DWORD>(m_bFirstUse));
        store.WriteInt(ValueName(m_strRes, 166), static_cast<DWORD>(m_nLanguage));
        store.CloseKey();
    } else {
        CString appData;
        GetAppDataFolder(appData);
        CString ini = appData + "\\Fernwick\\Typing\\config.ini";
        store.WriteIniInt(ini, "Login", ValueName(m_strRes, 130), m_nStraightLoginID);
        store.WriteIniInt(ini, "Login", ValueName(m_strRes, 133), m_nLastUserID);
        store.WriteIniInt(ini, "Network", ValueName(m_strRes, 131), m_bUseNetwork);
        store.WriteIniInt(ini, "Network", ValueName(m_strRes, 132), m_bUseTcp);
        store.WriteIniString(ini, "Network", ValueName(m_strRes, 134), m_szRemoteIP);
        store.WriteIniInt(ini, "Network", ValueName(m_strRes, 135), m_nRemotePort);
        store.WriteIniString(ini, "Network", ValueName(m_strRes, 136), m_szRemotePath);
        store.WriteIniInt(ini, "General", ValueName(m_strRes, 146), m_bFirstUse);
        store.WriteIniInt(ini, "General", ValueName(m_strRes, 166), m_nLanguage);
    }
    // Runs after either branch, so it does not depend on which store took the settings.
    WriteCurrentUserBack();
    return TRUE;
}
