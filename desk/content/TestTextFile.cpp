/*
 * Loads up to 32768 bytes of a text file as UTF-16 characters and fills practice text from them.
 * Load reads the bytes, DecodeTestTextBytes turns them into characters without line feeds, and
 * GenerateWith copies characters out by position, going round the text as often as needed. Load
 * has to succeed with some text first, or GenerateWith fails. Carriage returns stay in the text
 * and stand for its line breaks.
 */
#include "TestTextFile.h"
#include "../../app/PathHelpers.h"
#include "../../framework/File.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace {
// Works in place: kept never passes i, so a character is not overwritten before it is read.
int DropLineFeeds(WCHAR* text, int length)
{
    int kept = 0;
    for (int i = 0; i < length; ++i)
        if (text[i] != L'\n') text[kept++] = text[i];
    return kept;
}

// Bytes of whole characters: a lead byte cut off from its trail byte at the end is left out.
int WholeCharacterBytes(const unsigned char* bytes, int count)
{
    int i = 0;
    while (i < count) {
        if (IsDBCSLeadByte(bytes[i])) {
            if (i + 1 >= count) break;
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}
}

int DecodeTestTextBytes(const unsigned char* bytes, int count, WCHAR* out, int outChars)
{
    if (!bytes || !out || outChars <= 0 || count <= 0) return 0;
    int length = 0;
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // UTF-16LE after the mark, up to the first 0 character.
        int available = (count - 2) / 2;
        int limit = TESTTEXT_MAX_BYTES - 1;
        if (limit > outChars) limit = outChars;
        for (int i = 0; i < available && length < limit; ++i) {
            WCHAR ch = static_cast<WCHAR>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
            if (ch == 0) break;
            if (ch != L'\n') out[length++] = ch;
        }
        return length;
    }
    if (memchr(bytes, 0, count)) return 0;
    int whole = WholeCharacterBytes(bytes, count);
    if (whole == 0) return 0;
    // Load offers room for 32768 characters and reads no more bytes than that, so the text fits.
    // The length is given, so no terminator is written and the caller has to add it.
    length = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), whole, out, outChars);
    if (length <= 0) return 0;
    return DropLineFeeds(out, length);
}

// A failed allocation shows up later as TESTTEXT_ERR_NO_BUFFER from Load.
CTestTextFile::CTestTextFile()
    : m_pText(new (std::nothrow) WCHAR[TESTTEXT_BUFFER_CHARS])
{
    if (m_pText) m_pText[0] = 0;
}

CTestTextFile::~CTestTextFile()
{
    delete[] m_pText;
}

BOOL CTestTextFile::Load(const char* path)
{
    if (!m_pText) { m_nError = TESTTEXT_ERR_NO_BUFFER; return FALSE; }
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[TESTTEXT_BUFFER_CHARS]);
    if (!bytes) { m_nError = TESTTEXT_ERR_NO_BUFFER; return FALSE; }
    memset(bytes.get(), 0, TESTTEXT_BUFFER_CHARS);

    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        m_nError = TESTTEXT_ERR_OPEN;
        return FALSE;
    }
    UINT size = 0;
    try {
        ULONGLONG length = file.GetLength();
        if (length == 0) { m_nError = TESTTEXT_ERR_EMPTY; return FALSE; }
        size = length > TESTTEXT_MAX_BYTES ? static_cast<UINT>(TESTTEXT_MAX_BYTES) : static_cast<UINT>(length);
        // Up to here a failure keeps the earlier text; from here on it is gone, because a failed
        // read must not leave old text that counts as loaded.
        m_nLength = 0;
        m_pText[0] = 0;
        m_bLoaded = FALSE;
        if (file.Read(bytes.get(), size) != size) { m_nError = TESTTEXT_ERR_READ; return FALSE; }
    } catch (const CFileException&) {
        m_nLength = 0;
        m_bLoaded = FALSE;
        m_nError = TESTTEXT_ERR_READ;
        return FALSE;
    }

    // One character is held back for the terminator. A file that decodes to nothing still counts
    // as loaded, with a length of 0 that GenerateWith refuses.
    m_nLength = DecodeTestTextBytes(bytes.get(), static_cast<int>(size), m_pText, TESTTEXT_BUFFER_CHARS - 1);
    m_pText[m_nLength] = 0;
    m_bLoaded = TRUE;
    m_strPath = path;
    m_nError = TESTTEXT_OK;
    return TRUE;
}

BOOL CTestTextFile::Generate(WCHAR* out, int* count, int mode)
{
    // Only the random modes draw numbers, and only they reseed.
    if (mode == 1 || mode == 2) srand(static_cast<unsigned>(time(nullptr)));
    return GenerateWith(out, count, mode, rand);
}

BOOL CTestTextFile::GenerateWith(WCHAR* out, int* count, int mode, int (*random)())
{
    if (!m_pText || m_nLength <= 0 || !out || !count) {
        m_nError = TESTTEXT_ERR_EMPTY;
        return FALSE;
    }
    const WCHAR* text = m_pText;
    const int b = m_nLength;
    int n = *count;
    if (n <= 0 || n > TESTTEXT_MAX_BYTES) n = TESTTEXT_MAX_BYTES;

    int written = 0;
    switch (mode) {
    case TESTTEXT_AS_WRITTEN:
        for (; written < n; ++written) out[written] = text[written % b];
        break;
    case TESTTEXT_FROM_RANDOM: {
        // With 5 characters and g = 3 the positions run 3, 4, 0, 1, 2, 3 and so on.
        int g = random() % b;
        for (; written < n; ++written) out[written] = text[(g + written) % b];
        break;
    }
    case TESTTEXT_RANDOM_CHARS:
        while (written < n) {
            int at = random() % b;
            out[written++] = text[at];
            // A line break brings the first character of the next line along.
            if (text[at] == L'\r' && at != b - 1 && written < n) out[written++] = text[at + 1];
        }
        break;
    // An unknown mode succeeds with *count 0, so callers have to look at the count as well.
    default:
        break;
    }
    *count = written;
    return TRUE;
}

BOOL CTestTextFile::GetFileTitle(CString& out) const
{
    if (m_strPath.IsEmpty()) return FALSE;
    char name[MAX_PATH] = "";
    if (GetFileNamePart(m_strPath, name)) out = name;
    else out = m_strPath;
    return TRUE;
}
