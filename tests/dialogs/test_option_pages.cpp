// The view and typing option pages in a sheet, run modally here while a second thread drives
// them with real clicks and keys: every refused value with its message and nothing written, what
// a confirmed sheet stores, the variants of the desk's sheets with their locks, the font lists and
// the view lists; each page in each variant shot in the built-in look and in the default skin.
#include "DialogDriver.h"
#include "desk/shell/DeskApp.h"
#include "dialogs/options/OptionValues.h"
#include "dialogs/options/TypingOptionPage.h"
#include "dialogs/options/ViewOptionPage.h"
#include "desk/views/ViewHostWnd.h"
#include "skin/dialogs/SkinDialog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
// One application object serves all the tests. Its aspect carries the current look, so SetUp and
// Look reset it before a sheet opens, and its string table goes to each page. A test fills a
// UserRecord with Viewer, hands a page on it to RunPage, and gives a driver that clicks and reads
// controls while the sheet is modal. The record and the values the driver collected are then
// checked once the sheet has closed.
CDeskApp g_app;

// Replaces the whole text of an edit through key presses, so that the control's own limits apply
// as they would for a user. Letters and digits work because their virtual key codes equal the
// ASCII codes of the capitals and digits. Other characters need a branch of their own: a full
// stop, for example, has the code of VK_DELETE.
void TypeInto(HWND edit, const std::string& text)
{
    ClickOn(edit);
    Key(VK_END);
    // Shift+Home from the end selects everything, so the one Delete empties the field. With an
    // empty text the field then stays empty.
    Key(VK_HOME, VK_SHIFT);
    Key(VK_DELETE);
    for (char ch : text) {
        if (ch >= 'a' && ch <= 'z') Key(static_cast<WORD>(ch - 'a' + 'A'));
        else if (ch >= 'A' && ch <= 'Z') Key(static_cast<WORD>(ch), VK_SHIFT);
        else if (ch == ' ') Key(VK_SPACE);
        else if (ch == '-') Key(VK_OEM_MINUS);
        else Key(static_cast<WORD>(ch));
    }
}

std::string Text(HWND wnd) { return WindowTextOf(wnd); }

// The starting record of the tests. Its numbers all lie within the ranges the pages accept, so an
// untouched sheet can be confirmed, and the tables of bad values use the same numbers to put a
// field right again.
UserRecord Viewer()
{
    // Zeroed first, so the bytes behind each short string are zero too. The tests compare whole
    // records with memcmp, which looks at those bytes as well.
    UserRecord u{};
    u.UserID = 3;
    strcpy(u.UserName, "Vi");
    u.Color_NormalText = RGB(0, 0, 0);
    u.Color_CorrectText = RGB(0, 128, 0);
    u.Color_ErrorText = RGB(255, 0, 0);
    u.Color_Background = RGB(255, 255, 224);
    strcpy(u.Font_Name, "Liberation Serif");
    strcpy(u.Font_EngName, "DejaVu Sans");
    u.Font_Size = 20;
    u.Intercharacter_Spacing = 4;
    u.Interrow_spacing = 12;
    strcpy(u.Tab_String, "TAB");
    strcpy(u.Space_String, "SP");
    u.CaretAndLineView = 0x300;   // bits above the caret and the two-line view belong to others
    u.Train_Time = 3;
    u.Test_Time = 12;
    u.Review_Duration = 3;
    u.AllowBackspace = 1;
    u.AllowIMECodeTips = 1;
    u.AllowKeyboardTips = 1;
    u.GenerateByDictionary = 0x100;
    return u;
}

// Every TrueType face of the screen that is not a vertical one, as the system names it.
struct FoundFaces {
    // A set, because the system reports a face once for each character set it supports, while the
    // page's lists should show it once.
    std::set<std::string> faces;
    bool doubleOnly;
};
// Called by the system for each font. The FoundFaces travels through the LPARAM. With doubleOnly a
// face counts only if its widest character is exactly twice the average, such as 16 against 8.
int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM p)
{
    auto& f = *reinterpret_cast<FoundFaces*>(p);
    if ((type & TRUETYPE_FONTTYPE) && lf->lfFaceName[0] != '@' &&
        (!f.doubleOnly || tm->tmMaxCharWidth == 2 * tm->tmAveCharWidth))
        f.faces.insert(lf->lfFaceName);
    // Any value but zero goes on with the enumeration; zero would end it after the first face.
    return 1;
}
// Asks the system directly, independently of the page, so the result can serve as the expected
// content of its font lists.
std::set<std::string> ScreenFaces(bool doubleWidthOnly)
{
    FoundFaces found{{}, doubleWidthOnly};
    LOGFONTA want{};
    // DEFAULT_CHARSET asks for the fonts of every character set, not just those of one.
    want.lfCharSet = DEFAULT_CHARSET;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExA(dc, &want, CollectFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found.faces;
}

// Reads a list from the driving thread; each SendMessageA waits until the sheet's thread has
// answered. The order and any repeated items are kept, so callers can check both.
std::vector<std::string> Items(HWND combo)
{
    std::vector<std::string> items;
    const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[128] = "";
        // CB_GETLBTEXT is given no buffer size, so an item has to be shorter than the 128 bytes
        // here. Face names are at most 31 characters.
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.push_back(buf);
    }
    return items;
}

class OptionPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(g_app.m_szAppFolder, KL_PROGRAM_FOLDER "\\");
        g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
        g_app.m_aspect.LoadDefaults();
    }
    // Goes back to the defaults before loading a skin, so nothing of the previous round's look
    // remains. The ASSERT_TRUE leaves only this function; the calling test runs on after a failed
    // load.
    void Look(bool lagoon)
    {
        g_app.m_aspect.LoadDefaults();
        if (lagoon) ASSERT_TRUE(g_app.m_aspect.LoadSkin(KL_PROGRAM_FOLDER "\\skin\\Lagoon\\skin.ini"));
    }

    // One page in a sheet, run on this thread while driver works on the sheet and the page.
    INT_PTR RunPage(CSheetPage* page, const std::function<void(HWND sheet, HWND page)>& driver)
    {
        CSheetDlg sheet(&g_app.m_aspect, nullptr);
        sheet.AddPage(page);
        sheet.SetCaption("Typing");
        // Stays false if no sheet ever came up. Without it a test whose checks all sit in the
        // driver could pass with nothing checked.
        bool driven = false;
        const INT_PTR r = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) {
            driven = true;
            // Gives the sheet time to paint and settle before the first click or screen shot.
            Sleep(200);
            // The page's window handle is read only here, because the window does not exist until
            // the sheet is running.
            driver(box, page->m_hWnd);
        });
        EXPECT_TRUE(driven) << "no sheet";
        return r;
    }

    // OK on the sheet: a message box with this text comes up and is answered; the sheet stays
    // open with the focus on the refused edit.
    void ExpectRefused(HWND sheet, HWND page, const std::string& message, int focusId, const std::string& shot = "")
    {
        ClickOn(GetDlgItem(sheet, IDOK));
        HWND box = WaitForDialog(GetWindowThreadProcessId(sheet, nullptr), sheet);
        // Ends this function only, as an ASSERT does in a helper, so the driver goes on to its
        // next value and still closes the sheet.
        ASSERT_NE(nullptr, box) << message;
        EXPECT_EQ(message, Text(GetDlgItem(box, 1))) << message;
        if (!shot.empty()) {
            RECT a, b;
            GetWindowRect(sheet, &a);
            GetWindowRect(box, &b);
            // The smallest rectangle around both windows, so the shot shows the message together
            // with the sheet. A sheet from 100 to 500 and a box from 200 to 600 give 100 to 600.
            RECT both{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
            SaveScreen(both, ShotPath(shot));
        }
        ClickOn(GetDlgItem(box, 6));
        // Time for the box to close and for the focus to return to the page before both are
        // checked.
        Sleep(300);
        EXPECT_TRUE(IsWindowVisible(sheet)) << "the sheet stays open";
        // GetFocus would report only the calling thread's focus, and this runs on the driving
        // thread. GetGUIThreadInfo asks for the sheet's thread, and needs the structure's size
        // filled in first.
        GUITHREADINFO gi{sizeof gi};
        GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &gi);
        EXPECT_EQ(GetDlgItem(page, focusId), gi.hwndFocus) << message;
    }
};
}  // namespace

// A number counts only in the form it would be printed in: no leading zero, plus sign, blanks or
// trailing letters, and no minus before zero. 2147483648 is one above the largest int and is
// refused rather than wrapped.
TEST(OptionValues, OnlyPlainNumbersAreNumbers)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12}, {"0", true, 0}, {"-3", true, -3}, {"100", true, 100},
        {"012", false, 0}, {" 12", false, 0}, {"12 ", false, 0}, {"12a", false, 0}, {"abc", false, 0},
        {"", false, 0}, {"+5", false, 0}, {"-0", false, 0}, {"2147483648", false, 0},
    };
    for (const auto& c : cases) {
        // A start value that no case expects, so a parser that accepts a text without storing its
        // number is noticed.
        int value = 777;
        EXPECT_EQ(c.ok, ParsePlainNumber(c.text, &value) != FALSE) << c.text;
        if (c.ok) EXPECT_EQ(c.value, value) << c.text;
    }
    // A null text is refused. The range check also takes a null result pointer, for callers that
    // only want the answer.
    EXPECT_FALSE(ParsePlainNumber(nullptr, nullptr));
    // "abc" is not a character spacing of 0.
    EXPECT_FALSE(PlainNumberInRange("abc", 0, 50, nullptr));
    EXPECT_TRUE(PlainNumberInRange("0", 0, 50, nullptr));
}

TEST(OptionValues, FaceNamesAndLabelsAreCutWithinTheirFields)
{
    UserRecord u = Viewer();
    const int sizeBefore = u.Font_Size;
    // 30 letters and a double-byte character: the second byte would be the 32nd, so the
    // character goes whole.
    ViewOptionValues v;
    v.imeFace = std::string(30, 'a').c_str();
    v.imeFace += "\xCB\xCE";
    // The face field keeps 31 characters and a terminator, so 31 of the 60 letters remain.
    v.englishFace = std::string(60, 'e').c_str();
    v.tabLabel = "ABCDEFG";
    v.spaceLabel = "\xBF\xD5\xB8\xF1\xBC\xFC";   // three double-byte characters: two fit
    // Stored with the value it already has, so a change seen below could only come from a face
    // running over its field.
    v.fontSize = sizeBefore;
    StoreViewOptions(v, u);
    EXPECT_EQ(std::string(30, 'a'), u.Font_Name);
    EXPECT_EQ(std::string(31, 'e'), u.Font_EngName);
    // The 31 letters take indexes 0 to 30 and index 31 ends them; the byte after that has to be
    // zero too.
    EXPECT_EQ(0, u.Font_EngName[32]);
    // Labels are cut to four bytes: four letters here, or two double-byte characters in the next
    // check.
    EXPECT_STREQ("ABCD", u.Tab_String);
    EXPECT_STREQ("\xBF\xD5\xB8\xF1", u.Space_String);
    EXPECT_EQ(sizeBefore, u.Font_Size) << "the fields after the faces are untouched";
    // The caret and the two-line view keep the bits above them.
    v.caret = TRUE;
    v.doubleLine = TRUE;
    StoreViewOptions(v, u);
    // 0x300 was there before, and the two switches together add 0x11, which gives 0x311.
    EXPECT_EQ(0x311u, u.CaretAndLineView);
}

// A name made only of blanks counts as none, so the IME face is shown instead. Blanks before a
// real name are skipped.
TEST(OptionValues, EnglishFaceShownFallsBackToTheImeFace)
{
    UserRecord u = Viewer();
    strcpy(u.Font_EngName, "   ");
    EXPECT_STREQ("Liberation Serif", ShownEnglishFace(u));
    strcpy(u.Font_EngName, "  Tahoma");
    EXPECT_STREQ("Tahoma", ShownEnglishFace(u));
}

TEST_F(OptionPages, ViewPageRefusesEachBadNumberWithItsMessageAndStoresNothing)
{
    for (bool lagoon : {false, true}) {
        Look(lagoon);
        UserRecord user = Viewer();
        const UserRecord before = user;
        // The good value puts the field back to what Viewer holds. Every refusal therefore comes
        // from the field under test, and not from one left bad by an earlier row.
        const struct {
            int id;
            const char* bad;
            const char* good;
            const char* message;
        } cases[] = {
            {1033, "9", "20", "Font size range error, should be  12 -- 100 ."},
            {1033, "012", "20", "Font size range error, should be  12 -- 100 ."},
            {1033, "101", "20", "Font size range error, should be  12 -- 100 ."},
            {1033, "big", "20", "Font size range error, should be  12 -- 100 ."},
            {1035, "51", "4", "Char space range error, should be  0 -- 50 ."},
            {1035, "abc", "4", "Char space range error, should be  0 -- 50 ."},
            {1035, "-1", "4", "Char space range error, should be  0 -- 50 ."},
            {1038, "9", "12", "Row space range error, should be  10 -- 50 ."},
            {1038, "", "12", "Row space range error, should be  10 -- 50 ."},
        };
        const std::string look = lagoon ? "lagoon" : "builtin";
        const INT_PTR r = RunPage(new CViewOptionPage(&user, &g_app.m_strRes), [&](HWND sheet, HWND page) {
            SaveScreen(sheet, ShotPath("view_page_" + look + ".bmp"));
            bool first = true;
            for (const auto& c : cases) {
                TypeInto(GetDlgItem(page, c.id), c.bad);
                // Only the first refusal in each look is shot; an empty name tells ExpectRefused
                // to take no picture.
                ExpectRefused(sheet, page, c.message, c.id, first ? "view_page_refused_" + look + ".bmp" : "");
                first = false;
                TypeInto(GetDlgItem(page, c.id), c.good);
            }
            ClickOn(GetDlgItem(sheet, IDCANCEL));
        });
        EXPECT_EQ(IDCANCEL, r);
        // OK was pressed once for each row while the other fields were valid, so this also shows
        // that a refused sheet does not store the good part of its values.
        EXPECT_EQ(0, memcmp(&before, &user, sizeof user)) << "nothing written";
    }
}

// Takes values at the very edge of their ranges, 100 for the font size, 0 between characters and
// 10 between rows, and expects them to be accepted and stored.
TEST_F(OptionPages, ViewPageStoresTheBoundsAndWhatWasChosen)
{
    UserRecord user = Viewer();
    std::string tabShown;
    const INT_PTR r = RunPage(new CViewOptionPage(&user, &g_app.m_strRes), [&](HWND sheet, HWND page) {
        TypeInto(GetDlgItem(page, 1033), "100");
        TypeInto(GetDlgItem(page, 1035), "0");
        TypeInto(GetDlgItem(page, 1038), "10");
        TypeInto(GetDlgItem(page, 1044), "ABCDEF");   // a fifth character never gets in
        // Read while the sheet is open, since the edit is gone once it closes.
        tabShown = Text(GetDlgItem(page, 1044));
        ClickOn(GetDlgItem(page, 1036), -30);   // bold
        ClickOn(GetDlgItem(page, 1073), -50);   // caret shape
        ClickOn(GetDlgItem(page, 1067), -50);   // word break
        // The English face typed into its list's edit; a face too long for a face is cut there.
        HWND english = GetDlgItem(page, 1040);
        // The list is a combo box whose text sits in a child window of class Edit; the typing has
        // to go to that child.
        TypeInto(FindWindowExA(english, nullptr, "Edit", nullptr), "Liberation Sans");
        HWND ime = GetDlgItem(page, 1031);
        TypeInto(FindWindowExA(ime, nullptr, "Edit", nullptr), std::string(40, 'q'));
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    EXPECT_EQ("ABCD", tabShown);
    // Built from a fresh Viewer with just the intended changes, so the final memcmp also catches a
    // field that was changed by mistake.
    UserRecord expected = Viewer();
    expected.Font_Size = 100;
    expected.Intercharacter_Spacing = 0;
    expected.Interrow_spacing = 10;
    strcpy(expected.Tab_String, "ABCD");
    expected.Font_Bold = 1;
    expected.AllowWordBreak = 1;
    expected.SetUseBitCaret(1);
    // The whole array is cleared before the new name goes in, because the memcmp also compares the
    // bytes behind the terminator.
    memset(expected.Font_EngName, 0, sizeof expected.Font_EngName);
    strcpy(expected.Font_EngName, "Liberation Sans");
    memset(expected.Font_Name, 0, sizeof expected.Font_Name);
    // 31 of the 40 typed letters; the cleared bytes after them end the string.
    memset(expected.Font_Name, 'q', 31);
    // The two names are compared as strings first, since a failing memcmp does not tell which
    // field differs.
    EXPECT_STREQ(expected.Font_EngName, user.Font_EngName);
    EXPECT_STREQ(expected.Font_Name, user.Font_Name);
    EXPECT_EQ(0, memcmp(&expected, &user, sizeof user)) << "exactly the fields changed";
}

TEST_F(OptionPages, FontListsHoldEveryFaceOnceByItsExactName)
{
    UserRecord user = Viewer();
    std::vector<std::string> ime, english, imeTwoLine, englishTwoLine;
    std::string imeChosen, englishChosen;
    RunPage(new CViewOptionPage(&user, &g_app.m_strRes), [&](HWND sheet, HWND page) {
        ime = Items(GetDlgItem(page, 1031));
        english = Items(GetDlgItem(page, 1040));
        imeChosen = Text(GetDlgItem(page, 1031));
        englishChosen = Text(GetDlgItem(page, 1040));
        ClickOn(GetDlgItem(page, 1074), -50);   // the two-line view: double-width faces only
        // Lets the page refill both lists before they are read again.
        Sleep(200);
        imeTwoLine = Items(GetDlgItem(page, 1031));
        englishTwoLine = Items(GetDlgItem(page, 1040));
        SaveScreen(sheet, ShotPath("view_page_two_line.bmp"));
        ClickOn(GetDlgItem(sheet, IDCANCEL));
    });
    const std::set<std::string> all = ScreenFaces(false), doubleWidth = ScreenFaces(true);
    // With no fonts on the screen, an empty list would match an empty set and the comparisons
    // would prove nothing.
    ASSERT_GT(all.size(), 2u);
    // A face whose name begins another's is there too ("DejaVu Sans" and "DejaVu Sans Mono").
    EXPECT_EQ(all, std::set<std::string>(ime.begin(), ime.end()));
    // Turning the list into a set hides repeats, so the counts are compared as well: a list A, B,
    // B makes a set of two but has three items.
    EXPECT_EQ(ime.size(), all.size()) << "each face once";
    EXPECT_EQ(ime, english);
    EXPECT_EQ("Liberation Serif", imeChosen);
    EXPECT_EQ("DejaVu Sans", englishChosen);
    EXPECT_EQ(doubleWidth, std::set<std::string>(imeTwoLine.begin(), imeTwoLine.end()));
    EXPECT_EQ(imeTwoLine, englishTwoLine);
}

// Runs over a fixed list of controls and notes which are disabled. A control that is wrongly
// disabled fails the test just as one that is wrongly left enabled does.
TEST_F(OptionPages, ViewPageVariantsOfTheDeskSheets)
{
    for (bool lagoon : {false, true}) {
        Look(lagoon);
        const std::string look = lagoon ? "lagoon" : "builtin";
        const struct {
            const char* name;
            int contentType;
            BOOL lockFont;
            std::vector<int> disabled;
        } cases[] = {
            {"configuration", 0, FALSE, {}},
            {"tutorial_own_font", 20, TRUE, {1031, 1030}},
            {"free_typing", 99, FALSE, {1041, 1043, 1042, 1044, 1073}},
        };
        for (const auto& c : cases) {
            UserRecord user = Viewer();
            std::vector<int> disabled;
            auto* page = new CViewOptionPage(&user, &g_app.m_strRes);
            // The content type and the lock are set before the sheet runs, and the driver then
            // reads the state the page comes up in.
            page->m_nContentType = c.contentType;
            page->LockImeFont(c.lockFont);
            RunPage(page, [&](HWND sheet, HWND pageWnd) {
                // IsWindowEnabled gives FALSE for a null handle, so an id without a control on the
                // page would be noted as disabled too.
                for (int id : {1030, 1031, 1039, 1040, 1033, 1035, 1038, 1036, 1041, 1042, 1043, 1044, 1073, 1067, 1074,
                               1053, 1054, 1055, 1056})
                    if (!IsWindowEnabled(GetDlgItem(pageWnd, id))) disabled.push_back(id);
                SaveScreen(sheet, ShotPath(std::string("view_page_") + c.name + "_" + look + ".bmp"));
                ClickOn(GetDlgItem(sheet, IDCANCEL));
            });
            // Both lists are sorted before comparing, because the table names the ids in an order
            // of its own while the driver notes them in the order of its loop.
            std::vector<int> want = c.disabled;
            std::sort(want.begin(), want.end());
            std::sort(disabled.begin(), disabled.end());
            EXPECT_EQ(want, disabled) << c.name;
        }
    }
}

TEST_F(OptionPages, ViewPageSwatchOpensTheColourChooserAndCancelKeepsTheColour)
{
    UserRecord user = Viewer();
    bool chooser = false;
    const INT_PTR r = RunPage(new CViewOptionPage(&user, &g_app.m_strRes), [&](HWND sheet, HWND page) {
        ClickOn(GetDlgItem(page, 1055));
        HWND box = WaitForDialog(GetWindowThreadProcessId(sheet, nullptr), sheet);
        // Noted here and checked after the run, so a chooser that fails to appear does not keep
        // the sheet from being closed.
        chooser = box != nullptr;
        if (box) {
            SaveScreen(box, ShotPath("view_page_colour_chooser.bmp"));
            // Sent only when the chooser is up; otherwise the key would go to the sheet itself.
            Key(VK_ESCAPE);
            Sleep(300);
        }
        // The sheet is confirmed, not cancelled, so the page does store its colours and the
        // unchanged red comes from cancelling the chooser alone.
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    EXPECT_TRUE(chooser);
    EXPECT_EQ(IDOK, r);
    EXPECT_EQ(RGB(255, 0, 0), user.Color_ErrorText);
}

namespace {
// The typing page's controls that can be told apart as enabled or not.
const int kTypingIds[] = {1022, 1142, 1024, 1132, 1023, 1025, 1117, 1119, 1120, 1121, 1122, 1118, 1123, 1124,
                          1125, 1126, 1107, 1127, 1128, 1129, 1130, 1131};
}

TEST_F(OptionPages, TypingPageVariantsAndLocksLeaveOnlyTheirGroup)
{
    // The page's three groups of controls. In a variant, the two groups that do not belong to it
    // are expected to be disabled as a whole.
    const std::vector<int> test = {1117, 1119, 1120, 1121, 1122}, train = {1118, 1123, 1124, 1125, 1126},
                           review = {1107, 1127, 1128, 1129, 1130, 1131};
    // Strings the groups and any single ids together into one list, so a row can name whole groups
    // and then its extras.
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // A begun variant also locks its own group except for the first id, such as 1117 for a test.
    // The rows test and free_typing differ only in the content type, 30 against 99, and that alone
    // disables 1024, 1132, 1025 and 1142 as well.
    const struct {
        const char* name;
        BOOL tutorial, testVariant, reviewVariant;
        int contentType;
        BOOL tutorialLock, testLock, reviewLock;
        std::vector<int> disabled;
    } cases[] = {
        {"configuration", 0, 0, 0, 0, 0, 0, 0, {}},
        {"tutorial", 1, 0, 0, 10, 0, 0, 0, join({test, review})},
        {"tutorial_begun", 1, 0, 0, 10, 1, 0, 0, join({test, review, {1123, 1124, 1125, 1126}})},
        {"test", 0, 1, 0, 30, 0, 0, 0, join({train, review, {1022}})},
        {"test_begun", 0, 1, 0, 30, 0, 1, 0, join({train, review, {1022, 1119, 1120, 1121, 1122}})},
        {"free_typing", 0, 1, 0, 99, 0, 0, 0, join({train, review, {1022, 1024, 1132, 1025, 1142}})},
        {"review", 0, 0, 1, 33, 0, 0, 0, join({test, train, {1022}})},
        {"review_begun", 0, 0, 1, 33, 0, 0, 1, join({test, train, {1022, 1127, 1128, 1129, 1130, 1131}})},
    };
    for (bool lagoon : {false, true}) {
        Look(lagoon);
        const std::string look = lagoon ? "lagoon" : "builtin";
        for (const auto& c : cases) {
            UserRecord user = Viewer();
            const UserRecord before = user;
            auto* page = new CTypingOptionPage(&user, &g_app.m_strRes);
            // All the variant flags and locks are set before RunPage opens the sheet, as the
            // driver reads the controls without changing anything.
            page->m_bTutorialOptions = c.tutorial;
            page->m_bTestOptions = c.testVariant;
            page->m_bReviewOptions = c.reviewVariant;
            page->m_nContentType = c.contentType;
            page->m_bTutorialLocked = c.tutorialLock;
            page->m_bTestLocked = c.testLock;
            page->m_bReviewLocked = c.reviewLock;
            std::vector<int> disabled;
            RunPage(page, [&](HWND sheet, HWND pageWnd) {
                for (int id : kTypingIds)
                    if (!IsWindowEnabled(GetDlgItem(pageWnd, id))) disabled.push_back(id);
                SaveScreen(sheet, ShotPath(std::string("typing_page_") + c.name + "_" + look + ".bmp"));
                ClickOn(GetDlgItem(sheet, IDCANCEL));
            });
            std::vector<int> want = c.disabled;
            std::sort(want.begin(), want.end());
            std::sort(disabled.begin(), disabled.end());
            EXPECT_EQ(want, disabled) << c.name << " " << look;
            EXPECT_EQ(0, memcmp(&before, &user, sizeof user)) << c.name << ": Cancel writes nothing";
        }
    }
}

TEST_F(OptionPages, TypingPageRefusesDurationsOutsideOneToSixtyMinutes)
{
    for (bool lagoon : {false, true}) {
        Look(lagoon);
        UserRecord user = Viewer();
        const UserRecord before = user;
        // The three durations take turns: 1124 for training, 1120 for the test and 1128 for the
        // review. No variant is set on the page, so all three are enabled, which matters because a
        // disabled duration is not checked.
        const struct {
            int id;
            const char* bad;
            const char* good;
        } cases[] = {
            {1124, "0", "3"}, {1124, "012", "3"}, {1120, "61", "12"}, {1120, "ten", "12"}, {1128, "", "3"}, {1128, "-5", "3"},
        };
        const std::string look = lagoon ? "lagoon" : "builtin";
        RunPage(new CTypingOptionPage(&user, &g_app.m_strRes), [&](HWND sheet, HWND page) {
            bool first = true;
            for (const auto& c : cases) {
                TypeInto(GetDlgItem(page, c.id), c.bad);
                ExpectRefused(sheet, page, "The range of the timing duration is  1 -- 60 .", c.id,
                              first ? "typing_page_refused_" + look + ".bmp" : "");
                first = false;
                TypeInto(GetDlgItem(page, c.id), c.good);
            }
            ClickOn(GetDlgItem(sheet, IDCANCEL));
        });
        EXPECT_EQ(0, memcmp(&before, &user, sizeof user)) << "nothing written";
    }
}

// The tutorial variant disables the test and review groups, so their zeros, though outside 1 to
// 60, must neither raise the message nor be changed when the sheet is stored.
TEST_F(OptionPages, TypingPageADisabledDurationHoldingZeroDoesNotBlockOk)
{
    UserRecord user = Viewer();
    user.Test_Time = 0;
    user.Review_Duration = 0;
    user.Data_GenerateType = 5;
    std::string mode;
    auto* page = new CTypingOptionPage(&user, &g_app.m_strRes);
    page->m_bTutorialOptions = TRUE;
    const INT_PTR r = RunPage(page, [&](HWND sheet, HWND pageWnd) {
        // This list belongs to the disabled test group, yet it has to show a valid entry. The
        // stored 5 appears as General and is written back as 0.
        mode = Text(GetDlgItem(pageWnd, 1122));
        TypeInto(GetDlgItem(pageWnd, 1124), "7");
        ClickOn(GetDlgItem(pageWnd, 1023), -50);   // backspace off
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    EXPECT_EQ("General", mode) << "a stored content mode of 5 shows as General";
    EXPECT_EQ(7, user.Train_Time);
    EXPECT_EQ(0, user.Test_Time);
    EXPECT_EQ(0, user.Review_Duration);
    EXPECT_EQ(0, user.Data_GenerateType);
    EXPECT_EQ(0, user.AllowBackspace);
    EXPECT_EQ(0, user.Train_ViewID) << "no view host: the board";
}

// A list item carries its view's id as item data, and that id is what gets stored. Position and id
// can differ: the third item of the tutorial list is view 5, while the third of the review list is
// view 2.
TEST_F(OptionPages, TypingPageViewListsOfferTheBoardAndTheRightGames)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Views", WS_POPUP, 0, 0, 500, 260, nullptr, nullptr));
    CViewHostWnd host;
    RECT rc{0, 0, 500, 260};
    ASSERT_TRUE(host.Create("View", WS_VISIBLE, rc, &parent, &g_app.m_aspect));
    UserRecord user = Viewer();
    user.Train_ViewID = 5;
    user.Review_ViewID = 9;   // no such view: the first item
    std::vector<int> trainIds, reviewIds;
    std::string reviewShown;
    auto* page = new CTypingOptionPage(&user, &g_app.m_strRes);
    // The page takes its views from this host, so the host is created first and stays alive until
    // the sheet has closed.
    page->SetViewList(&host);
    const INT_PTR r = RunPage(page, [&](HWND sheet, HWND pageWnd) {
        for (int id : {1126, 1130}) {
            HWND list = GetDlgItem(pageWnd, id);
            const int n = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i)
                (id == 1126 ? trainIds : reviewIds).push_back(static_cast<int>(SendMessageA(list, CB_GETITEMDATA, i, 0)));
        }
        reviewShown = Text(GetDlgItem(pageWnd, 1130));
        // The review view: the third item (alien attack), chosen with keys.
        ClickOn(GetDlgItem(pageWnd, 1130));
        // Home goes to the first item whatever was selected before, and two steps down reach the
        // third, whose id is 2. Return then settles the choice before OK is clicked.
        Key(VK_HOME);
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_RETURN);
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    // Destroying the parent also destroys the host's child window, while both C++ objects still
    // exist.
    parent.DestroyWindow();
    EXPECT_EQ(IDOK, r);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<int>{0, 3, 5}), trainIds) << "tutorials: the board and the games typed in order";
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), reviewIds);
    // The stored id 9 matches no item, so the first one is shown. The training list had the valid
    // id 5 and keeps it through OK.
    EXPECT_EQ("Standard", reviewShown);
    EXPECT_EQ(5, user.Train_ViewID);
    EXPECT_EQ(2, user.Review_ViewID);
}
