/*
 * Reads an INI lesson set into an array of lessons, and on request a code text that gives the
 * letters for a character, then serves practice text and lookups from memory. Load lets Parse
 * build a fresh array and takes it over only when parsing succeeded; LoadCodeFile then fills the
 * code text. The array and the header's LessonCount belong together: the methods that index the
 * array check both through HasLesson first.
 */
#include "ImeTrainFile.h"
#include "CodePageText.h"
#include "LessonIni.h"
#include "../../app/ConfigStore.h"
#include "../../app/PathHelpers.h"
#include "../../framework/File.h"
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {
const char kTag[] = "IMETRAINDATA";
const WCHAR kCodeMarker[] = L"[TUTORIALCOD]";
// Length of kCodeMarker without its NUL. The two must change together, since LoadCodeFile compares
// and skips by this number.
const int kCodeMarkerLen = 13;

// Both callers run this before they build a CLessonIni, so a file with another tag is refused
// after one key. The comparison is case-sensitive.
BOOL PeekTag(const CString& ini)
{
    char tag[32];
    return PeekIniString(ini, "General", "Tag", tag, sizeof tag) && strcmp(tag, kTag) == 0;
}

// The upper limit of 255 lets LookupCode narrow each letter to one byte without loss. It also ends
// a run of letters at the next Chinese character when no blank or line break stands between them.
bool IsCodeLetter(WCHAR c)
{
    return c >= 1 && c <= 255 && c != L'\t' && c != L'\n' && c != L'\r' && c != L' ';
}

CString Trimmed(const char* text)
{
    CString s(text);
    s.Trim();
    return s;
}

// Keeps the backslash, so a file name can be appended directly: "C:\sets\a.itf" gives "C:\sets\".
// A path without a backslash gives an empty folder. The search goes through mbcs because in some
// double-byte code pages the second byte of a character can equal a backslash.
CString FolderOf(const char* path)
{
    int cut = mbcs::LastIndexOf(path, '\\');
    return cut < 0 ? CString() : CString(path, cut + 1);
}
}

CImeTrainFile::CImeTrainFile()
{
    memset(&m_header, 0, sizeof m_header);
}

CImeTrainFile::~CImeTrainFile()
{
    Free();
}

// m_strPath keeps its value here; GetKeyboardLayoutPath therefore tests the array before it uses
// the path.
void CImeTrainFile::Free()
{
    delete[] m_pLessons;
    m_pLessons = nullptr;
    m_codeText.clear();
    m_strCodeName.Empty();
    memset(&m_header, 0, sizeof m_header);
}

// Of the object itself only m_nError changes; the results go to the caller's variables. On FALSE
// lessons is null, but header may already be partly filled.
BOOL CImeTrainFile::Parse(const char* path, ImeTrainLesson*& lessons, ImeTrainHeader& header, BOOL* ownCodeFile)
{
    lessons = nullptr;
    if (ownCodeFile) *ownCodeFile = FALSE;
    if (!path || !FileExists(path)) { m_nError = IMETRAIN_ERR_MISSING; return FALSE; }
    CString ini = FullIniPath(path);
    if (!PeekTag(ini)) { m_nError = IMETRAIN_ERR_TAG; return FALSE; }
    CLessonIni store(ini);
    int count = 0;
    store.ReadInt("General", "Lesson_Count", count, 0);
    if (count <= 0) { m_nError = IMETRAIN_ERR_NO_LESSONS; return FALSE; }
    memset(&header, 0, sizeof header);
    store.ReadString("General", "Name", header.Name, sizeof header.Name, "");
    store.ReadString("General", "Code_File", header.Code_File, sizeof header.Code_File, "");
    store.ReadString("General", "Description", header.Description, sizeof header.Description, "");
    store.ReadString("General", "KeyboardLayout_File", header.KeyboardLayout_File,
                        sizeof header.KeyboardLayout_File, "");
    // Passes 32 for a field of 33 bytes, so the last byte keeps the 0 from the memset.
    store.ReadString("General", "Special_FontName", header.Special_FontName, 32, "");
    int value = 0;
    store.ReadInt("General", "ForbidWordTips", value, 0);
    header.ForbidWordTips = static_cast<DWORD>(value);
    CString codeFile = Trimmed(header.Code_File);
    // A blank name and "$system$" in any letter case both count as naming no file, and Load then
    // looks for none.
    if (ownCodeFile) *ownCodeFile = !codeFile.IsEmpty() && codeFile.CompareNoCase("$system$") != 0;

    // The limit applies to section numbers, not to lessons kept: with Lesson_Count=300 only
    // Lesson_0 to Lesson_255 are tried, and gaps among them are not made up for.
    if (count > IMETRAIN_MAX_LESSONS) count = IMETRAIN_MAX_LESSONS;
    lessons = new (std::nothrow) ImeTrainLesson[count];
    if (!lessons) { m_nError = IMETRAIN_ERR_NO_MEMORY; return FALSE; }
    memset(lessons, 0, sizeof(ImeTrainLesson) * count);
    int kept = 0;
    for (int n = 0; n < count; ++n) {
        char section[32];
        snprintf(section, sizeof section, "Lesson_%d", n);
        // A lesson whose section is missing is no lesson; it is not written back either.
        if (!store.HasSection(section)) continue;
        // The slot is claimed only by kept++ at the end of the round. With Lesson_0, Lesson_2 and
        // Lesson_3 present and complete, they land in slots 0, 1 and 2. As kept never exceeds n,
        // the slot is inside the array.
        ImeTrainLesson& l = lessons[kept];
        char chars[512];
        store.ReadString(section, "Name", l.Name, sizeof l.Name, "");
        store.ReadString(section, "TrainChars", chars, sizeof chars, "");
        // A lesson needs a name and at least one character that is not blank. The slot is cleared
        // again because the name is already in it. The trimming is only for this test: blanks
        // around the characters stay in TrainChars.
        if (Trimmed(l.Name).IsEmpty() || Trimmed(chars).IsEmpty()) {
            memset(&l, 0, sizeof l);
            continue;
        }
        std::wstring wide = AnsiToWide(chars);
        // chars can hold up to 511 bytes, which may be more than 256 characters. After the cut,
        // the text and its terminating 0 fit the 257 places of TrainChars.
        if (wide.size() > IMETRAIN_MAX_LESSON_CHARS) wide.resize(IMETRAIN_MAX_LESSON_CHARS);
        memcpy(l.TrainChars, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
        store.ReadString(section, "Description", l.Description, sizeof l.Description, "");
        store.ReadString(section, "Tips", l.Tips, sizeof l.Tips, "");
        store.ReadInt(section, "TrainTime", value, 0);
        l.TrainTime = value > 60 ? 60 : (value < 0 ? 0 : value);
        store.ReadInt(section, "RandomGenerate", value, 1);
        l.RandomGenerate = value;
        store.ReadInt(section, "RandomGenerate_Co", value, 1);
        l.RandomGenerate_Co = value;
        store.ReadInt(section, "NewCategoryStart", value, 0);
        l.NewCategoryStart = value ? 1 : 0;
        l.Ordinal = kept++;
    }
    // Load takes the array over only on TRUE, so an array with no lesson in it must be released
    // here.
    if (kept == 0) {
        delete[] lessons;
        lessons = nullptr;
        m_nError = IMETRAIN_ERR_NO_LESSONS;
        return FALSE;
    }
    // The count kept replaces the one written in the file, so that HasLesson admits only filled
    // slots.
    header.LessonCount = static_cast<DWORD>(kept);
    return TRUE;
}

// The result of LoadCodeFile is not passed on: a code file that exists but is not accepted still
// gives TRUE. When the named code file is missing, m_nError stays IMETRAIN_OK, so callers must go
// by the return value.
BOOL CImeTrainFile::Load(const char* path, BOOL withCodeFile, BOOL* ownCodeFile)
{
    ImeTrainLesson* lessons = nullptr;
    ImeTrainHeader header;
    BOOL own = FALSE;
    m_nError = IMETRAIN_OK;
    if (!Parse(path, lessons, header, &own)) return FALSE;
    if (ownCodeFile) *ownCodeFile = own;
    // Up to here the old set is untouched, which is what lets a failed Parse leave it in use.
    delete[] m_pLessons;
    m_pLessons = lessons;
    m_header = header;
    m_strCodeName.Empty();
    if (withCodeFile && own) {
        CString codeFile(header.Code_File);
        codeFile.TrimRight();   // only trailing blanks: leading ones are part of the name
        CString codePath = FolderOf(path) + codeFile;
        if (!FileExists(codePath)) return FALSE;
        LoadCodeFile(codePath);
    }
    m_strPath = path;
    return TRUE;
}

// Works on local copies and swaps the text in last, so each FALSE leaves the previous code text in
// place. A file without a name block does not touch m_strCodeName; Load empties it beforehand.
BOOL CImeTrainFile::LoadCodeFile(const char* path)
{
    if (!path) return FALSE;
    std::vector<unsigned char> bytes;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
        try {
            ULONGLONG size = file.GetLength();
            // The lower limit also guarantees that bytes[0] and bytes[1] exist for the byte-order
            // test below.
            if (size < IMETRAIN_MIN_CODE_FILE_BYTES || size > IMETRAIN_MAX_CODE_FILE_BYTES) return FALSE;
            bytes.resize(static_cast<size_t>(size));
            if (file.Read(bytes.data(), static_cast<UINT>(size)) != size) return FALSE;
        } catch (const CFileException&) {
            return FALSE;
        }
    }
    std::wstring text;
    // FF FE marks UTF-16 with the low byte first: the bytes 2D 4E give 0x4E2D. A zero character
    // ends the text and an odd last byte is ignored. Without the mark the file is read as ANSI
    // text.
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            WCHAR ch = static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8));
            if (ch == 0) break;
            text += ch;
        }
    } else {
        const char* start = reinterpret_cast<const char*>(bytes.data());
        // The buffer has no NUL of its own, so the search for one must stop at its end.
        size_t len = strnlen(start, bytes.size());
        text = AnsiToWide(start, static_cast<int>(len));
    }
    if (text.compare(0, kCodeMarkerLen, kCodeMarker) != 0) return FALSE;
    // An optional name block right after the marker; it must close inside the text.
    if (text.size() > static_cast<size_t>(kCodeMarkerLen) && text[kCodeMarkerLen] == L'[') {
        size_t close = text.find(L']', kCodeMarkerLen + 1);
        if (close != std::wstring::npos) {
            // In "[TUTORIALCOD][Basic]" the second '[' is at 13 and its ']' at 19, so the name has
            // 19 - 14 = 5 characters.
            size_t nameLen = close - (kCodeMarkerLen + 1);
            if (nameLen > IMETRAIN_MAX_CODE_NAME_CHARS) nameLen = IMETRAIN_MAX_CODE_NAME_CHARS;
            m_strCodeName = WideToAnsi(text.c_str() + kCodeMarkerLen + 1, static_cast<int>(nameLen)).c_str();
            // Takes the marker and the name out, otherwise LookupCode could find a character
            // inside the name before its real entry.
            text.erase(0, close + 1);
        }
    }
    m_codeText.swap(text);
    return TRUE;
}

// The first occurrence of ch wins. If ch is followed by "abc" and a tab, the result is "abc" with
// count 3; TRUE with count 0 is possible when no letter follows. With no code text loaded the
// outputs are not written at all, while a character not found clears them.
BOOL CImeTrainFile::LookupCode(WCHAR ch, char* letters, int* count) const
{
    if (m_codeText.empty()) return FALSE;
    size_t at = m_codeText.find(ch);
    if (at == std::wstring::npos) {
        if (letters) letters[0] = 0;
        if (count) *count = 0;
        return FALSE;
    }
    int n = 0;
    for (size_t i = at + 1; i < m_codeText.size() && n < IMETRAIN_CODE_LETTERS_ROOM - 1 && IsCodeLetter(m_codeText[i]); ++i) {
        if (letters) letters[n] = static_cast<char>(m_codeText[i]);
        ++n;
    }
    if (letters) letters[n] = 0;
    if (count) *count = n;
    return TRUE;
}

BOOL CImeTrainFile::GetPracticeText(int lesson, WCHAR* out, int n, BOOL cumulative)
{
    if (!out || n <= 0 || !HasLesson(lesson)) return FALSE;
    std::wstring chars;
    // Only the value 1 brings in the earlier lessons, and it is also the default Parse asks for
    // when the key is absent.
    const bool withEarlier = cumulative || m_pLessons[lesson].RandomGenerate_Co == 1;
    // Goes backwards so that the limit cuts the earliest lessons, not the one asked for. With 256
    // characters in each, lesson 5 collects 1536, and the 1024 kept are those of lessons 5, 4, 3
    // and 2.
    for (int i = lesson; i >= (withEarlier ? 0 : lesson); --i) chars += m_pLessons[i].TrainChars;
    if (chars.size() > IMETRAIN_MAX_PRACTICE_CHARS) chars.resize(IMETRAIN_MAX_PRACTICE_CHARS);
    const int count = static_cast<int>(chars.size());
    if (count == 0) return FALSE;
    PracticeRandom random = BeginGeneration(m_random);
    // These values are dropped, but they belong to the sequence: another number here shifts every
    // later pick.
    for (int i = 0; i < 100; ++i) random();
    if (m_pLessons[lesson].RandomGenerate) {
        for (int i = 0; i < n; ++i) out[i] = chars[random() % count];
    } else {
        // Keeps the order of the list from a random start and wraps around: with 5 characters and
        // a start at 3 the positions are 3, 4, 0, 1 and so on.
        int at = random() % count;
        for (int i = 0; i < n; ++i) {
            out[i] = chars[at];
            at = (at + 1) % count;
        }
    }
    out[n] = 0;
    return TRUE;
}

// The array still belongs to this object; the pointer ends with Free or with a Load that replaces
// the set. It is null when nothing is loaded.
const ImeTrainLesson* CImeTrainFile::GetHeader(ImeTrainHeader* out) const
{
    if (out) *out = m_header;
    return m_pLessons;
}

BOOL CImeTrainFile::GetLessonName(int lesson, CString& out) const
{
    if (!HasLesson(lesson)) return FALSE;
    out = m_pLessons[lesson].Name;
    return TRUE;
}

BOOL CImeTrainFile::GetLessonTips(int lesson, CString& out) const
{
    if (!HasLesson(lesson)) return FALSE;
    out = m_pLessons[lesson].Tips;
    return TRUE;
}

int CImeTrainFile::GetLessonTime(int lesson) const
{
    return HasLesson(lesson) ? m_pLessons[lesson].TrainTime : 0;
}

// The layout name is relative to the folder of the set. out is emptied first, so an early return
// gives an empty path.
void CImeTrainFile::GetKeyboardLayoutPath(CString& out) const
{
    out.Empty();
    if (!m_pLessons || m_strPath.IsEmpty()) return;
    CString name = Trimmed(m_header.KeyboardLayout_File);
    if (name.IsEmpty()) return;   // the set names no layout: nothing to load
    out = FolderOf(m_strPath) + name;
}

// Fills a local copy, so header changes only on TRUE. The count is neither capped nor reduced by
// missing sections and can exceed what Load keeps. KeyboardLayout_File and ForbidWordTips are left
// zero.
BOOL ProbeHeader(const char* path, ImeTrainHeader* header)
{
    if (!path || !header) return FALSE;
    CString file = ResolveAgainstProgramFolder(path);
    if (!FileExists(file)) return FALSE;
    CString ini = FullIniPath(file);
    if (!PeekTag(ini)) return FALSE;
    CLessonIni store(ini);
    int count = 0;
    store.ReadInt("General", "Lesson_Count", count, 0);
    if (count <= 0) return FALSE;
    ImeTrainHeader h;
    memset(&h, 0, sizeof h);
    h.LessonCount = static_cast<DWORD>(count);
    store.ReadString("General", "Name", h.Name, sizeof h.Name, "");
    store.ReadString("General", "Description", h.Description, sizeof h.Description, "");
    store.ReadString("General", "Special_FontName", h.Special_FontName, 32, "");
    store.ReadString("General", "Code_File", h.Code_File, sizeof h.Code_File, "");
    *header = h;
    return TRUE;
}
