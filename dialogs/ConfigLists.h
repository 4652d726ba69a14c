// The lists of the configuration page and the new-user dialog: items appended to a combo box (it
// is not emptied first) in the order the file search returns them. appFolder ends with a backslash.
#pragma once
#include <windows.h>
#include "../framework/KlString.h"

void FillSkinList(HWND combo, const char* appFolder);
void FillKeyboardLayoutList(HWND combo, const char* appFolder);
void FillCodeTipsList(HWND combo, const char* appFolder);
void AddLanguageNames(HWND combo);
// The item whose text equals text byte for byte, or -1.
int FindItemExact(HWND combo, const char* text);
// The selected item's text; with no selection the first item's, or empty for an empty list.
CString SelectedOrFirstText(HWND combo);
// The program folder of the running program (ending with a backslash).
CString AppFolder();
