/*
 * Backs the windows and pages with the services of the one application object: command dispatch,
 * the help file, the window title and the Windows version class. GetAppServices casts the
 * framework's application pointer without a check, so that object must derive from CAppServices.
 */
#include "AppServices.h"
#include <cstring>
#include <shellapi.h>

CAppServices& GetAppServices() { return *static_cast<CAppServices*>(CWinApp::GetApp()); }

CAppServices::CAppServices(CTypingAspect* aspect, CTypingContent* content) : m_pAspect(aspect), m_pContent(content)
{
    // The high bit of GetVersion is clear on NT-family systems and set on the 9x family.
    m_bWinNT = (GetVersion() & 0x80000000u) == 0;
}

CAppServices::~CAppServices()
{
    // The tips text must therefore come from new[], or be null.
    delete[] m_pszTips;
}

int CAppServices::GetWindowsVersionClass(OSVERSIONINFOA* info)
{
    OSVERSIONINFOA vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
    GetVersionExA(&vi);
    if (info) *info = vi;
    return ClassifyWindowsVersion(vi);
}

BOOL CAppServices::OnCommand(UINT id)
{
    switch (id) {
    case ID_APP_ABOUT: return TRUE;
    case ID_HELP: OnHelp(); return TRUE;
    }
    return FALSE;
}

void CAppServices::OnHelp()
{
    CString help = CString(m_szAppFolder) + "Keyloom.chm";
    ShellExecuteA(nullptr, "open", help, nullptr, nullptr, SW_SHOW);
}

void CAppServices::GetWindowTitle(CString& out)
{
    CString format;
    m_strRes.GetString(151, format, FALSE);
    // The name field need not end in NUL in a damaged file: take no more than the field holds.
    CString name;
    if (m_pUser) name = CString(m_pUser->UserName, static_cast<int>(strnlen(m_pUser->UserName, sizeof m_pUser->UserName)));
    out = " " + SubstituteArgument(format, name);
}
