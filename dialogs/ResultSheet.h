// The end of an exercise after the desk has completed its record: the figures, grade and comment
// of the result page, the result sheet with its buttons, saving the typed text of free typing,
// storing the record in action.dat, and what the user chose to do next. The desk's results service
// (DeskResults.h) runs RunResultSheet once an exercise has ended, and the desk starts what
// ApplyNextStep decides.
#pragma once
#include "ResultPage.h"
#include "KeyDelayPage.h"
#include "../app/RecordFile.h"
#include "../desk/shell/ResultMath.h"

class CTypingContent;

struct ResultSheetInput {
    ActionRecord* record = nullptr;     // completed: duration, strokes, correct strokes, delays
    UserRecord* user = nullptr;
    CTypingContent* content = nullptr;
    int deskMode = 0;                   // 1 tutorial, 2 test or free typing, 3 review, 4 game
    int reason = 0;                     // EndReason
    CWnd* desk = nullptr;               // parent of the sheet, target of the print request
    CActionFile* actionFile = nullptr;  // where a saved result goes
    // Asks for the file the typed text of free typing goes to; FALSE when cancelled. NULL: the
    // save-file dialog.
    BOOL (*askTextPath)(CWnd* owner, CString& path) = nullptr;
    // Runs the sheet and answers how it closed. NULL: the sheet runs modally.
    INT_PTR (*runSheet)(CSheetDlg& sheet) = nullptr;
};

struct ResultSheetOutcome {
    INT_PTR sheetResult = IDCANCEL;
    int choice = CHOICE_AGAIN;
    bool recordSaved = false;
    bool textSaved = false;
};

// The comment kind of a mode and content type.
CommentKind CommentKindOf(int deskMode, int contentType);
// The grade and comment of a completed record (the previous result read from the action file in
// tutorials and tests only).
int EvaluateResult(const ActionRecord& record, const UserRecord& user, bool english, int deskMode, int reason,
                   CActionFile* actionFile, CString& comment);
// Fills a result page with the figures of a record.
void FillResultFigures(CResultPage& page, const ActionRecord& record, const UserRecord& user, bool english);

ResultSheetOutcome RunResultSheet(const ResultSheetInput& in);
// The session ends while a result sheet runs: the record is stored now when its save box is
// ticked, and the "always recommend" box goes into the user record, as closing the sheet would do;
// closing it afterwards does not store the record again. Nothing without a running sheet.
void StoreShownResultSheet();

// The desk's answer to WM_PRINTRESULT and WM_PRINTREPORT: 1. The print preview comes with the
// printed reports; until then the requests do nothing.
LRESULT OnPrintRequest(UINT msg, WPARAM wParam, LPARAM lParam);

// What the desk starts after the sheet. The user-record changes of the choice are made here
// (comprehensive training, tutorial lesson).
NextStep ApplyNextStep(int deskMode, int choice, int nextLessonIndex, UserRecord& user);

// Process-wide memory of the sheet: the page last shown and the last choice.
int& LastResultPage();
int& LastResultChoice();
