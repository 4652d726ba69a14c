// CFile and CStdioFile: files on Win32 handles, with the framework's error model:
// Open reports failure by its result; Read, Write, Seek and the rest throw CFileException,
// which callers catch at their own boundary.
#pragma once
#include "KlString.h"
#include <windows.h>

class CFileException {
public:
    enum Cause { none, generic, fileNotFound, accessDenied, endOfFile, diskFull, badSeek };
    CFileException(Cause cause, DWORD osError = 0) : m_cause(cause), m_osError(osError) {}
    Cause m_cause;
    DWORD m_osError;
    static Cause FromOsError(DWORD err);
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
        shareDenyNone = 0x0040, shareDenyWrite = 0x0020, shareExclusive = 0x0010,
        modeNoTruncate = 0x2000, modeCreate = 0x1000, typeText = 0x4000,
    };
    enum SeekPosition { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens or creates the file; on failure the exception, when given, says why.
    virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without throwing, whatever state the handle is in.
    void Abort();
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return m_hFile; }
    const CString& GetFilePath() const { return m_path; }

    // Returns the number of bytes read (less than count only at the end of the file).
    virtual UINT Read(void* buffer, UINT count);
    // Writes everything or throws.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    ULONGLONG GetPosition() const;
    ULONGLONG GetLength() const;
    void SetLength(ULONGLONG length);
    void Flush();

protected:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_path;
};

// A file read line by line. In text mode (typeText) CR LF reads as LF, as C's text streams do.
class CStdioFile : public CFile {
public:
    BOOL Open(const char* path, UINT flags, CFileException* error = nullptr) override;
    void Close() override;
    // Reads in text mode: CR LF pairs become LF. Returns the bytes stored.
    UINT Read(void* buffer, UINT count) override;
    // fgets semantics: at most max-1 bytes up to and including a LF; NULL at the end.
    char* ReadString(char* buffer, UINT max);
    // The next line without its LF; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void WriteString(const char* text);
    // Drops what was read ahead so that the next read starts at the new position.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;

private:
    int NextByte();
    int PeekByte();
    void Refill();

    bool m_text = false;
    char m_buf[4096];
    UINT m_bufLen = 0;
    UINT m_bufPos = 0;
};
