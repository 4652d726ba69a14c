/*
 * Opens the two game dialogs on behalf of the desk, one to choose a game and one to edit the game
 * settings. Both are local objects run through Run, which uses the service's own runner if one is
 * set and DoModal otherwise.
 */
#include "DeskGameDialogs.h"
#include "ChooseGameDlg.h"
#include "GameDialogText.h"
#include "GameSettingPage.h"
#include "../../desk/shell/TypingDeskWnd.h"
#include "../../skin/TypingAspect.h"

namespace {
// A replacement runner must return IDOK for acceptance, as both callers compare with it.
INT_PTR Run(CGameDialogService& service, CDialog& dialog)
{
    return service.m_pfnRunDialog ? service.m_pfnRunDialog(dialog) : dialog.DoModal();
}
}  // namespace

BOOL CGameDialogService::ChooseGame(CTypingDeskWnd& desk, const GameChoiceRequest& request, GameChoice& choice)
{
    CChooseGameDlg dialog(desk.m_pUser, desk.m_pStrings, desk.m_pSkin, &desk);
    dialog.SetSelection(request.fileSlot, request.lesson);
    dialog.SetAnchor(request.anchor.x, request.anchor.y);
    dialog.m_pKeyboard = &desk.Keyboard();
    dialog.m_dwKeyboardType = request.keyboardType;
    dialog.m_pViewHost = &desk.ViewHost();
    dialog.m_strAppFolder = request.appFolder;
    // Anything but IDOK leaves the caller's choice unchanged.
    if (Run(*this, dialog) != IDOK) return FALSE;
    choice.file = dialog.m_strChosenFile;
    choice.viewId = dialog.m_nChosenView;
    choice.lesson = dialog.m_nChosenLesson;
    return TRUE;
}

BOOL CGameDialogService::EditGameSettings(CTypingDeskWnd& desk)
{
    CSheetDlg sheet(desk.m_pSkin, &desk);
    sheet.AddPage(new CGameSettingPage(desk.m_pUser, desk.m_pStrings));
    sheet.SetCaption(GameDialogString(desk.m_pStrings, 52164, "Game setting"));
    return Run(*this, sheet) == IDOK;
}

CGameDialogService& DeskGameDialogService()
{
    // Created at the first call and shared by all callers, so a runner set on it stays in force
    // for later dialogs.
    static CGameDialogService service;
    return service;
}
