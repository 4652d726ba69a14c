/*
 * Fills one set of members with the look of the typing screens, either from bitmap resources and
 * fixed positions (LoadDefaults) or from a skin's ini file (LoadSkin), and hands it out through
 * getters. Both loaders walk the same button and sound tables, so a button or sound is added in
 * one place. LoadSkin releases the old bitmaps before it reads, and a dial from either source
 * passes through FitDial. The bitmaps held in members stay owned by the object until ReleaseAll;
 * only GetResultBitmap loads its bitmap anew at each call.
 */
#include "TypingAspect.h"
#include "../app/PathHelpers.h"
#include <algorithm>

namespace {
// Upper limit, and negated the lower one, for sizes and offsets read from a skin.
const int kMaxMetric = 4096;

// Dark texts of the built-in look, legible on their faces whatever hue the look is shifted to: the
// message text, the stressed first radical of the input-method caps and the radical of a standard
// input-method layout (both tinted with the look), and the caption of a wrongly pressed key.
const COLORREF kMessageText = RGB(104, 0, 0);
const COLORREF kImeStress = RGB(100, 24, 0);
const COLORREF kImeRadicalOnKey = RGB(110, 44, 4);
const COLORREF kKeyTextWrong = RGB(255, 220, 220);
// The speed meter's shadow colour, in which it also writes its value text on the light box of
// the code-tips column.
const COLORREF kMeterValueText = RGB(40, 70, 105);

// Bitmap resource numbers in m_hResModule. The desk buttons' bitmaps have their numbers in
// kIconButtons instead.
enum : UINT {
    IDB_LOGIN = 143, IDB_MESSAGE = 144, IDB_KEYBUTTON = 155, IDB_MAINBACK = 161, IDB_DIAL = 166, IDB_LISTBOX = 170,
    IDB_PROCESSBAR = 192, IDB_FINGER = 193, IDB_RESULT = 194, IDB_IMEKEYBUTTON = 212, IDB_TESTBACK = 221,
    IDB_PAGEPREV = 225, IDB_PAGENEXT = 226, IDB_TRAINBACK = 254, IDB_SPEAKER = 285, IDB_VIEWLIST = 287,
    IDB_HELP = 303, IDB_TRAINBACK3ROW = 309,
};

// One desk button. The id is its index in m_iconButtons and prefix starts its key names in a skin.
// The bitmap number, place and builtinTextPos serve LoadDefaults alone; skinTextPos is the default
// when a skin has no text position key. Rows may share a place or a bitmap number, as Config and
// TestConfig do, and each row still loads a bitmap for itself.
struct IconButtonRow {
    int id;
    const char* prefix;
    UINT builtinBitmap;
    int x, y;
    int builtinTextPos;
    int skinTextPos;
};
// Id 14 has no button. The bottom row (y 485) has four places: left of the information panel,
// and three right of it, clear of the panel's page buttons.
const IconButtonRow kIconButtons[] = {
    {0, "Tutorial", 150, 120, 137, 0, 0},        {1, "Test", 153, 224, 225, 0, 0},
    {2, "Statistic", 209, 538, 375, 0, 0},       {3, "Review", 152, 706, 485, 2, 0},
    {4, "Config", 151, 592, 485, 2, 2},          {5, "Homepage", 148, 482, 485, 2, 2},
    {6, "Quit", 149, 44, 485, 2, 2},             {7, "Tutor_Base", 185, 44, 485, 2, 0},
    {8, "Tutor_Colligate", 186, 44, 485, 2, 0},  {9, "Tutor_Next", 183, 482, 485, 2, 0},
    {10, "Stop", 184, 706, 485, 2, 2},           {11, "Back", 188, 706, 485, 2, 2},
    {12, "TutorialConfig", 151, 592, 485, 2, 2}, {13, "TestConfig", 151, 592, 485, 2, 2},
    {15, "Game", 284, 366, 303, 0, 2},           {16, "SoundConfig", 151, 592, 485, 2, 2},
};

// The key is looked up in a skin's Sound section; builtinFile is relative to the program folder.
struct SoundRow {
    const char* key;
    const char* builtinFile;
};
// The row number is the sound's index in m_strSounds, so the rows must stay in the order of the
// sound ids.
const SoundRow kSounds[UISOUND_COUNT] = {
    {"IconButton_Hover", "sound\\iconhover.wav"}, {"Result_Bad", "sound\\ResultBad.wav"},
    {"Result_Good", "sound\\ResultGood.wav"},     {"Result_VeryGood", "sound\\ResultVeryGood.wav"},
    {"Window_Expand", "sound\\WndOpen.wav"},      {"Window_Collect", "sound\\WndClose.wav"},
    {"Menu_Expand", "sound\\MenuExpand.wav"},     {"Clip_Page", "sound\\flippage.wav"},
    {"Strike", "sound\\Strike.wav"},
};

// LoadDefaults appends the relative sound names to this folder without adding a separator.
CString ProgramFolderLower()
{
    CString folder;
    GetProgramFolder(folder);
    folder.MakeLower();
    return folder;
}

// The backslash is kept so that a file name can be appended directly: "skins\blue.ini" gives
// "skins\". A path without a backslash gives an empty string.
CString FolderOf(const char* path)
{
    CString p(path);
    int slash = p.ReverseFind('\\');
    return slash >= 0 ? p.Left(slash + 1) : CString();
}
}

// Searches by id instead of indexing, since the ids have a gap and a row's position is not its id.
// An unknown id gives NULL.
const char* IconButtonKeyPrefix(int id)
{
    for (const IconButtonRow& row : kIconButtons)
        if (row.id == id) return row.prefix;
    return nullptr;
}

// Only the caption font exists after construction; the look itself comes from LoadDefaults or
// LoadSkin.
CTypingAspect::CTypingAspect() { m_fontIconCaption.CreatePointFont(90, "Tahoma", FALSE, TRUE); }

// The call is qualified because any derived part is already gone here, so this class's own version
// is the one that can run.
CTypingAspect::~CTypingAspect() { CTypingAspect::ReleaseAll(); }

void CTypingAspect::ReleaseAll()
{
    // LoadSkin also calls this on a live object and fills the same members afterwards, so each
    // handle deleted here belongs in a member that a loader sets again. The caption font is left
    // alone in this body; the loaders replace it themselves.
    CControlAspect::ReleaseAll();
    for (HBITMAP* b : {&m_hMsgBitmap, &m_hLoginBitmap, &m_hViewListIcon, &m_hMainBack, &m_hTrainBack, &m_hTestBack,
                       &m_hTrainBack3Row, &m_hPagePrev, &m_hPageNext, &m_hHelp, &m_hSpeaker, &m_hFingerBitmap,
                       &m_hEmulateBitmap, &m_hKeyBitmap, &m_hImeKeyBitmap, &m_hListBoxBitmap})
        DeleteHandle(*b);
    for (IconButtonSkin& b : m_iconButtons) DeleteHandle(b.hBitmap);
    // The test layout shares the tutor layout's bar bitmap.
    if (m_infoTest.hProcessBar == m_infoTutor.hProcessBar) m_infoTest.hProcessBar = nullptr;
    // When the bar was shared, the test layout's handle is already cleared and the bitmap is
    // deleted once, through the tutor layout.
    DeleteHandle(m_infoTutor.hProcessBar);
    DeleteHandle(m_infoTest.hProcessBar);
}

// --- the built-in look ---------------------------------------------------------------------------

void CTypingAspect::LoadDefaults()
{
    CControlAspect::LoadDefaults();
    // The font object must let go of its present font before it can take a new one.
    m_fontButton.DeleteObject();
    m_fontButton.CreatePointFont(90, "Tahoma", FALSE, TRUE);
    HINSTANCE res = m_hResModule;

    // The last argument decides on tinting: FALSE keeps the bitmap's own colours, TRUE shifts it
    // to the hue of the look.
    m_hMsgBitmap = LoadTintedBitmap(res, IDB_MESSAGE, FALSE);
    m_nMsgFrameWidth = m_nMsgFrameHeight = 80;
    m_nMsgTimeElapse = 200;
    m_strMsgFontName = "Tahoma";
    m_nMsgFontSize = 90;
    m_bMsgFontBold = 0;
    m_crMsgText = kMessageText;

    m_hLoginBitmap = LoadTintedBitmap(res, IDB_LOGIN, TRUE);
    m_nLoginFrameWidth = 100;
    m_nLoginFrameHeight = 85;
    m_nLoginTimeElapse = 200;
    m_hViewListIcon = LoadTintedBitmap(res, IDB_VIEWLIST, FALSE);
    // LoadSkin reads no keys for the two decoration points, so they keep their present values when
    // a skin is loaded.
    m_ptDeskDecor1 = POINT{695, 45};
    m_ptDeskDecor2 = POINT{17, 426};

    m_hMainBack = LoadTintedBitmap(res, IDB_MAINBACK, TRUE);
    m_hTrainBack = LoadTintedBitmap(res, IDB_TRAINBACK, TRUE);
    m_hTrainBack3Row = LoadTintedBitmap(res, IDB_TRAINBACK3ROW, TRUE);
    m_hTestBack = LoadTintedBitmap(res, IDB_TESTBACK, TRUE);
    // This place is not read from a skin either, although the bitmap that belongs to it is.
    m_ptTrainBack3Row = POINT{633, 266};
    m_crMainBack = 0xFFFFFF;
    m_nBackViewType = 1;

    m_fontIconCaption.DeleteObject();
    m_fontIconCaption.CreatePointFont(110, "Tahoma", TRUE, TRUE);
    m_bViewCaption = 1;
    // COLORREF values are written blue, green, red: 0xFAF4EE is red EE, green F4 and blue FA, a
    // nearly white text.
    m_crIconText = 0xFAF4EE;
    m_crIconTextShadow = 0x808080;
    m_nIconTimerElapse = 200;
    m_bPlayRepeatLoop = 0;
    m_nDrawOffsetX = 20;
    m_nDrawOffsetY = 10;
    // Goes by table row and stores by id, so a slot without a row is not touched here.
    for (const IconButtonRow& row : kIconButtons) {
        IconButtonSkin& b = m_iconButtons[row.id];
        b.hBitmap = LoadTintedBitmap(res, row.builtinBitmap, FALSE);   // desk buttons keep their colours
        b.x = row.x;
        b.y = row.y;
        b.nTextPos = row.builtinTextPos;
        b.nReserved = 0;
    }
    m_hPagePrev = LoadTintedBitmap(res, IDB_PAGEPREV, TRUE);
    // The page buttons flank the information panel: it spans x 158 to 438, and they start at 130
    // and 442.
    m_ptPagePrev = POINT{130, 510};
    m_hPageNext = LoadTintedBitmap(res, IDB_PAGENEXT, TRUE);
    m_ptPageNext = POINT{442, 510};
    m_hHelp = LoadTintedBitmap(res, IDB_HELP, TRUE);
    m_ptHelp = POINT{770, 2};
    m_hSpeaker = LoadTintedBitmap(res, IDB_SPEAKER, TRUE);
    m_ptSpeaker = POINT{732, 2};

    m_strInfoFontName = "Tahoma";
    m_nInfoFontSize = 90;
    m_bInfoFontBold = m_bInfoFontItalic = 0;
    m_crInfoText = 0x808080;
    m_crInfoBack = 0xF6F6F6;
    // The tutor layout is filled first and serves as the pattern for the test layout. The X
    // positions of its columns are counted from nStartX, which is 0 here.
    TypingInfoLayout& t = m_infoTutor;
    t.hProcessBar = LoadTintedBitmap(res, IDB_PROCESSBAR, TRUE);
    t.nEndCap = 3;
    t.nLabelGap = 2;
    t.nStartX = 0;
    t.nStartY = 236;
    t.nSpeedX = 89;
    t.nAccuracyX = 300;
    t.nWinkX = 523;
    t.nCodeTipsX = 711;
    t.nCodeTipsWidth = 80;
    t.nBarWidth = 100;
    t.nTitleFontSize = t.nValueFontSize = 90;
    t.bTitleBold = 1;
    t.bValueBold = 0;
    t.crTitle = 0xFFFFFF;
    t.crShadow = kMeterValueText;
    // The copy takes over the bar's handle as well, so two layouts now name one bitmap; ReleaseAll
    // depends on comparing the two. Only the start differs: the test meter sits at y 449, the
    // tutor meter at 236.
    m_infoTest = m_infoTutor;
    m_infoTest.nStartX = 0;
    m_infoTest.nStartY = 449;
    m_hFingerBitmap = LoadTintedBitmap(res, IDB_FINGER, TRUE);
    m_rcFingerLeft = RECT{42, 315, 142, 428};
    m_rcFingerRight = RECT{680, 315, 780, 428};
    // One place for all three modes, 280 pixels wide and 78 high.
    m_rcInfoGeneral = m_rcInfoTutor = m_rcInfoTest = RECT{158, 482, 438, 560};
    m_rcViewTutor = RECT{6, 32, 794, 229};
    m_rcViewTest = RECT{6, 32, 794, 442};

    // Digits of 12 by 24 pixels with 3-pixel segments, in a 113 x 30 window.
    m_nLedWidth = 112;
    m_nLedHeight = 24;
    m_nLedMarginX = m_nLedMarginY = 3;
    m_crLedNumber = 0xFFFFFF;
    // Red 27, green 79 and blue 9A make a blue, which is then shifted with the rest of the look.
    m_crLedBack = TintColor(0x9A7927);
    m_nLedOutlineSize = 3;
    m_hEmulateBitmap = LoadTintedBitmap(res, IDB_DIAL, TRUE);
    m_nEmulateCenterX = m_nEmulateCenterY = 35;
    m_nEmulatePointerSize = 32;
    m_crPointerMinute = m_crPointerSecond = 0xFFFFFF;
    // Needs the dial bitmap, the centre and the pointer size set above, since it checks the last
    // two against the first.
    FitDial();
    m_ptTimerGeneral = POINT{20, 315};
    m_ptTimerTutor = POINT{32, 276};
    m_ptTimerTest = POINT{12, 506};
    m_ptKeyboardTutor = POINT{411, 275};
    // The second keyboard place and the extra desk layout value below are set here only; LoadSkin
    // leaves both as they are.
    m_ptKeyboardSecond = POINT{458, 276};
    m_nDeskLayoutExtra = 54;

    m_hImeKeyBitmap = LoadTintedBitmap(res, IDB_IMEKEYBUTTON, TRUE);
    m_nImeWidthSpace = 1;
    m_nImeHeightSpace = 3;
    m_nImeTextOffsetLeft = 2;
    m_nImeTextOffsetTop = 3;
    // The two text colours that sit on tinted caps go through TintColor, so that they follow the
    // bitmap's hue. The other key text colours are used as written.
    m_crImeStress = TintColor(kImeStress);
    m_crImeKeyChar = 0xFFFFFF;
    m_crImeKeyTextNormal = 0x404040;
    m_crImeKeyTextExtra = TintColor(kImeRadicalOnKey);
    m_crImeKeyTextDisable = 0xC0C0C0;
    m_crImeKeyTextActive = 0x000080;
    m_crImeKeyTextError = 0x000080;
    m_crImeBack = 0xFFFFFF;
    // Bold 9-point radicals read on the caps; the key letter stays a mark behind them.
    m_nImeSmallFontSize = 90;
    m_nImeSmallFontWeight = 700;
    // Font sizes are in tenths of a point, so the key letter is 32 points high behind the 9-point
    // radicals.
    m_nImeLargeFontSize = 320;
    m_nImeLargeFontWeight = 700;
    m_hKeyBitmap = LoadTintedBitmap(res, IDB_KEYBUTTON, TRUE);
    m_nKeyHeight = 36;
    m_nKeyWidth = 32;
    m_nKeyWidthSpace = m_nKeyHeightSpace = 2;
    m_nKeyTextOffsetLeft = m_nKeyTextOffsetTop = 3;
    m_crKeyTextNormal = 0x000000;
    m_crKeyTextDisable = 0xC0C0C0;
    m_crKeyTextActive = 0xFFFFFF;
    m_crKeyTextError = kKeyTextWrong;
    m_crKeyBack = 0x404040;
    m_nSmallFontSize = 85;
    m_nSmallFontWeight = 700;
    m_nLargeFontSize = 110;
    m_nLargeFontWeight = 700;
    // The array's own size is passed, so a longer name is cut and the text always ends with a
    // zero.
    lstrcpynA(m_szSmallFontName, "Arial", sizeof m_szSmallFontName);
    lstrcpynA(m_szLargeFontName, "Arial", sizeof m_szLargeFontName);

    m_hListBoxBitmap = LoadTintedBitmap(res, IDB_LISTBOX, FALSE);
    m_nListIconHeight = 21;

    const CString folder = ProgramFolderLower();
    // Full paths are stored, so playing a sound does not depend on the current directory.
    for (int i = 0; i < UISOUND_COUNT; ++i) m_strSounds[i] = folder + kSounds[i].builtinFile;
}

// --- a skin ------------------------------------------------------------------------------------

void CTypingAspect::LoadIconButtonSection(SkinIniReader& in)
{
    // Selects the section for the reads that follow, up to the next Section call.
    in.Section("IconButton");
    {
        CString face = in.String("Font_Caption_Name", "Tahoma", 31);
        int size = in.FontSize("Font_Caption_Size", 90);
        int weight = in.Int("Font_Caption_Weight", 400, 0, 1000, 400);
        // The old font is deleted before Attach, which takes over the new handle; attaching over a
        // live font would lose the old one.
        m_fontIconCaption.DeleteObject();
        m_fontIconCaption.Attach(MakeSkinFont(face, size, weight));
    }
    m_bViewCaption = in.Int("ViewCaption", 1);
    m_crIconText = in.Color("Color_Text", 16777215);
    m_crIconTextShadow = in.Color("Color_TextShadow", 4210752);
    m_nIconTimerElapse = in.Int("Timer_Elapse", 200, 0, 60000, 200);
    m_bPlayRepeatLoop = in.Int("Play_RepeatLoop", 1);
    m_nDrawOffsetX = in.Int("DrawOffset_X", 20, -kMaxMetric, kMaxMetric, 20);
    m_nDrawOffsetY = in.Int("DrawOffset_Y", 30, -kMaxMetric, kMaxMetric, 30);
    // Key names are the row's prefix plus a suffix, such as Tutorial_Bitmap and Tutorial_Pos_X.
    // The table's built-in places are not used as defaults: a missing position is 0.
    for (const IconButtonRow& row : kIconButtons) {
        IconButtonSkin& b = m_iconButtons[row.id];
        CString prefix(row.prefix);
        b.hBitmap = in.Bitmap(prefix + "_Bitmap", false);
        b.x = in.Int(prefix + "_Pos_X", 0);
        b.y = in.Int(prefix + "_Pos_Y", 0);
        // The default can differ from the built-in look: Review has 2 there and 0 here.
        b.nTextPos = in.Int(prefix + "_TextPos", row.skinTextPos);
        b.nReserved = 0;
    }
    m_hPageNext = in.Bitmap("Page_Next", false);
    m_ptPageNext.x = in.Int("Page_Next_PosX", 0);
    m_ptPageNext.y = in.Int("Page_Next_PosY", 0);
    m_hPagePrev = in.Bitmap("Page_Prev", false);
    m_ptPagePrev.x = in.Int("Page_Prev_PosX", 0);
    m_ptPagePrev.y = in.Int("Page_Prev_PosY", 0);
    m_hHelp = in.Bitmap("Help", false);
    m_ptHelp.x = in.Int("Help_PosX", 0);
    m_ptHelp.y = in.Int("Help_PosY", 0);
    m_hSpeaker = in.Bitmap("Speaker", false);
    m_ptSpeaker.x = in.Int("Speaker_PosX", 0);
    m_ptSpeaker.y = in.Int("Speaker_PosY", 0);
}

void CTypingAspect::LoadInfoSection(SkinIniReader& in)
{
    in.Section("InfomationWnd");
    m_strInfoFontName = in.String("Text_Font_Name", "", 31);
    m_nInfoFontSize = in.FontSize("Text_Font_Size", 90);
    m_bInfoFontBold = in.Int("Text_Font_Bold", 0);
    m_bInfoFontItalic = in.Int("Text_Font_Italic", 0);
    m_crInfoText = in.Color("Text_Font_Color", 1999593);
    m_crInfoBack = in.Color("Backgnd_Color", 16777215);

    TypingInfoLayout& t = m_infoTutor;
    t.hProcessBar = in.Bitmap("Bitmap_TypingInfo_ProcessBar", true);
    // The bar is cut into three rows, with an end cap at each side of a row.
    const BitmapExtent bar = BitmapSize(t.hProcessBar);
    // Fail only marks the skin as bad: reading goes on, and LoadSkin reports it at its end.
    if (t.hProcessBar && bar.cy < 3) {
        DeleteHandle(t.hProcessBar);
        in.Fail();
    }
    // Two caps must fit side by side, so half the bar's width is the limit. A bar 16 wide allows
    // up to 8 and has 8 as its last argument; a bar 40 wide allows up to 20 and has 10.
    t.nEndCap = in.Int("TypingInfo_ProcessBit_TopSize", 10, 0, std::max(0, bar.cx / 2), std::max(0, std::min(10, bar.cx / 2)));
    t.nLabelGap = 2;
    t.nStartX = in.Int("TypingInfo_Start_X", 0);
    t.nStartY = in.Int("TypingInfo_Start_Y", 0);
    // The skin gives window positions, while the layout keeps distances from its start:
    // Speed_StartX 120 with Start_X 30 stores 90. nStartX therefore has to be read before these
    // four.
    t.nSpeedX = in.Int("TypingInfo_Speed_StartX", 0) - t.nStartX;
    t.nAccuracyX = in.Int("TypingInfo_Accuracy_StartX", 0) - t.nStartX;
    t.nWinkX = in.Int("TypingInfo_WinkSpeed_StartX", 0) - t.nStartX;
    t.nCodeTipsX = in.Int("TypingInfo_CodeTips_StartX", 0) - t.nStartX;
    t.nBarWidth = in.Int("TypingInfo_Bar_Width", 0, 0, kMaxMetric, 0);
    t.nCodeTipsWidth = in.Int("TypingInfo_CodeTips_Width", 0, 0, kMaxMetric, 0);
    t.nTitleFontSize = in.FontSize("TypingInfo_TitleFont_Size", 90);
    t.bTitleBold = in.Int("TypingInfo_TitleFont_Bold", 1);
    t.nValueFontSize = in.FontSize("TypingInfo_ValueFont_Size", 90);
    t.bValueBold = in.Int("TypingInfo_ValueFont_Bold", 0);
    t.crTitle = in.Color("TypingInfo_Color_Title", 8421504);
    t.crShadow = in.Color("TypingInfo_Color_Shadow", 16777215);
    // Brings the bar, end cap, fonts and colours across to the test layout, for which no keys of
    // their own are read. Start, columns and widths are all overwritten below, and a missing test
    // key gives 0, not the tutor's value.
    m_infoTest = m_infoTutor;
    TypingInfoLayout& s = m_infoTest;
    s.nStartX = in.Int("TestTypingInfo_Start_X", 0);
    s.nStartY = in.Int("TestTypingInfo_Start_Y", 0);
    // Counted from the test layout's own start, not the tutor's.
    s.nSpeedX = in.Int("TestTypingInfo_Speed_StartX", 0) - s.nStartX;
    s.nAccuracyX = in.Int("TestTypingInfo_Accuracy_StartX", 0) - s.nStartX;
    s.nWinkX = in.Int("TestTypingInfo_WinkSpeed_StartX", 0) - s.nStartX;
    s.nCodeTipsX = in.Int("TestTypingInfo_CodeTips_StartX", 0) - s.nStartX;
    s.nBarWidth = in.Int("TestTypingInfo_Bar_Width", 0, 0, kMaxMetric, 0);
    s.nCodeTipsWidth = in.Int("TestTypingInfo_CodeTips_Width", 0, 0, kMaxMetric, 0);

    m_hFingerBitmap = in.Bitmap("Bitmap_TypingInfo_Finger", true);
    // A rectangle whose keys are all missing comes out empty, with all four sides at 0.
    m_rcFingerLeft.left = in.Int("FingerTipsRect_Left_l", 0);
    m_rcFingerLeft.top = in.Int("FingerTipsRect_Left_t", 0);
    m_rcFingerLeft.right = in.Int("FingerTipsRect_Left_r", 0);
    m_rcFingerLeft.bottom = in.Int("FingerTipsRect_Left_b", 0);
    m_rcFingerRight.left = in.Int("FingerTipsRect_Right_l", 0);
    m_rcFingerRight.top = in.Int("FingerTipsRect_Right_t", 0);
    m_rcFingerRight.right = in.Int("FingerTipsRect_Right_r", 0);
    m_rcFingerRight.bottom = in.Int("FingerTipsRect_Right_b", 0);
    // Pairs the mode's part of the key name with its rectangle, giving keys such as
    // Position_General_Left.
    struct { const char* mode; RECT* rect; } panels[] = {
        {"General", &m_rcInfoGeneral}, {"Tutor", &m_rcInfoTutor}, {"Test", &m_rcInfoTest}};
    for (auto& p : panels) {
        CString base = CString("Position_") + p.mode;
        p.rect->left = in.Int(base + "_Left", 0);
        p.rect->top = in.Int(base + "_Top", 0);
        p.rect->right = in.Int(base + "_Right", 0);
        p.rect->bottom = in.Int(base + "_Bottom", 0);
    }
}

void CTypingAspect::FitDial()
{
    const BitmapExtent dial = BitmapSize(m_hEmulateBitmap);
    // Without a dial size there is nothing to measure against, so centre and pointer size stay as
    // they were.
    if (dial.cx <= 0 || dial.cy <= 0) return;
    // A centre off the dial would draw the hands outside it: the dial's own centre is used.
    if (m_nEmulateCenterX < 0 || m_nEmulateCenterX >= dial.cx || m_nEmulateCenterY < 0 || m_nEmulateCenterY >= dial.cy) {
        m_nEmulateCenterX = dial.cx / 2;
        m_nEmulateCenterY = dial.cy / 2;
    }
    // The distance from the centre to the nearest edge of the dial. A dial of 71 by 71 with its
    // centre at (35, 35) has room for 35, so a pointer of 32 stays; a centre at (10, 35) would cut
    // it to 10.
    const int room = std::min({m_nEmulateCenterX, m_nEmulateCenterY, dial.cx - 1 - m_nEmulateCenterX,
                               dial.cy - 1 - m_nEmulateCenterY});
    // A negative size is raised to 0. The upper bound is kept at 0 or more because std::clamp
    // needs its bounds in order.
    m_nEmulatePointerSize = std::clamp(m_nEmulatePointerSize, 0, std::max(0, room));
}

void CTypingAspect::LoadTimerSection(SkinIniReader& in)
{
    in.Section("TimerWnd");
    // The LED painter divides the window into digits of these sizes.
    m_nLedWidth = in.Int("LED_Width", 100, 1, kMaxMetric, 100);
    // Digit sizes have a minimum of 1, whereas margins and outline may be 0.
    m_nLedHeight = in.Int("LED_Height", 30, 1, kMaxMetric, 30);
    m_nLedMarginX = in.Int("LED_MarginX", 2, 0, kMaxMetric, 2);
    m_nLedMarginY = in.Int("LED_MarginY", 2, 0, kMaxMetric, 2);
    m_crLedNumber = in.Color("LED_NumberColor", 255);
    // Keys are looked up exactly as they are spelled here, so changing a letter changes which
    // entry of a skin is read.
    m_crLedBack = in.Color("LED_BaclColor", 0);
    m_nLedOutlineSize = in.Int("LED_OutLineSize", 4, 0, kMaxMetric, 4);
    m_hEmulateBitmap = in.Bitmap("Bitmap_Emulate", false);
    if (m_hEmulateBitmap) {
        m_nEmulateCenterX = in.Int("Emulate_CenterX", 0);
        m_nEmulateCenterY = in.Int("Emulate_CenterY", 0);
        m_nEmulatePointerSize = in.Int("Emulate_PointerSize", 0);
    } else {
        // The built-in dial with its own centre (the fixed (64, 64) would sit in the dial's
        // corner and leave no room for the hands); the pointer size keeps its built-in value.
        m_hEmulateBitmap = LoadTintedBitmap(m_hResModule, IDB_DIAL, TRUE);
        const BitmapExtent dial = BitmapSize(m_hEmulateBitmap);
        m_nEmulateCenterX = dial.cx / 2;
        m_nEmulateCenterY = dial.cy / 2;
    }
    // Runs for both kinds of dial, after the centre is known, and brings the pointer size within
    // the dial in use.
    FitDial();
    m_crPointerMinute = in.Color("Emulate_Pointer_MinuteColor", 255);
    m_crPointerSecond = in.Color("Emulate_Pointer_SecondColor", 16777215);
    m_ptTimerGeneral.x = in.Int("Position_General_Left", 0);
    m_ptTimerGeneral.y = in.Int("Position_General_Top", 0);
    m_ptTimerTutor.x = in.Int("Position_Tutor_Left", 0);
    m_ptTimerTutor.y = in.Int("Position_Tutor_Top", 0);
    m_ptTimerTest.x = in.Int("Position_Test_Left", 0);
    m_ptTimerTest.y = in.Int("Position_Test_Top", 0);
}

void CTypingAspect::LoadKeyboardSection(SkinIniReader& in)
{
    in.Section("Keyboard");
    // A bitmap too low for its bands is dropped without calling Fail, so the skin can still load
    // and the handle is simply NULL.
    m_hImeKeyBitmap = in.Bitmap("IMEBitmap_KeyButton", false);
    // The input-method key is one key in three bands.
    if (m_hImeKeyBitmap && BitmapSize(m_hImeKeyBitmap).cy < 3) DeleteHandle(m_hImeKeyBitmap);
    m_nImeWidthSpace = in.Int("IMEButton_WidthSpace", 0, 0, kMaxMetric, 0);
    m_nImeHeightSpace = in.Int("IMEButton_HeightSpace", 0, 0, kMaxMetric, 0);
    m_nImeTextOffsetLeft = in.Int("IMEButton_TextOffsetLeft", 0, -kMaxMetric, kMaxMetric, 0);
    m_nImeTextOffsetTop = in.Int("IMEButton_TextOffsetTop", 0, -kMaxMetric, kMaxMetric, 0);
    m_crImeStress = in.Color("Color_IMEStress", 255);
    m_crImeKeyChar = in.Color("Color_IMEKeyChar", 12632256);
    m_crImeKeyTextNormal = in.Color("Color_IMEKeyText_Normal", 0);
    m_crImeKeyTextDisable = in.Color("Color_IMEKeyText_Disable", 12632256);
    m_crImeKeyTextActive = in.Color("Color_IMEKeyText_Active", 255);
    m_crImeKeyTextError = in.Color("Color_IMEKeyText_Error", 255);
    m_crImeBack = in.Color("Color_IMEBackgnd", 8421504);
    m_nImeSmallFontSize = in.FontSize("IMESmallFont_Caption_Size", 90);
    m_nImeSmallFontWeight = in.Int("IMESmallFont_Caption_Weight", 700, 0, 1000, 700);
    m_nImeLargeFontSize = in.FontSize("IMELargeFont_Caption_Size", 95);
    m_nImeLargeFontWeight = in.Int("IMELargeFont_Caption_Weight", 700, 0, 1000, 700);
    m_hKeyBitmap = in.Bitmap("Bitmap_KeyButton", false);
    // Keys are laid out and cut from the bitmap in cells of these sizes.
    m_nKeyHeight = in.Int("Button_HeightAlpha", 0, 1, kMaxMetric, 36);
    // The default of 0 lies below the minimum of 1; the last argument, 32, is the key width of the
    // built-in look, as 36 is for the height.
    m_nKeyWidth = in.Int("Button_WidhtAlpha", 0, 1, kMaxMetric, 32);
    m_nKeyWidthSpace = in.Int("Button_WidthSpace", 0, 0, kMaxMetric, 0);
    m_nKeyHeightSpace = in.Int("Button_HeightSpace", 0, 0, kMaxMetric, 0);
    m_nKeyTextOffsetLeft = in.Int("Button_TextOffsetLeft", 0, -kMaxMetric, kMaxMetric, 0);
    m_nKeyTextOffsetTop = in.Int("Button_TextOffsetTop", 0, -kMaxMetric, kMaxMetric, 0);
    m_crKeyTextNormal = in.Color("Color_KeyText_Normal", 0);
    m_crKeyTextDisable = in.Color("Color_KeyText_Disable", 12632256);
    m_crKeyTextActive = in.Color("Color_KeyText_Active", 255);
    m_crKeyTextError = in.Color("Color_KeyText_Error", 255);
    m_crKeyBack = in.Color("Color_Backgnd", 8421504);
    // The name is copied into the fixed array at once, so nothing refers to the reader's string
    // afterwards.
    lstrcpynA(m_szSmallFontName, in.String("SmallFont_Caption_Name", "Tahoma", 31), sizeof m_szSmallFontName);
    m_nSmallFontSize = in.FontSize("SmallFont_Caption_Size", 90);
    m_nSmallFontWeight = in.Int("SmallFont_Caption_Weight", 700, 0, 1000, 700);
    lstrcpynA(m_szLargeFontName, in.String("LargeFont_Caption_Name", "Tahoma", 31), sizeof m_szLargeFontName);
    m_nLargeFontSize = in.FontSize("LargeFont_Caption_Size", 95);
    m_nLargeFontWeight = in.Int("LargeFont_Caption_Weight", 700, 0, 1000, 700);
}

BOOL CTypingAspect::LoadSkin(const char* path)
{
    // The path is stored even when the load fails, which is why GetResultBitmap checks for the
    // file again.
    m_strSkinPath = path ? path : "";
    // Returns before anything is released, so a missing file leaves the current bitmaps in place.
    if (m_strSkinPath.IsEmpty() || !FileExists(m_strSkinPath)) return FALSE;
    const CString folder = FolderOf(m_strSkinPath);
    // From here on the old bitmaps are gone. A FALSE returned further down leaves the object with
    // no look or a partly read one, until it is loaded again.
    ReleaseAll();
    if (!CControlAspect::LoadSkin(m_strSkinPath)) return FALSE;

    SkinIniReader in(m_ini, m_strSkinPath, folder);
    in.Section("Message");
    m_hMsgBitmap = in.Bitmap("Bitmap", true);
    const BitmapExtent msg = BitmapSize(m_hMsgBitmap);
    // Four rows of frames: a strip lower than four pixels has no frame to show.
    if (m_hMsgBitmap && msg.cy < 4) {
        DeleteHandle(m_hMsgBitmap);
        in.Fail();
    }
    m_nMsgFrameWidth = in.Int("Bitmap_FrameWidth", 0);
    m_nMsgFrameHeight = in.Int("Bitmap_FrameHeight", 0);
    m_nMsgTimeElapse = in.Int("Bitmap_TimeElapse", 200, 0, 60000, 200);
    m_strMsgFontName = in.String("Font_Name", "", 31);
    m_nMsgFontSize = in.FontSize("Font_Size", 100);
    m_bMsgFontBold = in.Int("Font_Bold", 0);
    m_crMsgText = in.Color("Text_Color", 128);
    // Without a strip the sizes read from the skin stay as they are.
    if (m_hMsgBitmap) {
        // The frames are cut from the strip: a width outside it is a quarter of the strip.
        if (msg.cx < m_nMsgFrameWidth || m_nMsgFrameWidth <= 0) m_nMsgFrameWidth = msg.cx / 4;
        // The height always follows from the strip, whatever the skin says: a strip 320 high has
        // four rows of 80.
        m_nMsgFrameHeight = msg.cy / 4;
    }

    in.Section("Bitmap_Animate");
    m_hLoginBitmap = in.Bitmap("Login", true);
    m_nLoginFrameWidth = in.Int("Login_FrameWidth", 0);
    m_nLoginFrameHeight = in.Int("Login_FrameHeight", 0);
    m_nLoginTimeElapse = in.Int("Login_TimeElapse", 200, 0, 60000, 200);
    if (m_hLoginBitmap) {
        const BitmapExtent login = BitmapSize(m_hLoginBitmap);
        // Unlike the message strip, this one falls back to a single row: a bitmap of 400 by 85
        // without usable sizes gives frames of 100 by 85.
        if (m_nLoginFrameWidth > login.cx || m_nLoginFrameWidth <= 0) m_nLoginFrameWidth = login.cx / 4;
        if (m_nLoginFrameHeight > login.cy || m_nLoginFrameHeight <= 0) m_nLoginFrameHeight = login.cy;
    }
    m_hViewListIcon = in.Bitmap("ViewListIcon", true);

    in.Section("Bitmap");
    m_hMainBack = in.Bitmap("MainWindow_Back", false);
    m_hTrainBack = in.Bitmap("MainWindow_TrainBack", false);
    m_hTrainBack3Row = in.Bitmap("MainWindow_TrainBack3Row", false);
    m_hTestBack = in.Bitmap("MainWindow_TestBack", false);
    m_crMainBack = in.Color("MainWindow_BackColor", 16777215);
    m_nBackViewType = in.Int("MainWindow_BackViewType", 0);

    // Each helper selects a section of its own and leaves the reader there, so the code after it
    // must call Section again before it reads.
    LoadIconButtonSection(in);
    LoadInfoSection(in);

    in.Section("ViewWnd");
    m_rcViewTutor.left = in.Int("Position_Tutor_Left", 0);
    m_rcViewTutor.top = in.Int("Position_Tutor_Top", 0);
    m_rcViewTutor.right = in.Int("Position_Tutor_Right", 0);
    m_rcViewTutor.bottom = in.Int("Position_Tutor_Bottom", 0);
    m_rcViewTest.left = in.Int("Position_Test_Left", 0);
    m_rcViewTest.top = in.Int("Position_Test_Top", 0);
    m_rcViewTest.right = in.Int("Position_Test_Right", 0);
    m_rcViewTest.bottom = in.Int("Position_Test_Bottom", 0);

    LoadTimerSection(in);

    in.Section("KeyboardWnd");
    // Only the tutor place is read; the second keyboard place is not part of this section's reads.
    m_ptKeyboardTutor.x = in.Int("Position_Tutor_Left", 0);
    m_ptKeyboardTutor.y = in.Int("Position_Tutor_Top", 0);

    LoadKeyboardSection(in);

    in.Section("ListBox");
    m_hListBoxBitmap = in.Bitmap("Bitmap_ListBox", false);
    if (m_hListBoxBitmap) {
        // Icons are cut in rows of this height.
        const int height = BitmapSize(m_hListBoxBitmap).cy;
        // An icon row cannot be higher than the bitmap: one 16 high limits the height to 16 and
        // makes 16 the last argument too. The lower bound of 1 keeps the range valid for a height
        // of 0.
        m_nListIconHeight = in.Int("IconHeight", 21, 1, std::max(1, height), std::max(1, std::min(21, height)));
    } else {
        // The built-in icons step in without a Fail, and their row height of 21 comes with them,
        // so the skin's IconHeight is not read.
        m_hListBoxBitmap = LoadTintedBitmap(m_hResModule, IDB_LISTBOX, TRUE);
        m_nListIconHeight = 21;
    }

    in.Section("Sound");
    // Sound names are relative to the skin's folder, which still ends in its backslash.
    for (int i = 0; i < UISOUND_COUNT; ++i) m_strSounds[i] = folder + in.String(kSounds[i].key, "");
    // FALSE here comes after everything has been read, so the members keep what was loaded.
    return in.Ok() ? TRUE : FALSE;
}

// --- getters -----------------------------------------------------------------------------------

HBITMAP CTypingAspect::GetMessageAnimation(BITMAP* bm, SIZE* frame, int* interval) const
{
    // Without a bitmap the output parameters are not written, so a caller must test the result
    // before using them. The handle stays owned by this object.
    if (!m_hMsgBitmap) return nullptr;
    Described(m_hMsgBitmap, bm);
    if (frame) *frame = SIZE{m_nMsgFrameWidth, m_nMsgFrameHeight};
    if (interval) *interval = m_nMsgTimeElapse;
    return m_hMsgBitmap;
}

HBITMAP CTypingAspect::GetTrainBack3RowBitmap(BITMAP* bm, int* x, int* y) const
{
    // The position is written even when there is no bitmap, unlike in GetMessageAnimation.
    if (x) *x = m_ptTrainBack3Row.x;
    if (y) *y = m_ptTrainBack3Row.y;
    return Described(m_hTrainBack3Row, bm);
}

void CTypingAspect::GetDeskDecorPos1(int* x, int* y) const
{
    if (x) *x = m_ptDeskDecor1.x;
    if (y) *y = m_ptDeskDecor1.y;
}

void CTypingAspect::GetDeskDecorPos2(int* x, int* y) const
{
    if (x) *x = m_ptDeskDecor2.x;
    if (y) *y = m_ptDeskDecor2.y;
}

HBITMAP CTypingAspect::GetIconButton(int id, BITMAP* bm, SIZE* frame, POINT* pos, int* textPos, int* reserved) const
{
    // Rejects ids outside the array before indexing, then slots whose bitmap was not loaded;
    // nothing is written in either case.
    if (id < 0 || id > ICON_BUTTON_MAX_ID || !m_iconButtons[id].hBitmap) return nullptr;
    const IconButtonSkin& b = m_iconButtons[id];
    BITMAP local{};
    // The frame size needs the bitmap's height even when the caller passes no BITMAP, so a local
    // one takes its place.
    BITMAP* info = bm ? bm : &local;
    ::GetObjectA(b.hBitmap, sizeof *info, info);
    // Frames are square with the side of the strip's height: a strip of 240 by 60 holds four
    // frames of 60 by 60.
    if (frame) *frame = SIZE{info->bmHeight, info->bmHeight};
    if (pos) *pos = POINT{b.x, b.y};
    if (textPos) *textPos = b.nTextPos;
    // Both loaders store 0 in this field.
    if (reserved) *reserved = b.nReserved;
    return b.hBitmap;
}

void CTypingAspect::GetKeyCaptionFonts(int* smallSize, int* smallWeight, int* largeSize, int* largeWeight,
                                       char* smallFace, char* largeFace) const
{
    if (smallSize) *smallSize = m_nSmallFontSize;
    if (smallWeight) *smallWeight = m_nSmallFontWeight;
    if (largeSize) *largeSize = m_nLargeFontSize;
    if (largeWeight) *largeWeight = m_nLargeFontWeight;
    // The caller's buffer must be as large as the member array, because the array's size is used
    // as the limit and the buffer's own size is not known here.
    if (smallFace) lstrcpynA(smallFace, m_szSmallFontName, sizeof m_szSmallFontName);
    if (largeFace) lstrcpynA(largeFace, m_szLargeFontName, sizeof m_szLargeFontName);
}

void CTypingAspect::GetImeKeyCaptionFonts(int* smallSize, int* smallWeight, int* largeSize, int* largeWeight) const
{
    // Each pointer may be NULL when the value is not wanted. No face name is offered for these
    // fonts.
    if (smallSize) *smallSize = m_nImeSmallFontSize;
    if (smallWeight) *smallWeight = m_nImeSmallFontWeight;
    if (largeSize) *largeSize = m_nImeLargeFontSize;
    if (largeWeight) *largeWeight = m_nImeLargeFontWeight;
}

HBITMAP CTypingAspect::GetResultBitmap()
{
    // Reads the skin file again at the moment of the call. The bitmap is not kept in a member, so
    // ReleaseAll does not delete it.
    if (!m_strSkinPath.IsEmpty() && FileExists(m_strSkinPath)) {
        SkinIniReader in(m_ini, m_strSkinPath, FolderOf(m_strSkinPath));
        in.Section("Message");
        if (HBITMAP bitmap = in.Bitmap("Bitmap_Result", false)) return bitmap;
    }
    // Reached without a skin file, and also when the skin names no result bitmap or it cannot be
    // loaded.
    return LoadTintedBitmap(m_hResModule, IDB_RESULT, FALSE);
}

HBITMAP CTypingAspect::GetViewListIcons(int* iconHeight) const
{
    // The row height is fixed at 36 for both looks; 0 tells the caller that there are no icons.
    if (iconHeight) *iconHeight = m_hViewListIcon ? 36 : 0;
    return m_hViewListIcon;
}
