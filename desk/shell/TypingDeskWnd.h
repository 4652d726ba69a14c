// CTypingDeskWnd: the child window of the main frame in which every exercise happens. It composes
// its skinned background into a background buffer, draws its image menu over a copy of it (the
// composed buffer) and paints from that copy; it holds the exercise panels (keyboard, clock, view,
// speed meter, information panel, finger hint) and lays them out per mode; it runs the exercise
// modes and judges every keystroke the frame hands it through the practice content.
//
// Every modal window the desk opens (questions, failure messages, the result sheet, and every
// sheet and dialog to come) runs inside a CDeskModalScope (DeskModalScope.h): the exercise stands
// still, keystrokes, commands and clock limits wait, and a quit waits until the window has
// closed. The result sheet of an ended exercise runs from a message the desk posts to itself,
// after the keystroke, clock message, command or game message that ended it.
#pragma once
#include "DeskChoiceService.h"
#include "DeskMenuList.h"
#include "DeskFigures.h"
#include "DeskGameDialogService.h"
#include "DeskOptionService.h"
#include "ResultMath.h"
#include "../../framework/Gdi.h"
#include "../../framework/Wnd.h"
#include "../../app/ActionRecord.h"
#include "../../app/UserRecord.h"
#include "../keyboard/KeyboardWnd.h"
#include "../MusicPlayer.h"
#include "../keyboard/FingerHint.h"
#include "../keyboard/ImeKeyboardWnd.h"
#include "../views/InfomationWnd.h"
#include "../views/SpeedMeterWnd.h"
#include "../views/TimerWnd.h"
#include "../views/ViewHostWnd.h"
#include "../../skin/PointFont.h"
#include "../../skin/controls/SkinButton.h"

class CTypingAspect;
class CTypingContent;
class CStringResMsg;
class CTypingDeskWnd;
class CDeskStatisticsService;

enum DeskMode {
    DESK_MODE_HOME = 0,
    DESK_MODE_TUTORIAL = 1,
    DESK_MODE_TEST = 2,
    DESK_MODE_REVIEW = 3,
    DESK_MODE_GAME = 4,
};

// The result sheet and the printed reports live with the dialogs, above the desk: the application
// hands the desk a service that shows the results of an ended exercise and serves the print
// requests. Without one an exercise ends at the home menu and nothing is printed.
class CDeskResultService {
public:
    virtual ~CDeskResultService() = default;
    // Shows the results of the desk's completed exercise record (modally) and stores them; answers
    // what the desk starts next.
    virtual NextStep ShowResults(CTypingDeskWnd& desk, int reason) = 0;
    // WM_PRINTRESULT and WM_PRINTREPORT.
    virtual LRESULT OnPrintRequest(CTypingDeskWnd& desk, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The session ends while the results are shown, and the process with it: what closing the
    // sheet would store is stored now, as the sheet stands (closing it later stores nothing twice).
    virtual void StoreOnSessionEnd(CTypingDeskWnd& desk) { (void)desk; }
};

// Desk commands: menu items, buttons and the frame's own.
enum {
    ID_DESK_HELP = 108,
    ID_DESK_NEXT_TIP = 109,
    ID_DESK_PREV_TIP = 110,
    ID_DESK_MUTE = 111,
    ID_DESK_GAME = 112,
    ID_DESK_GAME_SETTINGS = 113,
    ID_DESK_QUIT = 32772,
    ID_DESK_HOMEPAGE = 32773,
    ID_DESK_TUTORIAL = 32774,
    ID_DESK_EXAMINE = 32775,
    ID_DESK_CONFIGURATION = 32776,
    ID_DESK_STATISTIC = 32777,
    ID_DESK_STOP = 32778,
    ID_DESK_NEXT_LESSON = 32779,
    ID_DESK_BASE_TRAIN = 32780,
    ID_DESK_COMPREHENSIVE = 32781,
    ID_DESK_TUTORIAL_CONFIG = 32783,
    ID_DESK_TEST_CONFIG = 32785,
    ID_DESK_BACK = 32784,
    ID_DESK_REVIEW = 32787,
    ID_DESK_REVIEW_CONFIG = 32788,
};

enum { IDT_DESK_HOVER = 4096 };
enum { WM_DESK_WRITE_STATE = WM_APP + 0x2D, WM_DESK_SHOW_RESULTS = WM_APP + 0x2E };
// Control ids of the desk's panels.
enum { IDC_DESK_KEYBOARD = 1001, IDC_DESK_METER = 1002 };

// The desk's clock as the view host sees it: a page turn of the board is no typing time.
class CDeskPageTurnClock : public CPageTurnClock {
public:
    CTimerWnd* m_pTimer = nullptr;
    BOOL IsRunningUnpaused() const override { return m_pTimer && m_pTimer->IsRunning() && !m_pTimer->IsPaused(); }
    BOOL Pause(BOOL pause) override { return m_pTimer ? m_pTimer->Pause(pause) : FALSE; }
};

// The free-typing marker that stands in place of a test text path.
extern const char kFreeTypingToken[];

class CTypingDeskWnd : public CWnd {
public:
    CTypingDeskWnd();
    ~CTypingDeskWnd() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void LayoutChildren(BOOL repaint);
    virtual BOOL Create(const RECT& rect, CWnd* parent, CTypingAspect* skin);

    // Set by the frame before creation.
    void SetServices(CTypingContent* content, CStringResMsg* strings);

    // Shell.
    void ComposeBackground();
    void RedrawMenu();
    void RedrawMenuItem(DeskMenuItem* item);
    void BuildMenu();
    void ApplySkin();
    // A command from the menu, a button or the frame; TRUE when the desk handled it.
    BOOL OnDeskCommand(UINT id);

    // Modes and flow.
    void EnterDeskMode();
    void EnterTutorialMode(BOOL bNewView, BOOL bBase);
    void EnterTestMode(BOOL bNewView);
    void EnterReviewMode(BOOL bNewView, BOOL bNumericPad);
    void EnterGameMode(BOOL bNewView);
    BOOL StartTutorial(BOOL bNewView, BOOL bBaseOnly, BOOL bShowDescription);
    BOOL StartGame(BOOL bNewView, BOOL, BOOL bShowDescription);
    BOOL StartTest(BOOL bNewView);
    BOOL StartReview(BOOL bNewView);
    void ApplyTutorialOptions();
    void ApplyTestOptions();
    void ApplyReviewOptions();
    void OnDeskStop();
    void OnDeskBack();
    void OnDeskNextLesson();
    void OnDeskBaseTrain();
    void OnDeskComprehensive();
    // The game chooser, then the game chosen; the game settings sheet of a running game.
    void OnDeskGame();
    void OnDeskGameSettings();
    void ChooseLessonAtStartup();
    // The statistics sheet; the review chooser over the user's last history record, whose
    // answer starts the review (DeskStatistics.cpp).
    void OnDeskStatistic();
    void OnDeskReview();

    // The choice dialogs (DeskChoiceService.h): Tutorial and Examine open them, anchored at the
    // desk's right edge 50 pixels below its top, and start what was chosen; a lesson set's
    // description shows when one of its lessons starts.
    void SetChoiceService(CDeskChoiceService* service) { m_pChoices = service; }
    CDeskChoiceService* GetChoiceService() const { return m_pChoices; }
    void OnDeskTutorial();
    void OnDeskExamine();
    // Clears the user's lesson files that do not suit the keyboard of the user's layout and
    // fills empty slots from the program's Tutorial folder; nothing when that layout does not read.
    void CheckTutorialFiles(UserRecord* user);

    // Keystrokes.
    LRESULT OnTypingChar(UINT code, UINT repeat, UINT flags);
    BOOL RecordKeyDelay(WCHAR typed, WCHAR expected);
    BOOL ShowNextKey(BOOL);
    void ShowKeyPrompt(BOOL);
    void UpdateFingerHint();
    void SetTypingMenu(BOOL bTyping);
    void UpdateSpeedMeter();
    void ApplyMeterSkin(int kind);
    // The meter's look for the mode: 0 tutorials, 1 tests, 2 reviews and games.
    int MeterKind() const { return m_nDeskMode == DESK_MODE_TUTORIAL ? 0 : m_nDeskMode == DESK_MODE_TEST ? 1 : 2; }
    void UpdateMeterCaption();
    void ChargeMissDelay(int textPos, DWORD ms);
    void OnGameOver();

    // Exercise record and end.
    void PrepareActionRecord(const char* path, const char* name);
    LRESULT EndExercise(int reason);
    void SetResultService(CDeskResultService* service) { m_pResults = service; }
    CDeskResultService* GetResultService() const { return m_pResults; }
    // The statistics sheet and the review chooser (DeskStatisticsService.h); without one the
    // Statistic and Review commands do nothing.
    void SetStatisticsService(CDeskStatisticsService* service) { m_pStatistics = service; }
    void SetGameDialogService(CDeskGameDialogService* service) { m_pGameDialogs = service; }
    // An ended exercise whose results are about to be shown, or are shown.
    BOOL ResultsPending() const { return m_bResultsPending || m_bResultsShown; }

    // A modal window of the desk is open.
    BOOL InModal() const { return m_nModalDepth > 0; }
    // A quit (WM_CLOSE, Close, the Quit command, the end of the session) that arrives while a
    // modal window is open waits until the last one has closed: TRUE when it is held so.
    BOOL HoldQuit();
    // A held quit waits, or has been posted to the frame: nothing new is started.
    BOOL QuitUnderWay() const { return m_bQuitHeld || m_bQuitPosted; }
    // The session ends: results on show are stored as they stand (the frame then saves the user).
    void OnSessionEnd();

    // Tip panel, music and the small buttons.
    void SetHintText(const char* text);
    void ShowTipOfTheDay();
    void PlayDeskMusic();
    void OnNextTipPage();
    void OnPrevTipPage();
    void OnDeskMute();
    void OnDeskHomePage();

    // Option sheets and the configuration (run by the option service).
    void SetOptionService(CDeskOptionService* service) { m_pOptions = service; }
    CDeskOptionService* GetOptionService() const { return m_pOptions; }
    void OnDeskTutorialConfig() { OnExerciseOptions(DESK_MODE_TUTORIAL); }
    void OnDeskTestConfig() { OnExerciseOptions(DESK_MODE_TEST); }
    void OnDeskReviewConfig() { OnExerciseOptions(DESK_MODE_REVIEW); }
    void OnDeskConfiguration();

    int GetDeskMode() const { return m_nDeskMode; }
    CImeKeyboardWnd& Keyboard() { return m_keyboard; }
    CViewHostWnd& ViewHost() { return m_viewHost; }
    CTimerWnd& Timer() { return m_timer; }
    CSpeedMeterWnd& Meter() { return m_meter; }
    CInfomationWnd& InfoPanel() { return m_info; }
    CMusicPlayer& Music() { return m_music; }
    CDeskMenuList& Menu() { return m_menu; }
    CSkinButton& MuteButton() { return m_btnMute; }
    const KeyDelayBook& Delays() const { return m_delays; }

    // Members, in the desk's order.
    CTypingAspect* m_pSkin = nullptr;
    CStringResMsg* m_pStrings = nullptr;
    CWnd* m_pParentFrame = nullptr;
    UserRecord* m_pUser = nullptr;
    ActionRecord* m_pAction = nullptr;
    ActionRecord* m_prevAction = nullptr;
    int m_nDeskMode = DESK_MODE_HOME;
    DWORD m_dwLastStroke = 0;
    KeyDelayBook m_delays;          // the per-character delay sums and the wide-key list
    CDC m_backDC, m_composeDC;
    CBitmap m_backBitmap, m_composeBitmap;
    HGDIOBJ m_oldBack = nullptr, m_oldCompose = nullptr;
    int m_nClientWidth = 800, m_nClientHeight = 600;
    CString m_strTestFile, m_strLessonFile;
    CPointFont m_fontTitle;
    CDeskMenuList m_menu;
    UINT_PTR m_nHoverTimer = 0;
    POINT m_ptLastMouse{-1, -1};
    BOOL m_bButtonDown = FALSE;
    DeskMenuItem* m_pHoverItem = nullptr;
    DeskMenuItem* m_pPressedItem = nullptr;
    CSkinButton m_btnNextTip, m_btnPrevTip, m_btnHelp, m_btnMute;
    CImeKeyboardWnd m_keyboard;
    CInfomationWnd m_info;
    CString m_strHint;
    CString m_strShownHint;         // what the information panel shows
    CString m_strCodeTip;           // the code tip last shown
    BOOL m_bTypingMenu = FALSE, m_bContentFont = FALSE;
    CString m_strReviewChars;
    int m_nReviewSource = 0;
    CViewHostWnd m_viewHost;
    CTimerWnd m_timer;
    CSpeedMeterWnd m_meter;
    CString m_strMeterCaption, m_strGameFile;
    int m_nGameView = 0, m_nGameLesson = 0;
    CFingerHint m_finger;
    CMusicPlayer m_music;
    CTypingContent* m_pContent = nullptr;
    CStringResMsg* m_pStrings2 = nullptr;

protected:
    int OnCreate();
    void OnPaint();
    void OnSize(int width, int height);
    void MakeBuffers();
    void ReleaseBuffers();
    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    void OnMouseMove(POINT pt);
    void OnHoverTick();
    void ChangeHoverItem(DeskMenuItem* item);
    void OnKillFocus();
    void OnDestroy();
    LRESULT OnMciNotify(WPARAM flags, LPARAM device);
    LRESULT OnClockTimeout();

    // Shared steps of the modes.
    void ShowModeItems(int mode, BOOL bBase);
    void EnterExerciseMode(int mode, BOOL bNewView, BOOL bBase, BOOL bNumericPad);
    // The user's game settings to a game window: full settings in a game, the sound only else.
    void ApplyGameSettings(CGameWnd* game, BOOL full);
    void SetGameWordMode();
    // The game view chooses the music, else the desk's pieces play; nothing while muted.
    void ChooseMusic();
    BOOL GameIsStrictOrder(CGameWnd* game) const;
    // The four small buttons' bitmaps from the skin (NULL lets go of them).
    void TakeButtonBitmaps(BOOL take);
    void SetupClock(int mode);
    int ClockLimitMinutes(int mode);
    void RestoreUserLayout();
    // What the three typing-option operations share: the backspace, wrong-key and code-tip rules
    // into the content, and no keystroke timed yet.
    void ApplyTypingRules();
    // Opens the lesson set of a tutorial or a game; a keyboard set must suit the keyboard's layout
    // type. FALSE after the failure message.
    BOOL OpenLessonSet(const CString& file, BOOL& keyboardSet, CString& layoutPath);
    // A lesson's text and name from the open set; the keyboard takes the user's layout for a
    // keyboard set, the layout an input-method set names otherwise. NULL when there is no text.
    WCHAR* LoadLessonText(BOOL keyboardSet, const CString& layoutPath, int lesson, int size, BOOL comprehensive,
                          CString& name);
    // The last steps of a tutorial, review or game start, once its mode is entered: the record
    // headed, the music, the text into the view and the first key shown. TRUE.
    BOOL BeginTyping(const char* file, const char* name, WCHAR* text, BOOL boardLeavesFreeTyping);
    BOOL IsFreeTyping() const;
    BOOL IsImeLessonWithOwnLayout() const;
    CString UserString(const char* field, int size) const;
    CString String(int id) const;
    int Ask(int id, UINT style);

    // The option sheet of the running tutorial, test or review, and what its answer does.
    void OnExerciseOptions(int mode);
    // What the configuration's OK applies beyond the pages: strings, skin, code tips, lesson
    // files, keyboard layout, music, mute and full screen.
    void ApplyConfiguration(int hueBefore, int saturationBefore, BOOL musicBefore);
    void ApplyCodeTips();
    CDeskOptionService* m_pOptions = nullptr;

    // The exercise clock.
    CDeskPageTurnClock m_clockLink;
    void ClockStop() { m_timer.Stop(); }
    void ClockStart(BOOL paused, BOOL countDown, int limitSeconds);
    void ClockPause(BOOL pause) { m_timer.Pause(pause); }
    BOOL ClockRunning() const { return m_timer.IsRunning(); }
    BOOL ClockPaused() const { return m_timer.IsPaused(); }
    // The 4-row input-method keyboard (its own grid with a digit row) raises the view's bottom.
    int KeyboardRaise() const;
    void PauseExercise(BOOL pause);

    // Modal windows shown from inside the desk's own handlers (CDeskModalScope): how many are
    // open, and what waits for the last of them to close.
    friend class CDeskModalScope;
    int m_nModalDepth = 0;
    BOOL m_bTimeoutPending = FALSE;
    BOOL m_bQuitHeld = FALSE, m_bQuitPosted = FALSE;
    // Counts mode entries: a modal window tells by it whether its exercise still runs.
    int m_nExerciseSerial = 0;
    int m_nLastEndReason = 0;   // why the last exercise ended (0 none yet)
    int m_nLastCommand = 0;     // the last command the desk handled (for the test state)
    // The last modal window has closed: a held quit goes to the frame, else a held limit ends
    // the exercise.
    void OnModalsClosed();
    // A message of the desk's (string id, with an argument when given) inside a modal scope.
    int Message(int id, const char* arg, CWnd* owner, UINT style = MB_OK);

    // The end of an exercise with results: the sheet runs once the message that ended the
    // exercise (a keystroke, a clock or game message, a command) has returned.
    CDeskResultService* m_pResults = nullptr;
    CDeskStatisticsService* m_pStatistics = nullptr;
    CDeskChoiceService* m_pChoices = nullptr;
    // The top-right corner of a choice dialog, on the screen.
    POINT ChoiceAnchor() const;
    // With the user's tips on, the description of the lesson set just opened, and the user's
    // answer to its "always show" box.
    void ShowLessonDescription();
    CDeskGameDialogService* m_pGameDialogs = nullptr;
    BOOL m_bResultsPending = FALSE, m_bResultsShown = FALSE;
    int m_nResultsReason = 0;
    void OnShowResults();
    void StartNextStep(const NextStep& next);

    // Tests and diagnostics: the state file named by KEYLOOM_TEST_STATE, written after every
    // handled keystroke and mode change when that variable is set.
    CString m_strStateFile;
    BOOL m_bStatePending = FALSE, m_bPainted = FALSE;
    void WriteTestStateNow();

public:
    void WriteTestState();
    // Benchmarks: when set, each keystroke notes the moment the board has shown it.
    BOOL m_bTimeKeys = FALSE;
    LARGE_INTEGER m_boardShown{};
};
