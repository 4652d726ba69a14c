// The desk's game dialogs service: the game chooser over the desk's keyboard, view host and user
// record, and the game settings sheet (the settings page alone, captioned "Game setting"). The
// application installs it into the desk when the main frame is made.
#pragma once
#include "../../desk/shell/DeskGameDialogService.h"

class CDialog;

class CGameDialogService : public CDeskGameDialogService {
public:
    BOOL ChooseGame(CTypingDeskWnd& desk, const GameChoiceRequest& request, GameChoice& choice) override;
    BOOL EditGameSettings(CTypingDeskWnd& desk) override;

    // How the dialogs run (NULL: modally); tests drive them through it.
    INT_PTR (*m_pfnRunDialog)(CDialog& dialog) = nullptr;
};

// The service the program uses.
CGameDialogService& DeskGameDialogService();
