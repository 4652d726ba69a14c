// The texts and paths of the choice dialogs without windows: tab labels and folder names cut on
// whole characters, paths stored relative to the program folder whatever their case, bounded
// copies into the user record's buffers, the listed test texts of a folder (skipped entries,
// sizes, the 129-file bound), the description cut at 1024 bytes, the lesson subtitle from a
// string-file text, the open-file filter.
#include "choice/ChoiceTexts.h"
#include "choice/LessonLists.h"
#include "choice/TestTextChoiceDlg.h"
#include "choice/TrainDataChoiceDlg.h"
#include "choice/TutorialDescDlg.h"
#include "TempDir.h"
#include "StringRes.h"
#include "UserRecord.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {
// GBK characters: 中 (D6 D0), one whose second byte is a backslash (D5 5C) and one whose second
// byte is the letter A (B0 41).
const char kZhong[] = "\xD6\xD0";
const char kBackslashTrail[] = "\xD5\x5C";
const char kLetterTrail[] = "\xB0\x41";
}  // namespace

// The limit passed to CutLabel counts characters, not bytes: fourteen double-byte characters fit a
// limit of 14 although they take 28 bytes. The three dots come on top of the limit and appear only
// when something was dropped, so a text of exactly 14 characters stays as it is.
TEST(ChoiceTexts, LabelsAndFolderNamesAreCutOnWholeCharacters)
{
    const std::string zh14 = [] { std::string s; for (int i = 0; i < 14; ++i) s += kZhong; return s; }();
    // The mixed row has 16 characters. The first 14 are "a", "b" and twelve double-byte
    // characters, which is why 24 bytes of zh14 are expected before the dots.
    struct { std::string text; int max; std::string label; } labels[] = {
        {"abcdefghijklmnopqrst", 14, "abcdefghijklmn..."},   // 20 characters
        {"abcdefghijklmn", 14, "abcdefghijklmn"},             // exactly 14
        {zh14 + kZhong, 14, zh14 + "..."},                  // 15 double-byte characters
        {"ab" + zh14, 14, "ab" + zh14.substr(0, 24) + "..."},
        {"", 14, ""},
        {std::string(30, 'x'), 20, std::string(20, 'x') + "..."},
    };
    for (const auto& c : labels) EXPECT_STREQ(c.label.c_str(), CutLabel(c.text.c_str(), c.max)) << c.text;

    // One trailing backslash is dropped before the last separator is looked for, so a folder with
    // or without it gives the same name, and a lone backslash gives an empty one.
    struct { std::string folder; std::string name; } names[] = {
        {"TestText\\", "TestText"},
        {"d:\\texts\\english", "english"},
        {"plain", "plain"},
        {"", ""},
        {"\\", ""},
        // A trail byte that is a backslash is no separator.
        {std::string("c:\\a") + kBackslashTrail + "b\\", std::string("a") + kBackslashTrail + "b"},
        {std::string("c:\\x\\") + kBackslashTrail, kBackslashTrail},
    };
    for (const auto& c : names) EXPECT_STREQ(c.name.c_str(), LastFolderName(c.folder.c_str())) << c.folder;
    // The name is capped at 260 characters; the drive prefix does not count towards them.
    EXPECT_EQ(260, CountChars(LastFolderName(("c:\\" + std::string(400, 'n')).c_str())));
}

TEST(ChoiceTexts, StoredPathsAreRelativeInsideTheProgramFolderWhateverTheirCase)
{
    const char* program = "c:\\program files\\keyloom\\";
    // The folder flag adds a closing backslash where there is none, and a file path gets none. The
    // Keyloomer row begins with the same letters as the program folder but lacks the backslash
    // after them, so it must stay absolute; a plain prefix test without that separator would cut
    // it in the middle of a name.
    struct { std::string chosen; bool folder; std::string stored; } cases[] = {
        {"C:\\Program Files\\Keyloom\\MyTexts", true, "mytexts\\"},
        {"c:\\PROGRAM FILES\\KEYLOOM\\Texts\\", true, "texts\\"},
        {"C:\\Program Files\\Keyloom\\Tutorial\\Mine.BTF", false, "tutorial\\mine.btf"},
        {"D:\\Elsewhere\\Texts", true, "d:\\elsewhere\\texts\\"},
        {"C:\\Program Files\\Keyloomer\\x", true, "c:\\program files\\keyloomer\\x\\"},
        // Only single-byte letters are lowered: a trail byte that reads as a letter is kept.
        {std::string("D:\\") + kLetterTrail + "Dir", true, std::string("d:\\") + kLetterTrail + "dir\\"},
        // A trail byte that is a backslash does not end the folder.
        {std::string("D:\\Dir") + kBackslashTrail, true, std::string("d:\\dir") + kBackslashTrail + "\\"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.stored.c_str(), StoredPath(c.chosen.c_str(), program, c.folder)) << c.chosen;
    // The program folder as the system spells it.
    EXPECT_STREQ("texts\\", StoredPath("C:\\Keyloom\\Texts", "C:\\KEYLOOM\\", true));
}

TEST(ChoiceTexts, StoredFieldsNeverOverrunNorSplitACharacter)
{
    // The size includes the terminating zero, so a field of 8 keeps 7 bytes. "abcdef" plus a
    // double-byte character needs 8 and loses the whole character, while "abcde" plus the same
    // character needs exactly 7 and is kept.
    struct { std::string src; size_t size; std::string kept; } cases[] = {
        {"abc", 8, "abc"},
        {"abcdefgh", 8, "abcdefg"},
        {std::string("abcdef") + kZhong, 8, "abcdef"},       // the character does not fit whole
        {std::string("abcde") + kZhong, 8, std::string("abcde") + kZhong},
        {"", 8, ""},
    };
    for (const auto& c : cases) {
        // Larger than the field size of 8, so that buf[8] is a valid guard byte which still holds
        // '#' when the copy respects its bound.
        char buf[16];
        memset(buf, '#', sizeof buf);
        StoreFieldText(buf, c.size, c.src.c_str());
        EXPECT_STREQ(c.kept.c_str(), buf) << c.src;
        EXPECT_EQ('#', buf[c.size]) << "nothing written past the field: " << c.src;
    }
    UserRecord user{};
    // In full this path would take 404 bytes: the drive prefix, 400 letters and the added
    // backslash. 259 of them stay, which with the terminator makes 260. The record starts zeroed,
    // so a nonzero first byte in TestFile_Path_3 would mean the copy ran on into it.
    SetFieldText(user.TestFile_Path_2, StoredPath(("D:\\" + std::string(400, 'p')).c_str(), "c:\\keyloom\\", true));
    EXPECT_EQ(259u, strlen(user.TestFile_Path_2));
    EXPECT_EQ(0, user.TestFile_Path_3[0]);
}

TEST(ChoiceTexts, SizesTitlesAndDates)
{
    // Sizes are rounded to the nearest KB with halves going up, and the result is at least 1: 1535
    // is 1024 + 511 and gives 1, 1536 gives 2. The last row divided by 1024 exceeds an int and
    // must saturate instead of wrapping to a negative or small number.
    struct { ULONGLONG bytes; int kb; } sizes[] = {
        {0, 1}, {100, 1}, {511, 1}, {1535, 1}, {1536, 2}, {2048, 2}, {10 * 1024 + 511, 10}, {10 * 1024 + 512, 11},
        {0x7FFFFFFFFFFFull, 0x7FFFFFFF},
    };
    for (const auto& c : sizes) EXPECT_EQ(c.kb, SizeInKB(c.bytes)) << c.bytes;
    EXPECT_STREQ("English 01", FileTitleOf("English 01.txt"));
    EXPECT_STREQ("a", FileTitleOf("a.txt"));
    // A name that is nothing but the extension is kept whole, so the title does not become empty.
    EXPECT_STREQ(".txt", FileTitleOf(".txt"));

    const FILETIME none{0, 0};
    // The third member is the day of the week, which SystemTimeToFileTime ignores. Noon leaves
    // room for an hour's daylight-saving shift without changing the date.
    SYSTEMTIME st{2021, 3, 0, 4, 12, 0, 0, 0};
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    // The expected text is a local date, so the local time is turned into UTC first; the test then
    // gives the same result in whatever time zone it runs.
    LocalFileTimeToFileTime(&local, &utc);
    SYSTEMTIME other{1999, 12, 0, 31, 12, 0, 0, 0};
    FILETIME otherLocal, otherUtc;
    SystemTimeToFileTime(&other, &otherLocal);
    LocalFileTimeToFileTime(&otherLocal, &otherUtc);
    // The first of the three times that is not zero supplies the date, in argument order. The
    // later arguments carry a different date here, so picking the wrong one shows.
    EXPECT_STREQ("2021-03-04", FileDateText(utc, otherUtc, otherUtc));
    EXPECT_STREQ("2021-03-04", FileDateText(none, utc, otherUtc));
    EXPECT_STREQ("2021-03-04", FileDateText(none, none, utc));
    EXPECT_STREQ("NoDefine!", FileDateText(none, none, none));
}

TEST(ChoiceTexts, TestTextsOfAFolderSkipWhatIsNoTextAndStopAt129)
{
    TempDir dir;
    dir.write("Gettysburg.txt", std::string(100, 'w'));
    dir.write("Long.txt", std::string(3000, 'w'));
    dir.write("Empty.txt", "");
    dir.write("notes.doc", "x");
    dir.write("Hidden.txt", "x");
    SetFileAttributesA(dir.file("Hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    dir.write("System.txt", "x");
    SetFileAttributesA(dir.file("System.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
    // A directory whose name matches the text pattern, to show that the extension alone does not
    // make an entry a text.
    CreateDirectoryA(dir.file("Folder.txt").c_str(), nullptr);

    std::vector<TestTextEntry> found = FindTestTexts(dir.path().c_str());
    ASSERT_EQ(2u, found.size());
    // Entries are recognised by title because the order in which the folder lists them is not part
    // of the check.
    for (const TestTextEntry& e : found) {
        if (e.title == "Gettysburg") EXPECT_EQ(1, e.sizeKB);
        else EXPECT_STREQ("Long", e.title) << "only the two texts";
        // 3000 bytes are about 2.93 KB and round to 3.
        if (e.title == "Long") EXPECT_EQ(3, e.sizeKB);
        // Ten characters is the length of a year-month-day date; the fallback "NoDefine!" has nine
        // and would fail.
        EXPECT_EQ(10, e.date.GetLength()) << e.date.GetString();
    }
    // Without its trailing backslash the folder still names the same files.
    std::string bare = dir.path();
    bare.pop_back();
    EXPECT_EQ(2u, FindTestTexts(bare.c_str()).size());
    EXPECT_TRUE(FindTestTexts("").empty());
    EXPECT_TRUE(FindTestTexts((dir.path() + "missing\\").c_str()).empty());

    TempDir many;
    // More files than the bound; only the number returned is checked, not which files were chosen.
    for (int i = 0; i < 200; ++i) many.write("t" + std::to_string(i) + ".txt", "text");
    EXPECT_EQ(static_cast<size_t>(TEST_TEXT_MAX_FILES), FindTestTexts(many.path().c_str()).size());
}

TEST(ChoiceTexts, DescriptionIsCutAt1024BytesOnWholeCharacters)
{
    // One element more than the byte limit: 1024 single-byte characters become 1024 wide ones, and
    // the terminating zero needs a place after them.
    std::vector<wchar_t> out(TUTORIAL_DESC_MAX_BYTES + 1, L'#');
    // The limit is applied to bytes before conversion. 1023 letters plus a double-byte character
    // make 1025 bytes, so the character goes entirely; with 1022 letters the total is exactly 1024
    // and it stays, giving 1023 characters. 600 double-byte characters are cut to 512.
    struct { std::string text; int chars; wchar_t last; } cases[] = {
        {std::string(1023, 'a') + kZhong, 1023, L'a'},                          // the character would be cut
        {std::string(1022, 'a') + kZhong, 1023, L'\x4E2D'},
        {std::string(2000, 'b'), 1024, L'b'},
        {[] { std::string s; for (int i = 0; i < 600; ++i) s += kZhong; return s; }(), 512, L'\x4E2D'},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const int n = DescriptionToWide(c.text.c_str(), out.data());
        EXPECT_EQ(c.chars, n) << c.text.size();
        EXPECT_EQ(0, out[n]);
        // The returned count excludes the terminator; for an empty text there is no last
        // character, and n - 1 would index before the buffer.
        if (n) EXPECT_EQ(c.last, out[n - 1]);
    }
    EXPECT_EQ(0, DescriptionToWide(nullptr, out.data()));
}

TEST(ChoiceTexts, LessonSubtitleAndFilter)
{
    ChoiceContext ctx;   // the built-in string table
    EXPECT_STREQ("Time:5min  Home row", LessonSubtitle(ctx, 5, "Home row"));
    // Zero or negative minutes mean no time limit to show, so the description stands alone without
    // the time part.
    EXPECT_STREQ("Home row", LessonSubtitle(ctx, 0, "Home row"));
    EXPECT_STREQ("Home row", LessonSubtitle(ctx, -3, "Home row"));
    // A string file's text is the format only when it takes the minutes and the description.
    TempDir dir;
    CStringResMsg strings;
    ASSERT_TRUE(strings.Open(dir.write("strings.txt", "type=test\r\n52012=%d Minuten: %s\r\n").c_str()));
    // The context holds a pointer, so opening another file in the same object below changes the
    // texts it sees without setting it again.
    ctx.strings = &strings;
    EXPECT_STREQ("5 Minuten: Home row", LessonSubtitle(ctx, 5, "Home row"));
    // Here %s comes before %d and a %n follows. Used as a format with the minutes and the
    // description, it would read the number as a string pointer, so the built-in text is taken
    // instead.
    ASSERT_TRUE(strings.Open(dir.write("bad.txt", "type=test\r\n52012=%s Minuten: %d %n\r\n").c_str()));
    EXPECT_STREQ("Time:5min  Home row", LessonSubtitle(ctx, 5, "Home row"));
    strings.Close();

    // The literal's own terminator supplies the second zero that ends an open-file filter list,
    // and sizeof counts it.
    const char expected[] = "All Train file.\0*.btf;*.itf;\0Base key train.\0*.btf\0";
    // With or without the closing empty line, the lines must give the same bytes, double zero
    // included.
    for (const char* lines : {"All Train file.\n*.btf;*.itf;\nBase key train.\n*.btf\n\n",
                              "All Train file.\n*.btf;*.itf;\nBase key train.\n*.btf"}) {
        const std::string filter = TrainFileFilter(lines);
        ASSERT_EQ(sizeof expected, filter.size()) << lines;
        // Compared as raw bytes, because a string comparison would stop at the zero after the
        // first entry.
        EXPECT_EQ(0, memcmp(expected, filter.data(), filter.size())) << lines;
    }
}

namespace {
// A keyboard lesson set in the text form.
std::string KeyboardSet(const char* name, int trainType, int layoutType, const char* lessons)
{
    // The header states four lessons whatever is passed in, so the lessons argument has to bring
    // sections Lesson_0 to Lesson_3.
    std::string s = "[Header]\r\nTag=KBTRAIN\r\nName=";
    s += name;
    s += "\r\nLessonCount=4\r\nVersion=1\r\nTrainType=" +
         std::to_string(trainType) + "\r\nKeyboardLayoutType=" + std::to_string(layoutType) + "\r\n\r\n";
    s += lessons;
    return s;
}
const char kFourLessons[] =
    "[Lesson_0]\r\nName=One\r\nDescription=first\r\nLevel=1\r\nTiming=5\r\nKeyIndex=30\r\n\r\n"
    "[Lesson_1]\r\nName=Two\r\nDescription=second\r\nLevel=1\r\nTiming=0\r\nKeyIndex=31\r\n\r\n"
    "[Lesson_2]\r\nName=Three\r\nDescription=third\r\nLevel=2\r\nTiming=0\r\nKeyIndex=32\r\n\r\n"
    "[Lesson_3]\r\nName=Four\r\nDescription=fourth\r\nLevel=2\r\nTiming=0\r\nKeyIndex=33\r\n\r\n";
}  // namespace

TEST(ChoiceTexts, ProbedLessonFilesGiveNameKindAndWhetherTheyAreTaken)
{
    TempDir dir;
    // The three keyboard sets share their lessons, so differing results can come only from the
    // header's name, train type and layout type.
    dir.write("Main.btf", KeyboardSet("Main keys", 0, 1, kFourLessons));
    dir.write("Pad.btf", KeyboardSet("Pad keys", 2, 7, kFourLessons));
    dir.write("Other.btf", KeyboardSet("Other keyboard", 0, 2, kFourLessons));
    dir.write("Words.itf", "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=1\r\nName=Words\r\nDescription=About the words\r\n"
                           "\r\n[Lesson_0]\r\nName=A\r\nTrainChars=\xD6\xD0\r\n");
    dir.write("Broken.ITF", "[General]\r\nTag=NOTHING\r\n");
    dir.write("Plain.txt", std::string(400, 'x'));
    const ChoiceContext ctx;
    // With train type 0 the layout type must equal the one asked for; with train type 2 it is not
    // compared. A refused set still reports its name and kind, and Broken.ITF is taken without a
    // recognised kind, so the return value and the kind have to be read separately. Lesson
    // descriptions are not used as the description of a keyboard set.
    struct { std::string path; BOOL taken; int kind; const char* name; const char* description; } cases[] = {
        {"", FALSE, TRAIN_FILE_NONE, "Undefine ", ""},
        {dir.file("Main.btf"), TRUE, TRAIN_FILE_KEYBOARD, "Main keys", ""},
        {dir.file("Pad.btf"), TRUE, TRAIN_FILE_KEYBOARD, "Pad keys", ""},            // any layout type
        {dir.file("Other.btf"), FALSE, TRAIN_FILE_KEYBOARD, "Other keyboard", ""},   // another layout type
        {dir.file("Words.itf"), TRUE, TRAIN_FILE_IME, "Words", "About the words"},
        {dir.file("Broken.ITF"), TRUE, TRAIN_FILE_NONE, "Undefine ", ""},
        {dir.file("Plain.txt"), FALSE, TRAIN_FILE_NONE, "Undefine ", ""},
        {dir.file("Missing.btf"), FALSE, TRAIN_FILE_NONE, "Undefine ", ""},
    };
    for (const auto& c : cases) {
        CString name, description;
        // Starts at a value that no row expects, so a path through ProbeTrainFile that leaves the
        // kind unset fails.
        int kind = -1;
        EXPECT_EQ(c.taken, ProbeTrainFile(c.path.c_str(), name, description, kind, 1, ctx, nullptr)) << c.path;
        EXPECT_EQ(c.kind, kind) << c.path;
        EXPECT_STREQ(c.name, name) << c.path;
        EXPECT_STREQ(c.description, description) << c.path;
    }
}
