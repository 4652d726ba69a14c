// The desk window: creation, layout, background, buffers, the image menu and destruction.
#include "TypingDeskWnd.h"
#include "DeskModalScope.h"
#include "../../app/DrawHelpers.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include "../content/TypingContent.h"
#include <cstring>
#include <new>

// Builds the desk's panels and keeps two memory pictures: m_backDC holds the skin's background
// without the menu, m_composeDC a copy of it with the menu items drawn on top. Painting copies
// only from the composed picture, so a change of size, screen or skin has to redo the back picture
// first and the composed one after it. Mouse handling keeps two pointers into the menu list, for
// the hovered and the pressed item, and repaints single items by restoring their area from the
// back picture. A finished click is not carried out here but posted to the parent frame as
// WM_COMMAND.
const char kFreeTypingToken[] = "$FREETYPING$";

namespace {
const char kDeskClass[] = "KeyloomTypingDesk";

// The menu rows: skin record, command, caption and tip strings.
struct MenuRow {
    // skinId picks the picture and position the skin gives the item; caption and tip are string
    // ids resolved through String().
    int skinId, command, caption, tip;
};
// Skin record 13 serves two rows, so the test and review option items get the same picture and
// position; both start hidden in BuildMenu.
const MenuRow kMenuRows[] = {
    {0, ID_DESK_TUTORIAL, 54000, 54006},          {1, ID_DESK_EXAMINE, 54001, 54007},
    {15, ID_DESK_GAME, 54012, 54013},             {16, ID_DESK_GAME_SETTINGS, 54034, 54035},
    {2, ID_DESK_REVIEW, 54039, 54040},            {3, ID_DESK_STATISTIC, 54002, 54008},
    {4, ID_DESK_CONFIGURATION, 54003, 54009},     {5, ID_DESK_HOMEPAGE, 54004, 54010},
    {6, ID_DESK_QUIT, 54005, 54011},              {7, ID_DESK_BASE_TRAIN, 54018, 54025},
    {8, ID_DESK_COMPREHENSIVE, 54019, 54026},     {9, ID_DESK_NEXT_LESSON, 54021, 54028},
    {10, ID_DESK_STOP, 54022, 54029},             {11, ID_DESK_BACK, 54023, 54030},
    {12, ID_DESK_TUTORIAL_CONFIG, 54020, 54027},  {13, ID_DESK_TEST_CONFIG, 54032, 54033},
    {13, ID_DESK_REVIEW_CONFIG, 54043, 54044},
};
}  // namespace

CTypingDeskWnd::CTypingDeskWnd()
{
    // This record is owned by the desk and deleted in the destructor, unlike m_pAction and
    // m_pUser, which Create borrows from the application services.
    m_prevAction = new ActionRecord{};
    m_fontTitle.CreatePointFont(90, "Tahoma", FALSE);
}

CTypingDeskWnd::~CTypingDeskWnd()
{
    // The buffers are released while the DC members still exist, because the original bitmaps must
    // be selected back into them.
    ReleaseBuffers();
    delete m_prevAction;
    m_prevAction = nullptr;
}

// Has to run before Create: while the window is being created, OnCreate hands the content to the
// view host and BuildMenu reads its captions through m_pStrings.
void CTypingDeskWnd::SetServices(CTypingContent* content, CStringResMsg* strings)
{
    m_pContent = content;
    m_pStrings = m_pStrings2 = strings;
}

BOOL CTypingDeskWnd::Create(const RECT& rect, CWnd* parent, CTypingAspect* skin)
{
    m_pParentFrame = parent;
    m_pSkin = skin;
    // Everything up to the CWnd::Create call is set first because WM_CREATE arrives inside that
    // call, and OnCreate already uses the skin, the menu and the state file name.
    CAppServices& app = GetAppServices();
    m_pUser = app.m_pUser;
    m_pAction = app.m_pAction;
    m_menu.SetAspect(skin);
    if (const char* path = getenv("KEYLOOM_TEST_STATE")) m_strStateFile = path;
    return CWnd::Create(kDeskClass, "TypingDeskWnd", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, 0);
}

BOOL CTypingDeskWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // WS_CAPTION contains the border bit, so clearing it takes the thin frame away as well.
    cs.style &= ~(WS_CAPTION | WS_SYSMENU);
    RegisterWindowClass(kDeskClass, 0, LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(128)));
    cs.lpszClass = kDeskClass;
    return TRUE;
}

CString CTypingDeskWnd::String(int id) const
{
    CString s;
    // Without a string table the answer is an empty string, so callers need no check of their own.
    if (m_pStrings) m_pStrings->GetString(id, s, FALSE);
    return s;
}

CString CTypingDeskWnd::UserString(const char* field, int size) const
{
    // A field may fill its whole array without a terminator, so the length is capped at size: a
    // 4-byte field holding ABCD gives 4 characters, one holding AB and two zeros gives 2.
    return CString(field, static_cast<int>(strnlen(field, size)));
}

// ApplySkin calls this with FALSE before the skin reloads and with TRUE afterwards, so that no
// button keeps a bitmap the reload deletes.
void CTypingDeskWnd::TakeButtonBitmaps(BOOL take)
{
    m_btnNextTip.SetBitmap(take && m_pSkin ? m_pSkin->m_hPageNext : nullptr, FALSE);
    m_btnPrevTip.SetBitmap(take && m_pSkin ? m_pSkin->m_hPagePrev : nullptr, FALSE);
    m_btnHelp.SetBitmap(take && m_pSkin ? m_pSkin->m_hHelp : nullptr, FALSE);
    m_btnMute.SetBitmap(take && m_pSkin ? m_pSkin->m_hSpeaker : nullptr, FALSE);
}

// Answering -1 makes Windows give up the creation, so a panel that fails takes the whole desk with
// it. The panels start with an empty rectangle, and LayoutChildren places them once a size is
// known.
int CTypingDeskWnd::OnCreate()
{
    CAppServices& app = GetAppServices();
    RECT none{0, 0, 0, 0};
    // The four small buttons: next and previous tip page hidden, help and mute shown.
    struct { CSkinButton* button; UINT id; BOOL visible; } buttons[] = {
        {&m_btnNextTip, ID_DESK_NEXT_TIP, FALSE}, {&m_btnPrevTip, ID_DESK_PREV_TIP, FALSE},
        {&m_btnHelp, ID_DESK_HELP, TRUE}, {&m_btnMute, ID_DESK_MUTE, TRUE}};
    for (auto& b : buttons) {
        b.button->m_pAspect = m_pSkin;
        b.button->SetFocusable(FALSE);
        if (!b.button->Create("", BS_PUSHBUTTON | (b.visible ? WS_VISIBLE : 0), none, this, b.id)) return -1;
    }
    TakeButtonBitmaps(TRUE);

    // The tip panel; the view host works on the practice content.
    if (!m_info.Create("Message", WS_CHILD | WS_VISIBLE, none, this, m_pSkin)) return -1;
    m_viewHost.SetContentObject(m_pContent);

    // The clock, the keyboard (hidden until a mode shows it) and the speed meter.
    if (!m_timer.Create("", WS_CHILD | WS_VISIBLE, none, this, m_pSkin)) return -1;
    m_timer.SetNotifyWindow(this);
    m_keyboard.SetSkin(m_pSkin);
    if (!m_keyboard.CreateKeyboard(0, none, this, IDC_DESK_KEYBOARD, &m_info)) return -1;
    m_keyboard.SetDocked(TRUE);
    if (!m_meter.Create(WS_VISIBLE, this, IDC_DESK_METER)) return -1;

    m_finger.SetBitmap(m_pSkin ? m_pSkin->m_hFingerBitmap : nullptr, FALSE);
    m_info.SetFixed(TRUE);
    m_viewHost.SetFixed(TRUE);
    m_timer.SetFixed(TRUE);

    // The keyboard draws over the desk's composed picture; the keyboard lesson reader matches its
    // lessons against the keyboard's key tables.
    m_keyboard.SetOwner(&m_composeDC, this);
    m_keyboard.UpdateLockStates(nullptr);
    if (m_pContent)
        m_pContent->m_kbFile.SetLayoutTables(m_keyboard.MainBlock(), m_keyboard.NumericPad(), KEY_MAIN_SLOTS,
                                             KEY_PAD_KEYS);
    m_clockLink.m_pTimer = &m_timer;
    m_viewHost.SetClock(&m_clockLink);
    // Created without WS_VISIBLE: LayoutChildren shows the view in the exercise modes and hides it
    // at home.
    if (!m_viewHost.Create("View", WS_CHILD, none, this, m_pSkin)) return -1;

    m_music.SetOwner(this);
    CString music;
    music.Format("%s%s", app.m_szAppFolder, "music");
    m_music.ScanFolder(music);
    BuildMenu();
    WriteTestState();
    return 0;
}

LRESULT CTypingDeskWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A case that returns has dealt with its message; one that breaks lets the base class see it
    // too.
    switch (msg) {
    case WM_SETFOCUS:
        // Typed characters are the frame's to pair and route.
        if (m_pParentFrame && m_pParentFrame->IsWindow()) ::SetFocus(m_pParentFrame->m_hWnd);
        return 0;
    case WM_CREATE:
        // The base class goes first, and its refusal ends the creation before a panel is made.
        if (CWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        return OnCreate();
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second of two quick clicks on one item is a click as well
        // Client coordinates are signed 16-bit values: x = -5 arrives as 65531, and the cast to
        // short turns it back into -5.
        OnLButtonDown(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return 0;
    case WM_TIMER:
        if (wParam == IDT_DESK_HOVER) { OnHoverTick(); return 0; }
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_KILLFOCUS:
        OnKillFocus();
        break;
    case WM_COMMAND:
        // Nothing starts behind a modal window of the desk; a quit waits for it to close.
        if (m_nModalDepth > 0) {
            // Commands other than quit are dropped, not queued, yet still answered with 1 as
            // handled.
            if (LOWORD(wParam) == ID_DESK_QUIT) HoldQuit();
            return 1;
        }
        if (OnDeskCommand(LOWORD(wParam))) {
            // Noted before the state is written, so that the state file can name the command just
            // handled.
            m_nLastCommand = LOWORD(wParam);
            WriteTestState();
            return 1;
        }
        return 0;
    case WM_SHOWWINDOW: {
        LRESULT r = CWnd::WindowProc(msg, wParam, lParam);
        Invalidate(FALSE);
        return r;
    }
    case WM_ERASEBKGND:
        // TRUE tells Windows the background is done. OnPaint covers the invalid area from the
        // composed picture, so erasing it first would only flicker.
        if (m_pSkin && m_composeDC.GetSafeHdc()) m_pSkin->SelectAspectPalette(m_composeDC);
        return TRUE;
    case WM_DISPLAYCHANGE:
        // The bitmaps match the screen's colour format, so they are remade when the display
        // changes. New bitmaps are blank, hence the background next and the menu last.
        MakeBuffers();
        ComposeBackground();
        RedrawMenu();
        return 0;
    case WM_CLOCKTICK:
        UpdateSpeedMeter();
        // A running game changes without keystrokes: tests see it once a second.
        if (m_nDeskMode != DESK_MODE_HOME && m_viewHost.GetViewId() != VIEW_BOARD) WriteTestState();
        return 1;
    case WM_CLOCKTIMEOUT:
        return OnClockTimeout();
    case MM_MCINOTIFY:
        return OnMciNotify(wParam, lParam);
    case WM_DESK_WRITE_STATE:
        WriteTestStateNow();
        return 0;
    case WM_DESK_SHOW_RESULTS:
        OnShowResults();
        return 0;
    case WM_PRINTRESULT:
    case WM_PRINTREPORT: {
        // The print preview is a modal window of the desk's as well.
        if (!m_pResults) return 1;
        // The scope lives until the print request has returned, so commands arriving meanwhile
        // meet the modal depth test under WM_COMMAND.
        CDeskModalScope modal(*this);
        return m_pResults->OnPrintRequest(*this, msg, wParam, lParam);
    }
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- layout ----------------------------------------------------------------------------------

int CTypingDeskWnd::KeyboardRaise() const
{
    if (m_nDeskMode != DESK_MODE_TUTORIAL || !m_pSkin) return 0;
    const CImeKeyboardWnd& k = m_keyboard;
    // The result is in pixels. LayoutChildren takes it off the view's bottom and off the
    // keyboard's top: with an extra of 30, a view ending at 400 ends at 370 and the keyboard
    // starts 30 higher.
    return k.HasKeyCaps() && !k.IsStandardLayout() && k.GridRows() == 4 ? m_pSkin->m_nDeskLayoutExtra : 0;
}

void CTypingDeskWnd::LayoutChildren(BOOL repaint)
{
    if (!m_pSkin || !IsWindow()) return;
    const CTypingAspect& s = *m_pSkin;
    const BOOL exercise = m_nDeskMode != DESK_MODE_HOME;
    const BOOL tutorial = m_nDeskMode == DESK_MODE_TUTORIAL;
    const int raise = KeyboardRaise();

    // The clock keeps its size.
    POINT clock = m_nDeskMode == DESK_MODE_HOME ? s.m_ptTimerGeneral : tutorial ? s.m_ptTimerTutor : s.m_ptTimerTest;
    if (m_timer.IsWindow())
        m_timer.SetWindowPos(nullptr, clock.x, clock.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The information panel.
    RECT info = m_nDeskMode == DESK_MODE_HOME ? s.m_rcInfoGeneral : tutorial ? s.m_rcInfoTutor : s.m_rcInfoTest;
    if (m_info.IsWindow()) m_info.MoveWindow(info, repaint);

    // The view.
    if (exercise && m_viewHost.IsWindow()) {
        RECT view = tutorial ? s.m_rcViewTutor : s.m_rcViewTest;
        view.bottom -= raise;
        m_viewHost.MoveWindow(view, repaint);
        // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
        m_viewHost.ShowWindow(SW_SHOWNA);
    }

    // The keyboard, in exercise modes when the user shows it.
    if (exercise && m_pUser && m_pUser->ShowKeyboard && m_keyboard.IsWindow()) {
        SIZE size{0, 0};
        m_keyboard.GetDeskSize(&size);
        int centre = s.m_ptKeyboardTutor.x, top = s.m_ptKeyboardTutor.y - raise;
        // The second position replaces both values, so the raise taken off top above no longer
        // counts for the keyboard; the view keeps its shorter bottom.
        if (IsImeLessonWithOwnLayout()) {
            centre = s.m_ptKeyboardSecond.x;
            top = s.m_ptKeyboardSecond.y;
        }
        int left = centre - size.cx / 2;
        // Keeps the right edge inside the desk: in a client width of 800, a keyboard 500 wide
        // centred on 600 would span 350 to 850, so left becomes 300.
        if (left + size.cx > m_nClientWidth) left = m_nClientWidth - size.cx;
        m_keyboard.MoveWindow(left, top, size.cx, size.cy, repaint);
        m_keyboard.ShowWindow(SW_SHOWNA);
    } else if (m_keyboard.IsWindow()) {
        m_keyboard.ShowWindow(SW_HIDE);
        // This branch also serves an exercise whose user has the keyboard switched off, so the
        // view is hidden only at home.
        if (!exercise && m_viewHost.IsWindow()) m_viewHost.ShowWindow(SW_HIDE);
    }

    // The four small buttons keep their sizes.
    const struct { CSkinButton* button; POINT at; } places[] = {
        {&m_btnNextTip, s.m_ptPageNext}, {&m_btnPrevTip, s.m_ptPagePrev}, {&m_btnHelp, s.m_ptHelp},
        {&m_btnMute, s.m_ptSpeaker}};
    for (const auto& p : places)
        if (p.button->IsWindow())
            p.button->SetWindowPos(nullptr, p.at.x, p.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CTypingDeskWnd::IsImeLessonWithOwnLayout() const
{
    if (!m_pContent) return FALSE;
    int type = m_pContent->GetContentType();
    if (type != CONTENT_IME_LESSON && type != CONTENT_IME_COMPREHENSIVE) return FALSE;
    // An input-method keyboard layout that is not a standard one.
    return m_keyboard.HasKeyCaps() && !m_keyboard.IsStandardLayout();
}

// ---- background and buffers ------------------------------------------------------------------

void CTypingDeskWnd::ReleaseBuffers()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
    // first. The DCs themselves are kept for MakeBuffers to use again.
    if (m_backDC.GetSafeHdc() && m_oldBack) m_backDC.SelectObject(m_oldBack);
    if (m_composeDC.GetSafeHdc() && m_oldCompose) m_composeDC.SelectObject(m_oldCompose);
    m_oldBack = m_oldCompose = nullptr;
    m_backBitmap.DeleteObject();
    m_composeBitmap.DeleteObject();
}

void CTypingDeskWnd::MakeBuffers()
{
    ReleaseBuffers();
    CClientDC screen(m_hWnd);
    // A minimised window reports a client size of 0 by 0; at least one pixel each way keeps the
    // bitmaps real.
    int w = m_nClientWidth > 0 ? m_nClientWidth : 1, h = m_nClientHeight > 0 ? m_nClientHeight : 1;
    if (!m_backDC.GetSafeHdc()) m_backDC.CreateCompatibleDC(screen);
    if (!m_composeDC.GetSafeHdc()) m_composeDC.CreateCompatibleDC(screen);
    // Made from the screen DC rather than the memory DC: a fresh memory DC holds a monochrome
    // bitmap, and a bitmap compatible with it would be monochrome too.
    m_backBitmap.CreateCompatibleBitmap(screen, w, h);
    m_composeBitmap.CreateCompatibleBitmap(screen, w, h);
    // The old handle is kept only when the new bitmap exists, so ReleaseBuffers never puts back
    // something that was not replaced.
    if (m_backBitmap.GetSafeHandle()) m_oldBack = m_backDC.SelectObject(m_backBitmap);
    if (m_composeBitmap.GetSafeHandle()) m_oldCompose = m_composeDC.SelectObject(m_composeBitmap);
}

void CTypingDeskWnd::OnSize(int width, int height)
{
    // The size is stored first because the layout, the buffers and the background all read it from
    // these members.
    m_nClientWidth = width;
    m_nClientHeight = height;
    LayoutChildren(TRUE);
    MakeBuffers();
    ComposeBackground();
    if (m_composeDC.GetSafeHdc() && m_backDC.GetSafeHdc()) {
        // The menu is drawn on the copy only; the back picture must stay free of it, since
        // RedrawMenuItem erases items with it.
        m_composeDC.BitBlt(0, 0, m_nClientWidth, m_nClientHeight, m_backDC, 0, 0, SRCCOPY);
        m_menu.DrawAll(m_composeDC);
    }
    if (m_timer.IsWindow()) m_timer.SetLedMode(m_timer.IsLedMode());
    Invalidate(FALSE);
}

// Paints the back picture in layers, each over the one before: colour, main bitmap, mode overlay,
// home decorations, title. Nothing reaches the composed picture or the screen from here, so a
// caller follows up with RedrawMenu or, as OnSize does, its own copy.
void CTypingDeskWnd::ComposeBackground()
{
    if (!m_backDC.GetSafeHdc() || !m_pSkin) return;
    CTypingAspect& s = *m_pSkin;
    CDC& dc = m_backDC;
    HPALETTE oldPal = s.SelectAspectPalette(dc);
    const int w = m_nClientWidth, h = m_nClientHeight;
    // This colour stays visible around a centred bitmap, or everywhere when the skin has no main
    // bitmap.
    dc.FillSolidRect(0, 0, w, h, s.m_crMainBack);

    CDC mem;
    mem.CreateCompatibleDC(dc);
    BITMAP bm{};
    if (HBITMAP back = s.GetMainBackBitmap(&bm)) {
        HGDIOBJ old = mem.SelectObject(back);
        switch (s.m_nBackViewType) {
        case 1: {
            // Centred at its own size: 640 by 480 in a client area of 800 by 600 lands at 80, 60.
            // A larger bitmap would give a negative origin, so it starts at 0 and loses its right
            // or bottom part instead.
            int x = (w - bm.bmWidth) / 2, y = (h - bm.bmHeight) / 2;
            if (x < 0) x = 0;
            if (y < 0) y = 0;
            dc.BitBlt(x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            break;
        }
        case 2:
            dc.SetStretchBltMode(COLORONCOLOR);
            dc.StretchBlt(0, 0, w, h, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            break;
        default:
            // Tiled from the top left, the last column and row being cut by the buffer's edge: 256
            // by 256 tiles in 800 by 600 take 4 columns and 3 rows. The loops step by the size in
            // bm, which must therefore be positive.
            for (int y = 0; y < h; y += bm.bmHeight)
                for (int x = 0; x < w; x += bm.bmWidth) dc.BitBlt(x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            break;
        }
        // The same memory DC serves the overlays and decorations below, so each picture is taken
        // out again after use.
        mem.SelectObject(old);
    }

    // The mode's overlay.
    HBITMAP overlay = nullptr;
    if (m_nDeskMode == DESK_MODE_TUTORIAL) overlay = s.GetTrainBackBitmap(&bm);
    else if (m_nDeskMode != DESK_MODE_HOME) overlay = s.GetTestBackBitmap(&bm);
    if (overlay) {
        HGDIOBJ old = mem.SelectObject(overlay);
        dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    // Laid over the tutorial overlay just drawn, at the place the skin names, for the same lessons
    // that use the second keyboard position.
    if (m_nDeskMode == DESK_MODE_TUTORIAL && IsImeLessonWithOwnLayout()) {
        int x = 0, y = 0;
        if (HBITMAP three = s.GetTrainBack3RowBitmap(&bm, &x, &y)) {
            HGDIOBJ old = mem.SelectObject(three);
            dc.BitBlt(x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            mem.SelectObject(old);
        }
    }

    // Home decorations.
    if (m_nDeskMode == DESK_MODE_HOME) {
        const UINT ids[2] = {245, 326};
        int at[2][2];
        s.GetDeskDecorPos1(&at[0][0], &at[0][1]);
        s.GetDeskDecorPos2(&at[1][0], &at[1][1]);
        for (int i = 0; i < 2; ++i) {
            CBitmap decor;
            if (!decor.LoadBitmap(ids[i])) continue;
            SIZE size = decor.GetSize();
            HGDIOBJ old = mem.SelectObject(decor);
            TransparentBlit(dc, at[i][0], at[i][1], size.cx, size.cy, mem, 0, 0);
            // decor is destroyed at the end of this pass and has to be out of the DC by then.
            mem.SelectObject(old);
        }
    }

    // Title line.
    CString title;
    if (m_nDeskMode != DESK_MODE_HOME) {
        title = m_strMeterCaption;
    } else {
        GetAppServices().GetWindowTitle(title);
    }
    // The title may take five eighths of the width, so at 800 it runs from 26 to 500; longer text
    // ends in an ellipsis.
    RECT rc{26, 8, w * 5 / 8, 24};
    HGDIOBJ oldFont = dc.SelectObject(m_fontTitle);
    dc.SetBkMode(TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(title, -1, &rc, format);
    // The black pass sits one pixel up and left of the white one, which leaves a light edge at the
    // lower right of each letter.
    RECT up{rc.left - 1, rc.top - 1, rc.right - 1, rc.bottom - 1};
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(title, -1, &up, format);
    dc.SelectObject(oldFont);
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
}

void CTypingDeskWnd::OnPaint()
{
    // Only what was invalidated (a finger hint, a menu item) is copied from the composed picture.
    const std::vector<RECT> rects = GetUpdateRects(m_hWnd);
    // BeginPaint empties the update region, so the rectangles had to be fetched before this object
    // is built.
    CPaintDC dc(m_hWnd);
    HPALETTE oldPal = nullptr;
    // Only screens of 256 colours or fewer work with a palette.
    if (m_pSkin && m_pSkin->m_nScreenBits <= 8) oldPal = m_pSkin->SelectAspectPalette(dc);
    if (m_composeDC.GetSafeHdc()) CopyRects(dc, m_composeDC, rects);
    if (oldPal) ::SelectPalette(dc, oldPal, FALSE);
    // The first paint writes the state once, so a test can tell that the desk has been drawn.
    if (!m_bPainted) {
        m_bPainted = TRUE;
        WriteTestState();
    }
}

// ---- menu ------------------------------------------------------------------------------------

void CTypingDeskWnd::BuildMenu()
{
    m_menu.RemoveAll();
    // Both pointers refer to items of the old list and must go with it. A hover timer still
    // running then finds no item at its next tick, and OnHoverTick stops it.
    m_pHoverItem = m_pPressedItem = nullptr;
    if (!m_pSkin) return;
    for (const MenuRow& row : kMenuRows) {
        BITMAP bm{};
        SIZE frame{0, 0};
        POINT pos{0, 0};
        int textPos = 0, reserved = 0;
        HBITMAP strip = m_pSkin->GetIconButton(row.skinId, &bm, &frame, &pos, &textPos, &reserved);
        // A skin without a picture for a row simply leaves that command out of the menu.
        if (!strip) continue;
        DeskMenuItem* item = m_menu.AddItem(row.command, strip, frame.cx, frame.cy, textPos, reserved, FALSE);
        if (!item) continue;
        item->x = pos.x;
        item->y = pos.y;
        m_menu.SetCaption(row.command, String(row.caption), String(row.tip));
    }
    static const int hidden[] = {ID_DESK_GAME_SETTINGS, ID_DESK_BASE_TRAIN, ID_DESK_COMPREHENSIVE,
                                 ID_DESK_NEXT_LESSON, ID_DESK_STOP, ID_DESK_BACK, ID_DESK_TUTORIAL_CONFIG,
                                 ID_DESK_TEST_CONFIG, ID_DESK_REVIEW_CONFIG};
    // Of the 17 rows, these 9 belong to running exercises or games; the other 8 form the home
    // menu.
    for (int id : hidden) m_menu.ShowItem(id, FALSE);
}

// Starts from the back picture as it stands, so after a change of mode or skin ComposeBackground
// must have run before. The result goes to the screen at once instead of waiting for WM_PAINT.
void CTypingDeskWnd::RedrawMenu()
{
    if (!m_composeDC.GetSafeHdc() || !m_backDC.GetSafeHdc()) return;
    m_composeDC.BitBlt(0, 0, m_nClientWidth, m_nClientHeight, m_backDC, 0, 0, SRCCOPY);
    m_menu.DrawAll(m_composeDC);
    if (IsWindow()) {
        CClientDC dc(m_hWnd);
        dc.BitBlt(0, 0, m_nClientWidth, m_nClientHeight, m_composeDC, 0, 0, SRCCOPY);
        // The panels over the desk draw themselves again over the new picture.
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void CTypingDeskWnd::RedrawMenuItem(DeskMenuItem* item)
{
    if (!item || !m_composeDC.GetSafeHdc() || !m_backDC.GetSafeHdc()) return;
    // The whole area the item covers is restored first, so that its caption is not drawn twice
    // over itself; the area may take in part of a neighbour, which is drawn again inside it.
    RECT area = m_menu.GetItemArea(item, m_composeDC);
    m_composeDC.BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, m_backDC, area.left,
                       area.top, SRCCOPY);
    int saved = m_composeDC.SaveDC();
    // The clip keeps a neighbour's redraw inside the restored area: for an item covering x 100 to
    // 164 and a neighbour from 150 to 214, only 150 to 164 is drawn again. Outside it the
    // neighbour's caption is still there and would be doubled.
    m_composeDC.IntersectClipRect(area.left, area.top, area.right, area.bottom);
    CDC mem;
    mem.CreateCompatibleDC(m_composeDC);
    for (int i = 0; i < m_menu.GetCount(); ++i) {
        DeskMenuItem* other = m_menu.GetAt(i);
        if (!other->IsVisible()) continue;
        RECT theirs = m_menu.GetItemArea(other, m_composeDC), common;
        // The loop meets the item itself too, so this is also where its new frame gets drawn.
        // Going in list order keeps the overlap as DrawAll leaves it.
        if (IntersectRect(&common, &theirs, &area)) m_menu.DrawItem(other, m_composeDC, mem, nullptr);
    }
    m_composeDC.RestoreDC(saved);
    // The composed picture is already right; this only has OnPaint copy the area to the screen.
    InvalidateRect(&area, FALSE);
}

void CTypingDeskWnd::OnLButtonDown(POINT pt)
{
    Default();
    m_bButtonDown = TRUE;
    DeskMenuItem* item = m_menu.HitTest(pt.x, pt.y);
    if (item && !item->IsEnabled()) item = nullptr;
    if (item && item != m_pPressedItem) {
        // The hover animation is stopped, or its next tick would replace the pressed frame.
        if (m_nHoverTimer) { KillTimer(IDT_DESK_HOVER); m_nHoverTimer = 0; }
        m_pPressedItem = item;
        item->curFrame = DMF_PRESSED;
        RedrawMenuItem(item);
    }
}

void CTypingDeskWnd::OnLButtonUp(POINT pt)
{
    m_bButtonDown = FALSE;
    m_pHoverItem = nullptr;
    DeskMenuItem* pressed = m_pPressedItem;
    // Both pointers are cleared before anything is redrawn or posted; the local copy is enough for
    // the rest.
    m_pPressedItem = nullptr;
    if (pressed) {
        pressed->curFrame = DMF_IDLE;
        RedrawMenuItem(pressed);
        DeskMenuItem* under = m_menu.HitTest(pt.x, pt.y);
        // A click counts only when the button comes up over the item it went down on. It is
        // posted, not sent, so this handler has returned before a command that may rebuild the
        // menu runs.
        if (under && under->id == pressed->id && m_pParentFrame)
            m_pParentFrame->PostMessage(WM_COMMAND, LOWORD(pressed->id), 0);
    }
    Default();
}

void CTypingDeskWnd::OnMouseMove(POINT pt)
{
    if (!m_pParentFrame || ::GetForegroundWindow() != m_pParentFrame->m_hWnd) return;
    // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for instance after a window
    // changes beneath it; such messages must not restart the hover effect.
    if (pt.x == m_ptLastMouse.x && pt.y == m_ptLastMouse.y) return;
    m_ptLastMouse = pt;
    DeskMenuItem* under = m_menu.HitTest(pt.x, pt.y);
    if (m_pPressedItem) {
        // While an item is held down, leaving it shows its idle frame and returning shows it
        // pressed again, as a push button does; hover and hints wait for the release.
        int frame = under == m_pPressedItem ? DMF_PRESSED : m_pPressedItem->IdleFrame();
        if (m_pPressedItem->curFrame != frame) {
            m_pPressedItem->curFrame = static_cast<BYTE>(frame);
            RedrawMenuItem(m_pPressedItem);
        }
        return;
    }
    if (under == m_pHoverItem) return;
    if (!under && m_pHoverItem) SetHintText(m_strHint);
    if (under) {
        // A disabled item still explains itself in the panel, but makes no sound and, in
        // ChangeHoverItem, never becomes the hover item.
        SetHintText(under->tip);
        if (under->IsEnabled()) GetAppServices().PlayUiSound(UISOUND_ICONBUTTON_HOVER);
    }
    ChangeHoverItem(under);
    WriteTestState();
}

void CTypingDeskWnd::ChangeHoverItem(DeskMenuItem* item)
{
    if (item == m_pHoverItem) return;
    if (m_nHoverTimer) { KillTimer(IDT_DESK_HOVER); m_nHoverTimer = 0; }
    if (m_pHoverItem) {
        m_menu.ResetFrame(m_pHoverItem);
        RedrawMenuItem(m_pHoverItem);
    }
    m_pHoverItem = nullptr;
    if (item && item->IsEnabled()) {
        m_pHoverItem = item;
        m_nHoverTimer = SetTimer(IDT_DESK_HOVER, m_pSkin ? m_pSkin->m_nIconTimerElapse : 200);
        // The first frame shows at once rather than after a full timer period.
        OnHoverTick();
    }
}

void CTypingDeskWnd::OnHoverTick()
{
    DeskMenuItem* item = m_pHoverItem;
    if (!item) {
        if (m_nHoverTimer) KillTimer(IDT_DESK_HOVER);
        m_nHoverTimer = 0;
        return;
    }
    // Strips of fewer than five frames have no hover animation and rest on the idle frame.
    if (item->frameCount < 5) {
        item->curFrame = DMF_IDLE;
    } else {
        int next = item->curFrame + 1;
        if (next < DMF_HOVER_FIRST) next = DMF_HOVER_FIRST;
        if (next >= item->frameCount) {
            next = DMF_DISABLED;
            // Without repeat the animation ends idle and its timer stops, while m_pHoverItem stays
            // set. OnMouseMove ignores moves over that same item, so it plays again only after the
            // pointer has left it.
            if (!m_pSkin || !m_pSkin->m_bPlayRepeatLoop) {
                item->curFrame = DMF_IDLE;
                RedrawMenuItem(item);
                KillTimer(IDT_DESK_HOVER);
                m_nHoverTimer = 0;
                return;
            }
        }
        item->curFrame = static_cast<BYTE>(next);
    }
    RedrawMenuItem(item);
}

void CTypingDeskWnd::OnKillFocus()
{
    for (DeskMenuItem* item : {m_pPressedItem, m_pHoverItem}) {
        if (!item) continue;
        item->curFrame = DMF_IDLE;
        RedrawMenuItem(item);
    }
    // With no pressed item left, a later button release posts no command.
    m_pHoverItem = m_pPressedItem = nullptr;
    m_bButtonDown = FALSE;
}

void CTypingDeskWnd::ApplySkin()
{
    if (!m_pSkin) return;
    // Whatever draws with skin bitmaps lets go of them before LoadDefaults deletes them.
    m_finger.SetBitmap(nullptr, FALSE);
    TakeButtonBitmaps(FALSE);
    m_pSkin->SetHLSShift(m_pUser->SkinHue, m_pUser->SkinLight, m_pUser->SkinSaturation);
    m_pSkin->LoadDefaults();
    ::LockWindowUpdate(m_hWnd);
    // Updates of the window are locked until the panels have their new pictures, so no
    // half-changed desk shows. The menu is rebuilt because its items were given strips of the old
    // skin; the background must precede RedrawMenu, which copies it.
    BuildMenu();
    ComposeBackground();
    RedrawMenu();
    m_timer.SetLedMode(m_timer.IsLedMode());
    // The reload deleted the bitmaps the panels drew with: each takes the new ones, and the
    // keyboard and the meter their background from the new picture.
    m_keyboard.ReapplySkin();
    // MeterKind answers 2 at home as well, so without this test the home desk would dress the
    // meter for a review or game.
    if (m_nDeskMode != DESK_MODE_HOME) ApplyMeterSkin(MeterKind());
    ::LockWindowUpdate(nullptr);
    m_timer.Invalidate();
    TakeButtonBitmaps(TRUE);
    m_finger.SetBitmap(m_pSkin->m_hFingerBitmap, FALSE);
    if (m_keyboard.IsWindow() && m_keyboard.IsWindowVisible()) m_keyboard.Redraw();
    Invalidate(FALSE);
}

void CTypingDeskWnd::OnDestroy()
{
    // WM_DESTROY comes while the window handle is still valid, which stopping the timer needs; in
    // the destructor it would be too late.
    m_music.Shutdown();
    if (m_nHoverTimer) KillTimer(IDT_DESK_HOVER);
    m_nHoverTimer = 0;
}
