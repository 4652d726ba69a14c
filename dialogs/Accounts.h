// The account steps of the login: names as the user types them, the look-up in user.dat, the id
// of a new account and the clean-up of records an earlier account of that id left in action.dat.
#pragma once
#include "../app/RecordFile.h"
#include "../app/UserRecord.h"
#include "../framework/KlString.h"

enum { USER_NAME_MAX_BYTES = 49 };

// The number of bytes of text that fit in maxBytes without splitting a double-byte character.
int FitNameBytes(const char* text, int maxBytes);
// The name with white space trimmed at both ends and cut to USER_NAME_MAX_BYTES whole characters.
CString CleanUserName(const char* typed);
// Equal without regard to the case of ASCII letters; double-byte characters compare as bytes.
bool UserNamesEqual(const char* a, const char* b);
// The first live record, in file order, whose name equals name (any case). FALSE when none.
BOOL FindUserByName(CRecordFile& users, const char* name, UserRecord* found);
// The smallest id from 1 up that no live record carries.
int NextFreeUserId(CRecordFile& users);
// Gives a new account the smallest free id of user.dat as it is on disk and appends it, both
// under the file's lock, so that another copy of the program making an account at the same
// time neither takes the same id nor the same place in the file. FALSE when it was not stored.
BOOL AddNewAccount(CRecordFile& users, UserRecord& account);
// Deletes every record of the user id from action.dat and compacts the file when one was
// deleted; the count of records deleted.
int PurgeUserActions(CRecordFile& actions, int userId);
