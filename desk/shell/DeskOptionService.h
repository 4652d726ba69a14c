// The option sheets of the desk live with the dialogs, above it: the application hands the desk a
// service that runs them on the desk's user record. The desk does what comes around a sheet
// (what to pass, the pause, what OK restarts and applies); without a service installed the
// option commands do nothing.
#pragma once
#include <windows.h>

class CTypingDeskWnd;

// The option sheet of a running tutorial, test or review.
struct ExerciseOptionRequest {
    int mode = 0;               // DESK_MODE_TUTORIAL, DESK_MODE_TEST or DESK_MODE_REVIEW
    int contentType = 0;        // of the loaded content
    BOOL begun = FALSE;         // the exercise has begun: its group of the typing page is locked
    BOOL contentFont = FALSE;   // the content brings its own font: the input-method face is locked
    BOOL gameView = FALSE;      // a review shown in a game: the game's settings instead of the view
};

class CDeskOptionService {
public:
    virtual ~CDeskOptionService() = default;
    // Runs the sheet modally over the desk's user record (which OK writes); IDOK, IDCANCEL, or
    // -1 when it could not open. Each sheet opens on the page last confirmed in this run.
    virtual INT_PTR RunExerciseOptions(CTypingDeskWnd& desk, const ExerciseOptionRequest& request) = 0;
    // The configuration sheet: skin colour, configuration, typing, view and game settings pages.
    virtual INT_PTR RunConfiguration(CTypingDeskWnd& desk) = 0;
};
