// CTypingAspect: the skin object of the program. It adds to the control aspect what the typing
// desk and its panels take from a skin: the message-box icon strip and fonts, list icons, the desk
// backgrounds, the desk's icon buttons and their positions, the panel positions, the clock, the
// on-screen key caps and the UI sounds ([Message], [Bitmap_Animate], [Bitmap], [IconButton],
// [InfomationWnd], [ViewWnd], [TimerWnd], [KeyboardWnd], [Keyboard], [ListBox], [Sound]).
#pragma once
#include "ControlAspect.h"

// The UI sounds (UISOUND_*) index CTypingAspect::m_strSounds.
#include "../app/UiSounds.h"

// One desk icon button: a strip of square frames as high as the bitmap.
struct IconButtonSkin {
    HBITMAP hBitmap;
    int x, y;
    int nTextPos;    // caption placement code
    int nReserved;   // always 0
};
static_assert(sizeof(IconButtonSkin) == 20, "five 32-bit fields");

enum { ICON_BUTTON_COUNT = 17, ICON_BUTTON_MAX_ID = 16 };

// Where the speed meter stands and how it draws its bars (tutor and test desks).
struct TypingInfoLayout {
    HBITMAP hProcessBar;   // three rows: speed, accuracy, keystroke pulse
    int nEndCap;           // ProcessBit top size: width of the bar's end caps
    int nLabelGap;         // 2
    int nStartX, nStartY;
    int nSpeedX, nAccuracyX, nWinkX, nCodeTipsX;   // relative to nStartX
    int nCodeTipsWidth;
    int nBarWidth;
    int nTitleFontSize, nValueFontSize;
    int bTitleBold, bValueBold;
    COLORREF crTitle, crShadow;
};
static_assert(sizeof(TypingInfoLayout) == 68, "seventeen 32-bit fields");

class CTypingAspect : public CControlAspect {
public:
    CTypingAspect();
    ~CTypingAspect() override;

    void ReleaseAll() override;
    void LoadDefaults() override;
    BOOL LoadSkin(const char* path) override;

    HBITMAP GetMessageAnimation(BITMAP* bm, SIZE* frame, int* interval) const;
    HBITMAP GetMainBackBitmap(BITMAP* bm = nullptr) const { return Described(m_hMainBack, bm); }
    HBITMAP GetTrainBackBitmap(BITMAP* bm = nullptr) const { return Described(m_hTrainBack, bm); }
    HBITMAP GetTestBackBitmap(BITMAP* bm = nullptr) const { return Described(m_hTestBack, bm); }
    HBITMAP GetTrainBack3RowBitmap(BITMAP* bm, int* x, int* y) const;
    void GetDeskDecorPos1(int* x, int* y) const;
    void GetDeskDecorPos2(int* x, int* y) const;
    // NULL for an id above 16 or a button without bitmap (outputs untouched).
    HBITMAP GetIconButton(int id, BITMAP* bm, SIZE* frame, POINT* pos, int* textPos, int* reserved) const;
    HBITMAP GetKeyButtonBitmap(BITMAP* bm) const { return Described(m_hKeyBitmap, bm); }
    HBITMAP GetImeKeyButtonBitmap(BITMAP* bm) const { return Described(m_hImeKeyBitmap, bm); }
    void GetKeyCaptionFonts(int* smallSize, int* smallWeight, int* largeSize, int* largeWeight, char* smallFace,
                            char* largeFace) const;
    void GetImeKeyCaptionFonts(int* smallSize, int* smallWeight, int* largeSize, int* largeWeight) const;
    // A new bitmap the caller deletes: the skin's [Message] Bitmap_Result, else the built-in one.
    HBITMAP GetResultBitmap();
    HBITMAP GetViewListIcons(int* iconHeight) const;

    CString m_strSkinPath;
    int m_nLoginFrameWidth = 0, m_nLoginFrameHeight = 0;
    HBITMAP m_hLoginBitmap = nullptr;
    int m_nLoginTimeElapse = 0;
    HBITMAP m_hViewListIcon = nullptr;
    POINT m_ptDeskDecor1{}, m_ptDeskDecor2{};
    HBITMAP m_hMainBack = nullptr, m_hTrainBack = nullptr, m_hTestBack = nullptr, m_hTrainBack3Row = nullptr;
    POINT m_ptTrainBack3Row{};
    int m_nBackViewType = 0;
    COLORREF m_crMainBack = 0xFFFFFF;
    IconButtonSkin m_iconButtons[ICON_BUTTON_COUNT]{};
    HBITMAP m_hPagePrev = nullptr, m_hPageNext = nullptr;
    POINT m_ptPagePrev{}, m_ptPageNext{};
    HBITMAP m_hHelp = nullptr;
    POINT m_ptHelp{};
    HBITMAP m_hSpeaker = nullptr;
    POINT m_ptSpeaker{};

    // Panel positions.
    POINT m_ptTimerGeneral{}, m_ptTimerTutor{}, m_ptTimerTest{};
    RECT m_rcInfoGeneral{}, m_rcInfoTutor{}, m_rcInfoTest{};
    POINT m_ptKeyboardTutor{}, m_ptKeyboardSecond{};
    RECT m_rcViewTutor{}, m_rcViewTest{};
    int m_nDeskLayoutExtra = 0;

    // [IconButton] captions.
    CPointFont m_fontIconCaption;
    int m_bViewCaption = 1;
    COLORREF m_crIconTextShadow = 0, m_crIconText = 0;
    int m_nIconTimerElapse = 0, m_bPlayRepeatLoop = 1, m_nDrawOffsetX = 0, m_nDrawOffsetY = 0;

    // [Message]
    int m_nMsgFrameWidth = 0, m_nMsgFrameHeight = 0;
    HBITMAP m_hMsgBitmap = nullptr;
    int m_nMsgTimeElapse = 0;
    CString m_strMsgFontName;
    int m_nMsgFontSize = 0, m_bMsgFontBold = 0;
    COLORREF m_crMsgText = 0;

    // [InfomationWnd]
    CString m_strInfoFontName;
    int m_nInfoFontSize = 0, m_bInfoFontBold = 0, m_bInfoFontItalic = 0;
    COLORREF m_crInfoText = 0, m_crInfoBack = 0;
    TypingInfoLayout m_infoTutor{}, m_infoTest{};
    HBITMAP m_hFingerBitmap = nullptr;
    RECT m_rcFingerLeft{}, m_rcFingerRight{};

    // [TimerWnd]
    int m_nLedWidth = 0, m_nLedHeight = 0, m_nLedMarginX = 0, m_nLedMarginY = 0;
    COLORREF m_crLedNumber = 0, m_crLedBack = 0;
    int m_nLedOutlineSize = 0;
    int m_nEmulatePointerSize = 0;
    HBITMAP m_hEmulateBitmap = nullptr;
    int m_nEmulateCenterX = 0, m_nEmulateCenterY = 0;
    COLORREF m_crPointerSecond = 0, m_crPointerMinute = 0;

    // [Keyboard]: input-method key caps.
    HBITMAP m_hImeKeyBitmap = nullptr;
    int m_nImeWidthSpace = 0, m_nImeHeightSpace = 0, m_nImeTextOffsetLeft = 0, m_nImeTextOffsetTop = 0;
    COLORREF m_crImeKeyTextNormal = 0, m_crImeKeyTextExtra = 0, m_crImeKeyTextDisable = 0, m_crImeKeyTextActive = 0;
    COLORREF m_crImeKeyTextError = 0, m_crImeBack = 0, m_crImeKeyChar = 0, m_crImeStress = 0;
    int m_nImeSmallFontSize = 0, m_nImeSmallFontWeight = 0, m_nImeLargeFontSize = 0, m_nImeLargeFontWeight = 0;
    // [Keyboard]: key caps.
    HBITMAP m_hKeyBitmap = nullptr;
    int m_nKeyHeight = 0, m_nKeyWidth = 0, m_nKeyWidthSpace = 0, m_nKeyHeightSpace = 0;
    int m_nKeyTextOffsetLeft = 0, m_nKeyTextOffsetTop = 0;
    COLORREF m_crKeyTextNormal = 0, m_crKeyTextDisable = 0, m_crKeyTextActive = 0, m_crKeyTextError = 0, m_crKeyBack = 0;
    int m_nSmallFontSize = 0, m_nSmallFontWeight = 0, m_nLargeFontSize = 0, m_nLargeFontWeight = 0;
    char m_szSmallFontName[32] = "";
    char m_szLargeFontName[32] = "";

    // [ListBox]
    HBITMAP m_hListBoxBitmap = nullptr;
    int m_nListIconHeight = 0;

    CString m_strSounds[UISOUND_COUNT];

private:
    void LoadIconButtonSection(SkinIniReader& in);
    void LoadInfoSection(SkinIniReader& in);
    void LoadTimerSection(SkinIniReader& in);
    void LoadKeyboardSection(SkinIniReader& in);
    // Keeps a dial's centre and hands inside its bitmap.
    void FitDial();
};

// The key prefix of an icon button id in skin.ini, or NULL for an id without one.
const char* IconButtonKeyPrefix(int id);
