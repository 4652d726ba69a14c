// The figures, grade and comment of a finished exercise, apart from any window: what the result
// page shows, the grade against the user's standards, the lines of the comment (as string ids) and
// the comparison with the user's previous result of the same lesson.
#pragma once
#include "../../app/ActionRecord.h"
#include "../../framework/KlString.h"
#include <windows.h>
#include <vector>

class CRecordFile;

// The exercise end reasons (the argument of the desk's EndExercise).
enum EndReason {
    END_TIMEOUT = 1,
    END_STOP_TUTORIAL = 2,
    END_STOP_TEST = 3,
    END_STOP_REVIEW_GAME = 4,
    END_ALL_TYPED = 5,
    END_GAME_OVER = 6,
};

// The print requests of the result sheet, the history page and the statistics sheet to the desk.
enum { WM_PRINTRESULT = 0x4E9, WM_PRINTREPORT = 0x4EA };

// What the desk starts once the result sheet has closed.
enum NextStepAction {
    NEXT_NOTHING,        // a test or review with choice 1 or 2
    NEXT_HOME,
    NEXT_TUTORIAL,       // StartTutorial(0, 0, newView)
    NEXT_TEST,           // StartTest(0)
    NEXT_REVIEW,         // StartReview(0)
    NEXT_GAME,           // StartGame(0, 0, 1)
};
struct NextStep {
    NextStepAction action = NEXT_HOME;
    int newView = 0;           // StartTutorial's last argument
    int gameLesson = -1;       // a game's own lesson to move to (-1: keep)
};

// The string id of a reason's comment line; 0 for other values.
int EndReasonStringId(int reason);

// An average delay for the record's 16-bit delay fields: 65535 ms and more is stored as 65535
// rather than wrapping round to a short delay.
WORD SaturatedDelay(DWORD ms);

// The shortest duration the speed formulas divide by: a game can end before its first second.
enum { MIN_SPEED_DURATION_MS = 1000 };
DWORD SpeedDurationMs(DWORD durationMs);

// The figures of the result page.
struct ResultFigures {
    DWORD errors = 0;          // strokes - correct strokes
    DWORD factor = 5;          // error factor as used (0 read as 5)
    DWORD errorHits = 0;       // errors x factor, unsigned 32-bit
    double accuracy = 0;       // percent, as shown ("%.2f %%")
    int grossSpeed = 0;        // characters (or words) per minute
    int netSpeed = 0;
    bool wordsPerMinute = false;
    UINT durationSeconds = 1;  // at least 1
};
ResultFigures ComputeResultFigures(DWORD strokes, DWORD correct, DWORD durationMs, BYTE errorFactor,
                                   bool wordsPerMinute);

// The grade standards of one kind of content: characters per minute and percent.
struct GradeStandard {
    DWORD pass = 0, fullmark = 0;
    int passAccuracy = 0;
};

// The user's previous result of the same lesson, for the comparison lines.
struct PreviousResult {
    DWORD strokes = 0, correct = 0, durationMs = 0;
};

// What the comment is made of.
enum CommentKind {
    COMMENT_FREE_TYPING,    // end line, speed line, speed comparison
    COMMENT_REVIEW_GAME,    // end line, speed line, accuracy line
    COMMENT_TUTORIAL_TEST,  // end line, speed line, accuracy line, speed and accuracy comparison
};

struct GradeResult {
    int grade = 0;                 // 0..5
    std::vector<int> lines;        // string ids, 0 for an empty line
};

// Whole characters per minute (unsigned integer division, duration at least 1000 ms).
DWORD WholeSpeed(DWORD strokes, DWORD durationMs);
// Accuracy in percent (single precision): 100 for free typing, else correct x 100 / strokes.
float GradeAccuracy(DWORD strokes, DWORD correct, bool freeTyping);
// Grade and the speed line's id from the speed alone.
int SpeedGrade(DWORD speed, const GradeStandard& std, int* lineId);
// The cap the accuracy puts on the grade (5 = none) and the accuracy line's id.
int AccuracyCap(float accuracy, int passAccuracy, int* lineId);

GradeResult EvaluateGrade(int reason, CommentKind kind, DWORD strokes, DWORD correct, DWORD durationMs,
                          const GradeStandard& std, const PreviousResult* previous);

// The comment's text: the lines' strings joined with line feeds (empty for id 0).
CString JoinCommentLines(const std::vector<int>& lines, CString (*lookup)(int id));

// From the last record backwards, the first live record of the same user and lesson; FALSE when
// there is none. The file's position is moved.
BOOL FindPreviousRecord(CRecordFile& file, const ActionRecord& record, ActionRecord& previous);
