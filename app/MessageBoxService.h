// The box the message service shows its messages in. The skin layer implements it with the
// skinned message box (skin/dialogs/SkinMessageService.h) and start-up installs that into the
// string and message service, so that the services below the skin show skinned messages.
#pragma once
#include <windows.h>

class CWnd;

class CMessageBoxService {
public:
    virtual ~CMessageBoxService() = default;
    // Shows text with the MB_* style over owner (none: no owner) and returns the button pressed.
    virtual int ShowMessageBox(const char* text, CWnd* owner, UINT style) = 0;
};
