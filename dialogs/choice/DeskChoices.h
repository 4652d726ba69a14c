// The desk's choice service: the lesson choice, the test-text choice and the tutorial
// description over the desk, with the desk's skin object, strings and user record and the
// program's folder and interface sounds. Start-up installs it into the desk after login.
#pragma once
#include "ChoiceContext.h"
#include "../../desk/shell/DeskChoiceService.h"

class CChoiceDialogService : public CDeskChoiceService {
public:
    INT_PTR ChooseLesson(CTypingDeskWnd& desk, const LessonChoiceRequest& request, LessonChoiceAnswer& answer) override;
    INT_PTR ChooseTestText(CTypingDeskWnd& desk, const TestTextChoiceRequest& request, CString& path) override;
    void ShowTutorialDescription(CTypingDeskWnd& desk, const char* text, BOOL& alwaysShow) override;

    // What the dialogs of this desk work with.
    static ChoiceContext ContextFor(CTypingDeskWnd& desk);
};

// The service the program uses.
CChoiceDialogService& DeskChoiceDialogService();
