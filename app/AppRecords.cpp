// The record-file steps of start-up and quit: opening user.dat and action.dat (or their
// per-user copies), the automatic login of the remembered user, and writing the current user
// back to user.dat.
#include "AppServices.h"
#include "PathHelpers.h"
#include <memory>
#include <new>

namespace {

// Opens the installed record file, or on an NT-family system its per-user copy, which is made
// from the installed file the first time it is needed and never replaced afterwards.
// Reports through the messages of the caller's ids; FALSE ends start-up.
BOOL OpenInstalledOrCopy(CAppServices& app, CRecordFile& file, int nameId, int cannotOpenId)
{
    CString name;
    CStringRes::GetTableString(nameId, name);
    CString installed = CString(app.m_szAppFolder) + "SysDat\\" + name;
    if (!FileExists(installed)) {
        app.m_strRes.MessageByIdArg(51001, installed, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    if (file.Open(installed)) return TRUE;
    if (app.m_nWinVer == WINVER_CLASS_9X) {
        app.m_strRes.MessageByIdArg(cannotOpenId, installed, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    CString folder;
    app.GetUserDataFolder(folder);
    CString copy = folder + "\\" + name;
    // Failing when the copy exists keeps a copy that holds the user's records. A new copy of a
    // file from a CD or a read-only share would keep its read-only attribute: it is cleared.
    if (CopyFileA(installed, copy, TRUE)) {
        DWORD attributes = GetFileAttributesA(copy);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesA(copy, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if (!file.Open(copy)) {
        app.m_strRes.MessageByIdArg(cannotOpenId, copy, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL CAppServices::OpenRecordFiles()
{
    // An older user.dat is upgraded from the new-user defaults while it is opened.
    m_userFile.SetDefaultsPath(CString(m_szAppFolder) + DEFCONFIG_FILE);
    if (!OpenInstalledOrCopy(*this, m_userFile, 50001, 51002)) return FALSE;
    return OpenInstalledOrCopy(*this, m_actionFile, 50002, 51003);
}

int CAppServices::TryAutoLogin()
{
    if (m_nStraightLoginID == -1 || !m_pUser) return -1;
    UserRecord record;
    BOOL found = FALSE;
    if (m_userFile.MoveFirst()) {
        for (DWORD i = 0; i < m_userFile.m_nCount; ++i) {
            if (i > 0 && !m_userFile.MoveNext()) break;
            if (!m_userFile.GetRecord(&record)) break;
            if (record.UserID == m_nStraightLoginID) {
                found = TRUE;
                break;
            }
        }
    }
    if (!found) {
        m_strRes.MessageById(51013, nullptr, MB_OK, FALSE);
        m_nStraightLoginID = -1;
        return -1;
    }
    TerminateStringFields(record);
    *m_pUser = record;
    m_nLastUserID = record.UserID;
    return StartAfterLogin() ? 1 : 0;
}

void CAppServices::WriteCurrentUserBack()
{
    if (!m_pUser) return;
    // A run counts once, however often it saves (the end of the session and the quit after it).
    if (!m_bUsageCounted) {
        m_pUser->TimesUsage++;
        m_bUsageCounted = TRUE;
    }
    std::unique_ptr<UserRecord> record(new (std::nothrow) UserRecord);
    if (!record || !m_userFile.MoveFirst()) return;
    for (DWORD i = 0; i < m_userFile.m_nCount; ++i) {
        if (i > 0 && !m_userFile.MoveNext()) return;
        if (!m_userFile.GetRecord(record.get())) return;
        if (record->UserID == m_pUser->UserID) {
            // Through a new copy of user.dat: a stop half-way through leaves no torn record.
            m_userFile.ReplaceRecord(m_pUser);
            return;
        }
    }
}
