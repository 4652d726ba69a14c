// The desk's choice service: the lesson choice, the test-text choice and the tutorial
// description over the desk, on the desk's user record. Start-up installs it into the desk when
// the main frame is made, with the skin object, the strings, the program folder and the sounds.
#pragma once
#include "ChoiceContext.h"
#include "../../desk/shell/DeskChoiceService.h"

class CChoiceDialogService : public CDeskChoiceService {
public:
    INT_PTR ChooseLesson(CTypingDeskWnd& desk, const LessonChoiceRequest& request, LessonChoiceAnswer& answer) override;
    INT_PTR ChooseTestText(CTypingDeskWnd& desk, const TestTextChoiceRequest& request, CString& path) override;
    void ShowTutorialDescription(CTypingDeskWnd& desk, const char* text, BOOL& alwaysShow) override;

    // Everything but the user, which is the desk's.
    ChoiceContext m_context;

private:
    ChoiceContext ContextFor(CTypingDeskWnd& desk) const;
};
