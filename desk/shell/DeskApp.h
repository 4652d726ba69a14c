// CDeskApp: the application object up to the layer of the desk, start-up left out. It owns the
// skin object and the practice content the services point to, installs what this layer gives the
// ones below (the skinned message box, the games' link into the desk), routes every message past
// the desk's keyboard, applies the user's look and reads the strings, word list and tips. The
// program's application object (CTypingApp, startup/) derives from it; the tests of the desk,
// the games and the dialogs make one as theirs. Windows reach it as the services
// (GetAppServices, app/AppServices.h).
#pragma once
#include "../../app/AppServices.h"
#include "../content/TypingContent.h"
#include "../../skin/TypingAspect.h"
#include "../../skin/dialogs/SkinMessageService.h"
#include "../../games/GameWnd.h"

class CImeKeyboardWnd;

class CDeskApp : public CAppServices {
public:
    CDeskApp();
    ~CDeskApp() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL ApplyUserLook(BOOL loadSkin);
    // The desk of the main frame and its keyboard; NULL while there is no main frame object.
    CTypingDeskWnd* GetTypingDesk() const override;
    CImeKeyboardWnd* GetKeyboardWnd() const;
    BOOL LoadTextResources() override;

    CTypingContent m_content;
    CTypingAspect m_aspect;

protected:
    // The owner of messages shown while the login dialog is up (none before it exists).
    virtual CWnd* LoginDialogWnd() const { return nullptr; }

private:
    // The games' calls into the desk, through GetTypingDesk.
    class CDeskLink : public CGameDeskLink {
    public:
        explicit CDeskLink(CDeskApp& app) : m_app(app) {}
        void ChargeMissDelay(int textPos, int milliseconds) override;
        void OnGameOver() override;
    private:
        CDeskApp& m_app;
    };

    CSkinMessageService m_messageBox;   // the box of every message
    CDeskLink m_deskLink{*this};
};
