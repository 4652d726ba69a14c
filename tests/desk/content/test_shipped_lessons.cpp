/*
 * Checks the lesson sets, dictionary and code table installed with the program by running them
 * through CTypingContent. The lesson folder is copied first, then each set is opened and each of
 * its lessons is turned into practice text. Input-method sets must also have a code for each
 * character they teach. The dictionary and the code table are read where they are installed. The
 * tests state limits and properties more than exact texts, so lessons can be edited without
 * changing the tests.
 */
#include "LessonTestUtil.h"
#include "desk/content/TypingContent.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Lists the plain files that match a pattern. The pattern is appended directly, so the folder must
// end in a backslash. No match gives an empty list, not an error.
std::vector<std::string> FilesOf(const std::string& folder, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return names;
}
}

// Every lesson set of the program folder loads, on a copy (the readers write missing keys back).
TEST(ShippedLessons, EveryLessonSetLoadsAndMakesItsTexts)
{
    TempDir dir;
    const std::string installed = std::string(KL_PROGRAM_DIR) + "\\Tutorial\\";
    ASSERT_TRUE(CopyTree(installed, dir.path() + "Tutorial"));
    const std::string folder = dir.path() + "Tutorial\\";
    KeyLayout us;
    BuildUsLayout(us);
    int keyboardSets = 0, imeSets = 0;
    for (const std::string& name : FilesOf(folder, "*.btf")) {
        SCOPED_TRACE(name);
        ++keyboardSets;
        CTypingContent c;
        // Key lessons are stored as key indices, so the tables must be in place before
        // LoadKeyboardLesson can make text from them.
        c.m_kbFile.SetLayoutTables(us.MainBlock(), us.NumericPad(), MainBlockKeyCount(us.Header), KEY_PAD_KEYS);
        c.SetRandomSource(TestRandom);
        ASSERT_TRUE(c.LoadWordList((std::string(KL_PROGRAM_DIR) + "\\SysDat\\dictionary.txt").c_str()));
        BOOL keyboard = FALSE;
        CString layout, lessonName;
        ASSERT_TRUE(c.OpenLessonFile((folder + name).c_str(), &keyboard, layout));
        KbTrainHeader h;
        ASSERT_TRUE(ProbeHeader((folder + name).c_str(), &h));
        // The reader accepts a count above the lessons present and takes those it finds. Equal
        // numbers therefore show that no announced lesson is missing.
        EXPECT_EQ(h.LessonCount, c.m_nLessonCount);
        ASSERT_GT(c.m_nLessonCount, 0);
        if (h.TrainType != KBTRAIN_NUMERIC_PAD_SET) { EXPECT_EQ(1, h.KeyboardLayoutType); }
        for (int i = 0; i < c.m_nLessonCount; ++i) {
            // Each lesson must give a full text both alone and together with the earlier ones, and
            // 500 characters is the exact length in both cases.
            for (BOOL comprehensive : {FALSE, TRUE}) {
                WCHAR* text = c.LoadKeyboardLesson(i, lessonName, 500, comprehensive, FALSE);
                ASSERT_NE(nullptr, text) << "lesson " << i;
                EXPECT_EQ(500, c.GetLength());
            }
            CString tips;
            EXPECT_TRUE(c.m_kbFile.GetLessonTips(i, tips));
            EXPECT_FALSE(tips.IsEmpty()) << "lesson " << i;
            EXPECT_GT(c.m_kbFile.GetLessonTiming(i), 0);
        }
    }
    for (const std::string& name : FilesOf(folder, "*.itf")) {
        SCOPED_TRACE(name);
        ++imeSets;
        CTypingContent c;
        c.SetRandomSource(TestRandom);
        BOOL keyboard = TRUE;
        CString layout, lessonName;
        ASSERT_TRUE(c.OpenLessonFile((folder + name).c_str(), &keyboard, layout));
        EXPECT_TRUE(c.m_bOwnCodeFile);
        EXPECT_FALSE(layout.IsEmpty());
        EXPECT_TRUE(c.m_imeFile.HasCodeText());
        EXPECT_FALSE(c.m_strDescription.IsEmpty());
        ImeTrainHeader h;
        const ImeTrainLesson* lessons = c.m_imeFile.GetHeader(&h);
        for (int i = 0; i < c.m_nLessonCount; ++i) {
            ASSERT_NE(nullptr, c.LoadImeLesson(i, lessonName, 300, FALSE)) << "lesson " << i;
            // Every character of a lesson has its code letters in the set's code file.
            for (const WCHAR* p = lessons[i].TrainChars; *p; ++p) {
                char letters[IMETRAIN_CODE_LETTERS_ROOM];
                int count = 0;
                EXPECT_TRUE(c.m_imeFile.LookupCode(*p, letters, &count)) << "lesson " << i;
                // LookupCode also succeeds for a character that has no letters behind it, so its
                // result alone would let a missing code pass.
                EXPECT_GE(count, 1) << "lesson " << i;
                EXPECT_LE(count, 4) << "lesson " << i;
            }
        }
    }
    // The loops above pass without a single check when the folder is empty; these minimums make
    // that case fail.
    EXPECT_GE(keyboardSets, 2);
    EXPECT_GE(imeSets, 1);
}

TEST(ShippedLessons, TheDictionaryFitsTheReaderAndSuitsTheFirstLessons)
{
    const std::string path = std::string(KL_PROGRAM_DIR) + "\\SysDat\\dictionary.txt";
    std::string bytes = TempDir::read(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_LE(bytes.size(), static_cast<size_t>(WORDLIST_MAX_BYTES));
    CTypingContent c;
    ASSERT_TRUE(c.LoadWordList(path.c_str()));
    c.SetRandomSource(TestRandom);
    // Room for 1000 characters and the terminating NUL.
    std::vector<WCHAR> out(1001);
    // The home row alone already gives words, not only the added letters.
    ASSERT_TRUE(c.GenerateWords("asdfjkl;", out.data(), 1000, FALSE));
}

TEST(ShippedLessons, TheProgramReadsTheInstalledCodeTable)
{
    const std::string path = std::string(KL_PROGRAM_DIR) + "\\IMECodeTips\\" + Gbk(L"五笔86版") + ".ct";
    CTypingContent c;
    ASSERT_TRUE(c.LoadCodeTable(path.c_str()));
    // The table's name is that of the file without .ct.
    EXPECT_EQ(Gbk(L"五笔86版"), std::string(c.m_strCodeTableName));
    TempDir dir;
    std::wstring text = L"中国人";
    std::string bytes("\xFF\xFE", 2);
    // UTF-16 with the low byte first, as the FF FE mark announces.
    for (wchar_t ch : text) { bytes += static_cast<char>(ch & 0xFF); bytes += static_cast<char>(ch >> 8); }
    // The test file has to be loaded before LoadTestText can take its text, and GetCodeTip then
    // looks at the start of that text.
    ASSERT_TRUE(c.m_testFile.Load(dir.write("t.txt", bytes).c_str()));
    CString title;
    ASSERT_NE(nullptr, c.LoadTestText(3, TESTTEXT_AS_WRITTEN, title));
    char codes[CODETIP_CODES_ROOM];
    WCHAR phrase[CODETIP_PHRASE_ROOM];
    int codeLen = 0, phraseLen = 0;
    ASSERT_TRUE(c.GetCodeTip(codes, &codeLen, phrase, &phraseLen, FALSE, FALSE));
    EXPECT_EQ(1, phraseLen);
    // Only the first letter is compared, because the short code k and the full code khk both suit
    // this character.
    EXPECT_EQ(0, strncmp(codes, "k", 1)) << codes;   // 中: k, khk
    // With TRUE the tip may cover several characters, so the phrase must now be at least two long,
    // where the call above gave one.
    ASSERT_TRUE(c.GetCodeTip(codes, &codeLen, phrase, &phraseLen, TRUE, FALSE));
    EXPECT_GE(phraseLen, 2) << codes;               // 中国 has a word code
}
