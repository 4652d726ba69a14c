// The result sheet of a running Keyloom, worked from the test's process: found among the
// program's windows, its figures and comment read from the result page's controls, a next-step
// choice and the save box clicked, and the sheet closed with its Close (or OK) button, all with
// real mouse clicks (SendInput).
#pragma once
#include "KeyloomProcess.h"
#include <string>

// Control ids of the result page.
enum {
    RESULT_ACCURACY = 1081, RESULT_TOTAL = 1082, RESULT_GROSS = 1083, RESULT_NET = 1084,
    RESULT_DURATION = 1021, RESULT_ERROR_HITS = 1193,
    RESULT_AGAIN = 1098, RESULT_NEXT_LESSON = 1099, RESULT_COMPREHENSIVE = 1100, RESULT_DESK = 1101,
    RESULT_ALWAYS = 1102, RESULT_SAVE = 1141, RESULT_COMMENT = 2000,
};
// Next-step choices as the page numbers them.
enum { SHEET_AGAIN = 0, SHEET_COMPREHENSIVE = 1, SHEET_NEXT_LESSON = 2, SHEET_DESK = 3 };

struct ResultSheetView {
    HWND sheet = nullptr, page = nullptr;
    std::string accuracy, grossSpeed, netSpeed, total, duration, errorHits, comment;
    int choice = -1;                 // the radio button checked
    bool save = false, always = false;
    int pages = 0;                   // tabs of the sheet (1 without the key-delay page)
    bool okShown = false, extraShown = false;
    std::string okText, closeText, extraText;
    bool answered = false;           // AnswerResultSheet: the choice, the box and Close all took
    std::string failure;             // AnswerResultSheet: the step that did not take, and what lay under it
};

// Waits for the sheet (the program's top-level window titled "Result").
HWND WaitForResultSheet(const KeyloomProcess& run, DWORD ms = 15000);
ResultSheetView ReadResultSheet(HWND sheet);
// Clicks the radio button of a choice; true when it is then checked.
bool PickResultChoice(HWND sheet, int choice);
// Clicks the save box until it shows the state wanted.
bool SetResultSaved(HWND sheet, bool save);
// The same for a check box of the result page by its control id (RESULT_ALWAYS, say).
bool SetResultBox(HWND sheet, int control, bool on);
// Clicks Close (IDCANCEL) or OK, and waits until the sheet is gone.
bool CloseResultSheet(HWND sheet, bool ok = false);
// The usual answer: wait for the sheet, read it, pick the choice, close it.
ResultSheetView AnswerResultSheet(const KeyloomProcess& run, int choice, bool save = true);
