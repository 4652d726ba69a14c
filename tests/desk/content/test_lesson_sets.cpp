/*
 * Tests the readers of keyboard and input-method lesson sets on small files written or copied into
 * a temporary folder. Most tests load a file, ask the object for lessons, characters or practice
 * text, and then read the file again, because loading also adds missing keys to it. Binary
 * keyboard sets are built byte by byte from the real structs, so counts and strings can be made
 * wrong on purpose. Key indices turn into characters only after UsTables has been attached. Random
 * text comes from a seeded source, so a failing run can be repeated.
 */
#include "desk/content/ImeTrainFile.h"
#include "desk/content/KbTrainFile.h"
#include "desk/content/LessonIni.h"
#include "app/ConfigStore.h"
#include "LessonTestUtil.h"
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <vector>

namespace {
// Holds the US key tables that turn key indices into characters. The tests declare it before the
// file object, so the tables outlive the set they are attached to.
struct UsTables {
    KeyLayout layout;
    UsTables() { BuildUsLayout(layout); }
    void Attach(CKbTrainFile& f) const
    {
        f.SetLayoutTables(layout.MainBlock(), layout.NumericPad(), MainBlockKeyCount(layout.Header), KEY_PAD_KEYS);
    }
};

// Builds one lesson record. At most 15 keys are taken, which leaves room for the end mark: {30,
// 31} gives 30, 31, end mark, and a list of 20 would put the mark at index 15.
KbTrainLesson Lesson(const char* name, int group, std::vector<int> keys, int timing = 3)
{
    KbTrainLesson l;
    // The record goes to disk as raw bytes, so padding and the fields not set here must be zero
    // too.
    memset(&l, 0, sizeof l);
    strcpy(l.Name, name);
    l.Group = group;
    l.Timing = timing;
    size_t i = 0;
    for (; i < keys.size() && i < 15; ++i) l.KeyIndex[i] = static_cast<BYTE>(keys[i]);
    l.KeyIndex[i] = KBTRAIN_END_OF_KEYS;
    return l;
}

// Joins a header and the lesson records into the bytes of a binary set. The count is separate from
// the list, so a test can announce more lessons than the file holds, or a negative number.
std::string BinarySet(const std::vector<KbTrainLesson>& lessons, int count, short trainType = 0)
{
    KbTrainHeader h;
    memset(&h, 0, sizeof h);
    strcpy(h.Tag, "KBTRAIN");
    strcpy(h.Name, "Binary set");
    h.LessonCount = count;
    h.TrainType = trainType;
    h.KeyboardLayoutType = 1;
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    for (const auto& l : lessons) bytes.append(reinterpret_cast<const char*>(&l), sizeof l);
    return bytes;
}

std::wstring Practice(CKbTrainFile& f, int lesson, int n, BOOL cumulative)
{
    // One more than n, for the terminating NUL. The result is cut to exactly n characters, and a
    // failed call gives an empty string that the caller's size check catches.
    std::vector<WCHAR> out(n + 1);
    if (!f.GetPracticeText(lesson, out.data(), n, cumulative, FALSE)) return L"";
    return std::wstring(out.data(), n);
}
}

TEST(KbTrainFile, KeyIndexListsParseByBlanks)
{
    // A blank ends a number, so two in a row give a 0 between them, while one at the end adds
    // nothing. Values keep their low byte: 300 - 256 = 44. The long number gives 63, the low byte
    // of 999999 (0xF423F), and the 1 after it is still read. A list of 20 stops at 15 keys.
    struct { const char* text; std::vector<int> keys; } cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"1  2", {1, 0, 2}},
        {"1 2 ", {1, 2}},
        {"", {}},
        {"256 300", {0, 44}},                      // low bytes
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"99999999999999 1", {63, 1}},              // an endless number stops growing
    };
    for (auto& c : cases) {
        BYTE keys[16];
        // With 0xCC in the buffer, a key of 0 such as the middle one of "1  2" has to be written
        // by the parser and cannot be left over from a cleared array.
        memset(keys, 0xCC, sizeof keys);
        int n = ParseKeyIndexList(c.text, keys);
        ASSERT_EQ(static_cast<int>(c.keys.size()), n) << c.text;
        for (int i = 0; i < n; ++i) EXPECT_EQ(c.keys[i], keys[i]) << c.text << " #" << i;
        // The end mark follows the last key. With 15 keys that is index 15, the last byte of the
        // buffer.
        EXPECT_EQ(KBTRAIN_END_OF_KEYS, keys[n]);
    }
}

TEST(KbTrainFile, TextFormLoadsAndWritesMissingKeysBack)
{
    TempDir dir;
    std::string path = CopyFixture(dir, "kb_text.btf");
    CKbTrainFile f;
    ASSERT_TRUE(f.Load(path.c_str()));
    EXPECT_EQ(4, f.GetLessonCount());
    EXPECT_EQ(0, f.GetKeyboardLayoutType());       // 7 is above 2
    EXPECT_EQ(5, f.GetLessonTiming(0));
    EXPECT_EQ(3, f.GetLessonTiming(1));            // missing Timing
    // The set has four lessons; an index past them gives 0 and not the default of 3.
    EXPECT_EQ(0, f.GetLessonTiming(9));
    KbTrainHeader h;
    const KbTrainLesson* lessons = f.GetHeader(&h);
    ASSERT_NE(nullptr, lessons);
    EXPECT_STREQ("Text set", h.Name);
    EXPECT_EQ(0, lessons[0].Group);
    EXPECT_EQ(2, lessons[2].Level);
    EXPECT_EQ(25, lessons[2].KeyIndex[9]);
    EXPECT_EQ(KBTRAIN_END_OF_KEYS, lessons[2].KeyIndex[15]);
    EXPECT_EQ(0, lessons[3].KeyIndex[1]);          // two blanks in a row
    CString tips;
    ASSERT_TRUE(f.GetLessonTips(0, tips));
    EXPECT_STREQ("Keep your fingers on the home row", tips);
    std::string after = TempDir::read(path);
    // The default read for lesson 1 is not just kept in memory: the load has put it into the
    // copied file, together with the missing descriptions.
    EXPECT_NE(std::string::npos, after.find("Timing=3"));
    EXPECT_NE(std::string::npos, after.find("Description="));
}

TEST(KbTrainFile, NumericPadTextSetBreaksLinesAndMainSetSeparatesWithBlanks)
{
    TempDir dir;
    UsTables us;
    struct { const char* file; WCHAR separator; std::wstring chars; } cases[] = {
        {"kb_pad.btf", L'\r', L"456"},
        {"kb_text.btf", L' ', L"asdf"},
    };
    for (auto& c : cases) {
        CKbTrainFile f;
        ASSERT_TRUE(f.Load(CopyFixture(dir, c.file).c_str())) << c.file;
        us.Attach(f);
        // Seeded again for each file, so the text of one case does not depend on the case before
        // it.
        TestSeed() = 7;
        f.SetRandomSource(TestRandom);
        std::wstring text = Practice(f, 0, 2000, FALSE);
        ASSERT_EQ(2000u, text.size()) << c.file;
        // The look back at text[i - 1] below relies on this: the first separator can come at index
        // 1 at the earliest.
        EXPECT_NE(c.separator, text[0]);
        std::set<WCHAR> seen;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == c.separator) {
                EXPECT_NE(c.separator, text[i - 1]) << c.file << " at " << i;
                continue;
            }
            EXPECT_NE(std::wstring::npos, c.chars.find(text[i])) << c.file << " at " << i;
            seen.insert(text[i]);
        }
        // The loop has shown that nothing outside c.chars occurs, so equal sizes mean that each of
        // its characters was drawn at least once in the 2000.
        EXPECT_EQ(c.chars.size(), seen.size()) << c.file;
        EXPECT_NE(std::wstring::npos, text.find(c.separator));
    }
}

TEST(KbTrainFile, BinarySetCountsAreCheckedAgainstTheFile)
{
    TempDir dir;
    std::vector<KbTrainLesson> one = {Lesson("Only", 0, {30, 31})};
    // The binary count has to be held against the file size. Multiplying 0x7FFFFFFF by the record
    // size would overflow an int, so the huge case also tests how that comparison is done. After
    // the binary form is refused the text form is tried, and its missing tag is the error that
    // remains.
    struct { const char* name; std::string bytes; int error; } cases[] = {
        {"short.btf", std::string("KBTRAIN\0", 8), KBTRAIN_ERR_TAG},
        {"zero.btf", BinarySet({}, 0), KBTRAIN_ERR_TAG},          // text form tried after 6: no tag
        {"negative.btf", BinarySet(one, -3), KBTRAIN_ERR_TAG},
        {"huge.btf", BinarySet(one, 0x7FFFFFFF), KBTRAIN_ERR_TAG},
        {"two.btf", BinarySet(one, 2), KBTRAIN_ERR_TAG},         // a lesson short
        {"tag.btf", std::string(300, 'x'), KBTRAIN_ERR_TAG},
    };
    CKbTrainFile f;
    // The same object first gets a good set and then meets all the bad files. A reader that
    // cleared its lessons before checking the new file would fail the name test in the loop.
    ASSERT_TRUE(f.Load(dir.write("good.btf", BinarySet(one, 1)).c_str()));
    for (auto& c : cases) {
        std::string path = dir.write(c.name, c.bytes);
        EXPECT_FALSE(f.Load(path.c_str())) << c.name;
        EXPECT_EQ(c.error, f.GetError()) << c.name;
        EXPECT_EQ(c.bytes, TempDir::read(path)) << c.name << ": a file that is no set is not written to";
        CString name;
        ASSERT_TRUE(f.GetLessonName(0, name)) << c.name;   // the old set stays
        EXPECT_STREQ("Only", name);
    }
}

TEST(KbTrainFile, BinaryStringFieldsAreBounded)
{
    TempDir dir;
    KbTrainLesson l = Lesson("x", 0, {30});
    // Both fields are filled to their last byte, so a plain string copy would run on into the data
    // behind them.
    memset(l.Name, 'n', sizeof l.Name);
    memset(l.Tips, 't', sizeof l.Tips);
    std::string bytes = BinarySet({l}, 1);
    // The name starts at offset 8, right after the seven letters of the tag and their NUL.
    memset(&bytes[8], 'N', 260);                  // header name without its NUL
    CKbTrainFile f;
    ASSERT_TRUE(f.Load(dir.write("unterminated.btf", bytes).c_str()));
    CString name, tips;
    ASSERT_TRUE(f.GetLessonName(0, name));
    ASSERT_TRUE(f.GetLessonTips(0, tips));
    // One byte of each field goes to the NUL: the tips and the header name keep 259 of 260
    // characters.
    EXPECT_EQ(63, name.GetLength());
    EXPECT_EQ(259, tips.GetLength());
    KbTrainHeader h;
    f.GetHeader(&h);
    EXPECT_EQ(259u, strlen(h.Name));
}

TEST(KbTrainFile, TextLessonCountsOutsideTheirRangeNeitherHangNorBloat)
{
    TempDir dir;
    // One complete lesson under whatever count is passed. The 200 letters of the description make
    // the file longer than a binary header, which the probe needs, as the tiny set further down
    // shows.
    auto set = [](const char* count) {
        return std::string("[Header]\r\nTag=KBTRAIN\r\nName=n\r\nLessonCount=") + count +
               "\r\n\r\n[Lesson_0]\r\nName=a\r\nKeyIndex=30\r\nTiming=3\r\nLevel=0\r\nTips=\r\nDescription=" +
               std::string(200, 'd') + "\r\n";
    };
    // Loading and probing do not agree on 300: the load takes the one lesson that is there, while
    // the probe refuses the count. Zero, negative and enormous counts fail in both.
    struct { const char* count; BOOL loads; BOOL probes; } cases[] = {
        {"1", TRUE, TRUE}, {"300", TRUE, FALSE}, {"0", FALSE, FALSE},
        {"-5", FALSE, FALSE}, {"2000000000", FALSE, FALSE},
    };
    for (auto& c : cases) {
        std::string path = dir.write(std::string("count") + c.count + ".btf", set(c.count));
        CKbTrainFile f;
        EXPECT_EQ(c.loads, f.Load(path.c_str())) << c.count;
        KbTrainHeader h;
        EXPECT_EQ(c.probes, ProbeHeader(path.c_str(), &h)) << c.count;
        // A refused set may gain a few header keys but no lesson sections. If defaults were
        // written for each announced lesson, two billion of them would fill the disk.
        if (!c.loads) { EXPECT_LT(TempDir::read(path).size(), set(c.count).size() + 100) << c.count; }
    }
    // A text set shorter than a binary header cannot be probed, though it loads.
    std::string tiny = dir.write("tiny.btf", "[Header]\r\nTag=KBTRAIN\r\nLessonCount=1\r\n");
    KbTrainHeader h;
    EXPECT_FALSE(ProbeHeader(tiny.c_str(), &h));
    CKbTrainFile f;
    EXPECT_TRUE(f.Load(tiny.c_str()));
    // The binary form is probed from its header.
    std::string bin = dir.write("b.btf", BinarySet({Lesson("a", 0, {30})}, 1));
    ASSERT_TRUE(ProbeHeader(bin.c_str(), &h));
    EXPECT_STREQ("Binary set", h.Name);
    EXPECT_FALSE(ProbeHeader(dir.file("missing.btf").c_str(), &h));
}

TEST(KbTrainFile, CumulativeLessonsTakeTheEarlierLessonsOfTheirGroup)
{
    TempDir dir;
    UsTables us;
    // Groups 0, 1, 0, 0: lesson 3 gathers lessons 0, 2 and 3 (a, q, z); the pad lesson is left out.
    std::vector<KbTrainLesson> lessons = {Lesson("a", 0, {30}), Lesson("pad", 1, {4}), Lesson("q", 0, {16}),
                                          Lesson("z", 0, {42, 200})};   // 200: beyond the table, skipped
    CKbTrainFile f;
    ASSERT_TRUE(f.Load(dir.write("groups.btf", BinarySet(lessons, 4)).c_str()));
    char chars[KBTRAIN_LESSON_CHARS_ROOM];
    // Starts at -1, which is no group in this set, so the 0 expected below must have been written
    // by the call.
    int group = -1;
    EXPECT_EQ(0, f.GetLessonChars(chars, 3, TRUE, &group, FALSE)) << "no key tables yet";
    EXPECT_EQ(KBTRAIN_ERR_NO_KEY_TABLES, f.GetError());
    us.Attach(f);
    // The lessons are gathered from the first one up to the one asked for: key 30 gives a, 16
    // gives q and 42 gives z. Index 200 adds no character and does not end the list.
    int n = f.GetLessonChars(chars, 3, TRUE, &group, FALSE);
    EXPECT_EQ("aqz", std::string(chars, n));
    EXPECT_EQ(0, group);
    // Without the cumulative flag only lesson 3 counts, and the last argument puts the capital
    // after each small letter.
    n = f.GetLessonChars(chars, 3, FALSE, &group, TRUE);
    EXPECT_EQ("zZ", std::string(chars, n));
    // Index 4 is looked up in the numeric pad table here and gives 7. The lesson is alone in its
    // group, so the cumulative flag adds nothing.
    n = f.GetLessonChars(chars, 1, TRUE, &group, FALSE);
    EXPECT_EQ("7", std::string(chars, n));
    EXPECT_EQ(1, group);
    EXPECT_EQ(1, f.GetLessonNumericPad(1));
    // Lesson 4 is one past the last, which gives no characters.
    EXPECT_EQ(0, f.GetLessonChars(chars, 4, FALSE, &group, FALSE));
}

TEST(KbTrainFile, SaveTextWritesASetTheTextReaderReadsBack)
{
    TempDir dir;
    std::vector<KbTrainLesson> lessons = {Lesson("First", 0, {30, 31}, 4), Lesson("Second", 0, {16, 17, 18}, 6)};
    lessons[1].Level = 2;
    strcpy(lessons[1].Tips, "Reach up");
    CKbTrainFile f;
    ASSERT_TRUE(f.Load(dir.write("bin.btf", BinarySet(lessons, 2)).c_str()));
    std::string textPath = dir.file("saved.btf");
    ASSERT_TRUE(f.SaveText(textPath.c_str()));
    std::string text = TempDir::read(textPath);
    // Position 0 means that the file starts with exactly this text, tabs included.
    EXPECT_EQ(0u, text.find("[Header]\r\nTag\t\t\t=KBTRAIN\r\nName\t\t\t=Binary set\r\nLessonCount\t\t=2\r\n"));
    EXPECT_NE(std::string::npos, text.find("[Lesson_1]\r\nName\t\t=Second\r\n"));
    // The keys are written as decimal numbers with single blanks between them and no end mark, the
    // form that ParseKeyIndexList reads.
    EXPECT_NE(std::string::npos, text.find("KeyIndex\t=16 17 18\r\n"));
    // A second object reads the file, so nothing can come from the lessons f still holds.
    CKbTrainFile g;
    ASSERT_TRUE(g.Load(textPath.c_str()));
    KbTrainHeader h;
    const KbTrainLesson* back = g.GetHeader(&h);
    EXPECT_EQ(2, h.LessonCount);
    EXPECT_EQ(1, h.KeyboardLayoutType);
    EXPECT_STREQ("Reach up", back[1].Tips);
    EXPECT_EQ(2, back[1].Level);
    EXPECT_EQ(6, back[1].Timing);
    // Four bytes are the three keys 16, 17, 18 and the end mark; what lies behind the mark is not
    // compared.
    EXPECT_EQ(0, memcmp(lessons[1].KeyIndex, back[1].KeyIndex, 4));
    EXPECT_FALSE(f.SaveText(dir.file("no\\such\\folder.btf").c_str()));
}

// ---- Input-method sets ----

TEST(ImeTrainFile, KeepsLessonsWithCharactersAndWritesDefaultsBack)
{
    TempDir dir;
    std::string path = CopyFixture(dir, "ime_basic.itf");
    // The load below asks for the set's own code file, so the .cod has to lie beside the .itf.
    CopyFixture(dir, "ime_basic.cod");
    CImeTrainFile f;
    BOOL own = FALSE;
    ASSERT_TRUE(f.Load(path.c_str(), TRUE, &own));
    EXPECT_TRUE(own);
    ImeTrainHeader h;
    const ImeTrainLesson* lessons = f.GetHeader(&h);
    ASSERT_EQ(3u, h.LessonCount);
    // Ordinals run without a gap although a section was left out: Lesson_1 of the file has no
    // characters, so lesson 1 in memory comes from a later section.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i, lessons[i].Ordinal);
    CString name;
    ASSERT_TRUE(f.GetLessonName(1, name));
    EXPECT_EQ(Gbk(L"第二课"), std::string(name));
    EXPECT_FALSE(f.GetLessonName(3, name));
    EXPECT_EQ(60, f.GetLessonTime(0));             // 90 is cut to 60
    EXPECT_EQ(4, f.GetLessonTime(1));
    EXPECT_EQ(1, lessons[2].NewCategoryStart);
    EXPECT_EQ(1, lessons[1].RandomGenerate_Co);    // default
    EXPECT_EQ(std::wstring(L"中国a人空"), lessons[0].TrainChars);
    // This is the name in brackets inside the code file, not the file name ime_basic.
    EXPECT_EQ(Gbk(L"五笔86"), std::string(f.GetCodeFileName()));
    std::string after = TempDir::read(path);
    // The section left out of memory stays in the file, with a TrainChars key right after its
    // name.
    EXPECT_NE(std::string::npos, after.find("[Lesson_1]\r\nName=" + Gbk(L"没有字") + "\r\nTrainChars="));
    EXPECT_NE(std::string::npos, after.find("KeyboardLayout_File="));
}

TEST(ImeTrainFile, LessonCountIsCutTo256AndTheHeaderProbeKeepsIt)
{
    TempDir dir;
    std::string ini = "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=300\r\nName=big\r\nCode_File=$SYSTEM$ \r\n";
    for (int i = 0; i < 300; ++i)
        ini += "[Lesson_" + std::to_string(i) + "]\r\nName=L" + std::to_string(i) + "\r\nTrainChars=ab\r\n";
    std::string path = dir.write("big.itf", ini);
    CImeTrainFile f;
    // Starts as TRUE, so the load has to clear it: $SYSTEM$ stands for no code file of the set's
    // own, even with a blank after it.
    BOOL own = TRUE;
    ASSERT_TRUE(f.Load(path.c_str(), TRUE, &own));
    EXPECT_FALSE(own);
    EXPECT_EQ(256, f.GetLessonCount());
    std::string after = TempDir::read(path);
    // Section 255 is the last one taken and has its missing keys added. Section 256 is past the
    // limit and must stay as it was written.
    EXPECT_NE(std::string::npos, after.find("[Lesson_255]\r\nName=L255\r\nTrainChars=ab\r\nDescription="));
    EXPECT_EQ(std::string::npos, after.find("[Lesson_256]\r\nName=L256\r\nTrainChars=ab\r\nDescription="));
    ImeTrainHeader h;
    ASSERT_TRUE(ProbeHeader(path.c_str(), &h));
    // The probe reports the count as the file gives it, which also shows that the load did not
    // write the reduced 256 back.
    EXPECT_EQ(300u, h.LessonCount);
    EXPECT_STREQ("big", h.Name);
}

TEST(ImeTrainFile, RefusesWhatIsNoSetWithoutWritingToIt)
{
    TempDir dir;
    // In the last case the name is a single blank. That drops the only lesson, so the result is
    // the same error as for a count of 0.
    struct { const char* name; std::string text; int error; } cases[] = {
        {"notag.itf", "[General]\r\nName=x\r\n", IMETRAIN_ERR_TAG},
        {"zero.itf", "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=0\r\n", IMETRAIN_ERR_NO_LESSONS},
        {"negative.itf", "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=-4\r\n", IMETRAIN_ERR_NO_LESSONS},
        {"empty.itf", "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=1\r\n[Lesson_0]\r\nName= \r\nTrainChars=ab\r\n",
         IMETRAIN_ERR_NO_LESSONS},
    };
    for (auto& c : cases) {
        std::string path = dir.write(c.name, c.text);
        CImeTrainFile f;
        EXPECT_FALSE(f.Load(path.c_str(), TRUE, nullptr)) << c.name;
        EXPECT_EQ(c.error, f.GetError()) << c.name;
        // Only the file without a tag is compared byte by byte. Once the tag has matched, the
        // reader may already have added missing keys.
        if (c.error == IMETRAIN_ERR_TAG) { EXPECT_EQ(c.text, TempDir::read(path)); }
    }
    CImeTrainFile f;
    EXPECT_FALSE(f.Load(dir.file("missing.itf").c_str(), TRUE, nullptr));
    EXPECT_EQ(IMETRAIN_ERR_MISSING, f.GetError());
    // A named code file that does not exist fails the load.
    std::string path = CopyFixture(dir, "ime_basic.itf");
    EXPECT_FALSE(f.Load(path.c_str(), TRUE, nullptr));
    // With FALSE the same set loads, so the code file is a condition only when the caller asks for
    // it.
    EXPECT_TRUE(f.Load(path.c_str(), FALSE, nullptr));
}

TEST(ImeTrainFile, CodeFilesAreCheckedAndTheirNameBlockIsBounded)
{
    TempDir dir;
    std::string chars = Gbk(L"中khk 国lgyi ");
    std::wstring wide = L"[TUTORIALCOD]中khk 国 ";
    std::string utf16("\xFF\xFE", 2);
    // Writes UTF-16 by hand, low byte first, to match the FF FE mark: 中 is U+4E2D and becomes 2D
    // 4E.
    for (wchar_t c : wide) { utf16 += static_cast<char>(c & 0xFF); utf16 += static_cast<char>(c >> 8); }
    // The name block is optional. Without one, or with one that never closes, the name is empty
    // but the characters behind it are still found. A name of 30 letters comes back shortened. A
    // file shorter than the marker, without the marker or above 65536 bytes is refused.
    struct { const char* name; std::string bytes; BOOL loads; const char* codeName; const char* zhong; } cases[] = {
        {"named.cod", "[TUTORIALCOD][abcde]" + chars, TRUE, "abcde", "khk"},
        {"plain.cod", "[TUTORIALCOD]" + chars, TRUE, "", "khk"},
        {"longname.cod", "[TUTORIALCOD][" + std::string(30, 'n') + "]" + chars, TRUE, "nnnnnnnnnnnnnnnnnnn", "khk"},
        {"unclosed.cod", "[TUTORIALCOD][abc" + chars, TRUE, "", "khk"},
        {"utf16.cod", utf16, TRUE, "", "khk"},
        {"tiny.cod", "[TUTORIALC", FALSE, "", ""},
        {"nomarker.cod", "[TUTORIAL]" + chars, FALSE, "", ""},
        {"huge.cod", "[TUTORIALCOD]" + chars + std::string(65536, ' '), FALSE, "", ""},
    };
    for (auto& c : cases) {
        CImeTrainFile f;
        EXPECT_EQ(c.loads, f.LoadCodeFile(dir.write(c.name, c.bytes).c_str())) << c.name;
        EXPECT_STREQ(c.codeName, f.GetCodeFileName()) << c.name;
        char letters[IMETRAIN_CODE_LETTERS_ROOM];
        int count = -1;
        EXPECT_EQ(c.loads, f.LookupCode(L'中', letters, &count)) << c.name;
        // Letters are compared only when the file has loaded; after a refusal there is no code
        // text to search.
        if (c.loads) { EXPECT_STREQ(c.zhong, letters) << c.name; }
    }
    // A character followed by its letters, by a blank, or not present at all.
    CImeTrainFile f;
    ASSERT_TRUE(f.LoadCodeFile(dir.write("c.cod", "[TUTORIALCOD]" + Gbk(L"国lgyi 空 人") + std::string(20, 'w')).c_str()));
    // 空 and 我 both give no letters, so only the return value tells a character without a code from
    // one that is absent. The twenty letters after 人 are cut to fit the buffer.
    struct { WCHAR ch; BOOL found; const char* letters; } lookups[] = {
        {L'国', TRUE, "lgyi"}, {L'空', TRUE, ""}, {L'人', TRUE, "wwwwwwwwwwwwwww"}, {L'我', FALSE, ""},
    };
    for (auto& l : lookups) {
        char letters[IMETRAIN_CODE_LETTERS_ROOM];
        int count = -1;
        EXPECT_EQ(l.found, f.LookupCode(l.ch, letters, &count));
        EXPECT_STREQ(l.letters, letters);
        // The count is the number of letters returned, after any cut, not the number in the file.
        EXPECT_EQ(static_cast<int>(strlen(l.letters)), count);
    }
}

TEST(ImeTrainFile, PracticeTextInOrderFromARandomStartOrAtRandom)
{
    TempDir dir;
    // The .cod is not copied, which is why the load passes FALSE.
    std::string path = CopyFixture(dir, "ime_basic.itf");
    CImeTrainFile f;
    ASSERT_TRUE(f.Load(path.c_str(), FALSE, nullptr));
    TestSeed() = 3;
    f.SetRandomSource(TestRandom);
    std::vector<WCHAR> out(301);
    // Lesson 0: in order, not mixed.
    ASSERT_TRUE(f.GetPracticeText(0, out.data(), 300, FALSE));
    std::wstring text(out.data());
    const std::wstring cycle = L"中国a人空中国a人空";
    // The five characters all differ, so the first one fixes the start. If the text starts with a,
    // start is 2, the next is 人 at 3, and the fourth wraps to (2 + 3) % 5 = 0, which is 中.
    size_t start = cycle.find(text[0]);
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(cycle[(start + i) % 5], text[i]) << i;
    // Lesson 1 (RandomGenerate_Co 1 by default): lesson 0's characters come in too.
    ASSERT_TRUE(f.GetPracticeText(1, out.data(), 300, FALSE));
    text = out.data();
    // The text was read up to its NUL, so 300 means that it has no gap and is terminated in time.
    EXPECT_EQ(300u, text.size());
    EXPECT_NE(std::wstring::npos, text.find(L'我'));
    EXPECT_NE(std::wstring::npos, text.find(L'中'));
    // Only lesson 1 and the earlier lesson 0 may appear; 工 of the later lesson 2 must not.
    for (WCHAR c : text) EXPECT_NE(std::wstring::npos, std::wstring(L"我们中国a人空").find(c));
    // Lesson 2 alone unless cumulative.
    ASSERT_TRUE(f.GetPracticeText(2, out.data(), 10, FALSE));
    EXPECT_EQ(std::wstring(10, L'工'), std::wstring(out.data()));
    // Cumulative: this lesson, then the earlier ones going back, still in order.
    ASSERT_TRUE(f.GetPracticeText(2, out.data(), 40, TRUE));
    const std::wstring all = L"工我们中国a人空";
    text = out.data();
    // The eight characters form one ring: a start at 人, index 6, goes on to 空 and then round to 工.
    // The 40 characters make five full rounds.
    size_t at = all.find(text[0]);
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(all[(at + i) % all.size()], text[i]) << i;
    EXPECT_FALSE(f.GetPracticeText(3, out.data(), 10, FALSE));

    CString layout;
    f.GetKeyboardLayoutPath(layout);
    EXPECT_TRUE(layout.IsEmpty());                 // the set names no layout
}

TEST(LessonSets, CountsAboveTheLessonsPresentTakeThoseAndRewriteTheFileOnce)
{
    // Two keyboard lessons and one input-method lesson, each with keys missing, under counts far
    // above them. The tab after a key name is kept: the file is rewritten once, from its own text.
    const std::string kb =
        "[Header]\r\nTag=KBTRAIN\r\nName\t=Pad\r\nLessonCount=1024\r\nVersion=1\r\nTrainType=2\r\nKeyboardLayoutType=1\r\n\r\n"
        "[Lesson_0]\r\nName\t=a\r\nKeyIndex\t=8 9\r\n\r\n"
        "[Lesson_1]\r\nName\t=b\r\nLevel=0\r\nTiming=4\r\nKeyIndex\t=10\r\n";
    // New keys go to the end of their own section, before the blank line. Lesson_1 already has
    // Level and Timing, so it gains only two keys and its Timing stays 4. The count of 1024 is not
    // corrected.
    const std::string kbAfter =
        "[Header]\r\nTag=KBTRAIN\r\nName\t=Pad\r\nLessonCount=1024\r\nVersion=1\r\nTrainType=2\r\nKeyboardLayoutType=1\r\n\r\n"
        "[Lesson_0]\r\nName\t=a\r\nKeyIndex\t=8 9\r\nDescription=\r\nTips=\r\nLevel=0\r\nTiming=3\r\n\r\n"
        "[Lesson_1]\r\nName\t=b\r\nLevel=0\r\nTiming=4\r\nKeyIndex\t=10\r\nDescription=\r\nTips=\r\n";
    const std::string ime =
        "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=1000\r\nName\t=w\r\nCode_File=$SYSTEM$\r\nDescription=\r\n"
        "KeyboardLayout_File=\r\nSpecial_FontName=\r\nForbidWordTips=0\r\n"
        "[Lesson_0]\r\nName\t=one\r\nTrainChars=ab\r\n";
    // [General] has all its keys and stays the same; only the lesson section grows.
    const std::string imeAfter =
        "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=1000\r\nName\t=w\r\nCode_File=$SYSTEM$\r\nDescription=\r\n"
        "KeyboardLayout_File=\r\nSpecial_FontName=\r\nForbidWordTips=0\r\n"
        "[Lesson_0]\r\nName\t=one\r\nTrainChars=ab\r\nDescription=\r\nTips=\r\nTrainTime=0\r\nRandomGenerate=1\r\n"
        "RandomGenerate_Co=1\r\nNewCategoryStart=0\r\n";
    TempDir dir;
    std::string kbPath = dir.write("pad.btf", kb);
    std::string imePath = dir.write("w.itf", ime);
    // The second round loads files that are already complete. The same expected bytes show that
    // nothing is added twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CKbTrainFile k;
        ASSERT_TRUE(k.Load(kbPath.c_str()));
        EXPECT_EQ(2, k.GetLessonCount());
        EXPECT_EQ(3, k.GetLessonTiming(0));
        EXPECT_EQ(4, k.GetLessonTiming(1));
        EXPECT_EQ(kbAfter, TempDir::read(kbPath));
        CImeTrainFile i;
        BOOL own = TRUE;
        ASSERT_TRUE(i.Load(imePath.c_str(), TRUE, &own));
        EXPECT_EQ(1, i.GetLessonCount());
        EXPECT_EQ(imeAfter, TempDir::read(imePath));
    }
    // The profile functions read the keys written back.
    EXPECT_EQ(3u, GetPrivateProfileIntA("Lesson_0", "Timing", 0, kbPath.c_str()));
    EXPECT_EQ(1u, GetPrivateProfileIntA("Lesson_0", "RandomGenerate_Co", 0, imePath.c_str()));
}

TEST(LessonSets, TheWholeFileReaderReadsWhatTheProfileFunctionsRead)
{
    // Collects the odd cases of the format: quotes, blanks around the equals sign, a key given
    // twice, a line without one, hex, a number too big for an int, and a section that returns in
    // other case. No expected values are listed, because the store's answers are the measure.
    const std::string text =
        "; a comment\r\n[Header]\r\nName = \"quoted\" \r\nname=second\r\nTag\t\t=KBTRAIN\r\nBare\r\n"
        "Hex=0x1F\r\nNeg= -12 \r\nJunk=12abc\r\nEmpty=\r\nBig=99999999999\r\n;Commented=5\r\n"
        "[header]\r\nLate=1\r\n[Other]\r\nKey='single'\r\n";
    struct Query { const char* section; const char* key; };
    const Query queries[] = {
        {"Header", "Name"}, {"HEADER", "tag"}, {"Header", "Bare"}, {"Header", "Hex"}, {"Header", "Neg"},
        {"Header", "Junk"}, {"Header", "Empty"}, {"Header", "Big"}, {"Header", "Commented"}, {"Header", "Late"},
        {"Other", "Key"}, {"Other", "Missing"}, {"Nowhere", "Key"},
    };
    TempDir dir;
    // Each reader gets its own file with the same text, since reading a missing key can change the
    // file.
    std::string mine = dir.write("mine.ini", text);
    std::string system = dir.write("system.ini", text);
    CLessonIni ini(FullIniPath(mine.c_str()));
    CConfigStore store;
    const CString systemFull = FullIniPath(system.c_str());
    for (const Query& q : queries) {
        SCOPED_TRACE(std::string(q.section) + "/" + q.key);
        char expected[64] = "", got[64] = "";
        store.ReadIniString(systemFull, q.section, q.key, expected, sizeof expected, "dflt");
        ini.ReadString(q.section, q.key, got, sizeof got, "dflt");
        EXPECT_STREQ(expected, got);
        int value = 0, expectedValue = 0;
        // Both sides make the same calls in the same order, because a default stored by the string
        // read would be what this number read finds.
        store.ReadIniInt(systemFull, q.section, q.key, expectedValue, 7);
        ini.ReadInt(q.section, q.key, value, 7);
        EXPECT_EQ(expectedValue, value);
    }
    // Has to come before the loop, where the profile functions read mine.ini from disk and must
    // see what the reader added.
    ini.Commit();
    // Both files read the same afterwards.
    for (const Query& q : queries) {
        char a[64] = "", b[64] = "";
        GetPrivateProfileStringA(q.section, q.key, "<none>", a, sizeof a, mine.c_str());
        GetPrivateProfileStringA(q.section, q.key, "<none>", b, sizeof b, systemFull);
        EXPECT_STREQ(b, a) << q.section << "/" << q.key;
    }
}
