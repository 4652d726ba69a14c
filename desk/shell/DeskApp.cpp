/*
 * Ties the application services to the desk: the base class gets the addresses of the skin object
 * and the practice content, and the constructor installs the message box and the game link that
 * the destructor takes out again. Calls from the games and messages for the keyboard look up the
 * desk through the main window each time, so they do nothing until a CMainFrame is there. The
 * string file is read before the word list and the tips, whose messages and file name come from
 * it. The user record then decides skin, keyboard layout and mute state.
 */
#include "DeskApp.h"
#include "MainFrame.h"
#include "../../app/PathHelpers.h"
#include "../../app/TipsText.h"
#include <cstring>

// The base is constructed before m_aspect and m_content, so it receives the addresses of objects
// that do not exist yet and must not use them in its constructor. The body runs once both members
// are complete.
CDeskApp::CDeskApp() : CAppServices(&m_aspect, &m_content)
{
    m_pUiSoundPaths = m_aspect.m_strSounds;
    m_strRes.SetMessageBoxService(&m_messageBox);
    CGameDeskLink::InstallDefault(&m_deskLink);
}

CDeskApp::~CDeskApp()
{
    // Only this object's own link is taken out; one installed later by another object stays. Both
    // services are members, so they must be withdrawn here, before they are destroyed.
    if (&CGameDeskLink::Default() == &m_deskLink) CGameDeskLink::InstallDefault(nullptr);
    m_strRes.SetMessageBoxService(nullptr);
}

void CDeskApp::CDeskLink::ChargeMissDelay(int textPos, int milliseconds)
{
    if (CTypingDeskWnd* desk = m_app.GetTypingDesk()) desk->ChargeMissDelay(textPos, milliseconds);
}

void CDeskApp::CDeskLink::OnGameOver()
{
    if (CTypingDeskWnd* desk = m_app.GetTypingDesk()) desk->OnGameOver();
}

BOOL CDeskApp::LoadTextResources()
{
    // The string file.
    CString name;
    m_strRes.GetString(50000, name, TRUE);
    CString path = CString(m_szAppFolder) + "SysDat\\" + "gbo_" + name;
    if (!FileExists(path)) {
        m_strRes.MessageByIdArg(50202, path, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    // Read again (after the configuration), the file is tried on its own first: one that no
    // longer opens or is no string file leaves the strings in use as they are.
    if (m_strRes.IsLoaded()) {
        CStringRes trial;
        CString type;
        if (!trial.Open(path)) {
            m_strRes.MessageById(50203, nullptr, MB_OK, FALSE);
            return FALSE;
        }
        if (!trial.Lookup(type, "type")) {
            m_strRes.MessageById(50204, nullptr, MB_OKCANCEL, FALSE);
            return FALSE;
        }
    }
    if (!m_strRes.Open(path)) {
        m_strRes.MessageById(50203, nullptr, MB_OK, FALSE);
        return FALSE;
    }
    CString type;
    if (!m_strRes.Lookup(type, "type")) {
        // Closed before the message, so that a file without a "type" entry does not stay in use.
        m_strRes.Close();
        m_strRes.MessageById(50204, nullptr, MB_OKCANCEL, FALSE);
        return FALSE;
    }

    // The dictionary of generated practice words; start-up goes on without it.
    CString dictionary = CString(m_szAppFolder) + "\\SysDat\\" + "dictionary.txt";
    // When neither name exists, the second one goes to LoadWordList and is the one the message
    // shows.
    if (!FileExists(dictionary)) dictionary = CString(m_szAppFolder) + "\\SysDat\\" + "en_" + "dictionary.txt";
    if (!m_content.LoadWordList(dictionary))
        m_strRes.MessageByIdArg(51038, dictionary, LoginDialogWnd(), MB_OK, FALSE);

    // The tips of the day.
    CString tipsName;
    m_strRes.GetString(50005, tipsName, FALSE);
    CString tipsPath = CString(m_szAppFolder) + "SysDat\\" + "gbo_" + tipsName;
    if (!FileExists(tipsPath)) tipsPath = CString(m_szAppFolder) + "SysDat\\" + "gb_" + tipsName;
    // Lack of memory is the only outcome of the tips that makes the whole load fail.
    switch (ReadTipsFile(tipsPath, m_pszTips, m_nTipLines)) {
    case TipsReadResult::NoMemory:
        return FALSE;
    case TipsReadResult::Empty:       // an empty file only means there are no tips
    case TipsReadResult::NotOpened:
    case TipsReadResult::Read:
        break;
    }
    return TRUE;
}

BOOL CDeskApp::PreTranslateMessage(MSG* msg)
{
    // The on-screen keyboard sees every message and lights the keys; it never eats one.
    CImeKeyboardWnd* keyboard = GetKeyboardWnd();
    if (keyboard && keyboard->IsWindow()) keyboard->OnKeyMessage(msg);
    return CWinApp::PreTranslateMessage(msg);
}

// The result speaks of the skin alone. With no skin named it is loadSkin unchanged, so FALSE means
// that no skin was asked for or that it failed to load.
BOOL CDeskApp::ApplyUserLook(BOOL loadSkin)
{
    m_aspect.SetHLSShift(m_pUser->SkinHue, m_pUser->SkinLight, m_pUser->SkinSaturation);
    m_aspect.LoadDefaults();

    BOOL result = loadSkin;
    const char* field = m_pUser->Skin_Filename;
    // strnlen stops at the end of the field, so a name that fills it without a closing zero is not
    // read past.
    CString skin(field, static_cast<int>(strnlen(field, sizeof m_pUser->Skin_Filename)));
    if (loadSkin && !skin.IsEmpty()) {
        CString path = CString(m_szAppFolder) + "skin\\" + skin + "\\skin.ini";
        result = m_aspect.LoadSkin(path);
        if (!result) {
            m_strRes.MessageById(51025, LoginDialogWnd(), MB_OK, FALSE);
            // The defaults replace whatever the failed skin left, and the cleared name keeps the
            // next call from trying it again.
            m_aspect.LoadDefaults();
            memset(m_pUser->Skin_Filename, 0, sizeof m_pUser->Skin_Filename);
        }
    }
    // The user's keyboard layout, once the desk's keyboard exists.
    if (CImeKeyboardWnd* keyboard = GetKeyboardWnd()) {
        const char* name = m_pUser->Keyboard_LayoutFile;
        CString layout(name, static_cast<int>(strnlen(name, sizeof m_pUser->Keyboard_LayoutFile)));
        keyboard->LoadLayout(CString(m_szAppFolder) + "KBLayout\\" + layout + ".kbl");
    }

    // Muted only when both settings are off: music 0 with sound 1 gives 0.
    m_bMute = (m_pUser->AllowBackgndMusic == 0 && m_pUser->SoundOn == 0) ? 1 : 0;
    return result;
}

CTypingDeskWnd* CDeskApp::GetTypingDesk() const
{
    // The cast gives NULL for a missing main window as well as for one of another class.
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return frame ? &frame->m_desk : nullptr;
}

CImeKeyboardWnd* CDeskApp::GetKeyboardWnd() const
{
    CTypingDeskWnd* desk = GetTypingDesk();
    return desk ? &desk->Keyboard() : nullptr;
}
