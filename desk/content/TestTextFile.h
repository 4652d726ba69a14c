// CTestTextFile: a timed-test text file (UTF-16LE with a byte-order mark, or ANSI text), loaded
// as UTF-16 with its line feeds dropped, and the practice text made from it.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>

enum {
    TESTTEXT_MAX_BYTES = 32768,                   // only this much of a file is read
    TESTTEXT_BUFFER_CHARS = TESTTEXT_MAX_BYTES + 1,
};

// Error codes kept by the reader.
enum TestTextError {
    TESTTEXT_OK = 0,
    TESTTEXT_ERR_OPEN = 1,
    TESTTEXT_ERR_READ = 2,
    TESTTEXT_ERR_EMPTY = 4,       // empty file, or no text to generate from
    TESTTEXT_ERR_NO_BUFFER = 5,
    TESTTEXT_ERR_NO_MEMORY = 6,
};

// How Generate makes the practice text.
enum TestTextMode {
    TESTTEXT_AS_WRITTEN = 0,      // from the start, repeated
    TESTTEXT_FROM_RANDOM = 1,     // from a random position, then repeated from the start
    TESTTEXT_RANDOM_CHARS = 2,    // characters picked at random
};

class CTestTextFile {
public:
    CTestTextFile();
    virtual ~CTestTextFile();
    CTestTextFile(const CTestTextFile&) = delete;
    CTestTextFile& operator=(const CTestTextFile&) = delete;

    // Replaces the text with the file's; FALSE with the error code set when it does not load
    // (a failure at or after the read leaves no text).
    BOOL Load(const char* path);
    // Writes up to *count characters (0 or more than TESTTEXT_MAX_BYTES mean TESTTEXT_MAX_BYTES)
    // into out, which must hold that many; *count becomes the number written.
    BOOL Generate(WCHAR* out, int* count, int mode);
    // The file name of the loaded path without its folder.
    BOOL GetFileTitle(CString& out) const;

    // Generate with the random source given (tests); rand() otherwise.
    BOOL GenerateWith(WCHAR* out, int* count, int mode, int (*random)());

    const WCHAR* GetText() const { return m_pText; }
    int GetLength() const { return m_nLength; }
    BOOL IsLoaded() const { return m_bLoaded; }
    const CString& GetPath() const { return m_strPath; }
    int GetError() const { return m_nError; }

private:
    CString m_strPath;
    BOOL m_bLoaded = FALSE;
    WCHAR* m_pText = nullptr;     // TESTTEXT_BUFFER_CHARS characters
    int m_nLength = 0;
    int m_nError = TESTTEXT_OK;
};

// The text of a file's bytes as the reader keeps it: UTF-16LE after the mark FF FE up to the
// first 0 character, else the ANSI code page converted (a 0 byte gives no text); line feeds
// dropped. Returns the characters written to out (at most outChars).
int DecodeTestTextBytes(const unsigned char* bytes, int count, WCHAR* out, int outChars);
