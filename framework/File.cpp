/*
 * Wraps a Win32 file handle and adds a buffered reader with text translation on top. Open reports
 * failure by its return value, while the other operations throw a CFileException made from the
 * system's error code. In CStdioFile the reads take bytes through NextByte, PeekByte and Refill,
 * whereas WriteString goes straight to CFile::Write. The buffer therefore runs ahead of the
 * caller's position, and Seek has to allow for it.
 */
#include "File.h"
#include <cstring>

CFileException::Cause CFileException::FromOsError(DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return fileNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    default: return generic;
    }
}

// Call it directly after the failed system call, before anything else can change the last error.
static void ThrowLastError()
{
    DWORD err = GetLastError();
    throw CFileException(CFileException::FromOsError(err), err);
}

// Abort ignores a failing close, where Close would throw, which a destructor must not do.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* path, UINT flags, CFileException* error)
{
    Abort();
    DWORD access = GENERIC_READ;
    if ((flags & 3) == modeWrite) access = GENERIC_WRITE;
    if ((flags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;

    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (flags & shareExclusive) share = 0;
    else if (flags & shareDenyWrite) share = FILE_SHARE_READ;

    DWORD disposition = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate: the file is then made if missing and
    // otherwise keeps its contents. Without modeCreate a missing file is an error.
    if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    m_hFile = CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        if (error) {
            DWORD err = GetLastError();
            *error = CFileException(CFileException::FromOsError(err), err);
        }
        return FALSE;
    }
    m_path = path;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    HANDLE h = m_hFile;
    // Cleared before closing, so that if the close throws, the destructor does not close the same
    // handle again.
    m_hFile = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) ThrowLastError();
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0) return 0;
    DWORD got = 0;
    if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) ThrowLastError();
    return got;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return;
    DWORD put = 0;
    if (!WriteFile(m_hFile, buffer, count, &put, nullptr)) ThrowLastError();
    // The system reported success but took fewer bytes, so there is no error code to translate.
    if (put != count) throw CFileException(CFileException::diskFull);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER dist, pos;
    dist.QuadPart = offset;
    if (!SetFilePointerEx(m_hFile, dist, &pos, from)) ThrowLastError();
    return pos.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero{}, pos;
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT)) ThrowLastError();
    return pos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
    return size.QuadPart;
}

void CFile::SetLength(ULONGLONG length)
{
    // SetEndOfFile cuts or extends at the current position, so the file pointer is left at the new
    // end.
    Seek(static_cast<LONGLONG>(length), begin);
    if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

void CFile::Flush()
{
    if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

// ---------------------------------------------------------------------------

BOOL CStdioFile::Open(const char* path, UINT flags, CFileException* error)
{
    m_bufLen = m_bufPos = 0;
    m_text = (flags & typeText) != 0;
    return CFile::Open(path, flags, error);
}

void CStdioFile::Close()
{
    m_bufLen = m_bufPos = 0;
    CFile::Close();
}

void CStdioFile::Refill()
{
    m_bufPos = 0;
    // The qualified call reads from the handle; this class's own Read would come back here through
    // NextByte.
    m_bufLen = CFile::Read(m_buf, sizeof m_buf);
}

int CStdioFile::PeekByte()
{
    if (m_bufPos >= m_bufLen) Refill();
    if (m_bufPos >= m_bufLen) return -1;
    // The cast keeps byte 0xFF at 255, apart from the -1 that means end of file.
    return static_cast<unsigned char>(m_buf[m_bufPos]);
}

int CStdioFile::NextByte()
{
    int c = PeekByte();
    if (c < 0) return -1;
    ++m_bufPos;
    // The CR is already consumed and held in c, so the peek may refill the buffer when the pair
    // straddles its end. A CR without LF is returned unchanged.
    if (m_text && c == '\r' && PeekByte() == '\n') { ++m_bufPos; c = '\n'; }
    return c;
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    char* out = static_cast<char*>(buffer);
    UINT n = 0;
    while (n < count) {
        int c = NextByte();
        if (c < 0) break;
        out[n++] = static_cast<char>(c);
    }
    return n;
}

// Keeps the newline and stores at most max - 1 characters; a longer line continues in the next
// call. With max 4, "abcdef\n" comes back as "abc", "def" and "\n". End of file with nothing read
// gives NULL.
char* CStdioFile::ReadString(char* buffer, UINT max)
{
    if (!buffer || max == 0) return nullptr;
    UINT n = 0;
    while (n + 1 < max) {
        int c = NextByte();
        if (c < 0) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return n ? buffer : nullptr;
}

// Drops the newline. An empty line gives TRUE with an empty text, so only the return value tells
// it from the end of the file; a last line without a newline still counts.
BOOL CStdioFile::ReadString(CString& line)
{
    std::string s;
    int c = NextByte();
    if (c < 0) { line.Empty(); return FALSE; }
    while (c >= 0 && c != '\n') { s += static_cast<char>(c); c = NextByte(); }
    line = CString(s);
    return TRUE;
}

void CStdioFile::WriteString(const char* text)
{
    if (!m_text) { CFile::Write(text, static_cast<UINT>(strlen(text))); return; }
    std::string out;
    // Each LF gets a CR in front, even one that already has it, so text should come in with bare
    // LF.
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
    CFile::Write(out.data(), static_cast<UINT>(out.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // The system's pointer is past the bytes still unread. With 100 bytes buffered and 30
    // consumed, a move of 10 from the current position becomes 10 - 70 = -60. This has to be
    // worked out before the buffer is dropped.
    if (from == current) offset -= static_cast<LONGLONG>(m_bufLen - m_bufPos);
    m_bufLen = m_bufPos = 0;
    return CFile::Seek(offset, from);
}
