// The skinned button, edit and combo box: their state tables, strips too small for their cells,
// and a dialog made from a template with every kind of control, driven by real keystrokes and
// mouse clicks (SendInput) in the built-in look and in the default skin, with screenshots.
#include "FontAdjustDlg.h"
#include "TempDir.h"
#include "TypingAspect.h"
#include "WinApp.h"
#include "controls/ControlPaint.h"
#include "controls/SkinButton.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"
#include "controls_test_ids.h"
#include "DialogDriver.h"
#include <gtest/gtest.h>
#include <fstream>
#include <algorithm>
#include <vector>

namespace {

// --- tables --------------------------------------------------------------------------------------

TEST(SkinControlTables, KindsAndDialogCodes)
{
    struct Case { DWORD style; ButtonKind kind; DWORD code; };
    const Case cases[] = {
        {BS_PUSHBUTTON, ButtonKind::Push, DLGC_BUTTON},
        {BS_DEFPUSHBUTTON | WS_TABSTOP, ButtonKind::Push, DLGC_BUTTON},
        {BS_CHECKBOX, ButtonKind::Check, DLGC_BUTTON},
        {BS_AUTOCHECKBOX | BS_LEFTTEXT, ButtonKind::Check, DLGC_BUTTON},
        {BS_AUTO3STATE, ButtonKind::Check, DLGC_BUTTON},
        {BS_RADIOBUTTON, ButtonKind::Radio, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON | WS_GROUP, ButtonKind::Radio, 0x2040},
        {BS_GROUPBOX, ButtonKind::GroupBox, DLGC_BUTTON},
        {BS_OWNERDRAW, ButtonKind::Push, DLGC_BUTTON},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonKindOf(c.style), c.kind) << std::hex << c.style;
        EXPECT_EQ(ButtonDialogCode(c.style), c.code) << std::hex << c.style;
    }
}

TEST(SkinControlTables, FramesByState)
{
    // disabled, down, hot, focused, checked -> own frame, skin column, check frame
    struct Case { ButtonState s; int own, column, check; };
    const Case cases[] = {
        {{false, false, false, false, false}, 0, 0, 0},
        {{false, false, true, false, false}, 1, 1, 1},
        {{false, false, false, true, false}, 1, 1, 0},   // focus alone does not light a check box
        {{false, true, true, false, false}, 2, 2, 1},
        {{true, false, true, true, false}, 3, 3, 4},
        {{false, false, false, false, true}, 4, 0, 2},
        {{false, false, true, false, true}, 4, 1, 3},
        {{true, true, true, false, true}, 4, 3, 4},      // a checked own bitmap shows frame 4 whatever else
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PushButtonOwnFrame(c.s), c.own);
        EXPECT_EQ(PushButtonSkinColumn(c.s), c.column);
        EXPECT_EQ(CheckFrame(c.s), c.check);
    }
    EXPECT_EQ(ComboButtonCell(true, true, true), 3);
    EXPECT_EQ(ComboButtonCell(false, true, true), 2);
    EXPECT_EQ(ComboButtonCell(false, false, true), 1);
    EXPECT_EQ(ComboButtonCell(false, false, false), 0);
}

TEST(SkinControlTables, StripsTooSmallForTheirCells)
{
    struct Case { int w, h; bool strip4, square5, nine5; };
    const Case cases[] = {
        {0, 0, false, false, false},   {3, 20, false, false, false},   // a strip under 4 pixels
        {4, 20, true, false, false},   {4, 0, false, false, false},
        {75, 15, true, true, true},    {74, 15, true, false, true},    // five squares of 15 need 75
        {14, 3, true, false, false},   {15, 3, true, true, true},      {15, 2, true, true, false},
        {100, 20, true, true, true},   {100, 30, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripFits(c.w, c.h, 4), c.strip4) << c.w << "x" << c.h;
        EXPECT_EQ(SquareStripFits(c.w, c.h, 5), c.square5) << c.w << "x" << c.h;
        EXPECT_EQ(NineSliceStripFits(c.w, c.h, 5), c.nine5) << c.w << "x" << c.h;
    }
    EXPECT_FALSE(StripFits(10, 10, 0));
}

// A 24-bit BMP file of one colour.
void WriteBmp(const std::string& path, int w, int h, COLORREF c)
{
    const int stride = (w * 3 + 3) & ~3;
    std::string pixels(static_cast<size_t>(stride) * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = &pixels[static_cast<size_t>(y) * stride + x * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

std::string IniValue(const std::string& ini, const char* section, const char* key)
{
    char buf[MAX_PATH] = "";
    GetPrivateProfileStringA(section, key, "", buf, sizeof buf, ini.c_str());
    return buf;
}

TEST(SkinControlAspect, StripTooSmallForItsCellsCountsAsMissing)
{
    Aspect builtIn;
    builtIn.LoadDefaults();
    const BitmapExtent check = BitmapSize(builtIn.m_hCheckBitmap);
    const BitmapExtent combo = BitmapSize(builtIn.m_hComboBoxBitmap);
    ASSERT_GT(check.cx, 0);
    // key, width, height of a replacement too small for the cells its painter cuts.
    struct Case { const char* key; int w, h; };
    const Case cases[] = {
        {"Bitmap_Check", 4, 1},      // fewer pixels than frames
        {"Bitmap_Radio", 40, 10},    // five square frames of 10 need 50
        {"Bitmap_Button", 10, 30},   // five nine-slice columns need 15
        {"Bitmap_ComboBox", 3, 20},  // a strip under 4 pixels
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string folder = dir.path() + "Lagoon\\";
        ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
        const std::string ini = folder + "skin.ini";
        const std::string file = IniValue(ini, "Stand_Control", c.key);
        ASSERT_FALSE(file.empty()) << c.key;
        WriteBmp(folder + file, c.w, c.h, 0x808080);
        Aspect aspect;
        aspect.LoadDefaults();
        EXPECT_FALSE(aspect.LoadSkin(ini.c_str())) << c.key;
        // The built-in look serves.
        EXPECT_EQ(BitmapSize(aspect.m_hCheckBitmap).cx, check.cx) << c.key;
        EXPECT_EQ(BitmapSize(aspect.m_hComboBoxBitmap).cx, combo.cx) << c.key;
    }
}

// --- real input ----------------------------------------------------------------------------------

void Pump(int rounds = 8) { PumpMessages(rounds, KlPreTranslateChain); }

void Tap(WORD vk, WORD modifier = 0)
{
    Key(vk, modifier);
    Pump();
}

// The mouse moved or its button changed, and the dialog given time to see it.
void PointAt(int x, int y)
{
    MouseTo(x, y);
    Pump(4);
}

void LeftButton(bool up)
{
    MouseButton(up);
    Pump(4);
}

void HoverOver(HWND wnd)
{
    POINT p = CentreOf(wnd);
    PointAt(p.x - 1, p.y);
    PointAt(p.x, p.y);
}

void Click(HWND wnd)
{
    HoverOver(wnd);
    LeftButton(false);
    LeftButton(true);
    Pump();
}

// Parks the cursor where no control of the dialog is.
void MouseAway() { PointAt(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5); }

// --- the dialog ----------------------------------------------------------------------------------

const UINT kButtonIds[] = {IDC_GROUP_UNIT, IDC_RADIO_CHARS, IDC_RADIO_WORDS, IDC_RADIO_KEYS, IDC_GROUP_SOUND,
                           IDC_RADIO_ON, IDC_RADIO_OFF, IDC_RADIO_DISABLED, IDC_CHECK_SAVE, IDC_CHECK_PLAIN,
                           IDC_CHECK_LEFT, IDC_CHECK_DISABLED, IDC_APPLY, IDC_PUSH_DISABLED, IDOK, IDCANCEL};
const int kButtonCount = sizeof kButtonIds / sizeof kButtonIds[0];

class ControlsDlg : public CFontAdjustDlg {
public:
    explicit ControlsDlg(CControlAspect* aspect) : CFontAdjustDlg(IDD_CONTROLS), m_aspect(aspect) {}

    // A button left to the system (0: none).
    UINT systemButton = 0;
    // While modeless, OK and Cancel are counted and the dialog stays.
    bool modeless = true;
    int oks = 0, cancels = 0;
    struct Click { int id; LRESULT checkDuring; };
    std::vector<Click> clicks;
    std::vector<int> comboNotes;

    CSkinButton buttons[kButtonCount];
    CSkinEdit name, disabledEdit;
    CSkinComboBox list, dropDown;

    CSkinButton& Button(UINT id)
    {
        for (int i = 0; i < kButtonCount; ++i)
            if (kButtonIds[i] == id) return buttons[i];
        return buttons[0];
    }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    LRESULT Check(int id) const { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0); }
    int ClicksOf(int id) const
    {
        int n = 0;
        for (const Click& c : clicks) n += c.id == id;
        return n;
    }

    BOOL OnInitDialog() override
    {
        for (int i = 0; i < kButtonCount; ++i) {
            if (kButtonIds[i] != systemButton) {
                EXPECT_TRUE(buttons[i].SubclassDlgItem(kButtonIds[i], this, m_aspect));
            }
        }
        EXPECT_TRUE(name.SubclassDlgItem(IDC_EDIT_NAME, this, m_aspect));
        EXPECT_TRUE(disabledEdit.SubclassDlgItem(IDC_EDIT_DISABLED, this, m_aspect));
        EXPECT_TRUE(list.SubclassDlgItem(IDC_COMBO_LIST, this, m_aspect));
        EXPECT_TRUE(dropDown.SubclassDlgItem(IDC_COMBO_EDIT, this, m_aspect));
        SetDlgItemText(IDC_EDIT_NAME, "Keyloom typing");
        SetDlgItemText(IDC_EDIT_DISABLED, "Read only");
        for (const char* s : {"Tahoma", "Arial", "Courier New", "tahoma", "Tahoma"}) {
            list.AddString(s);
            dropDown.AddString(s);
        }
        list.SetCurSel(1);
        dropDown.SetCurSel(0);
        CheckDlgButton(IDC_RADIO_CHARS, BST_CHECKED);
        CheckDlgButton(IDC_RADIO_ON, BST_CHECKED);
        CheckDlgButton(IDC_CHECK_LEFT, BST_CHECKED);
        CheckDlgButton(IDC_CHECK_DISABLED, BST_CHECKED);
        ::SetFocus(Item(IDC_APPLY));
        return FALSE;
    }
    void OnOK() override
    {
        ++oks;
        if (!modeless) CFontAdjustDlg::OnOK();
    }
    void OnCancel() override
    {
        ++cancels;
        if (!modeless) CFontAdjustDlg::OnCancel();
    }
    // Sent by the thread that drives a modal run: the focus to a control, or the run ended.
    enum { WM_TEST_FOCUS = WM_APP + 1, WM_TEST_GIVE_UP };
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        switch (msg) {
        case WM_TEST_FOCUS:
            ::SetFocus(Item(static_cast<int>(w)));
            return 0;
        case WM_TEST_GIVE_UP:
            EndDialog(-2);
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(l) == list.m_hWnd || reinterpret_cast<HWND>(l) == dropDown.m_hWnd)
                comboNotes.push_back(HIWORD(w));
            else if (HIWORD(w) == BN_CLICKED && l)
                clicks.push_back(Click{LOWORD(w), ::SendMessageA(reinterpret_cast<HWND>(l), BM_GETCHECK, 0, 0)});
            break;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(w), m_aspect->TintColor(m_aspect->m_crTextInactivate));
            return reinterpret_cast<LRESULT>(m_aspect->m_frameWindow.hBackBrush);
        }
        return CFontAdjustDlg::WindowProc(msg, w, l);
    }

private:
    CControlAspect* m_aspect;
};

class SkinControls : public ::testing::Test {
protected:
    Aspect aspect;
    void SetUp() override
    {
        aspect.LoadDefaults();
        CapsLockOff();
    }

    std::unique_ptr<ControlsDlg> Open(UINT systemButton = 0)
    {
        auto dlg = std::make_unique<ControlsDlg>(&aspect);
        dlg->systemButton = systemButton;
        EXPECT_TRUE(dlg->Create(IDD_CONTROLS));
        if (!dlg->m_hWnd) return dlg;
        dlg->SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg->ShowWindow(SW_SHOW);
        SetForegroundWindow(dlg->m_hWnd);
        ::SetFocus(dlg->Item(IDC_APPLY));
        MouseAway();
        Pump();
        return dlg;
    }
};

TEST_F(SkinControls, SubclassingMakesButtonsOwnerDrawnAndKeepsTheDeclaredStyle)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    struct Case { UINT id; DWORD declared; };
    const Case cases[] = {{IDC_RADIO_CHARS, BS_AUTORADIOBUTTON}, {IDC_CHECK_PLAIN, BS_CHECKBOX},
                          {IDC_GROUP_UNIT, BS_GROUPBOX}, {IDOK, BS_DEFPUSHBUTTON}, {IDC_APPLY, BS_PUSHBUTTON}};
    for (const Case& c : cases) {
        EXPECT_EQ(dlg->Button(c.id).GetDeclaredStyle() & 0xF, c.declared) << c.id;
        EXPECT_EQ(dlg->Button(c.id).GetStyle() & 0xF, static_cast<DWORD>(BS_OWNERDRAW)) << c.id;
    }
    EXPECT_TRUE(dlg->Button(IDC_CHECK_LEFT).GetDeclaredStyle() & BS_LEFTTEXT);
    EXPECT_EQ(GetClassLongA(dlg->Item(IDOK), GCL_STYLE) & CS_DBLCLKS, 0u);
    dlg->DestroyWindow();
}

TEST_F(SkinControls, RadioGroupsMoveWithTheArrowKeys)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    Click(dlg->Item(IDC_RADIO_CHARS));
    MouseAway();
    EXPECT_EQ(GetFocus(), dlg->Item(IDC_RADIO_CHARS));
    // Down, Down, Down wraps; Up goes back; the other group never moves.
    struct Step { WORD key; UINT checked; };
    const Step steps[] = {{VK_DOWN, IDC_RADIO_WORDS}, {VK_DOWN, IDC_RADIO_KEYS}, {VK_DOWN, IDC_RADIO_CHARS},
                          {VK_UP, IDC_RADIO_KEYS}, {VK_RIGHT, IDC_RADIO_CHARS}};
    for (const Step& s : steps) {
        Tap(s.key);
        for (UINT id : {IDC_RADIO_CHARS, IDC_RADIO_WORDS, IDC_RADIO_KEYS})
            EXPECT_EQ(dlg->Check(id), id == s.checked ? BST_CHECKED : BST_UNCHECKED) << "key " << s.key << " id " << id;
        EXPECT_EQ(GetFocus(), dlg->Item(s.checked));
        EXPECT_EQ(dlg->Check(IDC_RADIO_ON), BST_CHECKED);
        EXPECT_EQ(dlg->Check(IDC_RADIO_OFF), BST_UNCHECKED);
    }
    // The second group: the disabled radio is skipped.
    Click(dlg->Item(IDC_RADIO_OFF));
    MouseAway();
    EXPECT_EQ(dlg->Check(IDC_RADIO_ON), BST_UNCHECKED);
    Tap(VK_DOWN);
    EXPECT_EQ(dlg->Check(IDC_RADIO_ON), BST_CHECKED);
    EXPECT_EQ(dlg->Check(IDC_RADIO_OFF), BST_UNCHECKED);
    EXPECT_EQ(dlg->Check(IDC_RADIO_CHARS), BST_CHECKED);
    dlg->DestroyWindow();
}

TEST_F(SkinControls, EnterOnARadioLeavesItsGroupWorking)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    Click(dlg->Item(IDC_RADIO_WORDS));
    MouseAway();
    // Enter goes to the dialog's default button, and afterwards the radio is still a radio.
    Tap(VK_RETURN);
    EXPECT_EQ(dlg->oks, 1);
    EXPECT_EQ(SendMessageA(dlg->Item(IDC_RADIO_WORDS), WM_GETDLGCODE, VK_RETURN, 0), DLGC_BUTTON);
    EXPECT_EQ(SendMessageA(dlg->Item(IDC_RADIO_WORDS), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    Tap(VK_DOWN);
    EXPECT_EQ(dlg->Check(IDC_RADIO_KEYS), BST_CHECKED);
    EXPECT_EQ(dlg->Check(IDC_RADIO_WORDS), BST_UNCHECKED);
    // A click on another radio of the group unchecks the one that saw Enter.
    Tap(VK_RETURN);
    EXPECT_EQ(dlg->oks, 2);
    Click(dlg->Item(IDC_RADIO_CHARS));
    MouseAway();
    EXPECT_EQ(dlg->Check(IDC_RADIO_KEYS), BST_UNCHECKED);
    EXPECT_EQ(dlg->Check(IDC_RADIO_CHARS), BST_CHECKED);
    dlg->DestroyWindow();
}

TEST_F(SkinControls, AutoRadioUnchecksASystemRadioOfItsGroup)
{
    auto dlg = Open(IDC_RADIO_OFF);
    ASSERT_TRUE(dlg->m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg->Item(IDC_RADIO_OFF)), nullptr);
    CheckDlgButton(dlg->m_hWnd, IDC_RADIO_OFF, BST_CHECKED);
    Click(dlg->Item(IDC_RADIO_ON));
    MouseAway();
    EXPECT_EQ(dlg->Check(IDC_RADIO_ON), BST_CHECKED);
    EXPECT_EQ(dlg->Check(IDC_RADIO_OFF), BST_UNCHECKED);
    dlg->DestroyWindow();
}

TEST_F(SkinControls, CheckStatesFollowTheDeclaredStyle)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    // A mouse click: the parent sees the old state during BN_CLICKED, the new one arrives after.
    Click(dlg->Item(IDC_CHECK_SAVE));
    ASSERT_EQ(dlg->ClicksOf(IDC_CHECK_SAVE), 1);
    EXPECT_EQ(dlg->clicks.back().checkDuring, BST_UNCHECKED);
    EXPECT_EQ(dlg->Check(IDC_CHECK_SAVE), BST_CHECKED);
    MouseAway();
    // Space toggles back.
    Tap(VK_SPACE);
    EXPECT_EQ(dlg->ClicksOf(IDC_CHECK_SAVE), 2);
    EXPECT_EQ(dlg->Check(IDC_CHECK_SAVE), BST_UNCHECKED);
    // A disabled check box takes no click.
    Click(dlg->Item(IDC_CHECK_DISABLED));
    MouseAway();
    EXPECT_EQ(dlg->ClicksOf(IDC_CHECK_DISABLED), 0);
    EXPECT_EQ(dlg->Check(IDC_CHECK_DISABLED), BST_CHECKED);

    // BM_SETCHECK: two states only, push buttons ignore it.
    struct Case { UINT id; WPARAM set; LRESULT got; };
    const Case cases[] = {
        {IDC_CHECK_PLAIN, BST_CHECKED, BST_CHECKED},   {IDC_CHECK_PLAIN, BST_INDETERMINATE, BST_UNCHECKED},
        {IDC_CHECK_SAVE, BST_INDETERMINATE, BST_UNCHECKED}, {IDC_CHECK_SAVE, BST_CHECKED, BST_CHECKED},
        {IDC_APPLY, BST_CHECKED, BST_UNCHECKED},       {IDOK, BST_CHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageA(dlg->Item(c.id), BM_SETCHECK, c.set, 0), 1);
        EXPECT_EQ(dlg->Check(c.id), c.got) << c.id << " set " << c.set;
    }
    // SetCheck still marks a push button (its own-bitmap frame).
    EXPECT_FALSE(dlg->Button(IDC_APPLY).SetCheck(TRUE));
    EXPECT_EQ(dlg->Check(IDC_APPLY), BST_CHECKED);
    EXPECT_TRUE(dlg->Button(IDC_APPLY).SetCheck(FALSE));
    dlg->DestroyWindow();
}

TEST_F(SkinControls, MnemonicsClickTheirButtons)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    Tap('W', VK_MENU);
    EXPECT_EQ(dlg->Check(IDC_RADIO_WORDS), BST_CHECKED);
    EXPECT_EQ(dlg->Check(IDC_RADIO_CHARS), BST_UNCHECKED);
    Tap('R', VK_MENU);
    EXPECT_EQ(dlg->Check(IDC_CHECK_SAVE), BST_CHECKED);
    Tap('A', VK_MENU);
    EXPECT_EQ(dlg->ClicksOf(IDC_APPLY), 1);
    EXPECT_EQ(dlg->oks, 0);
    // A group box's mnemonic leads to the control after it; the box itself never holds the focus.
    Tap('S', VK_MENU);
    EXPECT_EQ(GetFocus(), dlg->Item(IDC_RADIO_CHARS));
    EXPECT_EQ(dlg->ClicksOf(IDC_GROUP_UNIT), 0);
    dlg->DestroyWindow();
}

TEST_F(SkinControls, HoverPressAndFocusStates)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    CSkinButton& apply = dlg->Button(IDC_APPLY);
    HoverOver(apply.m_hWnd);
    EXPECT_TRUE(apply.IsHot());
    LeftButton(false);
    EXPECT_TRUE(apply.IsPressed());
    // Released outside: no click.
    MouseAway();
    LeftButton(true);
    EXPECT_FALSE(apply.IsPressed());
    EXPECT_FALSE(apply.IsHot());
    EXPECT_EQ(dlg->ClicksOf(IDC_APPLY), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // Focus moves away with Tab.
    ::SetFocus(apply.m_hWnd);
    Pump();
    EXPECT_TRUE(apply.IsFocused());
    Tap(VK_TAB);
    EXPECT_FALSE(apply.IsFocused());

    // A button that does not take the focus hands it to its parent and still clicks.
    apply.SetFocusable(FALSE);
    Click(apply.m_hWnd);
    MouseAway();
    EXPECT_EQ(dlg->ClicksOf(IDC_APPLY), 1);
    EXPECT_NE(GetFocus(), apply.m_hWnd);
    EXPECT_FALSE(apply.IsFocused());

    // A hovered button holds the mouse. Moved straight onto another button and clicked before the
    // program has seen the move: the move goes to the first, and the click to the second is a click.
    HoverOver(dlg->Item(IDC_RADIO_WORDS));
    ASSERT_EQ(GetCapture(), dlg->Item(IDC_RADIO_WORDS));
    const POINT at = CentreOf(apply.m_hWnd);
    MouseTo(at.x, at.y);
    MouseButton(false);
    MouseButton(true);
    Pump(4);
    EXPECT_EQ(dlg->ClicksOf(IDC_APPLY), 2);
    EXPECT_EQ(dlg->ClicksOf(IDC_RADIO_WORDS), 0);
    MouseAway();
    dlg->DestroyWindow();
}

TEST_F(SkinControls, TheButtonEndsAtItsRightAndBottomEdge)
{
    // A rectangle's right and bottom edge lie outside it, as everywhere in the system: the hovered
    // button holds the mouse and so sees the move onto the pixel past its edge.
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    CSkinButton& apply = dlg->Button(IDC_APPLY);
    RECT rc;
    apply.GetClientRect(&rc);
    POINT corner{rc.right, rc.bottom};
    ::ClientToScreen(apply.m_hWnd, &corner);
    const POINT centre = CentreOf(apply.m_hWnd);
    struct { int x, y; bool hot; } cases[] = {
        {corner.x - 1, centre.y, true}, {corner.x, centre.y, false},
        {centre.x, corner.y - 1, true}, {centre.x, corner.y, false},
    };
    for (auto& c : cases) {
        HoverOver(apply.m_hWnd);
        ASSERT_TRUE(apply.IsHot());
        PointAt(c.x, c.y);
        EXPECT_EQ(c.hot, apply.IsHot() != FALSE) << c.x - corner.x << ", " << c.y - corner.y;
    }
    // Pressed inside and let go on the pixel past the right edge: no click.
    HoverOver(apply.m_hWnd);
    LeftButton(false);
    PointAt(corner.x, centre.y);
    LeftButton(true);
    EXPECT_EQ(0, dlg->ClicksOf(IDC_APPLY));
    MouseAway();
    dlg->DestroyWindow();
}

TEST_F(SkinControls, OwnBitmapFitsTheButtonAndTooSmallOnesAreIgnored)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    CSkinButton& apply = dlg->Button(IDC_APPLY);
    RECT before;
    apply.GetWindowRect(&before);
    CBitmap frames;
    HDC screen = GetDC(nullptr);
    frames.CreateCompatibleBitmap(screen, 100, 24);
    CBitmap tiny;
    tiny.CreateCompatibleBitmap(screen, 4, 24);
    ReleaseDC(nullptr, screen);
    apply.SetBitmap(frames, FALSE);
    RECT rc;
    apply.GetWindowRect(&rc);
    EXPECT_EQ(rc.right - rc.left, 20);
    EXPECT_EQ(rc.bottom - rc.top, 24);
    EXPECT_EQ(rc.left, before.left);
    EXPECT_EQ(rc.top, before.top);
    // Fewer pixels than frames: treated as no bitmap, the window keeps its size.
    apply.SetBitmap(tiny, FALSE);
    RECT after;
    apply.GetWindowRect(&after);
    EXPECT_EQ(after.right - after.left, 20);
    apply.UpdateWindow();
    apply.SetBitmap(nullptr, FALSE);

    // A bitmap button the program makes itself: fitted when created, clicked like the others.
    CSkinButton made;
    made.m_pAspect = &aspect;
    made.SetBitmap(frames, FALSE);
    RECT place = {20, 250, 30, 260};   // below Apply, where the dialog is empty
    ASSERT_TRUE(made.Create("", WS_VISIBLE, place, dlg.get(), 1099));
    EXPECT_EQ(made.GetDeclaredStyle() & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
    EXPECT_EQ(made.GetStyle() & 0xF, static_cast<DWORD>(BS_OWNERDRAW));
    made.GetWindowRect(&rc);
    EXPECT_EQ(rc.right - rc.left, 20);
    EXPECT_EQ(rc.bottom - rc.top, 24);
    made.SetFocusable(FALSE);
    Click(made.m_hWnd);
    MouseAway();
    EXPECT_EQ(dlg->ClicksOf(1099), 1);
    EXPECT_NE(GetFocus(), made.m_hWnd);
    made.DestroyWindow();

    // The group-box fill replaces its brush.
    CSkinButton& group = dlg->Button(IDC_GROUP_UNIT);
    HBRUSH first = group.SetGroupBoxFill(0xFFFFFF, TRUE);
    HBRUSH second = group.SetGroupBoxFill(0xFFFFFF, TRUE);
    EXPECT_NE(first, second);
    LOGBRUSH lb;
    EXPECT_EQ(GetObjectA(first, sizeof lb, &lb), 0);   // the first one is deleted
    dlg->DestroyWindow();
}

TEST_F(SkinControls, DialogGoesWhileAButtonIsHeldAndHovered)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    HoverOver(dlg->Item(IDC_EDIT_NAME));
    HoverOver(dlg->Item(IDC_APPLY));
    LeftButton(false);
    EXPECT_EQ(GetCapture(), dlg->Item(IDC_APPLY));
    // The objects go with their windows: nothing keeps the capture, no timer fires into them.
    dlg.reset();
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    LeftButton(true);
    MouseAway();
    Pump(20);
}

TEST_F(SkinControls, EnterAndEscapeEndTheModalDialog)
{
    struct Case { const char* what; UINT focus; WORD key; INT_PTR result; };
    const Case cases[] = {
        {"Enter on the default button", IDOK, VK_RETURN, IDOK},
        {"Enter on another push button", IDC_APPLY, VK_RETURN, IDOK},
        {"Enter on a radio button", IDC_RADIO_CHARS, VK_RETURN, IDOK},
        {"Enter on a check box", IDC_CHECK_SAVE, VK_RETURN, IDOK},
        {"Escape", IDC_APPLY, VK_ESCAPE, IDCANCEL},
        {"Space on Cancel", IDCANCEL, VK_SPACE, IDCANCEL},
        {"Space on OK", IDOK, VK_SPACE, IDOK},
    };
    for (const Case& c : cases) {
        ControlsDlg dlg(&aspect);
        dlg.modeless = false;
        const INT_PTR result = RunDriven([&] { return dlg.DoModal(); }, [&](HWND box) {
            SetForegroundWindow(box);
            SendMessageA(box, ControlsDlg::WM_TEST_FOCUS, c.focus, 0);
            Key(c.key);
            // A safety net: the dialog is closed if the key did nothing.
            for (int waited = 0; IsWindow(box) && waited < 5000; waited += 50) Sleep(50);
            if (IsWindow(box)) SendMessageA(box, ControlsDlg::WM_TEST_GIVE_UP, 0, 0);
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(dlg.ClicksOf(IDC_APPLY), 0) << c.what;
        EXPECT_FALSE(dlg.m_hWnd) << c.what;
        Pump();
    }
}

TEST_F(SkinControls, FocusedEditShowsItsCaretAndSelection)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    HWND edit = dlg->Item(IDC_EDIT_NAME);
    Click(edit);
    MouseAway();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(dlg->name.m_bFocused);
    Tap(VK_HOME);
    Tap(VK_END, VK_SHIFT);
    Pump(20);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 14u);
    // The system painted the selection: the highlight colour is on the screen inside the edit.
    RECT rc;
    GetClientRect(edit, &rc);
    POINT origin = {0, 0};
    ClientToScreen(edit, &origin);
    HDC screen = GetDC(nullptr);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    int found = 0;
    for (int x = 4; x < rc.right - 4; x += 3) found += GetPixel(screen, origin.x + x, origin.y + rc.bottom / 2) == highlight;
    ReleaseDC(nullptr, screen);
    EXPECT_GT(found, 5);
    // The caret belongs to the focused edit.
    POINT caret;
    EXPECT_TRUE(GetCaretPos(&caret));
    // Typing replaces the selection.
    Tap('K');
    CString text;
    dlg->GetDlgItemText(IDC_EDIT_NAME, text);
    EXPECT_STREQ(text, "k");
    dlg->DestroyWindow();
}

TEST_F(SkinControls, ComboBoxesKeepTheirOwnNotifications)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    CSkinComboBox& list = dlg->list;
    ::SetFocus(list.m_hWnd);
    Pump();
    EXPECT_TRUE(list.m_bFocused);
    // The Down key opens the list and still moves the selection.
    Tap(VK_DOWN);
    EXPECT_TRUE(list.GetDroppedState());
    EXPECT_TRUE(list.m_bDropped);
    Tap(VK_RETURN);
    EXPECT_FALSE(list.GetDroppedState());
    EXPECT_FALSE(list.m_bDropped);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(dlg->oks, 0);
    // A click opens it; releasing the button no longer shows it pressed.
    Click(list.m_hWnd);
    EXPECT_TRUE(list.GetDroppedState());
    EXPECT_FALSE(list.m_bDropped);
    Tap(VK_ESCAPE);
    EXPECT_FALSE(list.GetDroppedState());
    MouseAway();
    for (int note : dlg->comboNotes) {
        EXPECT_NE(note, CBN_DROPDOWN);
        EXPECT_NE(note, CBN_CLOSEUP);
        EXPECT_NE(note, CBN_SETFOCUS);
        EXPECT_NE(note, CBN_KILLFOCUS);
    }
    EXPECT_NE(std::find(dlg->comboNotes.begin(), dlg->comboNotes.end(), CBN_SELCHANGE), dlg->comboNotes.end());
    Tap(VK_TAB);
    EXPECT_FALSE(list.m_bFocused);
    EXPECT_FALSE(list.m_bHot);

    // Exact, case-sensitive search: Tahoma, Arial, Courier New, tahoma, Tahoma.
    struct Case { int start; const char* text; int found; };
    const Case cases[] = {{0, "Tahoma", 0}, {1, "Tahoma", 4}, {0, "tahoma", 3}, {0, "Abc", -1}, {0, "Arial", 1},
                          {-1, "Tahoma", -1}, {5, "Tahoma", -1}, {4, "Tahoma", 4}, {0, "Tahom", -1}, {0, nullptr, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(list.FindStringExactFrom(c.start, c.text), c.found) << c.start << " " << (c.text ? c.text : "null");
    dlg->DestroyWindow();
}

TEST_F(SkinControls, EditHoverIsPolledUntilTheCursorLeaves)
{
    auto dlg = Open();
    ASSERT_TRUE(dlg->m_hWnd);
    HoverOver(dlg->Item(IDC_EDIT_NAME));
    EXPECT_TRUE(dlg->name.m_bHot);
    // A drop-down's hover is its own part: the frame and the drop button, not the edit inside.
    RECT cr;
    GetWindowRect(dlg->Item(IDC_COMBO_EDIT), &cr);
    PointAt(cr.right - 4, (cr.top + cr.bottom) / 2);
    Pump();
    EXPECT_FALSE(dlg->name.m_bHot);
    EXPECT_TRUE(dlg->dropDown.m_bHot);
    MouseAway();
    Pump();
    EXPECT_FALSE(dlg->dropDown.m_bHot);
    dlg->DestroyWindow();
}

// Screenshots of every state in both looks.
void ShootLook(CControlAspect& aspect, const std::string& look)
{
    ControlsDlg dlg(&aspect);
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
    dlg.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    SetForegroundWindow(dlg.m_hWnd);
    MouseAway();
    Pump();
    RECT wr;
    dlg.GetWindowRect(&wr);
    RECT shot = wr;
    shot.bottom += 90;   // room for an open list
    auto save = [&](const char* what) {
        Pump(10);
        EXPECT_TRUE(SaveScreen(shot, ShotPath("controls_" + look + "_" + what + ".bmp")));
    };
    // Normal, with the focus on a push button, hovering a check box.
    ::SetFocus(dlg.Item(IDC_APPLY));
    HoverOver(dlg.Item(IDC_CHECK_PLAIN));
    save("focus_hover");
    // Pressed: the button held down under the cursor.
    HoverOver(dlg.Item(IDC_APPLY));
    LeftButton(false);
    save("pressed");
    LeftButton(true);
    MouseAway();
    // Radio moved with the arrow keys, a focused edit with a selection.
    Click(dlg.Item(IDC_RADIO_CHARS));
    Tap(VK_DOWN);
    Click(dlg.Item(IDC_EDIT_NAME));
    MouseAway();
    Tap(VK_HOME);
    Tap(VK_RIGHT, VK_SHIFT);
    Tap(VK_RIGHT, VK_SHIFT);
    Tap(VK_RIGHT, VK_SHIFT);
    save("edit_selection");
    // A focused drop list, then opened with the Down key.
    ::SetFocus(dlg.list.m_hWnd);
    save("list_focused");
    Tap(VK_DOWN);
    save("list_open");
    Tap(VK_ESCAPE);
    // The drop-down combo opened by a click.
    POINT p = CentreOf(dlg.dropDown.m_hWnd);
    RECT cr;
    dlg.dropDown.GetWindowRect(&cr);
    PointAt(cr.right - 6, p.y);
    LeftButton(false);
    LeftButton(true);
    save("dropdown_open");
    Tap(VK_ESCAPE);
    MouseAway();
    // Everything disabled.
    for (HWND h = GetWindow(dlg.m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) EnableWindow(h, FALSE);
    RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    save("disabled");
    dlg.DestroyWindow();
    Pump();
}

TEST_F(SkinControls, ScreenshotsOfBothLooks)
{
    ShootLook(aspect, "builtin");
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    Aspect skin;
    skin.LoadDefaults();
    ASSERT_TRUE(skin.LoadSkin((folder + "skin.ini").c_str()));
    ShootLook(skin, "lagoon");
    // Without control bitmaps every control draws its shapes.
    Aspect drawn;
    drawn.LoadDefaults();
    for (HBITMAP* b : {&drawn.m_hButtonBitmap, &drawn.m_hCheckBitmap, &drawn.m_hRadioBitmap, &drawn.m_hComboBoxBitmap}) {
        DeleteObject(*b);
        *b = nullptr;
    }
    ShootLook(drawn, "drawn");
}

}  // namespace
