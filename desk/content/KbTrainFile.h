// CKbTrainFile: a keyboard lesson set (.btf), binary or INI text. Each lesson names the keys it
// trains by their index in the keyboard's key tables; practice text is made from their
// characters.
#pragma once
#include "../../framework/KlString.h"
#include "PracticeRandom.h"
#include "../keyboard/KeyLayout.h"
#include <windows.h>
#include <cstddef>

#pragma pack(push, 1)
// The start of a binary set.
struct KbTrainHeader {
    char Tag[8];                 // "KBTRAIN" and a 0
    char Name[260];
    int LessonCount;
    short Version;
    short TrainType;             // KBTRAIN_NUMERIC_PAD_SET: every lesson is a numeric-pad lesson
    int KeyboardLayoutType;      // the keyboard layout type the set is made for (0, 1 or 2)
};

// One lesson; LessonCount of them follow the header.
struct KbTrainLesson {
    char Name[64];
    char Description[260];
    char Tips[260];
    BYTE Number;                 // lesson lists may select a lesson by it; the text form sets 0
    BYTE Level;                  // lesson lists put a separator where it changes
    BYTE pad[2];
    int Group;                   // 0 main keyboard keys, else numeric-pad keys
    BYTE KeyIndex[16];           // at most 15 key indices, ended by KBTRAIN_END_OF_KEYS
    int Timing;                  // minutes
    BYTE reserved[32];
};
#pragma pack(pop)

static_assert(sizeof(KbTrainHeader) == 280, "KbTrainHeader is 280 bytes");
static_assert(offsetof(KbTrainHeader, Name) == 8);
static_assert(offsetof(KbTrainHeader, LessonCount) == 268);
static_assert(offsetof(KbTrainHeader, Version) == 272);
static_assert(offsetof(KbTrainHeader, TrainType) == 274);
static_assert(offsetof(KbTrainHeader, KeyboardLayoutType) == 276);
static_assert(sizeof(KbTrainLesson) == 644, "KbTrainLesson is 644 bytes");
static_assert(offsetof(KbTrainLesson, Description) == 64);
static_assert(offsetof(KbTrainLesson, Tips) == 324);
static_assert(offsetof(KbTrainLesson, Number) == 584);
static_assert(offsetof(KbTrainLesson, Level) == 585);
static_assert(offsetof(KbTrainLesson, Group) == 588);
static_assert(offsetof(KbTrainLesson, KeyIndex) == 592);
static_assert(offsetof(KbTrainLesson, Timing) == 608);
static_assert(offsetof(KbTrainLesson, reserved) == 612);

enum {
    KBTRAIN_NUMERIC_PAD_SET = 2,
    KBTRAIN_END_OF_KEYS = 255,
    KBTRAIN_MAX_LESSON_KEYS = 15,      // key indices a text-form lesson keeps
    KBTRAIN_MAX_GATHERED_KEYS = 64,
    KBTRAIN_LESSON_CHARS_ROOM = 1024,  // bytes GetLessonChars may write
    KBTRAIN_MAX_PROBE_LESSONS = 256,
    // A text-form LessonCount above this is refused: every lesson read writes its missing keys
    // back, so an absurd count would take ages and flood the file with empty lessons.
    KBTRAIN_MAX_TEXT_LESSONS = 1024,
};

enum KbTrainError {
    KBTRAIN_OK = 0,
    KBTRAIN_ERR_READ = 2,          // read error or short read (also: more lessons than the file holds)
    KBTRAIN_ERR_WRITE = 3,
    KBTRAIN_ERR_TOO_SHORT = 4,     // shorter than its header
    KBTRAIN_ERR_TAG = 5,
    KBTRAIN_ERR_NO_LESSONS = 6,    // LessonCount 0 or negative
    KBTRAIN_ERR_NO_MEMORY = 7,     // also a text-form LessonCount above KBTRAIN_MAX_TEXT_LESSONS
    KBTRAIN_ERR_NO_KEY_TABLES = 8,
    KBTRAIN_ERR_NOT_LOADED = 9,    // no lessons loaded, or no such lesson
};

class CKbTrainFile {
public:
    CKbTrainFile();
    virtual ~CKbTrainFile();
    CKbTrainFile(const CKbTrainFile&) = delete;
    CKbTrainFile& operator=(const CKbTrainFile&) = delete;

    // Reads the binary form, else the text form; the set in memory is replaced only on success.
    BOOL Load(const char* path);
    void Free();
    // The keyboard's key tables (borrowed; they must outlive every text made from them).
    void SetLayoutTables(const KeyRecord* mainKeys, const KeyRecord* padKeys, int mainCount, int padCount);
    // n characters of random practice text from the lesson's keys (out holds n + 1).
    BOOL GetPracticeText(int lesson, WCHAR* out, int n, BOOL cumulative, BOOL withShifted);
    // The characters of the lesson's keys as bytes (out holds KBTRAIN_LESSON_CHARS_ROOM, not
    // terminated here); group receives the lesson's Group. Returns the count, 0 on failure.
    int GetLessonChars(char* out, int lesson, BOOL cumulative, int* group, BOOL withShifted);
    // Writes the set in the text form.
    BOOL SaveText(const char* path);

    const KbTrainLesson* GetHeader(KbTrainHeader* out) const;
    int GetLessonCount() const { return m_pLessons ? m_header.LessonCount : 0; }
    int GetLessonNumericPad(int lesson) const;
    BOOL GetLessonName(int lesson, CString& out) const;
    int GetLessonTiming(int lesson) const;
    BOOL GetLessonTips(int lesson, CString& out) const;
    int GetKeyboardLayoutType() const { return m_header.KeyboardLayoutType; }
    static bool IsTrainableChar(unsigned ch) { return ch != 0 && ch != 8 && ch != 9; }

    int GetError() const { return m_nError; }
    // Tests: draw from this source instead of the time-seeded C library generator.
    void SetRandomSource(PracticeRandom random) { m_random = random; }

private:
    BOOL LoadBinary(const char* path, KbTrainHeader& header, KbTrainLesson*& lessons);
    BOOL LoadText(const char* path, KbTrainHeader& header, KbTrainLesson*& lessons);
    // The lesson's keys (or all earlier keys of its group); 0 with the error set on failure.
    int GatherKeys(int lesson, BOOL cumulative, const KeyRecord*& table, BYTE* keys);

    const KeyRecord* m_pMainKeys = nullptr;
    const KeyRecord* m_pPadKeys = nullptr;
    int m_nMainKeys = 0;
    int m_nPadKeys = 0;
    KbTrainHeader m_header;
    KbTrainLesson* m_pLessons = nullptr;
    int m_nError = KBTRAIN_OK;
    PracticeRandom m_random = nullptr;
};

// Reads only the header of a set (either form), for lists. A name that matches no file is taken
// relative to the program folder.
BOOL ProbeHeader(const char* path, KbTrainHeader* header);
// Key indices of a text-form KeyIndex value into keys (at most KBTRAIN_MAX_LESSON_KEYS, then
// KBTRAIN_END_OF_KEYS); returns the count stored.
int ParseKeyIndexList(const char* text, BYTE keys[16]);
