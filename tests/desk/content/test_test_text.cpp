/*
 * Checks CTestTextFile on small files written to a temporary folder: how bytes become characters,
 * where reading stops, which error code a refused file leaves, and how practice text is drawn from
 * the loaded text. Most tests pass chosen bytes through Load and compare GetText and GetLength
 * with the result. The generation test puts a scripted source in place of the random one, so the
 * drawn positions can be worked out by hand. The last test reads the texts in the program's folder
 * and needs them installed.
 */
#include "desk/content/TestTextFile.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>

namespace {
std::wstring TextOf(const CTestTextFile& f) { return std::wstring(f.GetText(), f.GetLength()); }

// Puts the low byte first and runs over the string's own length, so a zero character inside it
// reaches the file too.
std::string Utf16Bytes(const std::wstring& s, bool mark)
{
    std::string b = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (wchar_t c : s) { b += static_cast<char>(c & 0xFF); b += static_cast<char>(c >> 8); }
    return b;
}
}

TEST(TestTextFile, ReadsBothEncodingsWithSingleCarriageReturns)
{
    ASSERT_EQ(936u, GetACP());
    TempDir dir;
    // GBK 中文 is D6 D0 CE C4; "\xD5\x5C" has a backslash as its trail byte.
    struct { const char* name; std::string bytes; std::wstring text; } cases[] = {
        {"utf16.txt", Utf16Bytes(L"ab\r\n\x4E2D\x6587\r\nc\tz", true), L"ab\r\x4E2D\x6587\rc\tz"},
        {"ansi.txt", "ab\r\n\xD6\xD0\xCE\xC4\r\nc\tz", L"ab\r\x4E2D\x6587\rc\tz"},
        {"lf.txt", "one\ntwo\n", L"onetwo"},
        {"utf16nul.txt", Utf16Bytes(std::wstring(L"ab\0cd", 5), true), L"ab"},
        {"ansinul.txt", std::string("ab\0cd", 5), L""},
        {"trail.txt", "x\xD5\x5Cy", L"x\x8AA0y"},
        {"markonly.txt", "\xFF\xFE", L""},
    };
    // Line feeds are dropped and not turned into returns, so one and two on separate lines read as
    // onetwo. A file holding only the mark still counts as loaded, with length 0.
    for (auto& c : cases) {
        CTestTextFile f;
        ASSERT_TRUE(f.Load(dir.write(c.name, c.bytes).c_str())) << c.name;
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(c.text, TextOf(f)) << c.name;
        CString title;
        ASSERT_TRUE(f.GetFileTitle(title));
        EXPECT_STREQ(c.name, title);
    }
}

TEST(TestTextFile, ReadsOnlyTheFirst32768BytesAndDropsACutCharacter)
{
    TempDir dir;
    // 32767 ASCII bytes, then a GBK character across the cut, then more.
    std::string ansi(32767, 'a');
    // D6 is byte 32768, the last one read, and its trail byte D0 lies beyond the cut, so the half
    // character must vanish.
    ansi += "\xD6\xD0";
    ansi += std::string(7000, 'b');
    CTestTextFile f;
    ASSERT_TRUE(f.Load(dir.write("big.txt", ansi).c_str()));
    EXPECT_EQ(32767, f.GetLength());
    EXPECT_EQ(L'a', f.GetText()[32766]);

    // UTF-16: the mark plus 32766 bytes give 16383 characters.
    std::wstring wide(20000, L'\x4E2D');
    ASSERT_TRUE(f.Load(dir.write("big16.txt", Utf16Bytes(wide, true)).c_str()));
    EXPECT_EQ(16383, f.GetLength());
}

TEST(TestTextFile, FailuresSetTheErrorCode)
{
    TempDir dir;
    CTestTextFile f;
    ASSERT_TRUE(f.Load(dir.write("good.txt", "keep me").c_str()));
    EXPECT_FALSE(f.Load(dir.file("missing.txt").c_str()));
    EXPECT_EQ(TESTTEXT_ERR_OPEN, f.GetError());
    EXPECT_FALSE(f.Load(dir.write("empty.txt", "").c_str()));
    EXPECT_EQ(TESTTEXT_ERR_EMPTY, f.GetError());
    EXPECT_EQ(L"keep me", TextOf(f));     // refused before reading: the text stays

    CTestTextFile none;
    WCHAR out[8];
    int n = 8;
    // With no text loaded, Generate fails with the same code that an empty file gives.
    EXPECT_FALSE(none.Generate(out, &n, 0));
    EXPECT_EQ(TESTTEXT_ERR_EMPTY, none.GetError());
    CString title;
    EXPECT_FALSE(none.GetFileTitle(title));
}

namespace {
int g_randomValues[8];
int g_randomNext;
// Hands the values out unreduced and starts over after eight; the code under test has to bring
// them into range.
int ScriptedRandom() { return g_randomValues[g_randomNext++ % 8]; }
}

TEST(TestTextFile, GenerationModes)
{
    TempDir dir;
    CTestTextFile f;
    struct {
        const char* text; int mode; int wanted; int randoms[8]; const wchar_t* out;
    } cases[] = {
        {"0123456789", 0, 25, {}, L"0123456789012345678901234"},
        {"0123456789", 0, 4, {}, L"0123"},
        {"0123456789", 1, 15, {17}, L"789012345678901"},      // g = 17 % 10
        {"0123456789", 2, 4, {3, 13, 0, 9}, L"3309"},
        {"ab\r\ncd", 2, 4, {2, 4, 2, 4}, L"\rcd\r"},            // CR brings the next character
        {"ab\r\ncd", 2, 3, {2, 2, 2, 2}, L"\rc\r"},             // ... unless n is reached
        {"ab\r", 2, 3, {2, 2, 2, 2}, L"\r\r\r"},                // a final CR stands alone
        {"0123456789", 7, 5, {}, L""},
    };
    // Take mode 2 on ab, CR, cd with draws 2, 4, 2: the first gives CR and the c after it, 4 gives
    // d, and the last gives a CR that reaches the four wanted. n goes in as the wanted count and
    // comes back as the count made, 0 for mode 7.
    for (auto& c : cases) {
        ASSERT_TRUE(f.Load(dir.write("gen.txt", c.text).c_str()));
        memcpy(g_randomValues, c.randoms, sizeof g_randomValues);
        g_randomNext = 0;
        WCHAR out[64] = {};
        int n = c.wanted;
        ASSERT_TRUE(f.GenerateWith(out, &n, c.mode, ScriptedRandom));
        std::wstring expected(c.out);
        EXPECT_EQ(expected, std::wstring(out, n)) << c.text << " mode " << c.mode;
    }
    // 0 characters wanted means the most a test text gives.
    std::unique_ptr<WCHAR[]> big(new WCHAR[TESTTEXT_MAX_BYTES]);
    // f still holds the ten digits of the last case, which mode 0 repeats up to the limit.
    int n = 0;
    ASSERT_TRUE(f.GenerateWith(big.get(), &n, 0, ScriptedRandom));
    EXPECT_EQ(TESTTEXT_MAX_BYTES, n);
}

TEST(TestTextFile, InstalledTextsAllLoad)
{
    std::string folder = std::string(KL_PROGRAM_DIR) + "\\TestText\\";
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*.txt").c_str(), &fd);
    // The loop uses fd before it asks for a next file, so a failed search has to end the test
    // here.
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    int files = 0;
    do {
        CTestTextFile f;
        ASSERT_TRUE(f.Load((folder + fd.cFileName).c_str())) << fd.cFileName;
        EXPECT_GT(f.GetLength(), 100) << fd.cFileName;
        std::wstring text = TextOf(f);
        EXPECT_EQ(std::wstring::npos, text.find(L'\n'));
        EXPECT_EQ(std::wstring::npos, text.find(L'\xFFFD')) << fd.cFileName;
        if (strstr(fd.cFileName, "Chinese")) { EXPECT_NE(std::wstring::npos, text.find(L'\x3002')) << fd.cFileName; }
        ++files;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    EXPECT_GE(files, 9);
}
