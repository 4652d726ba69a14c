// What the view host needs of the exercise clock: a page turn of the board is not typing time,
// so the host pauses a running clock around it.
#pragma once
#include <windows.h>

class CPageTurnClock {
public:
    virtual ~CPageTurnClock() = default;
    virtual BOOL IsRunningUnpaused() const = 0;
    virtual BOOL Pause(BOOL pause) = 0;
};
