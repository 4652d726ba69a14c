/*
 * Reads action records straight from disk in blocks and hands the live ones to a visitor, newest
 * or oldest slot first. Both public functions go through Scan, which opens its own handle on the
 * file's path and falls back to WalkFile, stepping the record file's cursor, when that open fails.
 * The two paths number records alike, so a visitor cannot tell which one ran. CReadHandle owns the
 * handle and turns file positions into slot numbers.
 */
#include "ActionScan.h"
#include "../../app/RecordFile.h"
#include <algorithm>
#include <vector>

namespace {
const int kRecordSize = static_cast<int>(sizeof(ActionRecord));

class CReadHandle {
public:
    // Sharing read, write and delete lets this open succeed beside a handle that already has the
    // file open for writing.
    explicit CReadHandle(const char* path)
        : m_h(::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~CReadHandle()
    {
        if (m_h != INVALID_HANDLE_VALUE) ::CloseHandle(m_h);
    }
    CReadHandle(const CReadHandle&) = delete;
    CReadHandle& operator=(const CReadHandle&) = delete;
    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }

    // Whole record slots behind the header area.
    DWORD Slots() const
    {
        // A file that ends within or right at the header area has no slots, and the division drops
        // a partly written record at the end.
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(m_h, &size) || size.QuadPart <= RecordFileHeader::DataOffset) return 0;
        const LONGLONG slots = (size.QuadPart - RecordFileHeader::DataOffset) / kRecordSize;
        return static_cast<DWORD>(std::min<LONGLONG>(slots, 0x7FFFFFFF));
    }
    // Reads up to count records from slot first; the number of whole records read.
    int Read(DWORD first, int count, ActionRecord* out)
    {
        LARGE_INTEGER at;
        at.QuadPart = RecordFileHeader::DataOffset + static_cast<LONGLONG>(first) * kRecordSize;
        if (!::SetFilePointerEx(m_h, at, nullptr, FILE_BEGIN)) return 0;
        DWORD got = 0;
        if (!::ReadFile(m_h, out, static_cast<DWORD>(count) * kRecordSize, &got, nullptr)) return 0;
        // Rounding down drops a torn last record; the caller sees it as a short read.
        return static_cast<int>(got / kRecordSize);
    }

private:
    HANDLE m_h;
};

// The slot arithmetic and the copy into an ActionRecord both rely on the stored record size being
// exactly this structure's.
bool Usable(CRecordFile& file) { return file.IsOpen() && file.m_nCount > 0 && file.GetRecordSize() == kRecordSize; }

// The file's own walk, where the file cannot be opened a second time.
int WalkFile(CRecordFile& file, bool backwards, const ActionVisit& visit)
{
    const int live = static_cast<int>(std::min<DWORD>(file.m_nCount, 0x7FFFFFFF));
    if (!(backwards ? file.MoveLast() : file.MoveFirst())) return 0;
    ActionRecord r{};
    int visited = 0;
    for (int step = 0; step < live; ++step) {
        // MoveFirst or MoveLast has already made the first record current, so the move is skipped
        // on step 0.
        if (step > 0 && !(backwards ? file.MovePrev() : file.MoveNext())) break;
        if (!file.GetRecord(&r, TRUE)) break;
        TerminateStringFields(r);
        ++visited;
        if (!visit(r, backwards ? live - 1 - step : step)) break;
    }
    return visited;
}

int Scan(CRecordFile& file, bool backwards, const ActionVisit& visit)
{
    if (!Usable(file)) return 0;
    CReadHandle in(file.GetPath());
    if (!in.IsOpen()) return WalkFile(file, backwards, visit);
    const int live = static_cast<int>(std::min<DWORD>(file.m_nCount, 0x7FFFFFFF));
    const DWORD slots = in.Slots();
    // A small file gets a block of just its own slots; the lower bound of 1 keeps the buffer from
    // being empty.
    std::vector<ActionRecord> block(std::min<DWORD>(ACTION_SCAN_BLOCK, std::max<DWORD>(slots, 1)));
    int visited = 0;
    DWORD done = 0;   // slots looked at
    while (done < slots && visited < live) {
        const int want = static_cast<int>(std::min<DWORD>(static_cast<DWORD>(block.size()), slots - done));
        // With 600 slots and blocks of 256, a backward scan reads from slot 344, then 88, then the
        // remaining 88 slots from 0. Within a block the records are then taken from the end.
        const DWORD first = backwards ? slots - done - static_cast<DWORD>(want) : done;
        const int got = in.Read(first, want, block.data());
        // A short read ends the scan: backwards the records read lie at the block's start, not
        // at the slots asked for, so only a whole block counts there.
        if (got <= 0 || (backwards && got < want)) break;
        for (int k = 0; k < got && visited < live; ++k) {
            ActionRecord& r = block[static_cast<size_t>(backwards ? got - 1 - k : k)];
            // A slot that is not live is passed over without counting, so ordinals stay gapless:
            // with 5 live records a backward scan gives 4, 3, 2, 1, 0.
            if (r.Status != RECORD_LIVE) continue;
            TerminateStringFields(r);
            const int ordinal = backwards ? live - 1 - visited : visited;
            ++visited;
            if (!visit(r, ordinal)) return visited;
        }
        if (got < want) break;
        done += static_cast<DWORD>(want);
    }
    return visited;
}
}  // namespace

int ScanActionsForward(CRecordFile& file, const ActionVisit& visit) { return Scan(file, false, visit); }

int ScanActionsBackward(CRecordFile& file, const ActionVisit& visit) { return Scan(file, true, visit); }
