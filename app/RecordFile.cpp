#include "RecordFile.h"
#include <algorithm>
#include <new>
#include <vector>

void StoreFieldText(char* field, size_t size, const char* text)
{
    if (size == 0) return;
    memset(field, 0, size);
    if (!text) return;
    size_t len = strnlen(text, size);
    if (len >= size) {
        // Cut to size-1 bytes without leaving half of a double-byte character behind.
        size_t keep = 0;
        while (keep < size - 1) {
            size_t step = IsDBCSLeadByte((BYTE)text[keep]) ? 2 : 1;
            if (keep + step > size - 1) break;
            keep += step;
        }
        len = keep;
    }
    memcpy(field, text, len);
}

// ---------------------------------------------------------------------------

CRecordFile::~CRecordFile()
{
    // A derived destructor has closed the file already; this only covers a partly built object.
    CloseQuietly();
}

void CRecordFile::WriteTag(RecordFileHeader& header, const char* tag)
{
    memset(header.Tag, 0, sizeof header.Tag);
    strncpy(header.Tag, tag, sizeof header.Tag - 1);
}

BOOL CRecordFile::HasTag(const char* tag) const
{
    char expected[sizeof m_header.Tag] = {};
    strncpy(expected, tag, sizeof expected - 1);
    size_t len = strlen(expected);
    // The tag and its terminating NUL; bytes after it are not examined.
    return memcmp(m_header.Tag, expected, len + 1) == 0;
}

void CRecordFile::InitHeader(RecordFileHeader& header)
{
    header.Version = 256;
    header.RecordCount = 0;
    header.Reserved = 0;
    GetLocalTime(&header.CreateTime);
}

DWORD CRecordFile::SlotCount() const
{
    if (m_nLength <= (ULONGLONG)RecordFileHeader::DataOffset) return 0;
    return (DWORD)((m_nLength - RecordFileHeader::DataOffset) / (ULONGLONG)m_nRecordSize);
}

LONGLONG CRecordFile::SlotOffset(DWORD slot) const
{
    return RecordFileHeader::DataOffset + (LONGLONG)slot * m_nRecordSize;
}

void CRecordFile::SeekSlot(DWORD slot)
{
    m_nSlot = slot;
    m_file.Seek(SlotOffset(slot), CFile::begin);
}

void CRecordFile::WriteHeaderAt0()
{
    ULONGLONG pos = m_file.GetPosition();
    GetLocalTime(&m_header.ModifyTime);
    m_file.Seek(0, CFile::begin);
    m_file.Write(&m_header, RecordFileHeader::Size);
    m_file.Flush();
    m_file.Seek((LONGLONG)pos, CFile::begin);
}

void CRecordFile::TouchHeader()
{
    if (!m_bOpen) return;
    WriteHeaderAt0();
}

BOOL CRecordFile::TryTouchHeader()
{
    try {
        TouchHeader();
        return TRUE;
    } catch (const CFileException&) {
        return FALSE;
    }
}

void CRecordFile::CloseQuietly()
{
    m_file.Abort();
    m_nCurrent = -1;
    m_nSlot = 0;
    m_nLength = 0;
    m_nCount = 0;
    m_bOpen = FALSE;
    m_bPlaced = FALSE;
    m_bCached = FALSE;
    m_bAutoRead = TRUE;
}

BOOL CRecordFile::Create(const char* path)
{
    Close();
    // Never replace a file that exists: it may hold records.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        m_nError = RFE_CREATE;
        return FALSE;
    }
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        m_nError = RFE_CREATE;
        return FALSE;
    }
    try {
        BYTE area[RecordFileHeader::DataOffset] = {};
        RecordFileHeader header = {};
        InitHeader(header);
        header.ModifyTime = header.CreateTime;
        memcpy(area, &header, sizeof header);
        file.Write(area, sizeof area);
        file.Flush();
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        DeleteFileA(path);
        m_nError = RFE_CREATE;
        return FALSE;
    }
    return Open(path);
}

BOOL CRecordFile::Open(const char* path)
{
    Close();
    if (!m_file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone)) {
        m_nError = RFE_OPEN;
        return FALSE;
    }
    m_path = path;
    try {
        m_nLength = m_file.GetLength();
        if (m_nLength < (ULONGLONG)RecordFileHeader::DataOffset) {
            CloseQuietly();
            m_nError = RFE_TOO_SHORT;
            return FALSE;
        }
        m_file.Seek(0, CFile::begin);
        if (m_file.Read(&m_header, RecordFileHeader::Size) != RecordFileHeader::Size) {
            CloseQuietly();
            m_nError = RFE_HEADER_READ;
            return FALSE;
        }
        DWORD slots = SlotCount();
        if (slots < m_header.RecordCount) {
            if (m_nLength == (ULONGLONG)RecordFileHeader::DataOffset) {
                CloseQuietly();
                m_nError = RFE_TOO_SHORT;
                return FALSE;
            }
        }
        if (!CheckHeader()) {
            CloseQuietly();
            m_nError = RFE_BAD_HEADER;
            return FALSE;
        }
        // The count follows the live records on the grid: a cut file counts fewer, and a record
        // appended by a run that stopped before its header write counts all the same.
        m_header.RecordCount = CountLiveSlots();
        m_nCount = m_header.RecordCount;
        m_bOpen = TRUE;
        m_nError = RFE_NONE;
        SeekSlot(0);
    } catch (const CFileException&) {
        CloseQuietly();
        m_nError = RFE_HEADER_READ;
        return FALSE;
    }
    MoveFirst();
    m_nCurrent = 0;
    // An empty file, or one whose count names no live record, is open all the same.
    m_nError = RFE_NONE;
    return TRUE;
}

void CRecordFile::Close()
{
    if (m_bOpen) {
        try {
            // The count written is the file's, with what other openers appended.
            CRecordFileLock lock(*this);
            TouchHeader();
            m_file.Close();
        } catch (const CFileException&) {
        }
    }
    CloseQuietly();
    m_nError = RFE_NONE;
}

BOOL CRecordFile::RequireOpenWithRecords()
{
    if (!m_bOpen) {
        m_nError = RFE_NOT_OPEN;
        return FALSE;
    }
    if (m_nCount == 0) {
        m_nError = RFE_NO_RECORDS;
        return FALSE;
    }
    return TRUE;
}

BOOL CRecordFile::BackToFirstWhenPastEnd()
{
    if (m_nCurrent != -1 && (DWORD)m_nCurrent >= m_nCount) {
        MoveFirst();
        return TRUE;
    }
    return FALSE;
}

BOOL CRecordFile::ReadStatus(DWORD slot, BYTE& status)
{
    m_file.Seek(SlotOffset(slot), CFile::begin);
    return m_file.Read(&status, 1) == 1;
}

DWORD CRecordFile::CountLiveSlots()
{
    const DWORD slots = SlotCount();
    DWORD live = 0;
    for (DWORD slot = 0; slot < slots; ++slot) {
        BYTE status;
        if (!ReadStatus(slot, status)) break;
        if (status == RECORD_LIVE) ++live;
    }
    return live;
}

BOOL CRecordFile::ReadCurrent()
{
    m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
    UINT got = m_file.Read(m_pBuffer, (UINT)m_nRecordSize);
    m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
    m_bCached = got == (UINT)m_nRecordSize;
    return m_bCached;
}

// From m_nSlot forwards to the first live slot. Running out: error 9, position at the start of
// the data area, no current record.
BOOL CRecordFile::StepForwardToLive()
{
    DWORD slots = SlotCount();
    for (DWORD slot = m_nSlot; slot < slots; ++slot) {
        BYTE status;
        if (!ReadStatus(slot, status)) break;
        if (status == RECORD_LIVE) {
            SeekSlot(slot);
            return TRUE;
        }
    }
    m_nError = RFE_NO_LIVE_RECORD;
    m_bCached = FALSE;
    SeekSlot(0);
    return FALSE;
}

// From m_nSlot backwards to the nearest live slot.
BOOL CRecordFile::StepBackToLive()
{
    for (LONGLONG slot = (LONGLONG)m_nSlot; slot >= 0 && slot < (LONGLONG)SlotCount(); --slot) {
        BYTE status;
        if (ReadStatus((DWORD)slot, status) && status == RECORD_LIVE) {
            SeekSlot((DWORD)slot);
            return TRUE;
        }
    }
    m_nError = RFE_NO_LIVE_RECORD;
    m_bCached = FALSE;
    SeekSlot(0);
    return FALSE;
}

BOOL CRecordFile::MoveFirst()
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (m_nCurrent == 0 && m_bPlaced) return TRUE;
    try {
        m_nCurrent = 0;
        m_bCached = FALSE;
        m_nSlot = 0;
        if (!StepForwardToLive()) {
            m_bPlaced = FALSE;
            return FALSE;
        }
        m_bPlaced = TRUE;
        if (m_bAutoRead) ReadCurrent();
        return TRUE;
    } catch (const CFileException&) {
        m_bPlaced = FALSE;
        m_nError = RFE_NO_LIVE_RECORD;
        return FALSE;
    }
}

BOOL CRecordFile::MoveNext()
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (BackToFirstWhenPastEnd()) return FALSE;
    if (!m_bPlaced) {
        MoveFirst();
        return FALSE;
    }
    try {
        m_nCurrent++;
        m_bCached = FALSE;
        if ((DWORD)m_nCurrent >= m_nCount) {
            // Past the last counted record: live records beyond the count are not walked into.
            m_nError = RFE_NO_LIVE_RECORD;
            m_bPlaced = FALSE;
            SeekSlot(0);
            return FALSE;
        }
        m_nSlot++;
        if (!StepForwardToLive()) {
            m_bPlaced = FALSE;
            return FALSE;
        }
        if (m_bAutoRead) ReadCurrent();
        return TRUE;
    } catch (const CFileException&) {
        m_bPlaced = FALSE;
        m_nError = RFE_NO_LIVE_RECORD;
        return FALSE;
    }
}

BOOL CRecordFile::MovePrev()
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (BackToFirstWhenPastEnd()) return FALSE;
    if (!m_bPlaced) {
        MoveFirst();
        return FALSE;
    }
    if (m_nCurrent <= 0) return TRUE;
    try {
        m_nCurrent--;
        m_bCached = FALSE;
        if (m_nSlot == 0) {
            m_nError = RFE_NO_LIVE_RECORD;
            m_bPlaced = FALSE;
            SeekSlot(0);
            return FALSE;
        }
        m_nSlot--;
        if (!StepBackToLive()) {
            m_bPlaced = FALSE;
            return FALSE;
        }
        if (m_bAutoRead) ReadCurrent();
        return TRUE;
    } catch (const CFileException&) {
        m_bPlaced = FALSE;
        m_nError = RFE_NO_LIVE_RECORD;
        return FALSE;
    }
}

BOOL CRecordFile::MoveLast()
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (m_bPlaced && (DWORD)m_nCurrent == m_nCount - 1) return TRUE;
    try {
        m_nCurrent = (int)m_nCount - 1;
        m_bCached = FALSE;
        DWORD slots = SlotCount();
        if (slots == 0) {
            m_nError = RFE_NO_LIVE_RECORD;
            m_bPlaced = FALSE;
            SeekSlot(0);
            return FALSE;
        }
        // The last whole record slot: a cut tail after it is no record.
        m_nSlot = slots - 1;
        if (!StepBackToLive()) {
            m_bPlaced = FALSE;
            return FALSE;
        }
        m_bPlaced = TRUE;
        ReadCurrent();
        return TRUE;
    } catch (const CFileException&) {
        m_bPlaced = FALSE;
        m_nError = RFE_NO_LIVE_RECORD;
        return FALSE;
    }
}

BOOL CRecordFile::MoveTo(int n)
{
    if (n < 0 || (DWORD)n >= m_nCount) return FALSE;
    if (!MoveFirst()) return FALSE;
    m_bAutoRead = FALSE;
    for (int i = 0; i < n; ++i) {
        if (!MoveNext()) {
            m_bAutoRead = TRUE;
            MoveFirst();
            m_nError = RFE_NO_LIVE_RECORD;
            return FALSE;
        }
    }
    m_bAutoRead = TRUE;
    return TRUE;
}

BOOL CRecordFile::GetRecord(void* record, BOOL reread)
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (BackToFirstWhenPastEnd()) return FALSE;
    if (!m_bPlaced) {
        MoveFirst();
        return FALSE;
    }
    try {
        if ((!m_bCached || reread) && !ReadCurrent()) {
            m_nError = RFE_NO_LIVE_RECORD;
            return FALSE;
        }
    } catch (const CFileException&) {
        m_bCached = FALSE;
        m_nError = RFE_NO_LIVE_RECORD;
        return FALSE;
    }
    memcpy(record, m_pBuffer, (size_t)m_nRecordSize);
    return TRUE;
}

BOOL CRecordFile::SetRecord(const void* record)
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (BackToFirstWhenPastEnd()) return FALSE;
    if (!m_bPlaced) {
        MoveFirst();
        return FALSE;
    }
    try {
        memcpy(m_pBuffer, record, (size_t)m_nRecordSize);
        // The current record is live; deleting goes through DeleteRecord, which keeps the count.
        m_pBuffer[0] = RECORD_LIVE;
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        m_file.Write(m_pBuffer, (UINT)m_nRecordSize);
        m_file.Flush();
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        m_bCached = TRUE;
        return TRUE;
    } catch (const CFileException&) {
        m_bCached = FALSE;
        return FALSE;
    }
}

BOOL CRecordFile::AddRecord(const void* record)
{
    if (!m_bOpen) {
        m_nError = RFE_NOT_OPEN;
        return FALSE;
    }
    // Another opener (another copy of the program) may have appended since this one looked:
    // the end is taken from the file itself, under the lock all openers share.
    CRecordFileLock lock(*this);
    try {
        // Appends go to the record grid: a cut tail after the last whole record is overwritten.
        DWORD slot = SlotCount();
        std::vector<BYTE> copy((const BYTE*)record, (const BYTE*)record + m_nRecordSize);
        copy[0] = RECORD_LIVE;
        m_file.Seek(SlotOffset(slot), CFile::begin);
        m_file.Write(copy.data(), (UINT)m_nRecordSize);
        m_file.Flush();
        ULONGLONG end = (ULONGLONG)SlotOffset(slot + 1);
        if (end > m_nLength) m_nLength = end;
        // The record is on disk before the header counts it.
        m_header.RecordCount = m_nCount + 1;
        SeekSlot(slot);
        m_nCount++;
        m_nCurrent = (int)m_nCount - 1;
        m_bPlaced = TRUE;
        m_bCached = FALSE;
        // The record is appended and counted; should this header write fail, the next one
        // (at the latest on Close) brings the count to disk.
        TryTouchHeader();
        return TRUE;
    } catch (const std::bad_alloc&) {
        m_nError = RFE_NO_MEMORY;
        return FALSE;
    } catch (const CFileException&) {
        // The record may have reached the file all the same: the count follows what is there,
        // so that a later append is never hidden behind an uncounted record.
        try {
            m_nLength = m_file.GetLength();
            DWORD live = CountLiveSlots();
            if (live != m_nCount) {
                m_nCount = live;
                m_header.RecordCount = live;
                TryTouchHeader();
            }
            m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        } catch (const CFileException&) {
        }
    }
    m_bCached = FALSE;
    return FALSE;
}

BOOL CRecordFile::DeleteRecord()
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (BackToFirstWhenPastEnd()) return FALSE;
    if (!m_bPlaced) {
        MoveFirst();
        return FALSE;
    }
    CRecordFileLock lock(*this);
    try {
        if (!m_bCached && !ReadCurrent()) {
            m_nError = RFE_NO_LIVE_RECORD;
            return FALSE;
        }
        if (m_pBuffer[0] != RECORD_LIVE) return TRUE;
        BYTE deleted = RECORD_DELETED;
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        m_file.Write(&deleted, 1);
        m_file.Flush();
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        m_pBuffer[0] = RECORD_DELETED;
        m_nCount--;
        m_header.RecordCount = m_nCount;
        m_bCached = FALSE;
        TryTouchHeader();

        if (m_nCount == 0) {
            m_nCurrent = -1;
            m_bPlaced = FALSE;
            SeekSlot(0);
            return TRUE;
        }
        DWORD deletedSlot = m_nSlot;
        if ((DWORD)m_nCurrent < m_nCount) {
            // The next live record takes the same index.
            m_nSlot = deletedSlot + 1;
            if (StepForwardToLive()) {
                ReadCurrent();
                m_nError = RFE_NONE;
                return TRUE;
            }
        }
        // The deleted record was the last live one: the previous one becomes current.
        m_nCurrent = std::min(m_nCurrent - 1, (int)m_nCount - 1);
        if (m_nCurrent < 0) m_nCurrent = 0;
        if (deletedSlot == 0) {
            m_bPlaced = FALSE;
            SeekSlot(0);
            return TRUE;
        }
        m_nSlot = deletedSlot - 1;
        if (StepBackToLive()) {
            ReadCurrent();
            m_nError = RFE_NONE;
        } else {
            m_bPlaced = FALSE;
        }
        return TRUE;
    } catch (const CFileException&) {
        m_bCached = FALSE;
        return FALSE;
    }
}

// Writes every live record, in file order, into a new file at tempPath behind a fresh header.
BOOL CRecordFile::WriteCompactCopy(const char* tempPath)
{
    CFile copy;
    if (!copy.Open(tempPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        m_nError = RFE_CREATE;
        return FALSE;
    }
    try {
        std::vector<BYTE> area(RecordFileHeader::DataOffset, 0);
        std::vector<BYTE> record((size_t)m_nRecordSize);
        copy.Write(area.data(), (UINT)area.size());
        RecordFileHeader header = {};
        InitHeader(header);
        header.ModifyTime = header.CreateTime;
        // Every whole slot is looked at, so no live record is left behind even when the
        // header's count fell short of the file.
        DWORD copied = 0;
        DWORD slots = SlotCount();
        for (DWORD slot = 0; slot < slots; ++slot) {
            m_file.Seek(SlotOffset(slot), CFile::begin);
            if (m_file.Read(record.data(), (UINT)m_nRecordSize) != (UINT)m_nRecordSize) break;
            if (record[0] != RECORD_LIVE) continue;
            copy.Write(record.data(), (UINT)m_nRecordSize);
            ++copied;
        }
        header.RecordCount = copied;
        copy.Seek(0, CFile::begin);
        copy.Write(&header, RecordFileHeader::Size);
        copy.Flush();
        copy.Close();
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        return TRUE;
    } catch (const std::bad_alloc&) {
        m_nError = RFE_NO_MEMORY;
    } catch (const CFileException&) {
        m_nError = RFE_CREATE;
    }
    copy.Abort();
    DeleteFileA(tempPath);
    try {
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
    } catch (const CFileException&) {
    }
    return FALSE;
}

// Puts the finished copy in place of the record file by a rename, so that the file at `path`
// is always either the old file or the new one, whole. A copy on another volume is first
// brought next to the record file.
static BOOL ReplaceWithCopy(const char* tempPath, const char* path)
{
    if (MoveFileExA(tempPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TRUE;
    CString sibling = CString(path) + ".new";
    if (!CopyFileA(tempPath, sibling, FALSE)) {
        DeleteFileA(sibling);
        return FALSE;
    }
    if (!MoveFileExA(sibling, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(sibling);
        return FALSE;
    }
    DeleteFileA(tempPath);
    return TRUE;
}

BOOL CRecordFile::Compact()
{
    if (!m_bOpen) {
        m_nError = RFE_NOT_OPEN;
        return FALSE;
    }
    CRecordFileLock lock(*this);
    CString path = m_path;
    // The copy goes to the current directory, which is the program folder.
    int slash = path.ReverseFind('\\');
    int colon = path.ReverseFind(':');
    CString tempPath = "~" + path.Mid(std::max(slash, colon) + 1);
    if (!WriteCompactCopy(tempPath)) return FALSE;

    Close();
    BOOL replaced = ReplaceWithCopy(tempPath, path);
    DeleteFileA(tempPath);
    BOOL reopened = Open(path);
    if (!replaced) {
        // The old file is untouched and open again; the compaction itself failed.
        m_nError = RFE_CREATE;
        return FALSE;
    }
    return reopened;
}

void CRecordFile::RefreshFromDisk()
{
    if (!m_bOpen) return;
    m_bCached = FALSE;
    try {
        const ULONGLONG length = m_file.GetLength();
        if (length == m_nLength) return;
        m_nLength = length;
        m_nCount = CountLiveSlots();
        m_header.RecordCount = m_nCount;
        if (m_nSlot >= SlotCount()) m_bPlaced = FALSE;
        m_file.Seek(SlotOffset(m_bPlaced ? m_nSlot : 0), CFile::begin);
    } catch (const CFileException&) {
    }
}

CString CRecordFile::LockName() const
{
    // Every opener of the file names the lock alike, whatever form of the path it was given.
    char full[MAX_PATH * 2] = "";
    DWORD n = GetFullPathNameA(m_path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) lstrcpynA(full, m_path, sizeof full);
    mbcs::LowerInPlace(full);
    unsigned long long hash = 14695981039346656037ull;
    for (const char* p = full; *p; ++p) {
        hash ^= static_cast<unsigned char>(*p);
        hash *= 1099511628211ull;
    }
    CString name;
    name.Format("Keyloom.RecordFile.%08lX%08lX", static_cast<unsigned long>(hash >> 32),
                static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    return name;
}

CRecordFileLock::CRecordFileLock(CRecordFile& file)
{
    m_hMutex = CreateMutexA(nullptr, FALSE, file.LockName());
    if (m_hMutex) {
        // A copy that died holding the lock leaves it abandoned: it is ours then. One that hangs
        // holding it does not stop this copy from saving.
        const DWORD wait = WaitForSingleObject(m_hMutex, 10000);
        m_owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    file.RefreshFromDisk();
}

CRecordFileLock::~CRecordFileLock()
{
    if (m_owned) ReleaseMutex(m_hMutex);
    if (m_hMutex) CloseHandle(m_hMutex);
}

// Moves to the live record in the given slot, counting its index from the first.
BOOL CRecordFile::PlaceAtSlot(DWORD slot)
{
    if (!MoveFirst()) return FALSE;
    while (m_nSlot < slot)
        if (!MoveNext()) return FALSE;
    return m_nSlot == slot;
}

// Writes the whole record file, with the record in the given slot replaced, into a new file at
// tempPath: header, records and any cut tail as they are on disk now.
BOOL CRecordFile::WriteReplacedCopy(const char* tempPath, DWORD slot, const void* record)
{
    CFile copy;
    if (!copy.Open(tempPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) return FALSE;
    try {
        const ULONGLONG length = m_file.GetLength();
        const ULONGLONG at = (ULONGLONG)SlotOffset(slot);
        if (at + (ULONGLONG)m_nRecordSize > length) throw CFileException(CFileException::endOfFile);
        std::vector<BYTE> bytes((size_t)length);
        m_file.Seek(0, CFile::begin);
        if (m_file.Read(bytes.data(), (UINT)bytes.size()) != bytes.size())
            throw CFileException(CFileException::endOfFile);
        memcpy(&bytes[(size_t)at], record, (size_t)m_nRecordSize);
        bytes[(size_t)at] = RECORD_LIVE;
        RecordFileHeader header = m_header;
        GetLocalTime(&header.ModifyTime);
        memcpy(bytes.data(), &header, RecordFileHeader::Size);
        copy.Write(bytes.data(), (UINT)bytes.size());
        // On disk before the name moves: a stop after the move finds the new file whole.
        copy.Flush();
        copy.Close();
        m_header = header;
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
        return TRUE;
    } catch (const std::bad_alloc&) {
    } catch (const CFileException&) {
    }
    copy.Abort();
    DeleteFileA(tempPath);
    try {
        m_file.Seek(SlotOffset(m_nSlot), CFile::begin);
    } catch (const CFileException&) {
    }
    return FALSE;
}

BOOL CRecordFile::ReplaceRecord(const void* record)
{
    if (!RequireOpenWithRecords()) return FALSE;
    if (BackToFirstWhenPastEnd()) return FALSE;
    if (!m_bPlaced) {
        MoveFirst();
        return FALSE;
    }
    CRecordFileLock lock(*this);
    if (!m_bPlaced) return FALSE;
    const DWORD slot = m_nSlot;
    const CString path = m_path;
    // The copy lies beside the file, on the same volume, so that the move is a rename.
    const CString tempPath = path + ".new";
    if (WriteReplacedCopy(tempPath, slot, record)) {
        // Our own handle would keep the file from being replaced; the copy holds the header.
        CloseQuietly();
        const BOOL moved = MoveFileExA(tempPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!moved) DeleteFileA(tempPath);
        if (!Open(path)) return moved;
        if (!PlaceAtSlot(slot)) return moved;
        if (moved) {
            memcpy(m_pBuffer, record, (size_t)m_nRecordSize);
            m_pBuffer[0] = RECORD_LIVE;
            m_bCached = TRUE;
            return TRUE;
        }
    }
    return SetRecord(record);
}

// ---------------------------------------------------------------------------

BOOL CUserInfoFile::CheckHeader()
{
    if (!HasTag("USEINFO")) return FALSE;
    if (m_header.Version != OldVersion) return TRUE;
    try {
        return UpgradeOldRecords();
    } catch (const CFileException&) {
        return FALSE;
    }
}

// Brings every record of a version-256 file up to date from the defaults file, deleted records
// included, then marks the file current. Running it again after an interruption gives the same
// records, so a crash part-way loses nothing.
BOOL CUserInfoFile::UpgradeOldRecords()
{
    ULONGLONG pos = m_file.GetPosition();
    DWORD slots = SlotCount();
    UserRecord record;
    for (DWORD slot = 0; slot < slots; ++slot) {
        LONGLONG offset = RecordFileHeader::DataOffset + (LONGLONG)slot * sizeof(UserRecord);
        m_file.Seek(offset, CFile::begin);
        if (m_file.Read(&record, sizeof record) != sizeof record) break;
        ApplyUpgradeDefaults(record, m_defaultsPath);
        m_file.Seek(offset, CFile::begin);
        m_file.Write(&record, sizeof record);
    }
    m_file.Flush();
    m_header.Version = Version;
    WriteHeaderAt0();
    m_file.Seek((LONGLONG)pos, CFile::begin);
    return TRUE;
}

void CUserInfoFile::InitHeader(RecordFileHeader& header)
{
    WriteTag(header, "USEINFO");
    CRecordFile::InitHeader(header);
    header.Version = Version;
}

BOOL CActionFile::CheckHeader() { return HasTag("ACTION"); }

void CActionFile::InitHeader(RecordFileHeader& header)
{
    WriteTag(header, "ACTION");
    CRecordFile::InitHeader(header);
}

BOOL CIconBtnFile::CheckHeader() { return HasTag("ICONBTN"); }

void CIconBtnFile::InitHeader(RecordFileHeader& header)
{
    WriteTag(header, "ICONBTN");
    CRecordFile::InitHeader(header);
}
