// CImeTrainFile: an input-method lesson set (.itf, INI) with the code file it may name. Each
// lesson lists the Chinese characters it trains; the code file gives each character's letters.
#pragma once
#include "../../framework/KlString.h"
#include "PracticeRandom.h"
#include <windows.h>
#include <string>

// [General] of a set, as read.
struct ImeTrainHeader {
    char Name[260];
    DWORD LessonCount;               // lessons kept (ProbeHeader: Lesson_Count as written)
    char Code_File[260];
    char Special_FontName[33];
    char Description[260];
    char KeyboardLayout_File[260];
    DWORD ForbidWordTips;
};

struct ImeTrainLesson {
    char Name[128];
    char Description[260];
    char Tips[260];
    int TrainTime;                   // minutes, at most 60
    WCHAR TrainChars[257];           // at most 256 characters, always 0-terminated
    int NewCategoryStart;            // 0 or 1
    int Ordinal;                     // number among the kept lessons
    int RandomGenerate;
    int RandomGenerate_Co;
};

enum {
    IMETRAIN_MAX_LESSONS = 256,
    IMETRAIN_MAX_LESSON_CHARS = 256,
    IMETRAIN_MAX_PRACTICE_CHARS = 1024,
    IMETRAIN_MIN_CODE_FILE_BYTES = 11,
    IMETRAIN_MAX_CODE_FILE_BYTES = 65536,
    IMETRAIN_MAX_CODE_NAME_CHARS = 19,
    IMETRAIN_CODE_LETTERS_ROOM = 16, // LookupCode writes at most 15 letters and a 0
};

enum ImeTrainError {
    IMETRAIN_OK = 0,
    IMETRAIN_ERR_MISSING = 1,
    IMETRAIN_ERR_TAG = 2,
    IMETRAIN_ERR_NO_MEMORY = 4,
    IMETRAIN_ERR_NO_LESSONS = 5,
};

class CImeTrainFile {
public:
    CImeTrainFile();
    virtual ~CImeTrainFile();
    CImeTrainFile(const CImeTrainFile&) = delete;
    CImeTrainFile& operator=(const CImeTrainFile&) = delete;

    // Reads the set and, with withCodeFile, the code file it names. ownCodeFile (may be null)
    // tells whether it names one. FALSE leaves the set in memory as it was, except when the
    // named code file is missing: the new lessons are then in place but the call fails.
    BOOL Load(const char* path, BOOL withCodeFile, BOOL* ownCodeFile);
    // Reads the set into lessons (allocated with new[], the caller owns them) and header.
    BOOL Parse(const char* path, ImeTrainLesson*& lessons, ImeTrainHeader& header, BOOL* ownCodeFile);
    BOOL LoadCodeFile(const char* path);
    // The letters that follow ch in the code text (letters holds IMETRAIN_CODE_LETTERS_ROOM).
    BOOL LookupCode(WCHAR ch, char* letters, int* count) const;
    // n practice characters of the lesson (out holds n + 1).
    BOOL GetPracticeText(int lesson, WCHAR* out, int n, BOOL cumulative);

    const ImeTrainLesson* GetHeader(ImeTrainHeader* out) const;
    int GetLessonCount() const { return m_pLessons ? static_cast<int>(m_header.LessonCount) : 0; }
    BOOL GetLessonName(int lesson, CString& out) const;
    BOOL GetLessonTips(int lesson, CString& out) const;
    int GetLessonTime(int lesson) const;
    void GetDescription(CString& out) const { out = m_header.Description; }
    void GetKeyboardLayoutPath(CString& out) const;
    const CString& GetCodeFileName() const { return m_strCodeName; }
    const CString& GetPath() const { return m_strPath; }
    BOOL HasCodeText() const { return !m_codeText.empty(); }
    void Free();

    int GetError() const { return m_nError; }
    void SetRandomSource(PracticeRandom random) { m_random = random; }

private:
    bool HasLesson(int lesson) const { return m_pLessons && lesson >= 0 && lesson < GetLessonCount(); }

    ImeTrainHeader m_header;
    ImeTrainLesson* m_pLessons = nullptr;
    std::wstring m_codeText;
    CString m_strPath;
    CString m_strCodeName;
    int m_nError = IMETRAIN_OK;
    PracticeRandom m_random = nullptr;
};

// Reads only [General], for lists. A name that matches no file is taken relative to the
// program folder.
BOOL ProbeHeader(const char* path, ImeTrainHeader* header);
