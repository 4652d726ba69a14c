// Set-up steps of end-to-end runs that need a logged-in user but do not test the login: the
// login dialog is answered with its own buttons (posted commands) and the name set as text.
#pragma once
#include "KeyloomProcess.h"
#include <string>

// Waits for the login dialog, enters the name and goes through the account creation when the
// name is new; returns the main window (NULL when it does not appear).
HWND LogInThroughDialog(KeyloomProcess& run, const std::string& name = "tester");
