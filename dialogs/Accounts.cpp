/*
 * Cleans and compares account names as double-byte text, and scans the record files to find users,
 * choose ids and purge old actions. Look-up and id choice share ForEachUser, which moves the
 * file's current record, so callers cannot rely on that position afterwards.
 */
#include "Accounts.h"
#include <cstring>
#include <memory>
#include <new>
#include <set>

int FitNameBytes(const char* text, int maxBytes)
{
    int n = 0;
    while (text[n]) {
        const int len = mbcs::CharLen(text + n);
        // With 49 bytes allowed, 24 double-byte characters fill 48; a 25th would need 50, so the
        // result is 48.
        if (n + len > maxBytes) break;
        n += len;
    }
    return n;
}

CString CleanUserName(const char* typed)
{
    CString name(typed ? typed : "");
    name.Trim();
    const int fit = FitNameBytes(name, USER_NAME_MAX_BYTES);
    if (fit < name.GetLength()) {
        name = name.Left(fit);
        // The cut can expose a space that stood inside the longer name.
        name.TrimRight();
    }
    return name;
}

bool UserNamesEqual(const char* a, const char* b)
{
    for (;;) {
        const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        // When either name ends, they are equal only if both end together.
        if (ca == 0 || cb == 0) return ca == cb;
        const int la = mbcs::CharLen(a), lb = mbcs::CharLen(b);
        if (la != lb) return false;
        // The second byte of a double-byte character can fall in the ASCII letter range, so it
        // must not be case-folded.
        if (la == 2) {
            if (a[0] != b[0] || a[1] != b[1]) return false;
        } else {
            const int lowA = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const int lowB = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (lowA != lowB) return false;
        }
        a += la;
        b += lb;
    }
}

namespace {
// Calls fn for each live record in file order until it answers false.
template <class Fn>
void ForEachUser(CRecordFile& users, Fn fn)
{
    // If the buffer cannot be allocated, no record is visited, and callers see the same result as
    // for an empty file.
    std::unique_ptr<UserRecord> record(new (std::nothrow) UserRecord);
    if (!record || !users.MoveFirst()) return;
    const DWORD count = users.m_nCount;
    for (DWORD i = 0; i < count; ++i) {
        if (i > 0 && !users.MoveNext()) return;
        if (!users.GetRecord(record.get())) return;
        TerminateStringFields(*record);
        if (!fn(*record)) return;
    }
}
}  // namespace

BOOL FindUserByName(CRecordFile& users, const char* name, UserRecord* found)
{
    BOOL hit = FALSE;
    ForEachUser(users, [&](const UserRecord& r) {
        if (!UserNamesEqual(r.UserName, name)) return true;
        if (found) *found = r;
        hit = TRUE;
        return false;
    });
    return hit;
}

int NextFreeUserId(CRecordFile& users)
{
    std::set<int> ids;
    ForEachUser(users, [&](const UserRecord& r) {
        ids.insert(r.UserID);
        return true;
    });
    // Gaps are reused: ids 1, 2 and 4 give 3, and an empty file gives 1.
    int id = 1;
    while (ids.count(id)) ++id;
    return id;
}

BOOL AddNewAccount(CRecordFile& users, UserRecord& account)
{
    CRecordFileLock lock(users);
    // The id is written into the caller's record even if storing it then fails.
    account.UserID = NextFreeUserId(users);
    return users.AddRecord(&account);
}

int PurgeUserActions(CRecordFile& actions, int userId)
{
    std::unique_ptr<ActionRecord> record(new (std::nothrow) ActionRecord);
    if (!record || !actions.MoveFirst()) return 0;
    int deleted = 0;
    // By the live count as it shrinks: a deletion makes the next record current at the same index.
    DWORD index = 0;
    while (index < actions.m_nCount) {
        if (!actions.GetRecord(record.get(), TRUE)) break;
        // Purging 7 from records of users 7, 7, 3 deletes twice at index 0 while the count falls
        // to 1, then steps past 3 and ends.
        if (record->UserID == userId) {
            if (!actions.DeleteRecord()) break;
            ++deleted;
            continue;
        }
        ++index;
        if (index < actions.m_nCount && !actions.MoveNext()) break;
    }
    if (deleted > 0) actions.Compact();
    return deleted;
}
