/*
 * Fetches texts by id and shows message boxes for the choice dialogs, through the string service
 * when one is set.
 */
#include "ChoiceContext.h"
#include "../../app/StringRes.h"

CString ChoiceContext::Text(int id) const
{
    CString out;
    if (strings) strings->GetString(id, out, FALSE);
    else CStringRes::GetTableString(id, out);
    return out;
}

void ChoiceContext::Message(int id, const char* arg, CWnd* owner) const
{
    if (strings) strings->MessageByIdArg(id, arg, owner, MB_OK, FALSE);
}
