// The desk's option sheets and its configuration: what each passes to the option service, the
// pause around a sheet, and what its OK restarts and applies.
#include "TypingDeskWnd.h"
#include "DeskModalScope.h"
#include "MainFrame.h"
#include "../../app/AppServices.h"
#include "../../app/RecordFile.h"
#include "../content/TypingContent.h"
#include "../keyboard/KeyLayout.h"
#include "../../framework/WaitCursor.h"
#include <cstring>

// Runs the desk's two option commands, each in the same order: check the state, note what the
// sheet may change, run the sheet inside a CDeskModalScope, then act on the answer. The sheet's OK
// writes straight into m_pUser, so everything applied afterwards is read from that record, and old
// values needed for comparison are copied first. An exercise sheet may restart the exercise, while
// the configuration sheet runs only at home and hands over to ApplyConfiguration and
// ApplyCodeTips.
void CTypingDeskWnd::OnExerciseOptions(int mode)
{
    if (!m_pOptions || !m_pUser || !m_pContent || m_nDeskMode != mode) return;
    ExerciseOptionRequest request;
    request.mode = mode;
    request.contentType = m_pContent->GetContentType();
    request.begun = m_timer.GetElapsedMs() > 0;
    request.contentFont = m_bContentFont;
    request.gameView = mode == DESK_MODE_REVIEW && m_viewHost.GetViewId() != VIEW_BOARD;

    // The exercise stands still while the sheet is open, and the time it was open is charged
    // neither to the clock nor to the next key.
    INT_PTR answer = IDCANCEL;
    BOOL quitting = FALSE;
    {
        CDeskModalScope modal(*this, CDeskModalScope::KEEP_KEY_DELAY);
        answer = m_pOptions->RunExerciseOptions(*this, request);
        // Read before the scope closes, because OnModalsClosed clears m_bQuitHeld when it posts
        // the quit.
        quitting = modal.QuitHeld();
    }
    // The mode can change behind the sheet: a held time-out with nothing typed makes EndExercise
    // go home, and no exercise is left to apply options to.
    if (quitting || m_nDeskMode != mode) return;

    // The view takes the user's view settings again, OK or not.
    CString face;
    const BOOL named = mode != DESK_MODE_TEST && m_pContent->GetContentFontName(face);
    m_viewHost.ApplyViewSettings(m_pUser, named ? face.GetString() : nullptr);
    if (mode == DESK_MODE_REVIEW) UpdateMeterCaption();
    if (answer == IDOK) {
        if (!request.begun) {
            // Nothing typed yet: the exercise starts again with the new options.
            if (mode != DESK_MODE_TEST) {
                const int view = mode == DESK_MODE_TUTORIAL ? m_pUser->Train_ViewID : m_pUser->Review_ViewID;
                // The view is switched before the start, since PrepareActionRecord stores the view
                // shown at that moment as the exercise's ViewID.
                if (m_viewHost.GetViewId() != view) {
                    m_viewHost.SelectView(view);
                    m_viewHost.ResizeGame();
                }
            }
            if (mode == DESK_MODE_TUTORIAL) StartTutorial(FALSE, FALSE, TRUE);
            else if (mode == DESK_MODE_TEST) StartTest(FALSE);
            else StartReview(FALSE);
        }
        // Runs for a begun exercise too, which keeps its text and clock and takes over only these
        // settings.
        if (mode == DESK_MODE_TUTORIAL) ApplyTutorialOptions();
        else if (mode == DESK_MODE_TEST) ApplyTestOptions();
        else ApplyReviewOptions();
        if (mode == DESK_MODE_TEST) {
            ShowKeyPrompt(FALSE);
            UpdateMeterCaption();
        } else {
            if (mode == DESK_MODE_TUTORIAL) {
                m_keyboard.SetAdvancedView(m_pUser->Keyboard_AdvanceView);
                m_keyboard.Redraw();
            }
            if (m_pUser->AllowKeyboardTips) {
                if (!ShowNextKey(FALSE)) ShowKeyPrompt(FALSE);
            } else {
                m_keyboard.SetHintText("", 0);
                // A tutorial is redrawn further down in either case, so only a review needs it
                // here.
                if (mode == DESK_MODE_REVIEW) m_keyboard.Redraw();
                ShowKeyPrompt(FALSE);
            }
            if (mode == DESK_MODE_TUTORIAL) {
                m_keyboard.Redraw();
                UpdateMeterCaption();
            }
        }
    }
    WriteTestState();
}

void CTypingDeskWnd::OnDeskConfiguration()
{
    if (!m_pOptions || !m_pUser || m_nDeskMode != DESK_MODE_HOME) return;
    // OK overwrites these fields, so the old values must be taken before the sheet opens.
    const int hue = m_pUser->SkinHue, saturation = m_pUser->SkinSaturation;
    const BOOL music = m_pUser->AllowBackgndMusic != 0;
    INT_PTR answer = IDCANCEL;
    BOOL quitting = FALSE;
    {
        CDeskModalScope modal(*this);
        answer = m_pOptions->RunConfiguration(*this);
        quitting = modal.QuitHeld();
    }
    if (answer == IDOK && !quitting) ApplyConfiguration(hue, saturation, music);
    WriteTestState();
}

void CTypingDeskWnd::ApplyConfiguration(int hueBefore, int saturationBefore, BOOL musicBefore)
{
    CAppServices& app = GetAppServices();
    CWaitCursor wait;
    // The strings and the word list again: the labels may be in another language now.
    const BOOL colourChanged = m_pUser->SkinHue != hueBefore || m_pUser->SkinSaturation != saturationBefore;
    // LoadTextResources stands first so that the strings are reloaded even when the colour
    // changed; only the menu rebuild depends on the colour.
    if (app.LoadTextResources() && !colourChanged) {
        BuildMenu();
        RedrawMenu();
        Invalidate(FALSE);
    }
    ApplyCodeTips();
    CheckTutorialFiles(m_pUser);
    // The keyboard layout.
    CString layout = UserString(m_pUser->Keyboard_LayoutFile, sizeof m_pUser->Keyboard_LayoutFile);
    if (layout.IsEmpty()) m_keyboard.BuildDefaultLayout();
    else {
        CString path;
        // No separator is added after the folder, so m_szAppFolder must end with one.
        path.Format("%sKBLayout\\%s.kbl", app.m_szAppFolder, layout.GetString());
        m_keyboard.LoadLayout(path);
    }
    UpdateMeterCaption();
    const BOOL music = m_pUser->AllowBackgndMusic != 0;
    // Mute needs both switches off: music 0 with sound 1 still gives FALSE.
    app.m_bMute = !m_pUser->AllowBackgndMusic && !m_pUser->SoundOn;
    // Music that was already on is left playing rather than started again.
    if (music != musicBefore) {
        if (music) PlayDeskMusic();
        else m_music.Stop();
    }
    m_btnMute.SetCheck(app.m_bMute);
    m_btnMute.Invalidate();
    // The skin colour and full screen, through the frame.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->ApplyColourChoice(hueBefore, saturationBefore);
}

void CTypingDeskWnd::ApplyCodeTips()
{
    CAppServices& app = GetAppServices();
    const CString name = UserString(m_pUser->IME_Codetip_File, sizeof m_pUser->IME_Codetip_File);
    // With no name chosen, the code table and m_bUseCodeModule stay as they were.
    if (name.IsEmpty()) return;
    CString path;
    // A name "abc" becomes "abc.ct", while "abc.ct" is taken as it is.
    path.Format(name.Find(".ct") >= 0 ? "%sIMECodeTips\\%s" : "%sIMECodeTips\\%s.ct", app.m_szAppFolder, name.GetString());
    if (app.m_pfnSetCodeFile) app.m_pfnSetCodeFile(path);
    // Without m_pfnGetWordCode even this name falls through to loading a table from the file.
    if (name == String(166) && m_pContent->m_pfnGetWordCode) {
        m_pContent->m_strCodeTableName = name;
        m_pContent->m_bUseCodeModule = TRUE;
        return;
    }
    m_pContent->m_bUseCodeModule = FALSE;
    if (m_pContent->LoadCodeTable(path)) return;
    m_pStrings->MessageByIdArg(51037, name, this, MB_OK, FALSE);
    // The emptied name makes the next call return early instead of reporting the same failure
    // again.
    memset(m_pUser->IME_Codetip_File, 0, sizeof m_pUser->IME_Codetip_File);
}
