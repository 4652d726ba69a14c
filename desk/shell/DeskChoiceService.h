// The choice dialogs live with the dialogs, above the desk: the application hands the desk a
// service that runs them. The desk says what each dialog starts from and acts on the answer; the
// dialogs edit the desk's user record themselves (folders, lesson files, tabs, the view). Without
// a service the Tutorial and Examine commands do nothing and no description is shown.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>

class CTypingDeskWnd;
class CImeKeyboardWnd;
class CViewHostWnd;

// The lesson choice: what it opens on, and the answer after OK.
struct LessonChoiceRequest {
    POINT anchor{-1, -1};           // the dialog's top-right corner, screen coordinates
    int tab = 1;                    // UserRecord::Tutorial_FileIndex
    int lesson = 0;                 // UserRecord::Train_Lesson
    BOOL comprehensive = FALSE;     // UserRecord::ColligateTrain
    BOOL openSound = TRUE;
    CImeKeyboardWnd* keyboard = nullptr;
    CViewHostWnd* viewHost = nullptr;
    DWORD layoutType = 0;           // the keyboard's layout type
};
struct LessonChoiceAnswer {
    CString file;                   // empty when nothing was chosen
    int lesson = -1;
    BOOL comprehensive = FALSE;
};

// The test-text choice.
struct TestTextChoiceRequest {
    POINT anchor{-1, -1};
    int tab = 1;                    // UserRecord::TestFile_PathIndex
};

class CDeskChoiceService {
public:
    virtual ~CDeskChoiceService() = default;
    // Each runs its dialog modally over the desk and answers IDOK or IDCANCEL.
    virtual INT_PTR ChooseLesson(CTypingDeskWnd& desk, const LessonChoiceRequest& request,
                                 LessonChoiceAnswer& answer) = 0;
    // path: a text file, "$FREETYPING$" or empty.
    virtual INT_PTR ChooseTestText(CTypingDeskWnd& desk, const TestTextChoiceRequest& request, CString& path) = 0;
    // The description of a lesson set; alwaysShow is the box's state, in and out.
    virtual void ShowTutorialDescription(CTypingDeskWnd& desk, const char* text, BOOL& alwaysShow) = 0;
};
