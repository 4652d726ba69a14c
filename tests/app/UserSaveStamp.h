// The generation stamp of the kill test: one number written over every byte of a user record
// after its identity and options, so that a record made of two writes shows two numbers.
#pragma once
#include "UserRecord.h"
#include <cstring>

enum { USER_STAMP_FROM = 152, USER_STAMP_WORDS = (sizeof(UserRecord) - USER_STAMP_FROM) / 4 };

inline void StampUser(UserRecord& user, DWORD generation)
{
    BYTE* bytes = reinterpret_cast<BYTE*>(&user) + USER_STAMP_FROM;
    for (int i = 0; i < USER_STAMP_WORDS; ++i) memcpy(bytes + 4 * i, &generation, 4);
}

// TRUE when the whole stamp holds one number, given in generation.
inline bool StampOf(const UserRecord& user, DWORD& generation)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&user) + USER_STAMP_FROM;
    memcpy(&generation, bytes, 4);
    for (int i = 1; i < USER_STAMP_WORDS; ++i)
        if (memcmp(bytes + 4 * i, &generation, 4) != 0) return false;
    return true;
}
