// Mutation fuzzer of the readers of outside files, run in process under Wine.
//
//   readers_fuzz.exe <reader> <seconds> <seed> <program folder> <work folder>
//   readers_fuzz.exe <reader> --replay <mutant file> <program folder> <work folder>
//   readers_fuzz.exe --list
//
// Each round copies one of the reader's shipped files, mutates it (bit flips, 0x00/0xFF/0x80
// bytes, cuts, duplicated and removed blocks, huge counts, a lead byte at the end) with a
// seeded generator, and runs the reader on it. A crash (an unhandled exception or an abort) or
// a hang saves the mutant next to the work folder as
// crash-<reader>-<seed>-<round>-<file> or hang-... and ends the run with 1 or 2. A hang is a round
// that takes more than 2 s of processor time (or 30 s in all).
#include "desk/content/ImeTrainFile.h"
#include "desk/content/KbTrainFile.h"
#include "desk/keyboard/KeyLayout.h"
#include "RecordFile.h"
#include "StringRes.h"
#include "desk/content/TestTextFile.h"
#include "TypingAspect.h"
#include "desk/content/TypingContent.h"
#include "WinCodePage.h"
#include "Quillet.h"
#include "core/Module.h"
#include "keyboard/ImeKeyboardWnd.h"
#include "keyboard/KeyRefs.h"
#include "views/BoardLayout.h"
#include "print/PagedReports.h"
#include "print/ResultReport.h"
#include "print/TrendReport.h"
#include <windows.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- files ----

std::string ReadAll(const std::string& path)
{
    // Gives an empty string for a missing, unreadable or empty file alike. main relies on this: an
    // empty seed ends the run there with 65.
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    if (size != INVALID_FILE_SIZE) {
        bytes.resize(size);
        if (size && !ReadFile(h, &bytes[0], size, &got, nullptr)) got = 0;
        // Cut to what was really read, so a short or failed read leaves no zero bytes that the
        // file never had.
        bytes.resize(got);
    }
    CloseHandle(h);
    return bytes;
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    // A file copied or left with the read-only attribute would make CREATE_ALWAYS fail, so the
    // attributes are cleared first. On a file that does not exist yet the call simply fails.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    // An empty mutant is a valid one, since a cut can take everything: the file is then created
    // with length 0 and nothing is written.
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size());
    CloseHandle(h);
    return ok;
}

// ---- the generator and the mutations ----

struct Rng {
    // The whole state of the generator. A state of 0 would stay 0 for good, so main adds 1 to the
    // scaled seed; seed 0 then starts from 1.
    unsigned long long s;
    unsigned next()
    {
        // Three shifts and exclusive ors give the next state. The result is taken from bits 16 to
        // 47.
        s ^= s << 13; s ^= s >> 7; s ^= s << 17;
        return (unsigned)(s >> 16);
    }
    // A number from 0 to n - 1, and 0 for n = 0, so an empty range causes no division by zero.
    // Callers must still check for an empty string before using it as an index.
    size_t below(size_t n) { return n ? next() % n : 0; }
};

// Applies one to four mutations in a row, each to the result of the one before. All choices come
// from r, so the same state and the same bytes give the same mutant. A mutation that finds nothing
// to work on, such as a bit flip in an empty string, leaves the bytes as they are.
void Mutate(std::string& b, Rng& r)
{
    int ops = 1 + (int)r.below(4);
    for (int i = 0; i < ops; ++i) {
        // Read again on every pass, because the previous mutation may have changed the length.
        size_t n = b.size();
        switch (r.below(9)) {
        case 0:   // a bit flipped
            if (n) b[r.below(n)] ^= (char)(1u << r.below(8));
            break;
        case 1: { // a byte set to 0x00, 0xFF or 0x80
            static const char v[] = {'\0', '\xFF', '\x80'};
            if (n) b[r.below(n)] = v[r.below(3)];
            break;
        }
        case 2:   // cut
            // The new length runs from 0 to n, so the cut can empty the file or leave it whole.
            b.resize(r.below(n + 1));
            break;
        case 3: { // a block duplicated
            if (!n) break;
            // The block stays inside the string and is at most 4096 bytes long. With n = 100 and
            // at = 90 the length is 1 to 10.
            size_t at = r.below(n), len = 1 + r.below(std::min<size_t>(n - at, 4096));
            // substr makes a copy first, so inserting into the same string does not disturb the
            // block. Position n, right at the end, is possible too.
            b.insert(r.below(n + 1), b.substr(at, len));
            break;
        }
        case 4: { // a block removed
            if (!n) break;
            size_t at = r.below(n), len = 1 + r.below(std::min<size_t>(n - at, 4096));
            b.erase(at, len);
            break;
        }
        case 5: { // a huge binary count
            static const unsigned v[] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0x00010000u, 1024u, 0xFFFFu};
            if (n < 4) break;
            unsigned x = v[r.below(6)];
            // Leaves room for four bytes: with n = 10 the position is 0 to 6, and 6 reaches the
            // last byte, 9.
            size_t at = r.below(n - 3);
            // Half of the time the position is rounded down to a multiple of 4, where a 32-bit
            // field of a binary file is likely to start: 6 becomes 4. Rounding down cannot leave
            // the string.
            if (r.below(2)) at &= ~(size_t)3;
            memcpy(&b[at], &x, 4);
            break;
        }
        case 6: { // a huge number in text: the digits at or after a position
            static const char* v[] = {"99999999", "2147483647", "-1", "1024", "1000", "256", "4294967296", "0"};
            if (!n) break;
            // Looks from a random position on, and from the start if no digit follows, so a text
            // with any digit gets a change.
            size_t at = b.find_first_of("0123456789", r.below(n));
            if (at == std::string::npos) at = b.find_first_of("0123456789");
            if (at == std::string::npos) break;
            size_t end = b.find_first_not_of("0123456789", at);
            // The new number may be longer or shorter, which shifts the rest of the file. A
            // position inside a number keeps the digits before it: for 120 hit at the 2, the value
            // 1000 gives 11000.
            b.replace(at, (end == std::string::npos ? n : end) - at, v[r.below(8)]);
            break;
        }
        case 7: { // a lead byte at the end
            static const char v[] = {'\x81', '\xA1', '\xB0', '\xFE'};
            // The file now ends in the middle of a two-byte character, so a reader that steps two
            // bytes on a lead byte meets the end too early.
            b += v[r.below(4)];
            break;
        }
        default: { // a random byte
            if (n) b[r.below(n)] = (char)r.next();
            break;
        }
        }
    }
}

// ---- crash and hang detection ----

std::string g_mutantPath;     // the file the current round reads
// Set before a reader runs, because the crash handler and the watchdog can do no more than use
// what is already there.
std::string g_savePrefix;     // where a failing mutant goes, without its kind
// Written by the thread that runs the rounds and read by the watchdog. Besides the time, it tells
// whether there is a round to judge.
volatile LONG g_roundStart;   // tick count of the round in progress, 0 between rounds
HANDLE g_mainThread;          // the thread that runs the rounds
volatile LONGLONG g_roundCpu; // its processor time when the round began, in 100 ns
// A round is a hang when the reader spends more than 2 s of processor time on it, or when it
// does not end within 30 s at all (a wait that never ends). Counting the reader's own time
// keeps a loaded machine from turning slow rounds into hangs.
const DWORD kHangMs = 2000;
const DWORD kStuckMs = 30000;

// Kernel and user time together, in units of 100 ns; 0 if the thread cannot be asked. Waiting does
// not count, so a reader that sleeps forever is caught by the 30 s limit instead.
LONGLONG ThreadCpu(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    auto ticks = [](const FILETIME& f) { return (LONGLONG)(((ULONGLONG)f.dwHighDateTime << 32) | f.dwLowDateTime); };
    return ticks(kernel) + ticks(user);
}

void BeginRound()
{
    // The processor time is stored before the start tick, because the watchdog begins to measure
    // as soon as the tick is not 0 and would otherwise compare with the previous round's value.
    g_roundCpu = ThreadCpu(g_mainThread);
    DWORD t = GetTickCount();
    // A tick count of exactly 0 is stored as 1, since 0 means that no round is running.
    InterlockedExchange(&g_roundStart, (LONG)(t ? t : 1));
}

void EndRound() { InterlockedExchange(&g_roundStart, 0); }

// Puts the kind at the start of the file name, behind the last backslash:
// work\..\kbl-7-12-layout.kbl is saved as work\..\crash-kbl-7-12-layout.kbl. It runs inside a
// crash handler or on the watchdog's thread, so the mutant is copied from the disk and no state of
// the reader is used. An older file of the same name is replaced.
void SaveMutant(const char* kind)
{
    std::string to = g_savePrefix;
    size_t slash = to.find_last_of('\\');
    to.insert(slash == std::string::npos ? 0 : slash + 1, std::string(kind) + "-");
    CopyFileA(g_mutantPath.c_str(), to.c_str(), FALSE);
    printf("%s: mutant saved as %s\n", kind, to.c_str());
    fflush(stdout);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    printf("crash: exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
           info->ExceptionRecord->ExceptionAddress);
    SaveMutant("crash");
    // Ends the process at once with 1. A normal exit would run destructors and exit handlers on
    // the state that has just crashed.
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Serves both SIGABRT and the terminate handler set in main, so an uncaught C++ exception that
// ends in terminate saves its mutant as well.
void OnAbort(int)
{
    printf("crash: abort\n");
    SaveMutant("crash");
    TerminateProcess(GetCurrentProcess(), 1);
}

// Looks at the current round ten times a second on its own thread, because a reader caught in a
// loop never gives control back to the main one. A hang therefore ends the whole process from
// here, with 2.
DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(100);
        LONG start = g_roundStart;
        if (!start) continue;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // it is 0x200, or 512 ms.
        DWORD wall = GetTickCount() - (DWORD)start;
        // From units of 100 ns to milliseconds: 20,000,000 units are 2000 ms.
        DWORD cpu = (DWORD)((ThreadCpu(g_mainThread) - g_roundCpu) / 10000);
        // The start is read a second time, so a round that ended while it was being measured is
        // not judged by figures from two different rounds.
        if (g_roundStart == start && (cpu > kHangMs || wall > kStuckMs)) {
            printf("hang: a round took %lu ms of processor time (%lu ms in all)\n", cpu, wall);
            SaveMutant("hang");
            TerminateProcess(GetCurrentProcess(), 2);
        }
    }
}

// ---- the readers ----

struct Context {
    std::string prog;   // program folder, ending with a backslash
    std::string work;   // work folder, ending with a backslash
};

struct Reader {
    const char* name;
    // An entry starting with @ is no file name; SeedBytes makes its bytes.
    std::vector<std::string> seeds;          // shipped files, relative to the program folder, or made
    // The values @name and @skin are no names either: TargetFor then derives the name from the
    // seed.
    std::string target;                      // the mutant's file name in the work folder
    std::function<void(const Context&)> prepare;   // companion files, once per run
    // Runs before the mutant is written. It may therefore copy a shipped file to the mutant's own
    // name, and the mutant still wins.
    std::function<void(const Context&)> restore;   // companion files the reader writes to, per round
    std::function<void(const Context&, const std::string&)> run;
};

// Goes through ReadAll and WriteAll, so a missing source leaves an empty file in the work folder
// and no error, and the copy loses a read-only attribute.
void CopyInto(const Context& c, const std::string& from, const std::string& name)
{
    WriteAll(c.work + name, ReadAll(c.prog + from));
}

// Built on the first call and shared by the later ones, so rounds do not pay for it again. Callers
// treat it as read-only.
KeyLayout& UsLayout()
{
    static KeyLayout us;
    static bool made = false;
    if (!made) { BuildUsLayout(us); made = true; }
    return us;
}

// Asks for everything a loaded set offers for its first 64 lessons. The limit matters because the
// count comes from a mutated file and may be huge.
void WalkKbSet(CKbTrainFile& f)
{
    WCHAR out[512];
    char chars[KBTRAIN_LESSON_CHARS_ROOM + 1];
    int lessons = f.GetLessonCount();
    for (int i = 0; i < lessons && i < 64; ++i) {
        // The two flags follow the low bits of the index, so four lessons in a row cover the four
        // combinations: 0 has neither, 1 the first, 2 the second, 3 both.
        f.GetPracticeText(i, out, 200, i & 1, i & 2);
        int group = 0;
        f.GetLessonChars(chars, i, TRUE, &group, i & 1);
        CString s;
        f.GetLessonName(i, s);
        f.GetLessonTips(i, s);
        f.GetLessonTiming(i);
    }
}

// Loads a set for the given layout, or for the US one when layout is null. The tables are set
// before Load. The header is probed in any case, since that is a separate way into the same file
// and must stand even when Load has refused it.
void RunKbSet(const std::string& path, const KeyLayout* layout)
{
    const KeyLayout& l = layout ? *layout : UsLayout();
    CKbTrainFile f;
    f.SetLayoutTables(l.MainBlock(), l.NumericPad(), MainBlockKeyCount(l.Header), KEY_PAD_KEYS);
    if (f.Load(path.c_str())) WalkKbSet(f);
    KbTrainHeader h;
    ProbeHeader(path.c_str(), &h);
}

// A binary set with the lessons of a text set.
std::string BinaryFromText(const std::string& textPath)
{
    CKbTrainFile f;
    // The empty result makes main stop with "no seed", so a text set that fails to load is
    // noticed.
    if (!f.Load(textPath.c_str())) return std::string();
    KbTrainHeader h;
    const KbTrainLesson* lessons = f.GetHeader(&h);
    std::string b((const char*)&h, sizeof h);
    b.append((const char*)lessons, sizeof(KbTrainLesson) * h.LessonCount);
    return b;
}

// Loads an input method set and, through it, the companion files beside it, so the same walk
// serves the mutants of the set and of its code file.
void RunImeSet(const std::string& itf)
{
    CImeTrainFile f;
    BOOL own = FALSE;
    if (f.Load(itf.c_str(), TRUE, &own)) {
        WCHAR out[512];
        for (int i = 0; i < f.GetLessonCount() && i < 64; ++i) {
            f.GetPracticeText(i, out, 200, i & 1);
            // Looks up at most 20 characters of a text and stops at its terminator, which keeps a
            // round of 64 lessons short.
            for (int k = 0; k < 20 && out[k]; ++k) {
                char letters[IMETRAIN_CODE_LETTERS_ROOM];
                int n = 0;
                f.LookupCode(out[k], letters, &n);
            }
        }
        CString layout;
        f.GetKeyboardLayoutPath(layout);
    }
    ImeTrainHeader h;
    ProbeHeader(itf.c_str(), &h);
}

template <class File>
void WalkRecords(File& f, const std::string& path)
{
    // Opening is the reader's first check of the header; a mutant refused here ends the round.
    if (!f.Open(path.c_str())) return;
    // The record size is known once the file is open, and the one buffer serves all the reads
    // below.
    std::vector<BYTE> record(f.GetRecordSize());
    if (f.MoveFirst()) {
        // Stops the forward walk after 100,000 steps, so a mutated record count cannot stretch it
        // without end.
        int guard = 0;
        do f.GetRecord(record.data());
        while (f.MoveNext() && ++guard < 100000);
    }
    f.MoveLast();
    f.GetRecord(record.data(), TRUE);
    while (!f.IsAtFirst() && f.MovePrev()) f.GetRecord(record.data());
    // After both ends and the way back, one direct jump to the middle; for 5 records that is index
    // 2.
    f.MoveTo((int)f.m_nCount / 2);
    f.GetRecord(record.data());
    f.Close();
}

// Builds a record file in memory: a header in a zeroed block of DataOffset bytes, then the
// records. It gives the fuzzer files with several records to walk through, in any version the
// caller asks for.
std::string RecordFileBytes(const char* tag, DWORD version, size_t recordSize, int records)
{
    RecordFileHeader h = {};
    // Copies one byte less than the field holds; with the zeroed header the tag always ends in a
    // zero.
    strncpy(h.Tag, tag, sizeof h.Tag - 1);
    h.Version = version;
    h.RecordCount = (DWORD)records;
    std::string b(RecordFileHeader::DataOffset, '\0');
    memcpy(&b[0], &h, sizeof h);
    for (int i = 0; i < records; ++i) {
        std::string r(recordSize, '\0');
        // The first byte holds the record's state. The second record is marked deleted, so the
        // walks meet a gap between live ones.
        r[0] = i == 1 ? RECORD_DELETED : RECORD_LIVE;
        // Puts a letter at bytes 4, 101, 198 and so on, which leaves short texts and odd numbers
        // in the fields. In record 0 byte 4 becomes E and byte 101 becomes X.
        for (size_t k = 4; k < recordSize; k += 97) r[k] = (char)('A' + (k + i) % 26);
        b += r;
    }
    return b;
}

struct SkinAspect : CTypingAspect {
    SkinAspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

const char* const kSkinBitmaps[] = {
    "back.bmp", "button.bmp", "caption.bmp", "captionbuttons.bmp", "check.bmp", "combobox.bmp", "config.bmp",
    "dial.bmp", "finger.bmp", "game.bmp", "help.bmp", "homepage.bmp", "hscroll.bmp", "imekeybutton.bmp",
    "keybutton.bmp", "listbox.bmp", "login.bmp", "mainback.bmp", "menuborder.bmp", "message.bmp",
    "pagenext.bmp", "pageprev.bmp", "processbar.bmp", "quit.bmp", "radio.bmp", "result.bmp", "review.bmp",
    "slider.bmp", "speaker.bmp", "statistic.bmp", "stop.bmp", "tabstrip.bmp", "test.bmp", "testback.bmp",
    "trainback.bmp", "trainback3row.bmp", "tutor_base.bmp", "tutor_colligate.bmp", "tutor_next.bmp",
    "tutorial.bmp", "viewlist.bmp", "vscroll.bmp"};

void CopySkin(const Context& c)
{
    // The folder must exist before the first copy, since WriteAll does not create it.
    CreateDirectoryA((c.work + "skin").c_str(), nullptr);
    for (const char* b : kSkinBitmaps) CopyInto(c, std::string("skin\\Lagoon\\") + b, std::string("skin\\") + b);
    CopyInto(c, "skin\\Lagoon\\skin.ini", "skin\\skin.ini");
}

void RunSkin(const Context& c)
{
    SkinAspect a;
    a.LoadDefaults();
    // A refused skin may have been read in part, so the defaults are loaded once more to replace
    // whatever it left.
    if (!a.LoadSkin((c.work + "skin\\skin.ini").c_str())) a.LoadDefaults();
}


// ---- the desk's keyboard and the board ----

// Lesson names and texts of a keyboard set, as the desk hands them to the keyboard's expansion.
std::vector<std::string> LessonTexts(const std::string& path)
{
    // Holds two entries for a lesson, its name and then its tips, for up to 64 lessons. It stays
    // empty when the set does not load, and Expand then has nothing to do.
    std::vector<std::string> texts;
    CKbTrainFile f;
    const KeyLayout& l = UsLayout();
    f.SetLayoutTables(l.MainBlock(), l.NumericPad(), MainBlockKeyCount(l.Header), KEY_PAD_KEYS);
    if (!f.Load(path.c_str())) return texts;
    for (int i = 0; i < f.GetLessonCount() && i < 64; ++i) {
        CString s;
        f.GetLessonName(i, s);
        texts.push_back((const char*)s);
        f.GetLessonTips(i, s);
        texts.push_back((const char*)s);
    }
    return texts;
}

// One keyboard window for the whole run, in a hidden host, skinned with the shipped skin: it loads
// layout after layout as the desk's does.
struct KeyboardScene {
    SkinAspect aspect;
    CWnd host;
    CImeKeyboardWnd kb;
    bool made = false;
    std::vector<std::string> lessons;   // of the shipped English set
    std::string kbl;                    // the shipped US layout

    // Sets the scene up in the order the parts need each other: the skin, the host window, the
    // keyboard inside it, then the texts. made is set at the very end, and RunIkbl does nothing
    // while it is false.
    bool Make(const Context& c)
    {
        aspect.LoadDefaults();
        if (!aspect.LoadSkin((c.prog + "skin\\Lagoon\\skin.ini").c_str())) aspect.LoadDefaults();
        // A popup without WS_VISIBLE stays hidden, so nothing shows on the display during the run.
        HWND h = CreateWindowExA(0, "STATIC", "keyboard host", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        if (!h || !host.Attach(h)) return false;
        kb.SetSkin(&aspect);
        RECT rc = {0, 0, 10, 10};
        if (!kb.CreateKeyboard(0, rc, &host, 4, &host)) return false;
        kb.SetDocked(TRUE);
        lessons = LessonTexts(c.prog + "Tutorial\\English.btf");
        kbl = c.prog + "KBLayout\\English US.kbl";
        made = true;
        return true;
    }

    // Draws the layout loaded last. The window is first resized to what this layout asks for,
    // since the size can differ from the previous one.
    void Show(int round)
    {
        SIZE need{};
        kb.GetDeskSize(&need);
        kb.MoveWindow(0, 0, need.cx, need.cy);
        // The numeric pad is on in rounds 2, 5, 8 and so on, and is switched off again before the
        // second drawing.
        kb.SetNumericPad(round % 3 == 2);
        kb.SetHintText("gh;A1", 5);
        kb.GetNextHintKey();
        kb.Redraw();
        kb.SetNumericPad(FALSE);
        kb.RedrawFloating();
        kb.Redraw();
    }

    // The expanded text is thrown away; the work on each text, without and with the pad, is what
    // is being tried.
    void Expand(const std::vector<std::string>& texts)
    {
        CString out;
        for (const std::string& t : texts)
            for (BOOL pad : {FALSE, TRUE}) kb.ExpandKeyRefs(t.c_str(), out, pad);
    }
};

KeyboardScene& Scene(const Context& c)
{
    static KeyboardScene* scene = nullptr;
    if (!scene) {
        // Never deleted, so its windows are not torn down during exit. The first call comes in
        // main's untimed round, which keeps this slow start out of the hang limits.
        scene = new KeyboardScene;
        scene->Make(c);
    }
    return *scene;
}

// An .ikbl as the keyboard takes it: its grid or the user's keyboard with its caps, drawn, then
// the key references of lesson texts expanded on it; then a .kbl again, as a keyboard lesson
// restores the user's own layout. A lesson set is expanded on the shipped .ikbl's keyboard.
void RunIkbl(const Context& c, const std::string& path)
{
    // Counts the calls over the whole run. Since the keyboard is also kept, a failure may depend
    // on earlier rounds and not on the last mutant alone.
    static int round = 0;
    ++round;
    KeyboardScene& s = Scene(c);
    if (!s.made) return;
    // The extension decides, in any letter case, since this reader has seeds of two kinds.
    const bool lessonSet = path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".btf") == 0;
    if (lessonSet) {
        // The mutated texts are expanded twice, on the input method's keyboard and on the US one,
        // because the key references are looked up in the layout loaded at that moment.
        s.kb.LoadLayout((c.work + "Wubi86.ikbl").c_str());
        s.Expand(LessonTexts(path));
        s.kb.LoadLayout(s.kbl.c_str());
        s.Expand(LessonTexts(path));
        return;
    }
    if (s.kb.LoadLayout(path.c_str())) {
        s.Show(round);
        s.Expand(s.lessons);
        // The file's own lines as texts too.
        std::string bytes = ReadAll(path);
        std::vector<std::string> lines;
        for (size_t at = 0; at < bytes.size() && lines.size() < 200;) {
            size_t end = bytes.find('\n', at);
            if (end == std::string::npos) end = bytes.size();
            // c_str() ends a line at its first zero byte, as a C string would. At most 200 lines
            // are taken.
            lines.push_back(bytes.substr(at, end - at).c_str());
            at = end + 1;
        }
        s.Expand(lines);
    }
    // Odd rounds go back to a loaded layout and even ones to the built-in one, so the next mutant
    // meets both as the state before it.
    if (round & 1) s.kb.LoadLayout(s.kbl.c_str());
    else s.kb.BuildDefaultLayout();
    s.Show(round);
}

// Makes a layout of another kind from the shipped one: everything before [KeyChars] is dropped and
// a new [General] section with the given line takes its place. Without that section the result is
// empty, and main reports a missing seed.
std::string ImeLayoutVariant(const Context& c, const char* general)
{
    std::string b = ReadAll(c.prog + "Tutorial\\Wubi86.ikbl");
    size_t at = b.find("[KeyChars]");
    if (at == std::string::npos) return std::string();
    return std::string("[General]\r\nTag=IMEKEYBOARDLAYOUT\r\n") + general + "\r\n\r\n" + b.substr(at);
}

// The board's metrics as it measures them from a font (the Song face of the board, 12 points).
BoardMetrics MeasuredBoardMetrics()
{
    BoardMetrics m;
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "\xCB\xCE\xCC\xE5");
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(screen, &tm);
    // Covers the characters 0 to 254. Entry 255 is filled below with the width of a wide
    // character, and entry 0 is replaced by the average width.
    INT widths[255] = {};
    if (GetCharWidth32W(screen, 0, 254, widths))
        for (int i = 0; i < 255; ++i) m.widths[i] = widths[i];
    SIZE pair{};
    GetTextExtentPoint32W(screen, L"\x4E2D\x6587", 2, &pair);
    // Half of a pair, rounded up: 33 gives 17.
    m.widths[255] = (pair.cx + 1) / 2;
    m.widths[0] = tm.tmAveCharWidth;
    m.tabWidth = 4 * m.widths[0] + 8;
    // The old font goes back into the screen's context first, because a font that is still
    // selected must not be deleted.
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return m;
}

// Lays a text out as the board does: widths and settings of several boards, typed parts right and
// wrong, page tables from the start and from a later page, every line of every page, the caret.
void LayOutOnBoard(const WCHAR* text, int length)
{
    // Measured on the first call. The layout and the line are kept as well, so every later text is
    // laid out by an object that has already held others.
    static const BoardMetrics measured = MeasuredBoardMetrics();
    static std::unique_ptr<CBoardLayout> layout(new CBoardLayout);
    static std::unique_ptr<BoardLine> line(new BoardLine);
    if (!text || length <= 0) return;
    std::vector<WCHAR> typed(text, text + length);
    // Flips the lowest bit at 3, 10, 17 and so on, so every seventh character is a typing error
    // and the runs between are right.
    for (int i = 3; i < length; i += 7) typed[i] ^= 1;
    struct Board { int width; int lines; bool single; bool wordBreak; int spacing; int blank; bool zero; };
    // The boards go from a width of 1 with one line to a width of 4000 with thirty. The last one
    // has zero set and works with unmeasured metrics.
    static const Board boards[] = {
        {600, 8, false, true, 3, 0, false}, {90, 3, true, false, 0, 20, false}, {1, 1, true, true, 3, 0, false},
        {4000, 30, false, true, 40, 0, false}, {300, 5, false, true, 3, 0, true},
    };
    for (const Board& b : boards) {
        BoardMetrics m = measured;
        if (b.zero) m = BoardMetrics();   // a font that measured nothing
        m.wordBreak = b.wordBreak;
        m.spacing = b.spacing;
        m.blankWidth = b.blank;
        layout->SetMetrics(m);
        layout->SetWidth(b.width);
        // Nothing typed, half typed and all typed, which puts the caret at the start, in the
        // middle and at the end.
        for (int typedCount : {0, length / 2, length}) {
            for (bool free : {false, true}) {
                layout->SetText(text, length, typed.data(), typedCount);
                layout->SetFreeTyping(free);
                layout->BuildPageTable(b.lines);
                const int pages = layout->PageCount();
                // The table is built again from a page in the middle, and the walk below uses this
                // second table.
                if (pages > 1) layout->BuildPageTable(b.lines, pages / 2);
                int shown = 0;
                // At most 2000 lines are laid out for one setting. A board of width 1 turns a long
                // text into very many pages, and the round must stay within its time.
                for (int p = 0; p < layout->PageCount() && shown < 2000; ++p) {
                    int pos = layout->PageStart(p);
                    for (int i = 0; i < b.lines && shown < 2000; ++i, ++shown) {
                        int n = layout->LayoutLine(pos, *line);
                        int x;
                        bool next;
                        layout->CaretOnLine(*line, &x, &next);
                        // No progress on this line: the following ones would start at the same
                        // position, so the page ends here.
                        if (n <= 0) break;
                        pos += n;
                    }
                }
                const int page = layout->PageOfOffset(typedCount);
                layout->PlaceCaret(layout->PageStart(page), b.lines);
                layout->SetTypedCount(typedCount + 1);
                layout->PlaceCaret(layout->PageStart(layout->PageOfOffset(typedCount + 1)), b.lines);
            }
        }
    }
    BoardLinesPerPage(400, measured.widths[255], 10, false);
}

void RunBoardLayout(const Context&, const std::string& path)
{
    const bool lessonSet = path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".btf") == 0;
    if (lessonSet) {
        const KeyLayout& l = UsLayout();
        CKbTrainFile f;
        f.SetLayoutTables(l.MainBlock(), l.NumericPad(), MainBlockKeyCount(l.Header), KEY_PAD_KEYS);
        if (!f.Load(path.c_str())) return;
        // Static, so the large buffer stays off the stack. The text asked for, 1500 characters, is
        // well below its size.
        static WCHAR out[4097];
        for (int i = 0; i < f.GetLessonCount() && i < 16; ++i) {
            // Cleared for each lesson, so a text of the previous lesson cannot be taken for this
            // one.
            out[0] = 0;
            if (f.GetPracticeText(i, out, 1500, i & 1, i & 2)) LayOutOnBoard(out, (int)wcslen(out));
        }
        return;
    }
    CTypingContent content;
    if (!content.m_testFile.Load(path.c_str())) return;
    CString title;
    for (int mode = 0; mode < 3; ++mode)
        if (content.LoadTestText(3000, mode, title)) LayOutOnBoard(content.GetText(), content.GetLength());
}

// Shipped test texts of every kind: GBK, UTF-16LE, English, symbols, mixed.
std::vector<std::string> TestTextSeeds()
{
    return {"TestText\\Chinese 04 - Tao Hua Yuan Ji (classical, medium).txt",
            "TestText\\Chinese 06 - Lou Shi Ming (classical, medium) (Unicode).txt",
            "TestText\\English 05 - Gettysburg Address and Declaration (medium).txt",
            "TestText\\English 10 - Numbers and Symbols (hard).txt",
            "TestText\\Mixed 01 - Office Notes (medium).txt"};
}

// A print template read by the reports and their pages drawn into a metafile: the diploma,
// the trend lines with charts and every page of the history.
void RunPrintTemplate(const Context&, const std::string& path)
{
    // The history rows and the statistics do not depend on the template, so the first call makes
    // them and later rounds use them again.
    static std::vector<HistoryRow> rows;
    static StatisticSeries series;
    if (rows.empty()) {
        ActionRecord a{};
        a.ContentType = CONTENT_TEXT_SBCS;
        a.Strokes = 300;
        a.CorrectStrokes = 270;
        a.Duration = 60000;
        lstrcpyA(a.FileName, "TestText\\Story.txt");
        rows.resize(40);
        // Forty rows from one record, with a flag that alternates, give the history enough to fill
        // its lines.
        for (int i = 0; i < 40; ++i) MakeHistoryRow(a, i, 5, i % 2 == 0, "Typing at will", rows[i]);
        for (int i = 0; i < 30; ++i) AddStatisticRecord(series, a, TRUE);
    }
    UserRecord user{};
    lstrcpyA(user.UserName, "Fuzz");
    user.Error_Factor = 5;
    user.Single_Pass = 60;
    user.Single_Fullmark = 180;
    ActionRecord record{};
    record.ContentType = CONTENT_TEXT_SBCS;
    record.Strokes = 120;
    record.CorrectStrokes = 100;
    record.Duration = 60000;
    HistoryReportSource history;
    history.rows = rows.data();
    history.count = static_cast<int>(rows.size());
    TrendReportSource trend;
    trend.series = &series;
    trend.levels = TrendLevelsOf(user, 85, TRUE);
    // Draws into an enhanced metafile in memory, so no printer is needed, and frees it at once.
    // Without a device context the page is skipped.
    auto draw = [](CReportPage& page) {
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        if (!dc) return;
        page.RenderPage(dc);
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    };
    // Takes the reports' messages and drops them. It is set before any other call on a report, so
    // the first message already lands here.
    auto quiet = [](int, const char*) {};
    {
        CResultReport r;
        r.m_onMessage = quiet;
        r.InitPage();
        // Loaded before the user and the record are set, while the two reports below load their
        // template after their data: both orders are tried.
        r.LoadTemplate(path.c_str());
        r.SetUser(&user);
        r.SetRecord(&record);
        draw(r);
    }
    {
        CTrendReport r;
        r.m_onMessage = quiet;
        r.InitPage();
        r.SetUser(&user);
        r.SetSourcePage(&trend);
        r.SetRecord(&trend);
        r.LoadTemplate(path.c_str());
        draw(r);
    }
    {
        CHistoryReport r;
        r.m_onMessage = quiet;
        r.InitPage();
        r.SetSourcePage(&history);
        r.SetUser(&user);
        r.LoadTemplate(path.c_str());
        // The page count depends on the mutated template, so no more than ten pages are drawn.
        for (int page = 0; page < r.GetPageCount() && page < 10; ++page) {
            r.GoToPage(page);
            draw(r);
        }
        // Drawn once more outside the loop, which covers a template that yields no pages at all.
        draw(r);
    }
}

// Builds the table that main searches by name. An entry says which bytes to start from, under
// which name the mutant is written, what must lie beside it and how it is read; a null prepare or
// restore means there is nothing to do. A new reader needs an entry here and nothing in main,
// unless it brings a new kind of seed or target.
std::vector<Reader> Readers()
{
    std::vector<Reader> r;
    r.push_back({"kb-text", {"Tutorial\\English.btf", "Tutorial\\Numpad.btf"}, "set.btf", nullptr, nullptr,
                 [](const Context&, const std::string& p) { RunKbSet(p, nullptr); }});
    // Shares the target name and the reading with kb-text; the difference lies in the seeds, which
    // are binary sets made from the same text sets.
    r.push_back({"kb-binary", {"@binary:Tutorial\\English.btf", "@binary:Tutorial\\Numpad.btf"}, "set.btf", nullptr,
                 nullptr, [](const Context&, const std::string& p) { RunKbSet(p, nullptr); }});
    r.push_back({"kbl", {"KBLayout\\English US.kbl", "KBLayout\\English Dvorak.kbl"}, "layout.kbl",
                 [](const Context& c) { CopyInto(c, "Tutorial\\English.btf", "English.btf");
                                        CopyInto(c, "Tutorial\\Numpad.btf", "Numpad.btf"); },
                 nullptr,
                 [](const Context& c, const std::string& p) {
                     KeyLayoutHeader h;
                     IsKeyLayoutFile(p.c_str(), &h);
                     // Kept between rounds, so a layout is read over the one that an earlier
                     // mutant left.
                     static KeyLayout layout;
                     CKeyLayoutReader reader;
                     if (!reader.Read(p.c_str(), layout)) return;
                     // The lesson sets are the shipped ones, so what goes wrong here comes from
                     // the mutated layout.
                     RunKbSet(c.work + "English.btf", &layout);
                     RunKbSet(c.work + "Numpad.btf", &layout);
                 }});
    r.push_back({"ime-set", {"Tutorial\\Wubi86.itf"}, "Wubi86.itf",
                 [](const Context& c) { CopyInto(c, "Tutorial\\Wubi86.cod", "Wubi86.cod");
                                        CopyInto(c, "Tutorial\\Wubi86.ikbl", "Wubi86.ikbl"); },
                 nullptr, [](const Context&, const std::string& p) { RunImeSet(p); }});
    r.push_back({"ime-code", {"Tutorial\\Wubi86.cod"}, "Wubi86.cod",
                 [](const Context& c) { CopyInto(c, "Tutorial\\Wubi86.ikbl", "Wubi86.ikbl"); },
                 [](const Context& c) { CopyInto(c, "Tutorial\\Wubi86.itf", "Wubi86.itf"); },
                 [](const Context& c, const std::string&) { RunImeSet(c.work + "Wubi86.itf"); }});
    r.push_back({"test-text",
                 TestTextSeeds(),
                 "text.txt", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     CTypingContent content;
                     if (!content.m_testFile.Load(p.c_str())) return;
                     CString title;
                     for (int mode = 0; mode < 3; ++mode) content.LoadTestText(2000, mode, title);
                     content.ClassifyText();
                 }});
    // The literal is split before 86 because a hex escape takes all the hex digits that follow it.
    r.push_back({"code-table", {"IMECodeTips\\\xCE\xE5\xB1\xCA" "86\xB0\xE6.ct"}, "table.ct", nullptr, nullptr,
                 [](const Context& c, const std::string& p) {
                     CTypingContent content;
                     if (!content.LoadCodeTable(p.c_str())) return;
                     // A shipped text, since the code table is the mutated part. It is loaded
                     // after the table, so a refused table ends the round early.
                     if (!content.m_testFile.Load((c.prog + "TestText\\Mixed 01 - Office Notes (medium).txt").c_str())) return;
                     CString title;
                     if (!content.LoadTestText(60, 0, title)) return;
                     for (int i = 0; i < 60; ++i) {
                         char codes[CODETIP_CODES_ROOM];
                         WCHAR phrase[CODETIP_PHRASE_ROOM];
                         int codeLen = 0, phraseLen = 0;
                         // The tip for the current position is asked for before the key is typed,
                         // as the typing moves the position on.
                         content.GetCodeTip(codes, &codeLen, phrase, &phraseLen, i & 1, i & 2);
                         WCHAR expected = 0;
                         int pos = 0;
                         content.TypeKey(content.GetText()[i], &expected, &pos);
                     }
                 }});
    r.push_back({"dictionary", {"SysDat\\dictionary.txt"}, "dictionary.txt", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     CTypingContent content;
                     if (!content.LoadWordList(p.c_str())) return;
                     // One element longer than the length passed to GenerateWords. Static, so it
                     // stays off the stack.
                     static WCHAR out[4097];
                     for (const char* set : {"asdf", "asdfjkl;", " ", "etaoinshrdlu", "\xD6\xD0\xB9\xFA"})
                         content.GenerateWords(set, out, 4096, TRUE);
                 }});
    // Two seeds are made with three records each, one in the current version and one in the old,
    // beside the shipped file.
    r.push_back({"user-dat", {"@user:3", "@user-old:3", "SysDat\\user.dat"}, "user.dat",
                 [](const Context& c) { CopyInto(c, "SysDat\\DefConfig.ini", "DefConfig.ini"); }, nullptr,
                 [](const Context& c, const std::string& p) {
                     CUserInfoFile f;
                     f.SetDefaultsPath((c.work + "DefConfig.ini").c_str());
                     WalkRecords(f, p);
                 }});
    r.push_back({"action-dat", {"@action:4", "SysDat\\action.dat"}, "action.dat", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     CActionFile f;
                     WalkRecords(f, p);
                 }});
    r.push_back({"skin-ini", {"skin\\Lagoon\\skin.ini"}, "skin\\skin.ini", CopySkin, nullptr,
                 [](const Context& c, const std::string&) { RunSkin(c); }});
    {
        Reader bitmaps{"skin-bitmap", {}, "", CopySkin, nullptr, nullptr};
        // Every bitmap of the skin is a seed of its own, so a round changes one picture and leaves
        // the others as shipped.
        for (const char* b : kSkinBitmaps) bitmaps.seeds.push_back(std::string("skin\\Lagoon\\") + b);
        bitmaps.target = "@skin";   // the mutant takes the name of its seed in the skin copy
        bitmaps.restore = [](const Context& c) { CopyInto(c, "skin\\Lagoon\\skin.ini", "skin\\skin.ini"); };
        bitmaps.run = [](const Context& c, const std::string&) { RunSkin(c); };
        r.push_back(bitmaps);
    }
    r.push_back({"strings", {"SysDat\\gbo_StringRes.txt"}, "strings.txt", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     CStringRes res;
                     if (!res.Open(p.c_str())) return;
                     CString s;
                     // Steps of 331 give 212 lookups spread over the range, with a text to fall
                     // back on; the next loop takes a hundred neighbouring ids without one.
                     for (int id = 0; id < 70000; id += 331) res.GetString(s, id, "x");
                     for (int id = 51000; id < 51100; ++id) res.GetString(s, id);
                 }});
    r.push_back({"quillet-table", {"IMECodeTips\\\xCE\xE5\xB1\xCA" "86\xB0\xE6.ct"}, "quillet.ct", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     quillet::Module m(quillet::WindowsAnsiCodePage());
                     m.LoadFile(p.c_str());
                     char codes[64];
                     for (const char* w : {"\xD6\xD0", "\xD6\xD0\xB9\xFA", "a", "\xB5\xC4", ""}) m.GetWordCode(w, codes);
                     // Mixes letters with backspace, escape, return, a digit and a space. The
                     // literal is split after the escape character because the c and a that follow
                     // are hex digits too.
                     const char keys[] = "abcd\bekhk\x1b" "ca\r5 trnt";
                     char code[QUILLET_CODE_BUFFER];
                     static char room[QUILLET_MAX_CANDIDATES][QUILLET_CANDIDATE_BUFFER];
                     char* candidates[QUILLET_MAX_CANDIDATES];
                     // The candidates are written through pointers, so each one gets its own fixed
                     // row of the buffer.
                     for (int i = 0; i < QUILLET_MAX_CANDIDATES; ++i) candidates[i] = room[i];
                     code[0] = 0;
                     int count = 0;
                     // The code, the candidates and the count are passed on from key to key, so
                     // each key works on the state the one before it left.
                     for (const char* k = keys; *k; ++k) m.FeedKey((unsigned char)*k, code, candidates, &count);
                 }});
    r.push_back({"ikbl", {"Tutorial\\Wubi86.ikbl", "@ikbl:ContainNumericKey=1", "@ikbl:Standard_layout=1",
                          "Tutorial\\English.btf"},
                 "@name", [](const Context& c) { CopyInto(c, "Tutorial\\Wubi86.ikbl", "Wubi86.ikbl"); },
                 [](const Context& c) { CopyInto(c, "Tutorial\\Wubi86.ikbl", "Wubi86.ikbl"); }, RunIkbl});
    r.push_back({"print-template",
                 {"SysDat\\printtempl_result.txt", "SysDat\\printtempl_trendline.txt", "SysDat\\printtempl_history.txt",
                  "SysDat\\printtempl_rank.txt"},
                 "template.txt", nullptr, nullptr, RunPrintTemplate});
    r.push_back({"board-layout",
                 [] {
                     std::vector<std::string> seeds = TestTextSeeds();
                     seeds.push_back("Tutorial\\English.btf");
                     seeds.push_back("Tutorial\\Numpad.btf");
                     return seeds;
                 }(),
                 "@name", nullptr, nullptr, RunBoardLayout});
    return r;
}

// The bytes of a seed: a shipped file, or a file made from one.
std::string SeedBytes(const Context& c, const std::string& seed)
{
    // rfind from position 0 asks whether the seed starts with the prefix. What follows is a file
    // name here, a number of records for the user and action files, and a line of settings for a
    // layout.
    if (seed.rfind("@binary:", 0) == 0) {
        CopyInto(c, seed.substr(8), "seed-text.btf");
        return BinaryFromText(c.work + "seed-text.btf");
    }
    // The 6 is the length of the prefix, so @user:3 gives three records. The old version needs its
    // own test: its sixth character is a dash, not a colon.
    if (seed.rfind("@user:", 0) == 0) return RecordFileBytes("USEINFO", CUserInfoFile::Version, sizeof(UserRecord), atoi(seed.c_str() + 6));
    if (seed.rfind("@user-old:", 0) == 0) return RecordFileBytes("USEINFO", CUserInfoFile::OldVersion, sizeof(UserRecord), atoi(seed.c_str() + 10));
    if (seed.rfind("@ikbl:", 0) == 0) return ImeLayoutVariant(c, seed.c_str() + 6);
    if (seed.rfind("@action:", 0) == 0) return RecordFileBytes("ACTION", 256, sizeof(ActionRecord), atoi(seed.c_str() + 8));
    return ReadAll(c.prog + seed);
}

// Names must be kept where a reader decides by the extension or where the file is found through
// another one, as a bitmap is through its skin.
std::string TargetFor(const Reader& r, const std::string& seed)
{
    if (r.target == "@name") {
        // A file of the program keeps its name; a made one is a layout.
        if (seed[0] == '@') return "layout.ikbl";
        // Without a backslash the search gives npos, and npos + 1 is 0, so the whole name is
        // taken.
        return seed.substr(seed.find_last_of('\\') + 1);
    }
    if (r.target != "@skin") return r.target;
    // skin\Lagoon\back.bmp becomes skin\back.bmp, the place CopySkin has given it.
    return "skin\\" + seed.substr(seed.find_last_of('\\') + 1);
}

std::string WithSlash(std::string s)
{
    // File names are simply appended to both folders, so the backslash has to be there. An empty
    // string stays empty.
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

}  // namespace

// Returns 0 for a finished run, 64 for a wrong command line and 65 for a seed that could not be
// had. The codes 1 and 2 do not come from here: the crash handlers and the watchdog end the
// process themselves.
int main(int argc, char** argv)
{
    // Unbuffered, because TerminateProcess does not write out what is still waiting in a buffer.
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::vector<Reader> readers = Readers();
    if (argc == 2 && strcmp(argv[1], "--list") == 0) {
        for (const Reader& r : readers) printf("%s\n", r.name);
        return 0;
    }
    if (argc != 6) {
        fprintf(stderr, "usage: readers_fuzz <reader> <seconds>|--replay <seed>|<mutant> <program folder> <work folder>\n");
        return 64;
    }
    const Reader* reader = nullptr;
    for (const Reader& r : readers) if (strcmp(r.name, argv[1]) == 0) reader = &r;
    if (!reader) { fprintf(stderr, "no reader %s\n", argv[1]); return 64; }
    const bool replay = strcmp(argv[2], "--replay") == 0;
    Context c{WithSlash(argv[4]), WithSlash(argv[5])};
    CreateDirectoryA(c.work.c_str(), nullptr);
    SetCurrentDirectoryA(c.work.c_str());

    // Keeps the system's error boxes away; one of them would wait for a click and stop the run.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // The three handlers are in place before any reader code runs, the preparation and the making
    // of seeds included.
    SetUnhandledExceptionFilter(OnCrash);
    signal(SIGABRT, OnAbort);
    std::set_terminate([] { OnAbort(0); });

    // Comes before the seeds and the first mutant, because it can create the folder the mutant is
    // written to.
    if (reader->prepare) reader->prepare(c);
    std::vector<std::string> seeds;
    for (const std::string& s : reader->seeds) {
        seeds.push_back(SeedBytes(c, s));
        if (seeds.back().empty()) { fprintf(stderr, "%s: no seed %s\n", reader->name, s.c_str()); return 65; }
    }
    // One untimed round on the first shipped file: the first use of the display, the fonts and
    // the profile cache is no hang.
    {
        std::string target = TargetFor(*reader, reader->seeds[0]);
        g_mutantPath = c.work + target;
        // A crash in this round is saved under this name. A hang is not noticed yet, as the
        // watchdog starts further down.
        g_savePrefix = c.work + "..\\warm-up-" + reader->name;
        if (reader->restore) reader->restore(c);
        WriteAll(g_mutantPath, seeds[0]);
        reader->run(c, g_mutantPath);
    }
    // GetCurrentThread gives a pseudo handle that means "the calling thread" wherever it is used.
    // In the watchdog it would measure the watchdog itself, so a real handle is needed.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_mainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    // Started after the untimed round and after g_mainThread is set, which it reads. Closing the
    // handle does not stop the thread.
    CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));

    if (replay) {
        // A skin bitmap takes the name its saved mutant ends with.
        std::string target = TargetFor(*reader, reader->seeds[0]);
        for (const std::string& s : reader->seeds) {
            std::string t = TargetFor(*reader, s), base = t.substr(t.find_last_of('\\') + 1);
            std::string file = argv[3];
            if (file.size() >= base.size() && file.compare(file.size() - base.size(), base.size(), base) == 0) target = t;
        }
        // Read into memory before anything in the work folder is restored or written.
        std::string mutant = ReadAll(argv[3]);
        g_mutantPath = c.work + target;
        g_savePrefix = c.work + "..\\replay-" + reader->name;
        if (reader->restore) reader->restore(c);
        WriteAll(g_mutantPath, mutant);
        DWORD t = GetTickCount();
        // A replay is watched like any other round, so a saved hang shows up as a hang again, and
        // its new copy starts with hang-replay.
        BeginRound();
        reader->run(c, g_mutantPath);
        EndRound();
        printf("%s: replayed %s in %lu ms\n", reader->name, argv[3], GetTickCount() - t);
        return 0;
    }

    const DWORD seconds = (DWORD)atoi(argv[2]);
    const unsigned long long seed = strtoull(argv[3], nullptr, 10);
    // The same seed with the same shipped files gives the same mutants in the same order. How many
    // of them are reached depends on the time given.
    Rng rng{seed * 0x9E3779B97F4A7C15ull + 1};
    const DWORD begin = GetTickCount();
    unsigned long long rounds = 0;
    // The time is checked between rounds, so the last one may finish after the limit. The unsigned
    // difference also holds when the tick count wraps.
    while (GetTickCount() - begin < seconds * 1000) {
        size_t which = rng.below(seeds.size());
        std::string target = TargetFor(*reader, reader->seeds[which]);
        // A fresh copy for each round: mutations do not pile up, and the seed stays as it was.
        std::string mutant = seeds[which];
        Mutate(mutant, rng);
        g_mutantPath = c.work + target;
        char prefix[64];
        // The seed and the round go into the name. Two numbers of up to 20 digits with three
        // dashes and the terminator take 44 of the 64 bytes.
        snprintf(prefix, sizeof prefix, "-%llu-%llu-", seed, rounds);
        g_savePrefix = c.work + "..\\" + reader->name + prefix + target.substr(target.find_last_of('\\') + 1);
        if (reader->restore) reader->restore(c);
        WriteAll(g_mutantPath, mutant);
        // The file work above is left out of the measured time; it counts from here to EndRound.
        BeginRound();
        reader->run(c, g_mutantPath);
        EndRound();
        // The skin's bitmaps go back to their shipped bytes for the next round.
        if (reader->target == "@skin") WriteAll(g_mutantPath, seeds[which]);
        ++rounds;
    }
    // Reached only when no round has ended the process, so the message needs no further check.
    printf("%s: %llu mutants, no crash, no hang (seed %llu, %lu s)\n", reader->name, rounds, seed, seconds);
    return 0;
}
