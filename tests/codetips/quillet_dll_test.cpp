// The real Quillet.dll under Wine: its export table, and the edge cases through the
// entry points, loading and freeing the library once per fixture table.
#include "QuilletTestUtil.h"
#include "Quillet.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace quillet_test;

namespace {

const std::string kDll = std::string(KL_PROGRAM_DIR) + "\\Quillet.dll";

// Quillet loaded with a fixture as .\imecodetips\五笔86版.ct of a folder of its own, which is
// the current directory while it attaches (as Keyloom's program folder is).
class Loaded {
public:
    // table: the table's bytes; null for a folder without a table.
    Loaded(const std::string& name, const std::vector<unsigned char>* table) {
        char old[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, old);
        std::string dir = dir_.path() + name;
        CreateDirectoryA(dir.c_str(), nullptr);
        std::string tables = dir + "\\IMECodeTips";
        CreateDirectoryA(tables.c_str(), nullptr);
        std::string path = tables + "\\" + TableName();
        DeleteFileA(path.c_str());
        if (table) {
            EXPECT_TRUE(WriteAll(path, *table));
        }
        SetCurrentDirectoryA(dir.c_str());
        module_ = LoadLibraryA(kDll.c_str());
        SetCurrentDirectoryA(old);
        if (module_) {
            getWordCode = Entry<PFN_GETWORDCODE>(module_, MAKEINTRESOURCEA(1));
            feedKey = Entry<PFN_FEEDKEY>(module_, MAKEINTRESOURCEA(2));
            getCodeLimits = Entry<PFN_GETCODELIMITS>(module_, MAKEINTRESOURCEA(3));
        }
    }
    ~Loaded() {
        if (module_) FreeLibrary(module_);
    }
    HMODULE module() const { return module_; }

    std::string Codes(const std::u16string& word, int* result = nullptr) {
        char codes[33];
        int r = getWordCode(Ansi(word).c_str(), codes, 0);
        if (result) *result = r;
        return r ? std::string(codes) : std::string("<none>");
    }
    int Type(Composition& c, const char* keys) {
        int r = FEEDKEY_COMPOSING;
        for (const char* k = keys; *k; ++k) r = feedKey(static_cast<unsigned char>(*k), c.code, c.candidates, &c.count);
        return r;
    }

    PFN_GETWORDCODE getWordCode = nullptr;
    PFN_FEEDKEY feedKey = nullptr;
    PFN_GETCODELIMITS getCodeLimits = nullptr;

private:
    TempDir dir_;
    HMODULE module_ = nullptr;
};

std::vector<unsigned char> Fixture(const char* name) { return ReadAll(FixturePath(name)); }

}  // namespace

TEST(QuilletDll, ExportsOrdinalsOneToThreeWithoutNames) {
    std::vector<unsigned char> table = Fixture("basic.ct");
    Loaded q("exports", &table);
    ASSERT_NE(q.module(), nullptr);
    EXPECT_NE(q.getWordCode, nullptr);
    EXPECT_NE(q.feedKey, nullptr);
    EXPECT_NE(q.getCodeLimits, nullptr);
    EXPECT_EQ(GetProcAddress(q.module(), MAKEINTRESOURCEA(QUILLET_ORDINAL_SETCODEFILE)), nullptr);
    for (const char* name : {"GetWordCode", "FeedKey", "GetCodeLimits", "_GetWordCode@12", "GetWordCode@12"})
        EXPECT_EQ(GetProcAddress(q.module(), name), nullptr) << name;
    // The export directory itself: base 1, three functions, no names.
    const unsigned char* base = reinterpret_cast<const unsigned char*>(q.module());
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    EXPECT_EQ(exports->Base, 1u);
    EXPECT_EQ(exports->NumberOfFunctions, 3u);
    EXPECT_EQ(exports->NumberOfNames, 0u);
}

TEST(QuilletDll, PartEdgeCases) {
    std::vector<unsigned char> table = Fixture("basic.ct");
    Loaded q("basic", &table);
    ASSERT_NE(q.feedKey, nullptr);

    Composition c;  // '5' passes, nothing changes
    std::strcpy(c.code, "ab");
    c.count = 3;
    EXPECT_EQ(q.feedKey('5', c.code, c.candidates, &c.count), FEEDKEY_PASS);
    EXPECT_STREQ(c.code, "ab");
    EXPECT_EQ(c.count, 3);

    c.Reset();  // four letters, one match: commit
    EXPECT_EQ(q.Type(c, "trnt"), FEEDKEY_COMMIT);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(std::string(c.code), Ansi(u"我"));

    c.Reset();  // four letters, two matches: composition with both
    EXPECT_EQ(q.Type(c, "abcd"), FEEDKEY_COMPOSING);
    EXPECT_EQ(c.List(), (std::vector<std::string>{Ansi(u"甲"), Ansi(u"乙")}));
    EXPECT_EQ(q.feedKey('e', c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);  // a fifth letter
    EXPECT_STREQ(c.code, "abcd");

    c.Reset();  // Backspace on one letter: empty, count 0, no search
    q.Type(c, "a");
    std::strcpy(c.storage[0], "kept");
    EXPECT_EQ(q.feedKey(8, c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
    EXPECT_STREQ(c.code, "");
    EXPECT_EQ(c.count, 0);
    EXPECT_STREQ(c.storage[0], "kept");

    int r = 0;  // an ASCII word: 1 and empty codes
    EXPECT_EQ(q.Codes(u"hello", &r), "");
    EXPECT_EQ(r, 1);
    const std::u16string r16 = u"一二三四五六七八九十百千万亿兆京";  // 17 characters: the first 16
    EXPECT_EQ(q.Codes(r16 + u"京"), "mnop qrs");

    c.Reset();  // a word under two codes, offered once
    q.Type(c, "a");
    EXPECT_EQ(c.List(), (std::vector<std::string>{Ansi(u"丁"), Ansi(u"戊")}));

    EXPECT_EQ(q.Codes(u"庚"), "<none>");  // a last line without LF
    c.Reset();
    q.Type(c, "ca");  // the letter index hides no record
    EXPECT_EQ(c.List(), std::vector<std::string>{Ansi(u"戊")});

    int max = 0, digits = 1;
    q.getCodeLimits(&max, &digits);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(digits, 0);
    char codes[33];
    EXPECT_EQ(q.getWordCode(nullptr, codes, 0), 0);
}

TEST(QuilletDll, TableOf600000BytesReadTo512000) {
    std::string line = Ansi(u"林") + "ssss\n";
    std::string text;
    while (text.size() + line.size() <= 512000 - 2) text += line;
    text += std::string(512000 - 2 - text.size(), '\n');
    text += Ansi(u"森") + "ss\n";  // crosses byte 512000: cut, so dropped
    text += std::string(600000 - text.size(), '\n');
    std::vector<unsigned char> table = Bytes(text);
    Loaded q("big", &table);
    ASSERT_NE(q.getWordCode, nullptr);
    EXPECT_EQ(q.Codes(u"林"), "ssss");
    EXPECT_EQ(q.Codes(u"森"), "<none>");
}

TEST(QuilletDll, Utf16AndAsciiTables) {
    std::vector<unsigned char> utf16 = Fixture("utf16.ct"), ascii = Fixture("ascii.ct");
    {
        Loaded q("utf16", &utf16);
        ASSERT_NE(q.getWordCode, nullptr);
        EXPECT_EQ(q.Codes(u"中国"), "khlg");
    }
    {
        Loaded q("ascii", &ascii);
        ASSERT_NE(q.getWordCode, nullptr);
        EXPECT_EQ(q.Codes(u"中"), "<none>");
        Composition c;
        q.Type(c, "abcd");
        EXPECT_EQ(c.count, 0);
    }
}

TEST(QuilletDll, ShippedTableAnswersWubi86) {
    char old[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, old);
    SetCurrentDirectoryA(KL_PROGRAM_DIR);  // as Keyloom does before it loads the module
    HMODULE h = LoadLibraryA(kDll.c_str());
    SetCurrentDirectoryA(old);
    ASSERT_NE(h, nullptr);
    auto getWordCode = Entry<PFN_GETWORDCODE>(h, MAKEINTRESOURCEA(1));
    auto feedKey = Entry<PFN_FEEDKEY>(h, MAKEINTRESOURCEA(2));
    char codes[33];
    struct { const char16_t* word; const char* codes; } known[] = {
        {u"中国", "khlg"}, {u"工", "a aaa aaaa"}, {u"的", "r rqy rqyy"}, {u"键盘", "qvte"},
        {u"我们", "trwu"}, {u"汉字", "icpb"}, {u"输入法", "ltif"},
    };
    for (const auto& k : known) {
        ASSERT_EQ(getWordCode(Ansi(k.word).c_str(), codes, 0), 1) << k.codes;
        EXPECT_STREQ(codes, k.codes);
    }
    auto type = [&](Composition& c, const char* keys) {
        int r = FEEDKEY_COMPOSING;
        for (const char* k = keys; *k; ++k) r = feedKey(static_cast<unsigned char>(*k), c.code, c.candidates, &c.count);
        return r;
    };
    Composition c;
    EXPECT_EQ(type(c, "wqin"), FEEDKEY_COMMIT);  // one word has wqin
    EXPECT_EQ(std::string(c.code), Ansi(u"您"));
    c.Reset();
    EXPECT_EQ(type(c, "khlg"), FEEDKEY_COMPOSING);  // several: the most frequent first
    ASSERT_GE(c.count, 3);
    EXPECT_EQ(std::string(c.storage[0]), Ansi(u"中国"));
    c.Reset();
    feedKey('g', c.code, c.candidates, &c.count);
    ASSERT_GT(c.count, 1);
    EXPECT_EQ(std::string(c.storage[0]), Ansi(u"一"));  // g's own character first
    FreeLibrary(h);
}
