/*
 * Loads keyboard lesson sets kept either as a binary image of the structs or as INI text, and
 * turns the key numbers of a lesson into characters to practise. Load tries the binary form, then
 * the text form, and replaces the set in memory only when one of them succeeds. The key numbers
 * are indexes into two tables that SetLayoutTables must supply before GetPracticeText or
 * GetLessonChars is called. Both collect their keys through GatherKeys, and the Group of the
 * lesson selects the table. SaveText writes the set back in the text form.
 */
#include "KbTrainFile.h"
#include "CodePageText.h"
#include "LessonIni.h"
#include "../../app/ConfigStore.h"
#include "../../app/PathHelpers.h"
#include "../../framework/File.h"
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {
const char kTag[] = "KBTRAIN";

// Compares all 8 bytes, the NUL included, so a longer tag that merely begins with these letters
// does not match.
bool HasBinaryTag(const char tag[8])
{
    return memcmp(tag, kTag, sizeof kTag) == 0;
}

// Fixed string fields of a file may lack their NUL.
void TerminateFields(KbTrainHeader& h)
{
    h.Tag[sizeof h.Tag - 1] = 0;
    h.Name[sizeof h.Name - 1] = 0;
}

void TerminateFields(KbTrainLesson& l)
{
    l.Name[sizeof l.Name - 1] = 0;
    l.Description[sizeof l.Description - 1] = 0;
    l.Tips[sizeof l.Tips - 1] = 0;
}

const DWORD kModifierKind = KEYKIND_MODIFIER;

// Reads the text-form header keys after the tag; FALSE when the tag is not "KBTRAIN".
BOOL PeekTextTag(const CString& ini)
{
    char tag[32];
    return PeekIniString(ini, "Header", "Tag", tag, sizeof tag) && strcmp(tag, kTag) == 0;
}
}

// "12 5 300" gives the keys 12, 5 and 44, as only the low byte of 300 is kept, and returns 3. Null
// text gives just the end mark. The mark goes to keys[count], so KBTRAIN_MAX_LESSON_KEYS must stay
// at 15 or below for an array of 16.
int ParseKeyIndexList(const char* text, BYTE keys[16])
{
    int count = 0;
    unsigned number = 0;
    bool digits = false;
    for (const char* p = text ? text : ""; *p && count < KBTRAIN_MAX_LESSON_KEYS; ++p) {
        if (*p >= '0' && *p <= '9') {
            // Stops growing once the number has six digits, so a long run of digits cannot
            // overflow it.
            if (number < 100000) number = number * 10 + (*p - '0');
            digits = true;
        } else if (*p == ' ') {
            keys[count++] = static_cast<BYTE>(number & 0xFF);
            number = 0;
            digits = false;
        }
    }
    // A last number has no blank after it and is stored here. After a trailing blank digits is
    // false, so "7 8 " gives two keys and not a third one of 0.
    if (digits && count < KBTRAIN_MAX_LESSON_KEYS) keys[count++] = static_cast<BYTE>(number & 0xFF);
    keys[count] = KBTRAIN_END_OF_KEYS;
    return count;
}

CKbTrainFile::CKbTrainFile()
{
    memset(&m_header, 0, sizeof m_header);
}

CKbTrainFile::~CKbTrainFile()
{
    Free();
}

// The layout tables belong to the caller and stay set, so a new Load can be followed by practice
// at once.
void CKbTrainFile::Free()
{
    delete[] m_pLessons;
    m_pLessons = nullptr;
    memset(&m_header, 0, sizeof m_header);
}

// Keeps only the pointers: the caller's arrays must outlive their use here. A null table gets the
// count 0 whatever was passed, and GatherKeys refuses to work until both tables are there.
void CKbTrainFile::SetLayoutTables(const KeyRecord* mainKeys, const KeyRecord* padKeys, int mainCount, int padCount)
{
    m_pMainKeys = mainKeys;
    m_pPadKeys = padKeys;
    m_nMainKeys = mainKeys ? mainCount : 0;
    m_nPadKeys = padKeys ? padCount : 0;
}

BOOL CKbTrainFile::Load(const char* path)
{
    if (!path || !*path) return FALSE;
    KbTrainHeader header;
    KbTrainLesson* lessons = nullptr;
    m_nError = KBTRAIN_OK;
    {
        // Separates a file that cannot be opened, which returns FALSE with m_nError still
        // KBTRAIN_OK, from one that opens but is in neither form.
        CFile probe;
        if (!probe.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
    }
    if (!LoadBinary(path, header, lessons)) {
        // A text set normally fails the binary reader, so its error is dropped; after a failure of
        // both, m_nError is the one from LoadText.
        m_nError = KBTRAIN_OK;
        if (!LoadText(path, header, lessons)) return FALSE;
    }
    // The old set goes only now that the new one is complete in the local variables.
    Free();
    m_header = header;
    m_pLessons = lessons;
    return TRUE;
}

// The structs are read as raw bytes, so their field order, sizes and packing are the file format:
// changing KbTrainHeader or KbTrainLesson makes existing binary sets unreadable. lessons must come
// in as null, because the catch block deletes it even when nothing was allocated yet.
BOOL CKbTrainFile::LoadBinary(const char* path, KbTrainHeader& header, KbTrainLesson*& lessons)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
    try {
        ULONGLONG size = file.GetLength();
        if (size < sizeof(KbTrainHeader)) { m_nError = KBTRAIN_ERR_TOO_SHORT; return FALSE; }
        if (file.Read(&header, sizeof header) != sizeof header) { m_nError = KBTRAIN_ERR_READ; return FALSE; }
        if (!HasBinaryTag(header.Tag)) { m_nError = KBTRAIN_ERR_TAG; return FALSE; }
        TerminateFields(header);
        if (header.LessonCount <= 0) { m_nError = KBTRAIN_ERR_NO_LESSONS; return FALSE; }
        // The count comes from the file: it must not ask for more lessons than the file holds.
        ULONGLONG room = (size - sizeof header) / sizeof(KbTrainLesson);
        // The division rounds down, so an incomplete lesson at the end of the file does not count
        // as room.
        if (static_cast<ULONGLONG>(header.LessonCount) > room) { m_nError = KBTRAIN_ERR_READ; return FALSE; }
        lessons = new (std::nothrow) KbTrainLesson[header.LessonCount];
        if (!lessons) { m_nError = KBTRAIN_ERR_NO_MEMORY; return FALSE; }
        UINT bytes = static_cast<UINT>(header.LessonCount) * sizeof(KbTrainLesson);
        if (file.Read(lessons, bytes) != bytes) {
            delete[] lessons;
            lessons = nullptr;
            m_nError = KBTRAIN_ERR_READ;
            return FALSE;
        }
        for (int i = 0; i < header.LessonCount; ++i) TerminateFields(lessons[i]);
        return TRUE;
    } catch (const CFileException&) {
        delete[] lessons;
        lessons = nullptr;
        m_nError = KBTRAIN_ERR_READ;
        return FALSE;
    }
}

BOOL CKbTrainFile::LoadText(const char* path, KbTrainHeader& header, KbTrainLesson*& lessons)
{
    CString ini = FullIniPath(path);
    if (!PeekTextTag(ini)) { m_nError = KBTRAIN_ERR_TAG; return FALSE; }
    CLessonIni store(ini);
    // LoadBinary may have read the first bytes of this same text file into header before it gave
    // up.
    memset(&header, 0, sizeof header);
    memcpy(header.Tag, kTag, sizeof kTag);
    store.ReadString("Header", "Name", header.Name, sizeof header.Name, "");
    int count = 0;
    store.ReadInt("Header", "LessonCount", count, 0);
    if (count <= 0) { m_nError = KBTRAIN_ERR_NO_LESSONS; return FALSE; }
    // Too high a count is refused here, with the out-of-memory code, while a count merely above
    // the sections present is reduced below.
    if (count > KBTRAIN_MAX_TEXT_LESSONS) { m_nError = KBTRAIN_ERR_NO_MEMORY; return FALSE; }
    // A count above the lessons the file holds takes the lessons there: the first lesson (its
    // keys defaulted when its section is missing), then each one while its section follows.
    int present = 1;
    // With LessonCount=10 and sections up to Lesson_2, present ends at 3 and lessons 0 to 2 are
    // read. The first gap ends the search, so a Lesson_4 after a missing Lesson_3 is not reached.
    while (present < count) {
        char section[32];
        snprintf(section, sizeof section, "Lesson_%d", present);
        if (!store.HasSection(section)) break;
        ++present;
    }
    count = present;
    lessons = new (std::nothrow) KbTrainLesson[count];
    if (!lessons) { m_nError = KBTRAIN_ERR_NO_MEMORY; return FALSE; }
    memset(lessons, 0, sizeof(KbTrainLesson) * count);
    header.LessonCount = count;
    int value = 0;
    store.ReadInt("Header", "Version", value, 0);
    header.Version = static_cast<short>(value);
    store.ReadInt("Header", "TrainType", value, 0);
    header.TrainType = static_cast<short>(value);
    store.ReadInt("Header", "KeyboardLayoutType", value, 0);
    header.KeyboardLayoutType = (value < 0 || value > 2) ? 0 : value;
    // The text form has no group per lesson: TrainType puts the whole set on one table. Lessons of
    // a binary set each carry their own Group.
    const int group = header.TrainType == KBTRAIN_NUMERIC_PAD_SET ? 1 : 0;
    for (int n = 0; n < count; ++n) {
        KbTrainLesson& l = lessons[n];
        char section[32];
        snprintf(section, sizeof section, "Lesson_%d", n);
        store.ReadString(section, "Name", l.Name, sizeof l.Name, "");
        store.ReadString(section, "Description", l.Description, sizeof l.Description, "");
        store.ReadString(section, "Tips", l.Tips, sizeof l.Tips, "");
        store.ReadInt(section, "Level", value, 0);
        l.Level = static_cast<BYTE>(value);
        store.ReadInt(section, "Timing", value, 3);
        l.Timing = value;
        char keyText[256];
        store.ReadString(section, "KeyIndex", keyText, sizeof keyText, "");
        // An empty list leaves only the end mark; practice on that lesson alone then finds no keys
        // and returns FALSE.
        ParseKeyIndexList(keyText, l.KeyIndex);
        l.Group = group;
    }
    return TRUE;
}

// Tries the two forms in the same order as Load but reads no lessons. For a text set the count is
// the one written in the file, even if fewer sections exist, and KeyboardLayoutType is not limited
// to 0 to 2 as in LoadText. header changes only on TRUE.
BOOL ProbeHeader(const char* path, KbTrainHeader* header)
{
    if (!path || !header) return FALSE;
    CString file = ResolveAgainstProgramFolder(path);
    if (!FileExists(file)) return FALSE;
    KbTrainHeader read;
    {
        CFile f;
        if (!f.Open(file, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
        try {
            if (f.GetLength() < sizeof read || f.Read(&read, sizeof read) != sizeof read) return FALSE;
        } catch (const CFileException&) {
            return FALSE;
        }
    }
    if (HasBinaryTag(read.Tag)) {
        TerminateFields(read);
        *header = read;
        return TRUE;
    }
    CString ini = FullIniPath(file);
    if (!PeekTextTag(ini)) return FALSE;
    CLessonIni store(ini);
    KbTrainHeader h;
    memset(&h, 0, sizeof h);
    memcpy(h.Tag, kTag, sizeof kTag);
    store.ReadString("Header", "Name", h.Name, sizeof h.Name, "");
    int value = 0;
    store.ReadInt("Header", "LessonCount", value, 0);
    if (value < 1 || value > KBTRAIN_MAX_PROBE_LESSONS) return FALSE;
    h.LessonCount = value;
    store.ReadInt("Header", "Version", value, 0);
    h.Version = static_cast<short>(value);
    store.ReadInt("Header", "TrainType", value, 0);
    h.TrainType = static_cast<short>(value);
    store.ReadInt("Header", "KeyboardLayoutType", value, 0);
    h.KeyboardLayoutType = value;
    *header = h;
    return TRUE;
}

// Copies key numbers into keys, which must hold KBTRAIN_MAX_GATHERED_KEYS, sets table and returns
// the number copied. 0 with m_nError set means missing tables, no set or a bad lesson number; an
// empty key list also returns 0 but sets no error. Repeated keys are kept.
int CKbTrainFile::GatherKeys(int lesson, BOOL cumulative, const KeyRecord*& table, BYTE* keys)
{
    if (!m_pMainKeys || !m_pPadKeys) { m_nError = KBTRAIN_ERR_NO_KEY_TABLES; return 0; }
    if (!m_pLessons) { m_nError = KBTRAIN_ERR_NOT_LOADED; return 0; }
    if (lesson < 0 || lesson >= m_header.LessonCount) { m_nError = KBTRAIN_ERR_NOT_LOADED; return 0; }
    const int group = m_pLessons[lesson].Group;
    table = group == 0 ? m_pMainKeys : m_pPadKeys;
    int count = 0;
    for (int i = cumulative ? 0 : lesson; i <= lesson && count < KBTRAIN_MAX_GATHERED_KEYS; ++i) {
        // The numbers mean something only within one table, so lessons of the other group are left
        // out of a cumulative list.
        if (m_pLessons[i].Group != group) continue;
        const BYTE* list = m_pLessons[i].KeyIndex;
        // The limit of 16 is needed beside the end mark, since a list read from a binary set may
        // have none.
        for (int k = 0; k < 16 && list[k] != KBTRAIN_END_OF_KEYS && count < KBTRAIN_MAX_GATHERED_KEYS; ++k)
            keys[count++] = list[k];
    }
    return count;
}

BOOL CKbTrainFile::GetPracticeText(int lesson, WCHAR* out, int n, BOOL cumulative, BOOL withShifted)
{
    if (!out || n <= 0) return FALSE;
    const KeyRecord* table = nullptr;
    BYTE keys[KBTRAIN_MAX_GATHERED_KEYS];
    int keyCount = GatherKeys(lesson, cumulative, table, keys);
    if (keyCount == 0) return FALSE;
    const bool numericPad = m_pLessons[lesson].Group != 0;
    const int tableCount = numericPad ? m_nPadKeys : m_nMainKeys;
    std::string set;
    // Repeats stay in the set, so a character gathered twice is drawn about twice as often.
    auto take = [&](BYTE ch) { if (IsTrainableChar(ch)) set += static_cast<char>(ch); };
    for (int k = 0; k < keyCount; ++k) {
        // The key numbers come from the file and the table size from the caller, so a number past
        // the end of the table is passed over.
        if (keys[k] >= tableCount) continue;
        const KeyRecord& key = table[keys[k]];
        // On the numeric pad only the normal character counts and modifier keys give nothing. In
        // the main table a modifier key gives its normal character, and other keys add their
        // shifted and AltGr characters on request.
        if (numericPad) {
            if (KeyKind(key) != kModifierKind) take(key.Normal);
        } else if (KeyKind(key) == kModifierKind) {
            take(key.Normal);
        } else {
            take(key.Normal);
            if (withShifted) { take(key.Shifted); take(key.AltGr); take(key.ShiftAltGr); }
        }
    }
    if (set.empty()) return FALSE;
    // Converted as one string because in a double-byte code page two bytes can form one character.
    // The picks below must therefore use m, not set.size().
    std::wstring chars = AnsiToWide(set.data(), static_cast<int>(set.size()));
    const int m = static_cast<int>(chars.size());
    if (m == 0) return FALSE;
    PracticeRandom random = BeginGeneration(m_random);
    const WCHAR separator = numericPad ? L'\r' : L' ';
    // The divisor is drawn from 2 to 4 for the main keys and from 2 to 6 for the pad. At i = 6 on
    // the main keys, 2 and 3 give a separator and 4 does not; at i = 1 no divisor fits, so the
    // second place is always a character.
    for (int i = 0; i < n; ++i) {
        // A separator now and then, never first and never twice in a row.
        if (i > 0 && out[i - 1] != separator && i % (random() % (numericPad ? 5 : 3) + 2) == 0)
            out[i] = separator;
        else
            out[i] = chars[random() % m];
    }
    out[n] = 0;
    return TRUE;
}

// Writes ANSI bytes without a terminating 0: the return value is the only length. out needs
// KBTRAIN_LESSON_CHARS_ROOM bytes, and characters beyond that are dropped. group is set only when
// the lesson has keys.
int CKbTrainFile::GetLessonChars(char* out, int lesson, BOOL cumulative, int* group, BOOL withShifted)
{
    if (!out) return 0;
    const KeyRecord* table = nullptr;
    BYTE keys[KBTRAIN_MAX_GATHERED_KEYS];
    int keyCount = GatherKeys(lesson, cumulative, table, keys);
    if (keyCount == 0) return 0;
    const bool numericPad = m_pLessons[lesson].Group != 0;
    if (group) *group = m_pLessons[lesson].Group;
    const int tableCount = numericPad ? m_nPadKeys : m_nMainKeys;
    int written = 0;
    auto take = [&](BYTE ch) {
        if (IsTrainableChar(ch) && written < KBTRAIN_LESSON_CHARS_ROOM) out[written++] = static_cast<char>(ch);
    };
    for (int k = 0; k < keyCount; ++k) {
        if (keys[k] >= tableCount) continue;
        const KeyRecord& key = table[keys[k]];
        // Modifier keys are left out for both tables here, while GetPracticeText takes their
        // normal character from the main one.
        if (KeyKind(key) == kModifierKind) continue;
        take(key.Normal);
        if (!numericPad && withShifted) { take(key.Shifted); take(key.AltGr); take(key.ShiftAltGr); }
    }
    return written;
}

// Collects the whole text in memory and writes it in one call. Group is not written, as LoadText
// derives it from TrainType.
BOOL CKbTrainFile::SaveText(const char* path)
{
    if (!path || !*path) return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone)) return FALSE;
    std::string text;
    // Names and other text of the set must be passed as arguments, never as fmt, or a '%' in them
    // would be read as a format.
    auto line = [&](const char* fmt, auto... args) {
        char buf[1024];
        snprintf(buf, sizeof buf, fmt, args...);
        text += buf;
        text += "\r\n";
    };
    line("[Header]");
    line("Tag\t\t\t=KBTRAIN");
    line("Name\t\t\t=%s", m_header.Name);
    line("LessonCount\t\t=%d", GetLessonCount());
    line("Version\t\t\t=%d", m_header.Version);
    line("TrainType\t\t=%d", m_header.TrainType);
    line("KeyboardLayoutType\t=%d", m_header.KeyboardLayoutType);
    line("");
    for (int n = 0; n < GetLessonCount(); ++n) {
        const KbTrainLesson& l = m_pLessons[n];
        std::string keys;
        // Produces what ParseKeyIndexList reads: the keys 30 and 31 become "30 31", with the end
        // mark left out.
        for (int k = 0; k < 16 && l.KeyIndex[k] != KBTRAIN_END_OF_KEYS; ++k) {
            if (!keys.empty()) keys += ' ';
            keys += std::to_string(l.KeyIndex[k]);
        }
        line("[Lesson_%d]", n);
        line("Name\t\t=%s", l.Name);
        line("Description\t=%s", l.Description);
        line("Tips\t\t=%s", l.Tips);
        line("Level\t\t=%d", l.Level);
        line("Timing\t\t=%d", l.Timing);
        line("KeyIndex\t=%s", keys.c_str());
        line("");
    }
    try {
        file.Write(text.data(), static_cast<UINT>(text.size()));
        // Close stands inside the try because it can report a failed write as well.
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        m_nError = KBTRAIN_ERR_WRITE;
        return FALSE;
    }
    return TRUE;
}

// The lessons stay owned by this object, and the pointer ends with Free or the next successful
// Load. It is null when no set is loaded.
const KbTrainLesson* CKbTrainFile::GetHeader(KbTrainHeader* out) const
{
    if (out) *out = m_header;
    return m_pLessons;
}

// 0 stands both for the main keys and for a lesson that does not exist, so it does not prove that
// the number is valid.
int CKbTrainFile::GetLessonNumericPad(int lesson) const
{
    if (!m_pLessons || lesson < 0 || lesson >= m_header.LessonCount) return 0;
    return m_pLessons[lesson].Group;
}

// On FALSE out keeps its earlier content.
BOOL CKbTrainFile::GetLessonName(int lesson, CString& out) const
{
    if (!m_pLessons || lesson < 0 || lesson >= m_header.LessonCount) return FALSE;
    out = m_pLessons[lesson].Name;
    return TRUE;
}

// The value is handed on as the file gave it, without limits; 0 is also the answer for a lesson
// that does not exist.
int CKbTrainFile::GetLessonTiming(int lesson) const
{
    if (!m_pLessons || lesson < 0 || lesson >= m_header.LessonCount) return 0;
    return m_pLessons[lesson].Timing;
}

BOOL CKbTrainFile::GetLessonTips(int lesson, CString& out) const
{
    if (!m_pLessons || lesson < 0 || lesson >= m_header.LessonCount) return FALSE;
    out = m_pLessons[lesson].Tips;
    return TRUE;
}
