// Chinese typed through the program's own input-method bar at the real desk: real keystrokes
// (SendInput) go through the frame to the bar, the bar feeds Quillet and the shipped table, and the
// characters it commits reach the desk, read back from the state file the program writes for
// tests (the typed text of free typing, the counts of a lesson).
#include "DeskKeysDriver.h"
#include <sstream>
#include <vector>

namespace {
using DeskImeBar = DeskKeysDriver;

// A Wubi lesson set that leaves its codes to the code module: its characters and the keys that
// give each of them through the bar (a code, then space or a digit, a page forward when needed).
struct LessonChar {
    const char* ch;
    const char* keys;
};
const LessonChar kLessonChars[] = {
    {u8"一", "g "},      // first candidate by space
    {u8"我", "trnt "},   // a full code with more than one candidate
    {u8"爷", "wq3"},     // third candidate by digit
    {u8"理", "g=1"},     // first candidate of the second page
};

std::string LessonSet()
{
    std::string chars;
    for (const LessonChar& c : kLessonChars) chars += c.ch;
    std::ostringstream s;
    s << "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=1\r\nName=" << u8"五笔练习" << "\r\nCode_File=$system$\r\n"
      << "\r\n[Lesson_0]\r\nName=" << u8"四字" << "\r\nTrainChars=" << chars << "\r\nRandomGenerate=1\r\n";
    return s.str();
}

std::vector<std::string> Words(const std::string& list)
{
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}
}  // namespace

TEST_F(DeskImeBar, FreeTypingReceivesTheCharactersChosenInEachMode)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.UseInternalIME = 1;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, "TestText\\");
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    Command(main, ID_DESK_EXAMINE);
    ASSERT_TRUE(AcceptFreeTyping());
    ASSERT_TRUE(WaitState("mode", 2, 15000));
    ASSERT_EQ(99, StateInt("type"));
    EXPECT_EQ(0, StateInt("imeBar")) << "free typing starts without the bar";

    // Each step: keys typed (or a hot key), then the free-typing text so far and the bar's state.
    enum Hot { NONE, BAR, FULL_WIDTH, PUNCTUATION };
    struct Step {
        const char* what;
        Hot hot;
        const char* keys;
        const char* text;   // the whole typed text afterwards (UTF-8)
        const char* code;   // the bar's composition afterwards
    } steps[] = {
        // Ctrl+Space: its key-down still types a blank; its release shows the bar.
        {"bar shown", BAR, "", " ", ""},
        {"single character by space", NONE, "g ", u8" 一", ""},
        {"code pending", NONE, "wq", u8" 一", "wq"},
        {"third candidate by digit", NONE, "3", u8" 一爷", ""},
        {"word by digit", NONE, "trnt2", u8" 一爷特性", ""},
        {"word of two characters by space", NONE, "wqvb2", u8" 一爷特性您好", ""},
        {"four letters commit by themselves", NONE, "ggll", u8" 一爷特性您好一", ""},
        {"second page", NONE, "g=1", u8" 一爷特性您好一理", ""},
        {"second page and back", NONE, "g=-1", u8" 一爷特性您好一理一", ""},
        {"punctuation passes as it is", NONE, ".,", u8" 一爷特性您好一理一.,", ""},
        {"Chinese punctuation on", PUNCTUATION, "", u8" 一爷特性您好一理一.,", ""},
        {"Chinese punctuation", NONE, ".,\\'';", u8" 一爷特性您好一理一.,。，、‘’；", ""},
        // Shift+Space: its key-down types a blank, the release flips full width.
        {"full width on", FULL_WIDTH, "", u8" 一爷特性您好一理一.,。，、‘’； ", ""},
        {"Chinese forms win over full width", NONE, "$#", u8" 一爷特性您好一理一.,。，、‘’； ￥＃", ""},
        {"Chinese punctuation off", PUNCTUATION, "", u8" 一爷特性您好一理一.,。，、‘’； ￥＃", ""},
        {"full width", NONE, "5A.", u8" 一爷特性您好一理一.,。，、‘’； ￥＃５Ａ．", ""},
        {"full width off", FULL_WIDTH, "", u8" 一爷特性您好一理一.,。，、‘’； ￥＃５Ａ．　", ""},
        {"plain again", NONE, "5.g ", u8" 一爷特性您好一理一.,。，、‘’； ￥＃５Ａ．　5.一", ""},
    };
    int fullWidth = 0, punctuation = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        switch (s.hot) {
        case BAR: HotKey(VK_CONTROL, VK_SPACE); break;
        case FULL_WIDTH: HotKey(VK_SHIFT, VK_SPACE); fullWidth = !fullWidth; break;
        case PUNCTUATION: HotKey(VK_CONTROL, VK_OEM_PERIOD); punctuation = !punctuation; break;
        case NONE: Type(s.keys); break;
        }
        const std::string want = Gbk(s.text);
        EXPECT_TRUE(WaitUntil([&] { return Typed() == want && StateText(State(), "imeBarCode") == s.code; }, 5000))
            << "typed [" << Utf8(Typed()) << "] want [" << s.text << "], code [" << StateText(State(), "imeBarCode") << "]";
        EXPECT_EQ(CharCount(want), StateInt("typed"));
        EXPECT_EQ(1, StateInt("imeBar"));
        EXPECT_EQ(0, StateInt("imeBarCaps")) << "Caps Lock is off";
        EXPECT_EQ(fullWidth, StateInt("imeBarFullWidth"));
        EXPECT_EQ(punctuation, StateInt("imeBarPunctuation"));
        if (s.hot == NONE && !strcmp(s.keys, "wq")) {
            EXPECT_NE("", StateText(State(), "imeBarCandidates"));
            Shot(main, "desk_imebar_candidates.bmp");
        }
    }
    Shot(main, "desk_imebar_free.bmp");

    // Caps Lock: the bar shows English and lets letters pass; pressed again, codes come back.
    std::string before = Typed();
    Key(VK_CAPITAL);
    ASSERT_TRUE(WaitState("imeBarCaps", 1));
    Type("ab");
    EXPECT_TRUE(WaitUntil([&] { return Typed() == before + "AB"; }, 5000)) << Utf8(Typed());
    Shot(main, "desk_imebar_caps.bmp");
    Key(VK_CAPITAL);
    ASSERT_TRUE(WaitState("imeBarCaps", 0));
    Type("g ");
    EXPECT_TRUE(WaitUntil([&] { return Typed() == before + "AB" + Gbk(u8"一"); }, 5000)) << Utf8(Typed());

    // Ctrl+Space hides the bar (its key-down a blank again); letters then reach the desk as they are.
    before = Typed();
    HotKey(VK_CONTROL, VK_SPACE);
    ASSERT_TRUE(WaitState("imeBar", 0));
    Type("ab");
    EXPECT_TRUE(WaitUntil([&] { return Typed() == before + " ab"; }, 5000)) << Utf8(Typed());
}

TEST_F(DeskImeBar, WubiLessonTypedThroughTheBarToItsEnd)
{
    run.WriteFile("Tutorial\\BarWubi.itf", Gbk(LessonSet().c_str()));
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.UseInternalIME = 1;
        u.Tutorial_FileIndex = 1;
        strcpy(u.Tutorial_File_1, "Tutorial\\BarWubi.itf");
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 20;
        u.AllowErrorKey = 1;
        u.AllowTutorialTips = 0;    // a description would open before the lesson
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    Command(main, ID_DESK_TUTORIAL);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1, 15000));
    EXPECT_EQ(20, StateInt("type"));
    EXPECT_EQ(1, StateInt("imeBar")) << "an input-method lesson without its own codes shows the bar";
    EXPECT_NE("", StateText(State(), "imeBarCaption")) << "the name of the code table";
    const std::string text = Text();
    ASSERT_EQ(20, CharCount(text)) << Utf8(text);

    // Every character of the lesson's random order, by its keys; one is typed wrong on purpose:
    // the bar's choice is what the desk judges.
    int typed = 0;
    std::string wrongChar;
    for (size_t i = 0; i < text.size(); i += 2, ++typed) {
        const std::string ch = text.substr(i, 2);
        const LessonChar* entry = nullptr;
        for (const LessonChar& c : kLessonChars)
            if (Gbk(c.ch) == ch) entry = &c;
        ASSERT_NE(nullptr, entry) << "character " << typed << " [" << Utf8(ch) << "] of [" << Utf8(text) << "]";
        std::string keys = entry->keys;
        if (typed == 5) keys = ch == Gbk(u8"一") ? "trnt " : "g ";   // a wrong choice
        if (typed == 2) {
            // The code alone shows the candidates on the bar; the choice follows.
            const std::string code = keys.substr(0, keys.find_first_not_of("abcdefghijklmnopqrstuvwxy"));
            Type(keys.substr(0, keys.size() - 1));
            EXPECT_TRUE(WaitUntil([&] { return StateText(State(), "imeBarCode") == code; }, 5000)) << code;
            EXPECT_FALSE(Words(StateText(State(), "imeBarCandidates")).empty());
            EXPECT_EQ(2, StateInt("typed")) << "code letters are not judged";
            Shot(main, "desk_imebar_lesson.bmp");
            keys = keys.substr(keys.size() - 1);
        }
        Type(keys);
        if (typed == 5) wrongChar = ch == Gbk(u8"一") ? Gbk(u8"我") : Gbk(u8"一");
        if (typed + 1 < 20) {
            ASSERT_TRUE(WaitTyped(typed + 1)) << "character " << typed << " [" << Utf8(ch) << "] by " << entry->keys;
        }
        if (typed + 1 == 19) {
            // What reached the desk: the lesson's characters, the wrong choice in its place.
            std::string want = text.substr(0, 38);
            want.replace(10, 2, wrongChar);
            EXPECT_EQ(Utf8(want), Utf8(Typed()));
        }
    }
    // The last character ends the lesson in the result sheet; back to the desk.
    ResultSheetView sheet = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_NE(nullptr, sheet.sheet) << "the last character ends the lesson in the result sheet";
    EXPECT_EQ("20 Chars", sheet.total);
    EXPECT_EQ(0u, sheet.comment.find("You complete all content.")) << sheet.comment;
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    EXPECT_EQ(5, StateInt("endReason"));
    ActionRecord r = Record();
    EXPECT_EQ(20, r.ContentType);
    EXPECT_EQ(20u, r.Strokes);
    EXPECT_EQ(19u, r.CorrectStrokes);
    EXPECT_EQ(0, StateInt("imeBar")) << "home hides the bar";
}

TEST_F(DeskImeBar, ChineseTestTextTypedByTheCodesTheDeskShows)
{
    HWND main = StartDesk([&](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.UseInternalIME = 1;
        u.AllowIMECodeTips = 1;
        u.AllowIMEWordCodeTips = 0;
        u.TestFile_PathIndex = 1;
        strcpy(u.TestFile_Path_1, OnlyText("TestText\\Chinese 01 - My Day (easy).txt").c_str());
        u.Data_GenerateType = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    Command(main, ID_DESK_EXAMINE);
    ASSERT_TRUE(AcceptChoice(kTextChoice));
    ASSERT_TRUE(WaitState("mode", 2, 15000));
    EXPECT_EQ(31, StateInt("type"));
    EXPECT_EQ(1, StateInt("imeBar")) << "a Chinese test shows the bar";
    const std::string text = Text();
    ASSERT_GE(text.size(), 24u);

    // Each character by the code the desk shows for it, chosen from the bar's list by its digit
    // (paging on when it stands further down); Chinese punctuation by its key in that mode.
    const struct { const char* mark; char key; } marks[] = {{u8"，", ','}, {u8"。", '.'}, {u8"、", '\\'}};
    int typed = 0;
    for (size_t i = 0; typed < 12 && i + 1 < text.size(); ++typed) {
        const std::string ch = text.substr(i, IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1);
        i += ch.size();
        SCOPED_TRACE(Utf8(ch));
        char mark = 0;
        for (const auto& m : marks)
            if (Gbk(m.mark) == ch) mark = m.key;
        if (ch.size() == 1) {
            Key(VK_RETURN);   // the line break after the title
        } else if (mark) {
            HotKey(VK_CONTROL, VK_OEM_PERIOD);
            ASSERT_TRUE(WaitState("imeBarPunctuation", 1));
            Type(std::string(1, mark));
            ASSERT_TRUE(WaitTyped(typed + 1));
            HotKey(VK_CONTROL, VK_OEM_PERIOD);
            ASSERT_TRUE(WaitState("imeBarPunctuation", 0));
        } else {
            // The tip lists the character's codes, shortest first.
            const std::vector<std::string> codes = Words(StateText(State(), "codetip"));
            ASSERT_FALSE(codes.empty());
            const std::string code = codes[0];
            Type(code);
            // A full code with one word commits by itself.
            if (!WaitUntil([&] { return StateInt("typed") == typed + 1 || StateText(State(), "imeBarCode") == code; }, 5000))
                FAIL() << "code " << code;
            if (StateInt("typed") != typed + 1) {
                const std::vector<std::string> words = Words(StateText(State(), "imeBarCandidates"));
                int k = -1;
                for (size_t w = 0; w < words.size() && k < 0; ++w)
                    if (words[w] == ch) k = static_cast<int>(w);
                ASSERT_LE(0, k) << "code " << code << ": " << Utf8(StateText(State(), "imeBarCandidates"));
                while (k >= StateInt("imeBarPageStart") + StateInt("imeBarPageSize")) {
                    const int start = StateInt("imeBarPageStart");
                    Type("=");
                    ASSERT_TRUE(WaitUntil([&] { return StateInt("imeBarPageStart") > start; }, 5000));
                }
                const int digit = k - StateInt("imeBarPageStart") + 1;
                Type(std::string(1, static_cast<char>('0' + digit % 10)));
            }
        }
        ASSERT_TRUE(WaitTyped(typed + 1)) << "character " << typed;
        EXPECT_EQ(typed + 1, StateInt("correct")) << "character " << typed << " of [" << Utf8(text.substr(0, 40)) << "]";
    }
    EXPECT_EQ(Utf8(text.substr(0, Typed().size())), Utf8(Typed())) << "the desk received the text";
    Shot(main, "desk_imebar_test.bmp");
}
