// ActionRecord: the result of one typing exercise, the record of action.dat, and ContentType,
// the kind of practice content stored in every record and used as chart and list categories.
#pragma once
#include <windows.h>
#include <cstddef>

enum ContentType : int {
    CONTENT_KB_LESSON = 10,          // keyboard lesson text from a lesson set (.btf)
    CONTENT_KB_COMPREHENSIVE = 11,   // all earlier lessons of a group, as words when possible
    CONTENT_IME_LESSON = 20,         // input-method lesson (.itf)
    CONTENT_IME_COMPREHENSIVE = 21,  // comprehensive input-method lesson
    CONTENT_TEXT_SBCS = 30,          // test text of single-byte characters only
    CONTENT_TEXT_DBCS = 31,          // test text of double-byte characters only
    CONTENT_TEXT_MIXED = 32,         // test text with both
    CONTENT_RANDOM_CHARS = 33,       // random characters of a chosen set (review)
    CONTENT_RANDOM_IME_CHARS = 34,   // random characters of a set with an input-method code file
    CONTENT_FREE_TYPING = 99,
    CONTENT_NONE = 9999,             // nothing loaded; never stored
};

// 2388 bytes, little-endian, exactly as stored in action.dat. Strings are NUL-terminated ANSI
// (system code page) bounded by their fields; the gaps are zero.
struct ActionRecord {
    BYTE Status;                 // 0 live, 1 deleted
    BYTE pad1[3];
    int UserID;                  // owner, a UserRecord::UserID
    int ContentType;             // a ContentType code
    BYTE Lesson;                 // lesson number within the content file
    char FileName[132];          // content file (lesson set or test text), at most 131 bytes
    char ContentName[128];       // lesson title, at most 127 bytes
    char CodeName[32];           // special font face of types 20, 21 and 34; else empty
    BYTE pad2[3];
    int ViewID;                  // 0 typing board, else a game view id
    SYSTEMTIME StartTime;        // local time of the first keystroke; year 0 while nothing typed
    WORD KeyCount[256];          // timed keystrokes per expected single-byte character code
    WORD KeyDelay[256];          // average delay in ms before each single-byte character
    WORD HardChars[256];         // double-byte characters (lead byte low), slowest first; 0 ends
    WORD HardCharDelay[256];     // average delay in ms of each HardChars entry
    DWORD Duration;              // ms, a whole number of seconds
    DWORD Strokes;               // keystrokes typed (gross hits)
    DWORD CorrectStrokes;        // correct keystrokes
};

static_assert(sizeof(ActionRecord) == 2388, "ActionRecord is 2388 bytes");
static_assert(offsetof(ActionRecord, UserID) == 4);
static_assert(offsetof(ActionRecord, ContentType) == 8);
static_assert(offsetof(ActionRecord, Lesson) == 12);
static_assert(offsetof(ActionRecord, FileName) == 13);
static_assert(offsetof(ActionRecord, ContentName) == 145);
static_assert(offsetof(ActionRecord, CodeName) == 273);
static_assert(offsetof(ActionRecord, ViewID) == 308);
static_assert(offsetof(ActionRecord, StartTime) == 312);
static_assert(offsetof(ActionRecord, KeyCount) == 328);
static_assert(offsetof(ActionRecord, KeyDelay) == 840);
static_assert(offsetof(ActionRecord, HardChars) == 1352);
static_assert(offsetof(ActionRecord, HardCharDelay) == 1864);
static_assert(offsetof(ActionRecord, Duration) == 2376);
static_assert(offsetof(ActionRecord, Strokes) == 2380);
static_assert(offsetof(ActionRecord, CorrectStrokes) == 2384);

// Ends every string field at its last byte at the latest (see TerminateStringFields of
// UserRecord): a record read from a damaged file never lets a string run on.
inline void TerminateStringFields(ActionRecord& action)
{
    action.FileName[sizeof action.FileName - 1] = 0;
    action.ContentName[sizeof action.ContentName - 1] = 0;
    action.CodeName[sizeof action.CodeName - 1] = 0;
}
