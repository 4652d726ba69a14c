// What the choice dialogs and the tutorial description work with, handed to them by whoever
// opens them: the skin object, the string and message service, the current user record (which
// they edit in place), the program folder and the player of the interface sounds.
#pragma once
#include "../../framework/KlString.h"
#include <functional>

class CTypingAspect;
class CStringResMsg;
class CWnd;
struct UserRecord;

struct ChoiceContext {
    CTypingAspect* aspect = nullptr;     // not owned
    CStringResMsg* strings = nullptr;    // NULL: the built-in string table and no message boxes
    UserRecord* user = nullptr;
    CString programFolder;               // ends with a backslash
    std::function<void(int)> playSound;  // a UISOUND_* id; empty: silent

    CString Text(int id) const;
    void Play(int id) const
    {
        if (playSound) playSound(id);
    }
    // A message box by string id with one argument, owned by the window given.
    void Message(int id, const char* arg, CWnd* owner) const;
};
