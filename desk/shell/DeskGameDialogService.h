// The game chooser and the game settings sheet live with the dialogs, above the desk: the
// application hands the desk a service that runs them, as it does for the result sheet. Without
// one the Game and Game settings commands do nothing.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>

class CTypingDeskWnd;

// What the Game command gives the chooser besides the desk's keyboard, view host and user.
struct GameChoiceRequest {
    BYTE fileSlot = 0;          // the lesson file to preselect, 1..3 (0 means 1)
    int lesson = 0;             // the lesson to preselect in it
    DWORD keyboardType = 0;     // the layout type every keyboard lesson set must be made for
    POINT anchor{-1, -1};       // the chooser's top-right corner in screen coordinates
    CString appFolder;          // the program folder, ending with a backslash
};

// What the user chose.
struct GameChoice {
    CString file;               // the lesson file
    int viewId = 0;             // the game's view id
    int lesson = -1;            // the lesson in the file
};

class CDeskGameDialogService {
public:
    virtual ~CDeskGameDialogService() = default;
    // Runs the game chooser modally over the desk; TRUE when a game and a lesson were chosen (the
    // user record then holds the chosen file's slot).
    virtual BOOL ChooseGame(CTypingDeskWnd& desk, const GameChoiceRequest& request, GameChoice& choice) = 0;
    // Runs the game settings sheet modally over the desk; TRUE after OK, when the user record holds
    // the new game settings.
    virtual BOOL EditGameSettings(CTypingDeskWnd& desk) = 0;
};
