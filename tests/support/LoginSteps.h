// Set-up steps of end-to-end runs that need a logged-in user but do not test the login: the
// login dialog is answered with its own buttons (posted commands) and the name set as text.
#pragma once
#include "KeyloomProcess.h"
#include <string>

// Waits for the login dialog, enters the name and goes through the account creation when the
// name is new; returns the main window (NULL when it does not appear). The lesson choice that a
// user's first desk opens (the new-user default) is cancelled: the desk waits at home.
HWND LogInThroughDialog(KeyloomProcess& run, const std::string& name = "tester");
// Cancels the lesson choice the desk opens after login when the user asks for it, once it has
// come up within ms; FALSE when it did not come up or stayed open.
bool CancelStartupLessonChoice(KeyloomProcess& run, DWORD ms = 5000);
