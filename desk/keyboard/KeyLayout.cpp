/*
 * Produces key layouts in the packed form of the file, either from built-in tables or by reading a
 * .kbl. The reader fills and checks a local copy and hands it over only when every test has
 * passed. The quick check reads just the header, sharing the tag test and text termination with
 * the reader.
 */
#include "KeyLayout.h"
#include "../../framework/File.h"
#include <cstring>

namespace {
#include "UsKeyLayout.inc"

const char kLayoutTag[] = "GKEYLAYOUT";

bool HasLayoutTag(const KeyLayoutHeader& h)
{
    // Compared up to the NUL, which must lie inside the 16 bytes.
    return memcmp(h.LayoutTag, kLayoutTag, sizeof kLayoutTag) == 0;
}

// Texts from a file may fill their arrays completely, so string functions could run past them
// without this.
void TerminateTexts(KeyLayoutHeader& h)
{
    h.LayoutTag[sizeof h.LayoutTag - 1] = '\0';
    h.LayoutName[sizeof h.LayoutName - 1] = '\0';
    for (auto& caption : h.Captions) caption[KEY_CAPTION_LEN - 1] = '\0';
}

template <size_t N>
void CopyText(char (&dst)[N], const char* src) { lstrcpynA(dst, src, N); }
}

void BuildUsLayout(KeyLayout& out)
{
    static_assert(sizeof kUsMainBlock / sizeof kUsMainBlock[0] == 58, "the US main block has 58 keys");
    // The tables fill 58 of the 64 main slots; the other six stay zero.
    memset(&out, 0, sizeof out);
    CopyText(out.Header.LayoutTag, kLayoutTag);
    CopyText(out.Header.LayoutName, "USInternatinal");
    out.Header.KeyCount = KEY_ALL_RECORDS;
    out.Header.TotalLength = KBL_FILE_SIZE;
    out.Header.KeyboardLayoutType = 1;
    memcpy(out.Header.RowKeys, kUsRowKeys, sizeof kUsRowKeys);
    for (int i = 0; i < KEY_CAPTIONS; ++i) CopyText(out.Header.Captions[i], kUsCaptions[i]);
    memcpy(out.MainBlock(), kUsMainBlock, sizeof kUsMainBlock);
    memcpy(out.NumericPad(), kUsNumericPad, sizeof kUsNumericPad);
}

int MainBlockKeyCount(const KeyLayoutHeader& header)
{
    int sum = 0;
    for (BYTE n : header.RowKeys) sum += n;
    // Five byte counts can add up to 1275, so the sum is capped to keep callers' indexes inside
    // the main block.
    return sum > KEY_MAIN_SLOTS ? KEY_MAIN_SLOTS : sum;
}

BOOL CKeyLayoutReader::Read(const char* path, KeyLayout& out)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        m_nError = KBL_ERR_OPEN;
        return FALSE;
    }
    KeyLayout layout;
    try {
        ULONGLONG length = file.GetLength();
        if (length < KBL_HEADER_SIZE) { m_nError = KBL_ERR_SHORT; return FALSE; }
        if (file.Read(&layout.Header, KBL_HEADER_SIZE) != KBL_HEADER_SIZE) { m_nError = KBL_ERR_READ; return FALSE; }
        // TotalLength is only a lower bound; a longer file is accepted.
        if (length < layout.Header.TotalLength) { m_nError = KBL_ERR_SHORT; return FALSE; }
        if (!HasLayoutTag(layout.Header)) { m_nError = KBL_ERR_TAG; return FALSE; }
        if (layout.Header.KeyCount > KEY_ALL_RECORDS) { m_nError = KBL_ERR_KEY_COUNT; return FALSE; }
        int rows = 0;
        for (BYTE n : layout.Header.RowKeys) rows += n;
        // Refused here rather than capped, so a layout that was read has its rows exactly as
        // stored.
        if (rows > KEY_MAIN_SLOTS) { m_nError = KBL_ERR_ROWS; return FALSE; }
        // All 81 records (1296 bytes) are required whatever KeyCount says, because the numeric pad
        // sits at a fixed offset behind the main block.
        const UINT records = sizeof layout.Keys;
        if (file.Read(layout.Keys, records) != records) { m_nError = KBL_ERR_SHORT; return FALSE; }
    } catch (const CFileException&) {
        m_nError = KBL_ERR_READ;
        return FALSE;
    }
    TerminateTexts(layout.Header);
    // A hint mark stored in a file would never go away.
    for (KeyRecord& k : layout.Keys) k.Flags &= ~static_cast<DWORD>(KEYFLAG_RUNTIME_MASK);
    // The single point where out is written, which keeps the caller's layout intact on every
    // failure above.
    out = layout;
    m_nError = KBL_OK;
    return TRUE;
}

BOOL IsKeyLayoutFile(const char* path, KeyLayoutHeader* header)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    KeyLayoutHeader h;
    try {
        if (file.GetLength() <= KBL_HEADER_SIZE - 1) return FALSE;
        if (file.Read(&h, KBL_HEADER_SIZE) != KBL_HEADER_SIZE) return FALSE;
    } catch (const CFileException&) {
        return FALSE;
    }
    if (!HasLayoutTag(h)) return FALSE;
    TerminateTexts(h);
    // Callers that only want the answer may pass a null header.
    if (header) *header = h;
    return TRUE;
}
