// Record files: a 512-byte header area followed by fixed-size records, each marked live (0) or
// deleted (1) by its first byte. CRecordFile reads, appends, overwrites and deletes records in
// place and walks the live records; deleted records stay until the file is compacted.
// user.dat (CUserInfoFile) and action.dat (CActionFile) are files of this kind.
#pragma once
#include "../framework/File.h"
#include "../framework/KlString.h"
#include "ActionRecord.h"
#include "UserRecord.h"
#include <windows.h>
#include <cstddef>
#include <cstring>

// The part of the header area that the program reads and writes; the rest up to
// RecordFileHeader::DataOffset is zero.
struct RecordFileHeader {
    enum { Size = 120, DataOffset = 512 };
    char Tag[12];             // NUL-terminated, the rest zero
    DWORD Version;
    DWORD RecordCount;        // live records
    DWORD Reserved;
    SYSTEMTIME CreateTime;    // local time the file was made or last compacted
    SYSTEMTIME ModifyTime;    // local time of the last header write
    BYTE zero[64];
};
static_assert(sizeof(RecordFileHeader) == RecordFileHeader::Size);
static_assert(offsetof(RecordFileHeader, Version) == 12);
static_assert(offsetof(RecordFileHeader, RecordCount) == 16);
static_assert(offsetof(RecordFileHeader, Reserved) == 20);
static_assert(offsetof(RecordFileHeader, CreateTime) == 24);
static_assert(offsetof(RecordFileHeader, ModifyTime) == 40);

enum RecordFileError {
    RFE_NONE = 0,
    RFE_TOO_SHORT = 1,      // shorter than the data offset, or exactly as long but counting records
    RFE_OPEN = 2,           // the file does not open
    RFE_NOT_OPEN = 3,
    RFE_HEADER_READ = 4,    // the header cannot be read whole
    RFE_CREATE = 6,         // a new file cannot be made (Create, compaction copy)
    RFE_NO_RECORDS = 7,
    RFE_NO_MEMORY = 8,
    RFE_NO_LIVE_RECORD = 9, // a walk ran out of the data area
    RFE_BAD_HEADER = 10,    // CheckHeader refused the header
};

enum RecordStatus : BYTE { RECORD_LIVE = 0, RECORD_DELETED = 1 };

// Text of a fixed-size string field, bounded by the field even when it holds no NUL.
template <size_t N>
CString FieldText(const char (&field)[N])
{
    return CString(field, (int)strnlen(field, N));
}

// Stores text into a fixed-size string field, cut to N-1 bytes (never inside a double-byte
// character) and NUL-padded.
void StoreFieldText(char* field, size_t size, const char* text);
template <size_t N>
void SetFieldText(char (&field)[N], const char* text)
{
    StoreFieldText(field, N, text);
}

class CRecordFile {
public:
    virtual ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Makes a new empty file (exclusive); the program itself ships its files ready-made.
    virtual BOOL Create(const char* path);
    // Tests the header just read into m_header.
    virtual BOOL CheckHeader() = 0;
    // Fills a fresh header image: Version 256, no records, CreateTime now.
    virtual void InitHeader(RecordFileHeader& header);
    // Stamps ModifyTime, writes the header and flushes; the file position is kept.
    virtual void TouchHeader();

    // Opens read-write with sharing allowed.
    BOOL Open(const char* path);
    void Close();
    BOOL IsOpen() const { return m_bOpen; }

    // Copies the current record out; reread forces it to be read from the file.
    BOOL GetRecord(void* record, BOOL reread = FALSE);
    // Overwrites the current record (status byte included) and flushes.
    BOOL SetRecord(const void* record);
    // Appends a live record at the end of the file as it is on disk (another opener may have
    // appended since); it becomes the current record.
    BOOL AddRecord(const void* record);
    // Replaces the current record through a new copy of the file put in the old one's place, so
    // that a stop at any moment leaves either the old file or the new one whole. Where the file
    // cannot be replaced (another handle holds it open, no room for the copy) the record is
    // overwritten in place instead. The same record stays current.
    BOOL ReplaceRecord(const void* record);
    // Marks the current record deleted; the next live one (or the previous) becomes current.
    BOOL DeleteRecord();

    BOOL IsAtFirst() const { return m_nCurrent <= 0; }
    BOOL MoveFirst();
    BOOL MoveNext();
    BOOL MovePrev();
    BOOL MoveLast();
    // Moves to the n-th live record; the record itself is read by the next GetRecord.
    BOOL MoveTo(int n);

    // Rewrites the file without its deleted records.
    BOOL Compact();

    // Brings this opener's view up to the file on disk: records another opener appended are
    // counted and walked, and the next GetRecord reads from the file.
    void RefreshFromDisk();
    // The name of the lock all openers of this file share (CRecordFileLock).
    CString LockName() const;

    int m_nError = RFE_NONE;
    DWORD m_nCount = 0;             // live records

    int GetRecordSize() const { return m_nRecordSize; }
    int GetCurrentIndex() const { return m_nCurrent; }
    const RecordFileHeader& GetHeader() const { return m_header; }
    const CString& GetPath() const { return m_path; }

protected:
    CRecordFile(void* recordBuffer, int recordSize) : m_pBuffer((BYTE*)recordBuffer),
                                                     m_nRecordSize(recordSize) {}
    static void WriteTag(RecordFileHeader& header, const char* tag);
    BOOL HasTag(const char* tag) const;
    // Record slot i lies at DataOffset + i * record size; these are the slots whole inside the
    // file (a cut tail after the last one is no record).
    DWORD SlotCount() const;
    // Stamps ModifyTime and writes the header at offset 0, flushed; the position is kept.
    void WriteHeaderAt0();

    CFile m_file;
    RecordFileHeader m_header = {};

private:
    LONGLONG SlotOffset(DWORD slot) const;
    BOOL ReadStatus(DWORD slot, BYTE& status);
    DWORD CountLiveSlots();
    BOOL ReadCurrent();
    BOOL StepForwardToLive();
    BOOL StepBackToLive();
    BOOL RequireOpenWithRecords();
    BOOL BackToFirstWhenPastEnd();
    void SeekSlot(DWORD slot);
    BOOL WriteCompactCopy(const char* tempPath);
    BOOL WriteReplacedCopy(const char* tempPath, DWORD slot, const void* record);
    BOOL PlaceAtSlot(DWORD slot);
    void CloseQuietly();
    BOOL TryTouchHeader();

    BYTE* m_pBuffer;                 // the derived class's one-record buffer
    int m_nRecordSize;
    int m_nCurrent = -1;             // index among the live records; -1 none
    DWORD m_nSlot = 0;               // slot of the current record (the file position rests there)
    ULONGLONG m_nLength = 0;
    BOOL m_bOpen = FALSE;
    BOOL m_bPlaced = FALSE;          // m_nSlot holds the current live record (a walk found it)
    BOOL m_bCached = FALSE;
    BOOL m_bAutoRead = TRUE;
    CString m_path;
};

// Keeps every other opener of a record file, in this process or another, from appending to it or
// rewriting it while it lives, and refreshes the opener's view of the file when taken. Appends,
// replacements and compaction take it themselves; a caller takes it around steps that must see
// the file unchanged in between (the id of a new account picked, then the account appended).
class CRecordFileLock {
public:
    explicit CRecordFileLock(CRecordFile& file);
    ~CRecordFileLock();
    CRecordFileLock(const CRecordFileLock&) = delete;
    CRecordFileLock& operator=(const CRecordFileLock&) = delete;

private:
    HANDLE m_hMutex = nullptr;
    bool m_owned = false;
};

class CUserInfoFile : public CRecordFile {
public:
    enum { Version = 0x105, OldVersion = 256 };
    CUserInfoFile() : CRecordFile(&m_record, sizeof(UserRecord)) {}
    ~CUserInfoFile() override { Close(); }
    BOOL CheckHeader() override;
    void InitHeader(RecordFileHeader& header) override;
    // The defaults file an upgrade of an older file reads; by default DEFCONFIG_FILE
    // relative to the current directory (the program folder).
    void SetDefaultsPath(const char* path) { m_defaultsPath = path; }

private:
    BOOL UpgradeOldRecords();
    UserRecord m_record = {};
    CString m_defaultsPath = DEFCONFIG_FILE;
};

class CActionFile : public CRecordFile {
public:
    CActionFile() : CRecordFile(&m_record, sizeof(ActionRecord)) {}
    ~CActionFile() override { Close(); }
    BOOL CheckHeader() override;
    void InitHeader(RecordFileHeader& header) override;

private:
    ActionRecord m_record = {};
};

// A record file kind of 348-byte records that the program holds but never opens.
class CIconBtnFile : public CRecordFile {
public:
    enum { RecordSize = 348 };
    CIconBtnFile() : CRecordFile(m_record, RecordSize) {}
    ~CIconBtnFile() override { Close(); }
    BOOL CheckHeader() override;
    void InitHeader(RecordFileHeader& header) override;

private:
    BYTE m_record[RecordSize] = {};
};
