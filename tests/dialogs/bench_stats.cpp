// Benchmark of the statistics sheet (not part of the test suite; tools/stats-bench.sh runs it):
// the sheet opened on an action.dat of N exercises of eight users, in the default skin. Times:
// from the call to the painted sheet (its three pages are made and loaded then), from a tab
// click to each painted page, and the history's and rank's reload on another list choice; the
// process's peak memory before and after.
//     bench_stats.exe RECORDS
#include "DialogDriver.h"
#include "StatsTestUtil.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "dialogs/stats/HistoryPage.h"
#include "dialogs/stats/RankPage.h"
#include "dialogs/stats/StatLoad.h"
#include "dialogs/stats/StatisticsSheet.h"
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace stats_test;

namespace {
CDeskApp g_app;

double NowMs()
{
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return t.QuadPart * 1000.0 / f.QuadPart;
}

SIZE_T PeakMemoryKb()
{
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PeakWorkingSetSize / 1024;
}

// Writes the file in slices, so that making it costs no memory of its own.
bool MakeActionFile(const std::string& path, int count)
{
    const int types[] = {10, 11, 20, 30, 30, 31, 32, 99, 33, 30};
    std::vector<ActionRecord> slice;
    DeleteFileA(path.c_str());
    {
        CActionFile file;
        if (!file.Create(path.c_str())) return false;
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    SetFilePointer(h, 0, nullptr, FILE_END);
    for (int i = 0; i < count;) {
        slice.clear();
        for (int k = 0; k < 2048 && i < count; ++k, ++i) {
            const DWORD strokes = 100 + static_cast<DWORD>((i * 37) % 900);
            slice.push_back(Record(1 + i % 8, types[(i / 8) % 10], strokes, strokes - (i % 13), 1000 * (30 + (i * 7) % 270),
                                   i / 50, "TestText\\English 01.txt", "Lesson"));
        }
        DWORD written = 0;
        if (!WriteFile(h, slice.data(), static_cast<DWORD>(slice.size() * sizeof(ActionRecord)), &written, nullptr)) {
            CloseHandle(h);
            return false;
        }
    }
    CloseHandle(h);
    return true;
}

// Paints every window of the sheet that waits for it, at once (the sheet's thread does it).
void PaintNow(HWND box) { RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

BOOL CALLBACK FindShownDialog(HWND h, LPARAM l)
{
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (IsWindowVisible(h) && lstrcmpA(cls, "#32770") == 0) *reinterpret_cast<HWND*>(l) = h;
    return *reinterpret_cast<HWND*>(l) == nullptr;
}

CSheetDlg* g_sheet = nullptr;
}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : 1000;
    TempDir dir;
    const std::string actionPath = dir.file("action.dat"), userPath = dir.file("user.dat");
    std::vector<UserRecord> people;
    for (int id = 1; id <= 8; ++id) people.push_back(User(id, ("User " + std::to_string(id)).c_str()));
    if (!MakeActionFile(actionPath, count) || !WriteUserFile(userPath, people)) {
        printf("could not make the files\n");
        return 1;
    }
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    g_app.m_aspect.LoadDefaults();
    const std::string skin = dir.path() + "Lagoon\\";
    if (CopyTree(KL_DEFAULT_SKIN_DIR, skin)) g_app.m_aspect.LoadSkin((skin + "skin.ini").c_str());
    CStringRes strings;
    strings.Open(KL_PROGRAM_FOLDER "\\SysDat\\gbo_StringRes.txt");

    CActionFile actions;
    CUserInfoFile users;
    const double openStart = NowMs();
    if (!actions.Open(actionPath.c_str()) || !users.Open(userPath.c_str())) return 1;
    const double fileOpen = NowMs() - openStart;
    const SIZE_T memoryBefore = PeakMemoryKb();

    StatisticsSheetInput in;
    in.actionFile = &actions;
    in.userFile = &users;
    in.user = &people[0];
    in.strings = &strings;
    in.aspect = &g_app.m_aspect;
    in.runSheet = [](CSheetDlg& sheet) {
        g_sheet = &sheet;
        return sheet.DoModal();
    };
    double painted = 0, pages[3] = {0, 0, 0}, historyReload = 0, rankReload = 0;
    const double start = NowMs();
    const DWORD self = GetCurrentThreadId();
    std::thread driver([&] {
        // The sheet looked for every millisecond, and painted at once when it shows.
        HWND box = nullptr;
        for (int i = 0; i < 20000 && !box; ++i) {
            EnumThreadWindows(self, FindShownDialog, reinterpret_cast<LPARAM>(&box));
            if (!box) Sleep(1);
        }
        if (!box) return;
        PaintNow(box);
        painted = NowMs() - start;
        Sleep(300);
        for (int index : {1, 2, 0}) {
            CSheetPage* page = g_sheet->GetPage(index);
            const double t = NowMs();
            SendMessageA(box, WM_TABSELECT, static_cast<WPARAM>(reinterpret_cast<INT_PTR>(page)), 0);
            PaintNow(box);
            pages[index] = NowMs() - t;
            Sleep(200);
        }
        // Another data type of the history and another test kind of the rank: a new scan each.
        auto reload = [&](int index, int comboId, int item) {
            CSheetPage* page = g_sheet->GetPage(index);
            SendMessageA(box, WM_TABSELECT, static_cast<WPARAM>(reinterpret_cast<INT_PTR>(page)), 0);
            PaintNow(box);
            HWND combo = GetDlgItem(page->m_hWnd, comboId);
            const double t = NowMs();
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            PaintNow(box);
            return NowMs() - t;
        };
        historyReload = reload(1, CHistoryPage::IDC_DATA_TYPE, 2);
        rankReload = reload(2, CRankPage::IDC_TEST_KIND, 3);
        PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    });
    RunStatisticsSheet(in);
    driver.join();
    const SIZE_T memoryAfter = PeakMemoryKb();

    // What the pages' loading costs by itself, in blocks and (the reference) record by record.
    double scan[3], walk[3];
    for (int pass = 0; pass < 2; ++pass) {
        double* t = pass ? walk : scan;
        double t0 = NowMs();
        StatisticSeries series;
        if (pass) LoadStatistics(actions, 1, FALSE, series);
        else ScanStatistics(actions, 1, FALSE, series);
        t[0] = NowMs() - t0;
        std::vector<HistoryRow> rows(HISTORY_MAX_ROWS);
        t0 = NowMs();
        if (pass) LoadHistoryRows(actions, 1, 2, 5, false, "", rows.data(), HISTORY_MAX_ROWS);
        else ScanHistoryRows(actions, 1, 2, 5, false, "", rows.data(), HISTORY_MAX_ROWS);
        t[1] = NowMs() - t0;
        std::vector<RankRow> ranks(people.size());
        for (size_t i = 0; i < people.size(); ++i) MakeRankRow(people[i].UserID, people[i].UserName, ranks[i]);
        t0 = NowMs();
        if (pass) LoadRanking(actions, 30, 5, false, ranks.data(), static_cast<int>(ranks.size()));
        else ScanRanking(actions, 30, 5, false, ranks.data(), static_cast<int>(ranks.size()));
        t[2] = NowMs() - t0;
    }
    const double fileMb = (512.0 + static_cast<double>(count) * sizeof(ActionRecord)) / (1024 * 1024);
    printf("%7d records (%6.1f MB): open files %4.0f ms | painted sheet %5.0f ms | statistic %3.0f ms, history %3.0f ms, "
           "rank %3.0f ms | history reload %4.0f ms, rank reload %4.0f ms | peak memory %lu KB before, %lu KB after\n",
           count, fileMb, fileOpen, painted, pages[0], pages[1], pages[2], historyReload, rankReload,
           static_cast<unsigned long>(memoryBefore), static_cast<unsigned long>(memoryAfter));
    printf("%7d records: loading in blocks: statistic %4.0f ms, history %4.0f ms, rank %4.0f ms | record by record: "
           "%4.0f ms, %4.0f ms, %4.0f ms\n", count, scan[0], scan[1], scan[2], walk[0], walk[1], walk[2]);
    return 0;
}
