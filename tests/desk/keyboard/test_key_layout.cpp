/*
 * Checks keyboard layout files and the key geometry derived from them. A layout built in memory is
 * dumped as raw bytes, altered or cut short, written to a temporary folder and read back, which
 * ties the expected error to the change. The quick check for choosers gets shortened or altered
 * copies of the same bytes. The geometry test compares pixel sizes with sums over the default
 * metrics and creates no window.
 */
#include "desk/keyboard/KeyLayout.h"
#include "desk/keyboard/KeyboardWnd.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {
// The structure's memory is the file image, so any padding counts as file bytes and a reordered
// field would change the format.
std::string LayoutBytes(const KeyLayout& l) { return std::string(reinterpret_cast<const char*>(&l), sizeof l); }

KeyLayout Us()
{
    KeyLayout l;
    BuildUsLayout(l);
    return l;
}
}

TEST(KeyLayoutFile, InstalledUsLayoutEqualsTheBuiltInOneByteForByte)
{
    std::string file = TempDir::read(std::string(KL_PROGRAM_DIR) + "\\KBLayout\\English US.kbl");
    ASSERT_EQ(static_cast<size_t>(KBL_FILE_SIZE), file.size());
    EXPECT_TRUE(file == LayoutBytes(Us()));

    KeyLayout dvorak;
    CKeyLayoutReader reader;
    ASSERT_TRUE(reader.Read((std::string(KL_PROGRAM_DIR) + "\\KBLayout\\English Dvorak.kbl").c_str(), dvorak));
    EXPECT_EQ(2u, dvorak.Header.KeyboardLayoutType);
    EXPECT_NE(Us().Header.KeyboardLayoutType, dvorak.Header.KeyboardLayoutType);
    EXPECT_EQ('\'', dvorak.Keys[16].Normal);       // where q is on the US layout
}

TEST(KeyLayoutFile, ReaderCases)
{
    TempDir dir;
    struct Case {
        const char* name;
        void (*change)(KeyLayout&);
        size_t size;              // bytes of the file written (0: the whole layout)
        int error;
    } cases[] = {
        {"good", [](KeyLayout&) {}, 0, KBL_OK},
        {"total length above the file", [](KeyLayout& l) { l.Header.TotalLength = 1773; }, 0, KBL_ERR_SHORT},
        {"82 keys", [](KeyLayout& l) { l.Header.KeyCount = 82; }, 0, KBL_ERR_KEY_COUNT},
        {"any layout type", [](KeyLayout& l) { l.Header.KeyboardLayoutType = 77; }, 0, KBL_OK},
        {"other tag", [](KeyLayout& l) { memcpy(l.Header.LayoutTag, "GKEYLAYOUX", 10); }, 0, KBL_ERR_TAG},
        {"tag without NUL", [](KeyLayout& l) { memcpy(l.Header.LayoutTag, "GKEYLAYOUTXXXXXX", 16); }, 0, KBL_ERR_TAG},
        {"rows above 64 slots", [](KeyLayout& l) { BYTE r[5] = {20, 20, 20, 5, 5}; memcpy(l.Header.RowKeys, r, 5); }, 0, KBL_ERR_ROWS},
        {"rows of 64", [](KeyLayout& l) { BYTE r[5] = {20, 20, 20, 4, 0}; memcpy(l.Header.RowKeys, r, 5); }, 0, KBL_OK},
        {"texts without NUL", [](KeyLayout& l) {
             // Filling the whole field leaves no terminating NUL. The file still loads, and the
             // strlen checks below show that the reader has ended the texts.
             memset(l.Header.LayoutName, 'N', sizeof l.Header.LayoutName);
             memset(l.Header.Captions, 'C', sizeof l.Header.Captions); }, 0, KBL_OK},
        {"shorter than the header", [](KeyLayout&) {}, 475, KBL_ERR_SHORT},
        {"header only", [](KeyLayout& l) { l.Header.TotalLength = 476; }, 476, KBL_ERR_SHORT},
    };
    // Row counts of 20 + 20 + 20 + 5 + 5 make 70 and are refused, while 20 + 20 + 20 + 4 + 0 make
    // exactly 64 and pass. A file of 476 bytes is too short even when TotalLength says 476,
    // because the key records are absent.
    for (auto& c : cases) {
        KeyLayout l = Us();
        c.change(l);
        std::string bytes = LayoutBytes(l);
        if (c.size) bytes.resize(c.size);
        std::string path = dir.write("case.kbl", bytes);

        KeyLayout out = Us();
        out.Header.KeyboardLayoutType = 1234;          // a refused file must leave this alone
        CKeyLayoutReader reader;
        EXPECT_EQ(c.error == KBL_OK, reader.Read(path.c_str(), out) != FALSE) << c.name;
        EXPECT_EQ(c.error, reader.GetError()) << c.name;
        if (c.error != KBL_OK) {
            EXPECT_EQ(1234u, out.Header.KeyboardLayoutType) << c.name;
            continue;
        }
        EXPECT_LT(strlen(out.Header.LayoutName), sizeof out.Header.LayoutName) << c.name;
        for (auto& cap : out.Header.Captions) EXPECT_LT(strlen(cap), static_cast<size_t>(KEY_CAPTION_LEN)) << c.name;
    }
    CKeyLayoutReader reader;
    KeyLayout out;
    EXPECT_FALSE(reader.Read(dir.file("missing.kbl").c_str(), out));
    EXPECT_EQ(KBL_ERR_OPEN, reader.GetError());
}

TEST(KeyLayoutFile, QuickCheckOfChoosers)
{
    TempDir dir;
    std::string whole = LayoutBytes(Us());
    KeyLayoutHeader h{};
    // The 476 header bytes are enough here, although the full reader refuses a file without key
    // records.
    EXPECT_TRUE(IsKeyLayoutFile(dir.write("a.kbl", whole.substr(0, 476)).c_str(), &h));
    EXPECT_STREQ("USInternatinal", h.LayoutName);
    EXPECT_EQ(1u, h.KeyboardLayoutType);
    EXPECT_FALSE(IsKeyLayoutFile(dir.write("b.kbl", whole.substr(0, 475)).c_str(), &h));
    std::string other = whole;
    other[0] = 'X';
    EXPECT_FALSE(IsKeyLayoutFile(dir.write("c.kbl", other).c_str(), &h));
    EXPECT_FALSE(IsKeyLayoutFile(dir.file("none.kbl").c_str(), &h));
}

TEST(KeyGeometry, WidthsAndRowsFillTheKeyboard)
{
    KeyMetrics m;   // W 36, H 34, GX 2, GY 4
    struct { DWORD code; int width; int height; } cases[] = {
        {2, 36, 34}, {3, 55, 34}, {4, 74, 34}, {5, 93, 34}, {14, 264, 34},
        {73, 74, 72}, {83, 55, 72}, {94, 36, 72},
    };
    // The widths of codes 2 to 14 fit code * 19 - 2, where 19 is half of W + GX: code 3 gives 55.
    // Codes 73, 83 and 94 span two rows, 2 * 34 + 4 = 72, and 73 also starts half a step further
    // left.
    for (auto& c : cases) {
        EXPECT_EQ(c.width, KeyWidthPixels(c.code, m)) << c.code;
        RECT r = KeyDrawRect(c.code, 100, 10, m);
        EXPECT_EQ(c.width, r.right - r.left) << c.code;
        EXPECT_EQ(c.height, r.bottom - r.top) << c.code;
        EXPECT_EQ(c.code == 73 ? 100 - 19 : 100, r.left) << c.code;
    }
    EXPECT_EQ(7 * 36 + 3 * 2, MinimumKeyBitmapSize(m).cx);
    EXPECT_EQ(4 * 34 + 4, MinimumKeyBitmapSize(m).cy);

    // Every row of the US layout ends at the right edge of the keyboard.
    CKeyboardWnd kb;
    SIZE need{};
    kb.GetNeededSize(&need);
    EXPECT_EQ(15 * 36 + 14 * 2, need.cx);
    EXPECT_EQ(5 * (34 + 4), need.cy);
    // Starting at -1 makes the running sum the index of a row's last key: a first row of 15 keys
    // gives 14. Row r = 2 is left out because the tall Enter closes it.
    int last = -1;
    for (int r = 0; r < KEY_ROWS; ++r) {
        last += kb.Layout().Header.RowKeys[r];
        if (r != 2) { EXPECT_EQ(need.cx, kb.MainKeyRect(last).right) << "row " << r; }
    }
    // The tall Enter of row 2 fills the end of row 3, right after its last key.
    const RECT& enter = kb.MainKeyRect(28);
    EXPECT_EQ(34 + 4, enter.top);
    EXPECT_EQ(3 * 38 - 4, enter.bottom);
    EXPECT_EQ(kb.MainKeyRect(40).right + 2, enter.left);
    kb.SetNumericPad(TRUE);
    // The needed size follows the block in use: four pad columns take 150 pixels instead of 568.
    kb.GetNeededSize(&need);
    EXPECT_EQ(4 * 36 + 3 * 2, need.cx);
}
