#include "desk/content/TypingContent.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Shipped {
    std::string name;
    DWORD bytes;
};

std::vector<Shipped> TextFiles(const std::string& folder)
{
    std::vector<Shipped> files;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "*.txt").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back({data.cFileName, data.nFileSizeLow});
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return files;
}

std::string FirstBytes(const std::string& path)
{
    char mark[2] = {};
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return std::string();
    size_t n = fread(mark, 1, sizeof mark, f);
    fclose(f);
    return std::string(mark, n);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

// The first character that a test text must not hold: a control character other than TAB and
// carriage return, a private-use or replacement character, or one that code page 936 cannot
// hold. 0 when there is none.
WCHAR FirstUnfit(const std::wstring& text)
{
    for (WCHAR c : text) {
        if ((c < L' ' && c != L'\t' && c != L'\r') || c == 0x7F || (c >= 0x80 && c < 0xA0) ||
            (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return c;
        }
        char bytes[4];
        BOOL lost = FALSE;
        int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &lost);
        if (n <= 0 || lost) return c;
    }
    return 0;
}
}

// Every shipped text reads whole (nothing beyond the reader's cut), gives a practice text of
// the class its name promises, and holds only characters the board can show and GBK can hold.
TEST(ShippedTexts, EveryTextLoadsAsAPracticeTextOfItsKind)
{
    ASSERT_EQ(936u, GetACP());
    const std::string folder = std::string(KL_PROGRAM_DIR) + "\\TestText\\";
    struct Kind {
        const char* prefix;
        int type;              // content type of the practice text
        int minChars;          // characters of every text, carriage returns not counted
        int minTexts;
        int longChars;         // texts of at least this many characters ...
        int minLong;           // ... at least this many of them
        int texts, longTexts;
    } kinds[] = {
        {"English ", CONTENT_TEXT_SBCS, 1500, 10, 3000, 3},
        {"Chinese ", CONTENT_TEXT_DBCS, 500, 10, 1500, 3},
        {"Mixed ", CONTENT_TEXT_MIXED, 500, 1, 0, 0},
    };
    int utf16 = 0;
    for (const Shipped& file : TextFiles(folder)) {
        SCOPED_TRACE(file.name);
        Kind* kind = nullptr;
        for (Kind& k : kinds) {
            if (StartsWith(file.name, k.prefix)) kind = &k;
        }
        ASSERT_NE(nullptr, kind) << "a text's name starts with its kind";
        EXPECT_TRUE(strstr(file.name.c_str(), "easy)") || strstr(file.name.c_str(), "medium)") ||
                    strstr(file.name.c_str(), "hard)")) << "a text's name tells its difficulty";
        EXPECT_LE(file.bytes, static_cast<DWORD>(TESTTEXT_MAX_BYTES));

        CTypingContent c;
        ASSERT_TRUE(c.m_testFile.Load((folder + file.name).c_str()));
        const std::wstring text(c.m_testFile.GetText(), c.m_testFile.GetLength());
        CString title;
        ASSERT_NE(nullptr, c.LoadTestText(CONTENT_MAX_CHARS, TESTTEXT_AS_WRITTEN, title));
        EXPECT_STREQ(file.name.c_str(), title);
        EXPECT_EQ(kind->type, c.GetContentType());
        EXPECT_EQ(kind->type == CONTENT_TEXT_SBCS, !!c.IsEnglish());

        EXPECT_EQ(0, FirstUnfit(text)) << "character " << static_cast<int>(FirstUnfit(text));
        EXPECT_NE(L'\r', text.front()) << "no blank line";
        EXPECT_EQ(std::wstring::npos, text.find(L"\r\r")) << "no blank line";
        EXPECT_EQ(std::wstring::npos, text.find(L" \r")) << "no blank at a line end";

        int chars = 0;
        for (WCHAR ch : text) chars += ch != L'\r';
        EXPECT_GE(chars, kind->minChars);
        ++kind->texts;
        if (kind->longChars && chars >= kind->longChars) ++kind->longTexts;
        if (strstr(file.name.c_str(), "(Unicode)")) {
            ++utf16;
            EXPECT_EQ("\xFF\xFE", FirstBytes(folder + file.name)) << "written in UTF-16LE";
        }
    }
    for (const Kind& k : kinds) {
        EXPECT_GE(k.texts, k.minTexts) << k.prefix;
        EXPECT_GE(k.longTexts, k.minLong) << k.prefix;
    }
    EXPECT_GE(utf16, 1);
}
