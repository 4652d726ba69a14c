// The texts of the game dialogs: a string of the strings service (its file first, then the
// built-in table), or of the built-in table when no service is given, or the default.
#pragma once
#include "../../app/StringRes.h"

inline CString GameDialogString(CStringResMsg* strings, int id, const char* def)
{
    CString out;
    if (strings) strings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    if (out.IsEmpty() && def) out = def;
    return out;
}
