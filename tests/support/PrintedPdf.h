// The PDF printer of a test that prints (kl_add_test ... PRINTER): its output folder emptied, the
// one PDF of a print job waited for and read back with pdfinfo and pdftotext (its pages turned
// into pictures beside the screenshots), and the system's print and page setup dialogs over a
// print preview answered with real clicks and keys. The preview may be this process's window or
// the program's.
#pragma once
#ifdef KL_PRINT_OUT_DIR
#include "DialogDriver.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <dlgs.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> PdfFiles()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((std::string(KL_PRINT_OUT_DIR) + "\\*.pdf").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

inline void ClearPdfFolder()
{
    CreateDirectoryA(KL_PRINT_OUT_DIR, nullptr);
    for (const std::string& n : PdfFiles()) DeleteFileA((std::string(KL_PRINT_OUT_DIR) + "\\" + n).c_str());
    for (const char* n : {"\\info.txt", "\\text.txt", "\\done.flag"}) DeleteFileA((std::string(KL_PRINT_OUT_DIR) + n).c_str());
}

// Runs a shell script on the machine (outside Wine). Wine does not wait for such a process, so
// the script marks its end with a file that is waited for.
inline bool RunUnixScript(const std::string& script, DWORD ms)
{
    const std::string dir = KL_PRINT_OUT_DIR, done = dir + "\\done.flag";
    DeleteFileA(done.c_str());
    std::string body = script + "\necho ok > '" + std::string(KL_PRINT_OUT_UNIX) + "/done.flag'\n";
    std::ofstream(dir + "\\job.sh", std::ios::binary) << body;
    std::string line = "/bin/sh " + std::string(KL_PRINT_OUT_UNIX) + "/job.sh";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(100);
    }
    return false;
}

struct PrintedPdf {
    std::string name;       // in the output folder
    std::string text;       // pdftotext
    std::string info;       // pdfinfo
    int pages = 0;
    std::string pageSize;   // "595 x 842 pts"
    int rotation = 0;       // degrees the page is turned when shown
    // The paper as it lies: landscape when wider than high once turned.
    bool Landscape() const
    {
        const bool wide = pageSize == "842 x 595 pts";
        return (rotation % 180 == 0) ? wide : !wide;
    }
};

// The one PDF the printer writes, once its job is done: its text and facts, and its pages as
// pictures beside the screenshots (shotName-N.png).
inline PrintedPdf WaitForPdf(const std::string& shotName)
{
    PrintedPdf pdf;
    for (int i = 0; i < 600 && PdfFiles().empty(); ++i) Sleep(100);
    std::vector<std::string> files = PdfFiles();
    if (files.size() != 1) return pdf;
    std::string shots = KL_PRINT_OUT_UNIX;
    shots = shots.substr(0, shots.rfind("/print-out/")) + "/screenshots/" + shotName;
    const std::string script =
        "cd '" + std::string(KL_PRINT_OUT_UNIX) + "' || exit 1\n"
        "while LC_ALL=C lpstat -o '" KL_PRINT_QUEUE "' 2>/dev/null | grep -q .; do sleep 0.2; done\n"
        "f='" + files[0] + "'\n"
        "pdfinfo \"$f\" > info.txt 2>&1\n"
        "pdftotext -layout \"$f\" text.txt\n"
        "mkdir -p \"$(dirname '" + shots + "')\"\n"
        "pdftoppm -png -r 60 \"$f\" '" + shots + "'\n";
    if (!RunUnixScript(script, 60000)) return pdf;
    pdf.name = files[0];
    pdf.info = TempDir::read(std::string(KL_PRINT_OUT_DIR) + "\\info.txt");
    pdf.text = TempDir::read(std::string(KL_PRINT_OUT_DIR) + "\\text.txt");
    const size_t p = pdf.info.find("Pages:");
    if (p != std::string::npos) pdf.pages = atoi(pdf.info.c_str() + p + 6);
    const size_t s = pdf.info.find("Page size:");
    if (s != std::string::npos) {
        size_t b = pdf.info.find_first_not_of(' ', s + 10), e = pdf.info.find(" pts", b);
        if (e != std::string::npos) pdf.pageSize = pdf.info.substr(b, e + 4 - b);
    }
    const size_t r = pdf.info.find("Page rot:");
    if (r != std::string::npos) pdf.rotation = atoi(pdf.info.c_str() + r + 9);
    return pdf;
}

struct OwnedDialogSearch {
    HWND owner, found;
};
inline BOOL CALLBACK FindOwnedDialog(HWND h, LPARAM lp)
{
    auto* s = reinterpret_cast<OwnedDialogSearch*>(lp);
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") || !IsWindowVisible(h) || GetWindow(h, GW_OWNER) != s->owner) return TRUE;
    s->found = h;
    return FALSE;
}

// A visible dialog owned by the window (the system's print or page setup dialog over a preview),
// waited for; NULL after ms.
inline HWND WaitForOwnedDialog(HWND owner, DWORD ms = 15000)
{
    OwnedDialogSearch search{owner, nullptr};
    for (DWORD waited = 0; waited < ms; waited += 50) {
        EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            Sleep(400);
            return search.found;
        }
        Sleep(50);
    }
    return nullptr;
}

// The system's print dialog over the preview: Pages from .. to when asked, then OK.
inline void AnswerPrintDialog(HWND box, int from = 0, int to = 0)
{
    HWND print = WaitForOwnedDialog(box);
    ASSERT_TRUE(print) << "no print dialog";
    if (from > 0) {
        ClickOn(GetDlgItem(print, rad3));
        for (auto [id, value] : {std::pair<int, int>{edt1, from}, std::pair<int, int>{edt2, to}}) {
            HWND edit = GetDlgItem(print, id);
            ASSERT_TRUE(edit) << "no page edit " << id;
            ClickOn(edit);
            Key(VK_END);
            for (int i = 0; i < 4; ++i) Key(VK_BACK);
            Key(static_cast<WORD>('0' + value));
        }
    }
    ClickOn(GetDlgItem(print, IDOK));
    // The print dialog is gone once printing has started.
    for (int i = 0; i < 100 && IsWindow(print) && IsWindowVisible(print); ++i) Sleep(100);
}

inline void AnswerPageSetup(HWND box)
{
    HWND setup = WaitForOwnedDialog(box);
    ASSERT_TRUE(setup) << "no page setup dialog";
    ClickOn(GetDlgItem(setup, IDOK));
    for (int i = 0; i < 50 && IsWindow(setup) && IsWindowVisible(setup); ++i) Sleep(100);
    Sleep(300);
}
#endif
