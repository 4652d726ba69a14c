/*
 * Checks by arithmetic on the headers that a bitmap file really contains the colour table and
 * pixels it announces, and loads it only then. The path version reads the file into memory and
 * passes it to the byte version, which does the checking. LoadCheckedBitmapFile puts that check in
 * front of LoadImageA. Doubtful input gives FALSE or null.
 */
#include "BitmapFile.h"
#include "../framework/File.h"
#include <cstring>
#include <vector>

namespace {
template <class T>
T At(const BYTE* bytes, size_t offset)
{
    // Copied because header fields can lie at unaligned offsets. No bounds are checked here, so
    // the caller must have tested the size.
    T value;
    memcpy(&value, bytes + offset, sizeof value);
    return value;
}

const size_t kFileHeader = 14;
// Larger files are no skin bitmap; the limit keeps the read bounded.
const ULONGLONG kMaxFile = 64ull * 1024 * 1024;
}

BOOL IsWholeBitmapFile(const BYTE* bytes, size_t size)
{
    // 26 bytes cover the file header and the shortest info header, which is all that is read
    // before the info size is known.
    if (!bytes || size < kFileHeader + 12) return FALSE;
    if (bytes[0] != 'B' || bytes[1] != 'M') return FALSE;
    const ULONGLONG total = size;
    const DWORD offBits = At<DWORD>(bytes, 10);
    const DWORD infoSize = At<DWORD>(bytes, 14);
    long long width, height;
    unsigned planes, bitCount;
    DWORD compression = BI_RGB, imageSize = 0, clrUsed = 0;
    unsigned entrySize;
    if (infoSize == 12) {
        width = At<WORD>(bytes, 18);
        height = At<WORD>(bytes, 20);
        planes = At<WORD>(bytes, 22);
        bitCount = At<WORD>(bytes, 24);
        entrySize = 3;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
        if (kFileHeader + infoSize > total) return FALSE;
        width = At<LONG>(bytes, 18);
        height = At<LONG>(bytes, 22);
        planes = At<WORD>(bytes, 26);
        bitCount = At<WORD>(bytes, 28);
        compression = At<DWORD>(bytes, 30);
        imageSize = At<DWORD>(bytes, 34);
        clrUsed = At<DWORD>(bytes, 46);
        entrySize = 4;
    } else {
        return FALSE;
    }
    if (width <= 0 || height == 0 || planes != 1) return FALSE;
    const bool topDown = height < 0;
    // Held in 64 bits, so even the lowest LONG value can be negated.
    if (topDown) height = -height;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return FALSE;

    // Bit masks follow a 40-byte header of a bit-field bitmap; longer headers hold them.
    ULONGLONG tableAt = kFileHeader + infoSize;
    if (compression == BI_BITFIELDS) {
        if (bitCount != 16 && bitCount != 32) return FALSE;
        // Three 4-byte masks push the colour table back.
        if (infoSize == 40) tableAt += 12;
    } else if (compression == BI_RLE8 || compression == BI_RLE4) {
        // The length of run-length data cannot be worked out from the dimensions, so the header
        // must state it.
        if (topDown || bitCount != (compression == BI_RLE8 ? 8u : 4u) || imageSize == 0) return FALSE;
    } else if (compression != BI_RGB) {
        return FALSE;
    }
    ULONGLONG colours = clrUsed;
    if (bitCount <= 8) {
        const ULONGLONG most = 1ull << bitCount;
        if (colours > most) return FALSE;
        // Zero means a full table: 4 bits per pixel give 16 entries, or 64 bytes at 4 bytes each.
        if (colours == 0) colours = most;
    } else if (colours > 256) {
        return FALSE;
    }
    const ULONGLONG tableEnd = tableAt + colours * entrySize;
    if (tableEnd > total) return FALSE;

    const ULONGLONG bitsAt = offBits ? offBits : tableEnd;
    if (bitsAt < kFileHeader + infoSize || bitsAt > total) return FALSE;
    ULONGLONG bits;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        bits = imageSize;
    } else {
        // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits and take 32 bytes. Even
        // the largest width and height keep stride times height below 2^64.
        const ULONGLONG stride = ((ULONGLONG)width * bitCount + 31) / 32 * 4;
        bits = stride * (ULONGLONG)height;
    }
    // Subtracting cannot wrap, because bitsAt was already found to be within total.
    return bits <= total - bitsAt;
}

BOOL IsWholeBitmapFile(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    try {
        ULONGLONG length = file.GetLength();
        // The limit also keeps the casts to size_t and UINT below lossless.
        if (length > kMaxFile) return FALSE;
        std::vector<BYTE> bytes((size_t)length);
        if (!bytes.empty() && file.Read(bytes.data(), (UINT)bytes.size()) != bytes.size()) return FALSE;
        return IsWholeBitmapFile(bytes.data(), bytes.size());
    } catch (const CFileException&) {
        return FALSE;
    }
}

HBITMAP LoadCheckedBitmapFile(const char* path)
{
    if (!IsWholeBitmapFile(path)) return nullptr;
    // Zero sizes keep the bitmap's own dimensions. The caller owns the handle and must delete it.
    return static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}
