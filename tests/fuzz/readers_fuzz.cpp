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
#include "ImeTrainFile.h"
#include "KbTrainFile.h"
#include "KeyLayout.h"
#include "RecordFile.h"
#include "StringRes.h"
#include "TestTextFile.h"
#include "TypingAspect.h"
#include "TypingContent.h"
#include "WinCodePage.h"
#include "Quillet.h"
#include "core/Module.h"
#include <windows.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- files ----

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    if (size != INVALID_FILE_SIZE) {
        bytes.resize(size);
        if (size && !ReadFile(h, &bytes[0], size, &got, nullptr)) got = 0;
        bytes.resize(got);
    }
    CloseHandle(h);
    return bytes;
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size());
    CloseHandle(h);
    return ok;
}

// ---- the generator and the mutations ----

struct Rng {
    unsigned long long s;
    unsigned next()
    {
        s ^= s << 13; s ^= s >> 7; s ^= s << 17;
        return (unsigned)(s >> 16);
    }
    size_t below(size_t n) { return n ? next() % n : 0; }
};

void Mutate(std::string& b, Rng& r)
{
    int ops = 1 + (int)r.below(4);
    for (int i = 0; i < ops; ++i) {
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
            b.resize(r.below(n + 1));
            break;
        case 3: { // a block duplicated
            if (!n) break;
            size_t at = r.below(n), len = 1 + r.below(std::min<size_t>(n - at, 4096));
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
            size_t at = r.below(n - 3);
            if (r.below(2)) at &= ~(size_t)3;
            memcpy(&b[at], &x, 4);
            break;
        }
        case 6: { // a huge number in text: the digits at or after a position
            static const char* v[] = {"99999999", "2147483647", "-1", "1024", "1000", "256", "4294967296", "0"};
            if (!n) break;
            size_t at = b.find_first_of("0123456789", r.below(n));
            if (at == std::string::npos) at = b.find_first_of("0123456789");
            if (at == std::string::npos) break;
            size_t end = b.find_first_not_of("0123456789", at);
            b.replace(at, (end == std::string::npos ? n : end) - at, v[r.below(8)]);
            break;
        }
        case 7: { // a lead byte at the end
            static const char v[] = {'\x81', '\xA1', '\xB0', '\xFE'};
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
std::string g_savePrefix;     // where a failing mutant goes, without its kind
volatile LONG g_roundStart;   // tick count of the round in progress, 0 between rounds
HANDLE g_mainThread;          // the thread that runs the rounds
volatile LONGLONG g_roundCpu; // its processor time when the round began, in 100 ns
// A round is a hang when the reader spends more than 2 s of processor time on it, or when it
// does not end within 30 s at all (a wait that never ends). Counting the reader's own time
// keeps a loaded machine from turning slow rounds into hangs.
const DWORD kHangMs = 2000;
const DWORD kStuckMs = 30000;

LONGLONG ThreadCpu(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    auto ticks = [](const FILETIME& f) { return (LONGLONG)(((ULONGLONG)f.dwHighDateTime << 32) | f.dwLowDateTime); };
    return ticks(kernel) + ticks(user);
}

void BeginRound()
{
    g_roundCpu = ThreadCpu(g_mainThread);
    DWORD t = GetTickCount();
    InterlockedExchange(&g_roundStart, (LONG)(t ? t : 1));
}

void EndRound() { InterlockedExchange(&g_roundStart, 0); }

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
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int)
{
    printf("crash: abort\n");
    SaveMutant("crash");
    TerminateProcess(GetCurrentProcess(), 1);
}

DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(100);
        LONG start = g_roundStart;
        if (!start) continue;
        DWORD wall = GetTickCount() - (DWORD)start;
        DWORD cpu = (DWORD)((ThreadCpu(g_mainThread) - g_roundCpu) / 10000);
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
    std::vector<std::string> seeds;          // shipped files, relative to the program folder, or made
    std::string target;                      // the mutant's file name in the work folder
    std::function<void(const Context&)> prepare;   // companion files, once per run
    std::function<void(const Context&)> restore;   // companion files the reader writes to, per round
    std::function<void(const Context&, const std::string&)> run;
};

void CopyInto(const Context& c, const std::string& from, const std::string& name)
{
    WriteAll(c.work + name, ReadAll(c.prog + from));
}

KeyLayout& UsLayout()
{
    static KeyLayout us;
    static bool made = false;
    if (!made) { BuildUsLayout(us); made = true; }
    return us;
}

void WalkKbSet(CKbTrainFile& f)
{
    WCHAR out[512];
    char chars[KBTRAIN_LESSON_CHARS_ROOM + 1];
    int lessons = f.GetLessonCount();
    for (int i = 0; i < lessons && i < 64; ++i) {
        f.GetPracticeText(i, out, 200, i & 1, i & 2);
        int group = 0;
        f.GetLessonChars(chars, i, TRUE, &group, i & 1);
        CString s;
        f.GetLessonName(i, s);
        f.GetLessonTips(i, s);
        f.GetLessonTiming(i);
    }
}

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
    if (!f.Load(textPath.c_str())) return std::string();
    KbTrainHeader h;
    const KbTrainLesson* lessons = f.GetHeader(&h);
    std::string b((const char*)&h, sizeof h);
    b.append((const char*)lessons, sizeof(KbTrainLesson) * h.LessonCount);
    return b;
}

void RunImeSet(const std::string& itf)
{
    CImeTrainFile f;
    BOOL own = FALSE;
    if (f.Load(itf.c_str(), TRUE, &own)) {
        WCHAR out[512];
        for (int i = 0; i < f.GetLessonCount() && i < 64; ++i) {
            f.GetPracticeText(i, out, 200, i & 1);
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
    if (!f.Open(path.c_str())) return;
    std::vector<BYTE> record(f.GetRecordSize());
    if (f.MoveFirst()) {
        int guard = 0;
        do f.GetRecord(record.data());
        while (f.MoveNext() && ++guard < 100000);
    }
    f.MoveLast();
    f.GetRecord(record.data(), TRUE);
    while (!f.IsAtFirst() && f.MovePrev()) f.GetRecord(record.data());
    f.MoveTo((int)f.m_nCount / 2);
    f.GetRecord(record.data());
    f.Close();
}

std::string RecordFileBytes(const char* tag, DWORD version, size_t recordSize, int records)
{
    RecordFileHeader h = {};
    strncpy(h.Tag, tag, sizeof h.Tag - 1);
    h.Version = version;
    h.RecordCount = (DWORD)records;
    std::string b(RecordFileHeader::DataOffset, '\0');
    memcpy(&b[0], &h, sizeof h);
    for (int i = 0; i < records; ++i) {
        std::string r(recordSize, '\0');
        r[0] = i == 1 ? RECORD_DELETED : RECORD_LIVE;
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
    CreateDirectoryA((c.work + "skin").c_str(), nullptr);
    for (const char* b : kSkinBitmaps) CopyInto(c, std::string("skin\\Lagoon\\") + b, std::string("skin\\") + b);
    CopyInto(c, "skin\\Lagoon\\skin.ini", "skin\\skin.ini");
}

void RunSkin(const Context& c)
{
    SkinAspect a;
    a.LoadDefaults();
    if (!a.LoadSkin((c.work + "skin\\skin.ini").c_str())) a.LoadDefaults();
}

std::vector<Reader> Readers()
{
    std::vector<Reader> r;
    r.push_back({"kb-text", {"Tutorial\\English.btf", "Tutorial\\Numpad.btf"}, "set.btf", nullptr, nullptr,
                 [](const Context&, const std::string& p) { RunKbSet(p, nullptr); }});
    r.push_back({"kb-binary", {"@binary:Tutorial\\English.btf", "@binary:Tutorial\\Numpad.btf"}, "set.btf", nullptr,
                 nullptr, [](const Context&, const std::string& p) { RunKbSet(p, nullptr); }});
    r.push_back({"kbl", {"KBLayout\\English US.kbl", "KBLayout\\English Dvorak.kbl"}, "layout.kbl",
                 [](const Context& c) { CopyInto(c, "Tutorial\\English.btf", "English.btf");
                                        CopyInto(c, "Tutorial\\Numpad.btf", "Numpad.btf"); },
                 nullptr,
                 [](const Context& c, const std::string& p) {
                     KeyLayoutHeader h;
                     IsKeyLayoutFile(p.c_str(), &h);
                     static KeyLayout layout;
                     CKeyLayoutReader reader;
                     if (!reader.Read(p.c_str(), layout)) return;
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
                 {"TestText\\Chinese 04 - Tao Hua Yuan Ji (classical, medium).txt", "TestText\\Chinese 06 - Lou Shi Ming (classical, medium) (Unicode).txt",
                  "TestText\\English 05 - Gettysburg Address and Declaration (medium).txt", "TestText\\English 10 - Numbers and Symbols (hard).txt",
                  "TestText\\Mixed 01 - Office Notes (medium).txt"},
                 "text.txt", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     CTypingContent content;
                     if (!content.m_testFile.Load(p.c_str())) return;
                     CString title;
                     for (int mode = 0; mode < 3; ++mode) content.LoadTestText(2000, mode, title);
                     content.ClassifyText();
                 }});
    r.push_back({"code-table", {"IMECodeTips\\\xCE\xE5\xB1\xCA" "86\xB0\xE6.ct"}, "table.ct", nullptr, nullptr,
                 [](const Context& c, const std::string& p) {
                     CTypingContent content;
                     if (!content.LoadCodeTable(p.c_str())) return;
                     if (!content.m_testFile.Load((c.prog + "TestText\\Mixed 01 - Office Notes (medium).txt").c_str())) return;
                     CString title;
                     if (!content.LoadTestText(60, 0, title)) return;
                     for (int i = 0; i < 60; ++i) {
                         char codes[CODETIP_CODES_ROOM];
                         WCHAR phrase[CODETIP_PHRASE_ROOM];
                         int codeLen = 0, phraseLen = 0;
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
                     static WCHAR out[4097];
                     for (const char* set : {"asdf", "asdfjkl;", " ", "etaoinshrdlu", "\xD6\xD0\xB9\xFA"})
                         content.GenerateWords(set, out, 4096, TRUE);
                 }});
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
                     for (int id = 0; id < 70000; id += 331) res.GetString(s, id, "x");
                     for (int id = 51000; id < 51100; ++id) res.GetString(s, id);
                 }});
    r.push_back({"quillet-table", {"IMECodeTips\\\xCE\xE5\xB1\xCA" "86\xB0\xE6.ct"}, "quillet.ct", nullptr, nullptr,
                 [](const Context&, const std::string& p) {
                     quillet::Module m(quillet::WindowsAnsiCodePage());
                     m.LoadFile(p.c_str());
                     char codes[64];
                     for (const char* w : {"\xD6\xD0", "\xD6\xD0\xB9\xFA", "a", "\xB5\xC4", ""}) m.GetWordCode(w, codes);
                     const char keys[] = "abcd\bekhk\x1b" "ca\r5 trnt";
                     char code[QUILLET_CODE_BUFFER];
                     static char room[QUILLET_MAX_CANDIDATES][QUILLET_CANDIDATE_BUFFER];
                     char* candidates[QUILLET_MAX_CANDIDATES];
                     for (int i = 0; i < QUILLET_MAX_CANDIDATES; ++i) candidates[i] = room[i];
                     code[0] = 0;
                     int count = 0;
                     for (const char* k = keys; *k; ++k) m.FeedKey((unsigned char)*k, code, candidates, &count);
                 }});
    return r;
}

// The bytes of a seed: a shipped file, or a file made from one.
std::string SeedBytes(const Context& c, const std::string& seed)
{
    if (seed.rfind("@binary:", 0) == 0) {
        CopyInto(c, seed.substr(8), "seed-text.btf");
        return BinaryFromText(c.work + "seed-text.btf");
    }
    if (seed.rfind("@user:", 0) == 0) return RecordFileBytes("USEINFO", CUserInfoFile::Version, sizeof(UserRecord), atoi(seed.c_str() + 6));
    if (seed.rfind("@user-old:", 0) == 0) return RecordFileBytes("USEINFO", CUserInfoFile::OldVersion, sizeof(UserRecord), atoi(seed.c_str() + 10));
    if (seed.rfind("@action:", 0) == 0) return RecordFileBytes("ACTION", 256, sizeof(ActionRecord), atoi(seed.c_str() + 8));
    return ReadAll(c.prog + seed);
}

std::string TargetFor(const Reader& r, const std::string& seed)
{
    if (r.target != "@skin") return r.target;
    return "skin\\" + seed.substr(seed.find_last_of('\\') + 1);
}

std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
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

    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(OnCrash);
    signal(SIGABRT, OnAbort);
    std::set_terminate([] { OnAbort(0); });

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
        g_savePrefix = c.work + "..\\warm-up-" + reader->name;
        if (reader->restore) reader->restore(c);
        WriteAll(g_mutantPath, seeds[0]);
        reader->run(c, g_mutantPath);
    }
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_mainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));

    if (replay) {
        // A skin bitmap takes the name its saved mutant ends with.
        std::string target = TargetFor(*reader, reader->seeds[0]);
        for (const std::string& s : reader->seeds) {
            std::string t = TargetFor(*reader, s), base = t.substr(t.find_last_of('\\') + 1);
            std::string file = argv[3];
            if (file.size() >= base.size() && file.compare(file.size() - base.size(), base.size(), base) == 0) target = t;
        }
        std::string mutant = ReadAll(argv[3]);
        g_mutantPath = c.work + target;
        g_savePrefix = c.work + "..\\replay-" + reader->name;
        if (reader->restore) reader->restore(c);
        WriteAll(g_mutantPath, mutant);
        DWORD t = GetTickCount();
        BeginRound();
        reader->run(c, g_mutantPath);
        EndRound();
        printf("%s: replayed %s in %lu ms\n", reader->name, argv[3], GetTickCount() - t);
        return 0;
    }

    const DWORD seconds = (DWORD)atoi(argv[2]);
    const unsigned long long seed = strtoull(argv[3], nullptr, 10);
    Rng rng{seed * 0x9E3779B97F4A7C15ull + 1};
    const DWORD begin = GetTickCount();
    unsigned long long rounds = 0;
    while (GetTickCount() - begin < seconds * 1000) {
        size_t which = rng.below(seeds.size());
        std::string target = TargetFor(*reader, reader->seeds[which]);
        std::string mutant = seeds[which];
        Mutate(mutant, rng);
        g_mutantPath = c.work + target;
        char prefix[64];
        snprintf(prefix, sizeof prefix, "-%llu-%llu-", seed, rounds);
        g_savePrefix = c.work + "..\\" + reader->name + prefix + target.substr(target.find_last_of('\\') + 1);
        if (reader->restore) reader->restore(c);
        WriteAll(g_mutantPath, mutant);
        BeginRound();
        reader->run(c, g_mutantPath);
        EndRound();
        // The skin's bitmaps go back to their shipped bytes for the next round.
        if (reader->target == "@skin") WriteAll(g_mutantPath, seeds[which]);
        ++rounds;
    }
    printf("%s: %llu mutants, no crash, no hang (seed %llu, %lu s)\n", reader->name, rounds, seed, seconds);
    return 0;
}
