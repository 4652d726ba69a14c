// CTypingContent: the practice content of the exercise the desk runs: the text to type, what
// has been typed, where the text came from, and the judging of every typed character. It also
// holds the word list for generated words and the program's own code table for code tips.
#pragma once
#include "../../framework/KlString.h"
#include "../../app/ActionRecord.h"
#include "../../codetips/Quillet.h"
#include "ImeTrainFile.h"
#include "KbTrainFile.h"
#include "PracticeRandom.h"
#include "TestTextFile.h"
#include <windows.h>

enum TypeResult {
    TYPE_CONTINUE = 0,
    TYPE_COMPLETE = 1,
    TYPE_BACK_AT_START = 2,
    TYPE_COMPOSING = 3,          // TypeImeCode took the key as a code letter
};

// The other answers of TypeImeCode (besides TYPE_COMPOSING); the desk judges the key on both.
enum ImeCodeResult {
    IMECODE_NOT_APPLIED = 0,     // free typing, or a Backspace the content does not allow
    IMECODE_JUDGE = 1,           // judge the key (a completed code has replaced it)
};

enum {
    CONTENT_MAX_CHARS = 24000,
    CONTENT_TYPED_CHARS = CONTENT_MAX_CHARS + 1,
    WORDLIST_MAX_BYTES = 65536,
    WORD_POOL_MAX_CHARS = 16383,
    CODETABLE_MAX_BYTES = 512000,
    CODETABLE_BUCKETS = 16,
    CODETABLE_KEYMAP_PAIRS = 64,
    CODETIP_MAX_PHRASE = 15,
    CODETIP_PHRASE_ROOM = 17,    // characters GetCodeTip may write into phrase
    CODETIP_MAX_TABLE_CODES = 32,
    CODETIP_CODES_ROOM = 65,     // bytes GetCodeTip may write into codes (mapped letters take two)
    CODE_LETTERS_ROOM = 16,
};

// One bucket of the code table: the records of one phrase length, each ended by a TAB.
struct CodeBucket {
    const WCHAR* pRecords;
    int nLength;                 // characters, TABs included
};

// Result of ClassifyText.
enum TextClass { TEXT_SINGLE_BYTE = 0, TEXT_DOUBLE_BYTE = 1, TEXT_MIXED = 2 };
// The class of count characters (TAB, line feed and carriage return do not count).
int ClassifyChars(const WCHAR* text, int count);

class CTypingContent {
public:
    CTypingContent();
    virtual ~CTypingContent();
    CTypingContent(const CTypingContent&) = delete;
    CTypingContent& operator=(const CTypingContent&) = delete;

    // Loading. The Load operations return the new source text (owned here) or null, which
    // leaves the previous content as it was.
    BOOL OpenLessonFile(const char* path, BOOL* keyboardSet, CString& layoutPath);
    WCHAR* LoadKeyboardLesson(int lesson, CString& name, int n, BOOL comprehensive, BOOL withShifted);
    WCHAR* LoadImeLesson(int lesson, CString& name, int n, BOOL comprehensive);
    WCHAR* LoadTestText(int n, int mode, CString& title);
    WCHAR* LoadRandomText(const char* set, int n, const char* itfPath, CString& layoutPath,
                          const char* fontName, BOOL byDictionary);
    WCHAR* StartFreeTyping(int capacity);
    void FreeText();

    // Typing.
    int TypeImeCode(WCHAR* key, char* remaining);
    int TypeKey(WCHAR key, WCHAR* expected, int* newPos);
    int TypeAtPosition(int pos, int* newCount);
    int GetTypedCount() const { return m_nPos; }
    int GetCorrectCount() const { return m_nCorrect; }
    BOOL GetNextCharNarrow(BYTE* byte, WCHAR* wide, BOOL* converted) const;
    WCHAR GetCharAt(int index) const;

    // Queries.
    int GetContentType() const { return m_nType; }
    int GetLessonIndex() const { return m_nLesson; }
    int GetNextLessonIndex() const;
    BOOL IsEnglish() const;
    int ClassifyText() const { return ClassifyChars(m_pText, m_pText ? m_nLength : 0); }
    int GetLessonTime() const;
    BOOL GetLessonTips(CString& out) const;
    int GetKeyboardLayoutType() const { return m_kbFile.GetKeyboardLayoutType(); }
    BOOL GetContentFontName(CString& name) const;

    // Word list, code tips and saving.
    BOOL LoadWordList(const char* path);
    // n characters of words from the word list made only of characters of set (out holds n + 1).
    BOOL GenerateWords(const char* set, WCHAR* out, int n, BOOL addMissing);
    BOOL LoadCodeTable(const char* path);
    // codes holds CODETIP_CODES_ROOM bytes, phrase CODETIP_PHRASE_ROOM characters.
    BOOL GetCodeTip(char* codes, int* codeLen, WCHAR* phrase, int* phraseLen, BOOL wordTips, BOOL mapLetters);
    BOOL SaveTypedText(const char* path);

    // Tests: draw every generation from this source (also in the readers).
    void SetRandomSource(PracticeRandom random);
    int GetLength() const { return m_nLength; }
    const WCHAR* GetText() const { return m_pText; }
    const WCHAR* GetTyped() const { return m_pTyped; }

    PFN_GETWORDCODE m_pfnGetWordCode;
    BOOL m_bEnglish;
    BOOL m_bAllowBackspace;
    BOOL m_bAllowErrorKey;
    int m_nLength;
    int m_nPos;
    int m_nCorrect;
    WCHAR* m_pText;
    WCHAR* m_pTyped;
    int m_nLessonCount;
    int m_nLesson;
    int m_nType;
    CString m_strDescription;
    WCHAR* m_pWordList;
    int m_nWordListLen;
    BOOL m_bOwnCodeFile;
    CString m_strCodeTableName;
    CString m_strContentName;
    WCHAR* m_pCodeText;
    int m_nCodeTextLen;
    CodeBucket* m_buckets;
    BOOL m_bCodeTips;
    char m_szExpectedCode[CODE_LETTERS_ROOM];
    int m_nExpectedCodeLen;
    char m_szTypedCode[CODE_LETTERS_ROOM];
    int m_nTypedCodeLen;
    CString m_strSpecialFont;
    BOOL m_bUseCodeModule;
    WCHAR m_keyMapKeys[CODETABLE_KEYMAP_PAIRS];
    WCHAR m_keyMapChars[CODETABLE_KEYMAP_PAIRS];
    CImeTrainFile m_imeFile;
    CTestTextFile m_testFile;
    CKbTrainFile m_kbFile;

private:
    // n cut to the content's limit; 0 for a request that fails.
    static int LimitRequest(int n);
    // Installs a newly made text of count characters as the content.
    WCHAR* CommitText(WCHAR* text, int count, int type);
    void ClearCodeLetters() { m_nExpectedCodeLen = m_nTypedCodeLen = 0; m_szExpectedCode[0] = m_szTypedCode[0] = 0; }
    BOOL UsesCodeModule() const { return m_bUseCodeModule && m_pfnGetWordCode; }
    // One bucket of the own table: the codes of the record that starts with the phrase.
    BOOL LookupCode(const WCHAR* phrase, int length, char* codes, int* codeLen, int bucket, BOOL mapLetters) const;

    PracticeRandom m_random = nullptr;
};
