// The desk's look geometry: in every mode, each visible image button (its frame and its caption)
// lies inside the 800 x 572 desk and is covered neither by a panel nor by another button.
#include "../PanelTestHost.h"
#include "shell/DeskMenuList.h"
#include "views/ClockTiming.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
const int kDeskW = 800, kDeskH = 572;

// The skinId goes to GetIconButton to fetch the strip and its place. The caption is measured as
// text and also names the button in failure messages and in the own-pair test of CheckLook.
struct Button { int skinId; const char* caption; };
// The widest caption of every record index the desk uses.
const Button kTutorial{0, "Tutorial"}, kTest{1, "Examine"}, kReview{2, "Review"}, kStatistic{3, "Statistic "},
    kConfig{4, "Configuration"}, kHome{5, "Visited us"}, kQuit{6, "Quit"}, kBase{7, "Base Train"},
    kComprehensive{8, "Comprehensive"}, kNext{9, "Next Lesson"}, kStop{10, "Stop"}, kBack{11, "Back"},
    kTutorConfig{12, "Config"}, kTestConfig{13, "Test Config"}, kReviewConfig{13, "Review Config"}, kGame{15, "Game"},
    kGameSettings{16, "Settings"};

enum Mode { HOME, TUTORIAL, TEST, REVIEW, GAME };
struct ModeCase {
    const char* what;
    // Picks the clock and panels to test against, so two cases may share a mode and differ only in
    // their buttons.
    Mode mode;
    std::vector<Button> buttons;
};
// The buttons each mode shows (Stop takes Back's place once typing starts).
const ModeCase kModes[] = {
    {"home", HOME, {kGame, kTutorial, kTest, kReview, kConfig, kStatistic, kHome, kQuit}},
    {"tutorial", TUTORIAL, {kBase, kTutorConfig, kNext, kBack}},
    {"tutorial, comprehensive, typing", TUTORIAL, {kComprehensive, kTutorConfig, kNext, kStop}},
    {"test", TEST, {kTestConfig, kBack}},
    {"test, typing", TEST, {kTestConfig, kStop}},
    {"review", REVIEW, {kReviewConfig, kBack}},
    {"game", GAME, {kGameSettings, kStop}},
};

struct Place { std::string name; RECT rc; };

// The bitmap holds five frames side by side, so a button covers a fifth of its width: a 100 x 20
// strip at (10,10) gives (10,10,30,30).
RECT SmallButton(HBITMAP b, POINT at)
{
    BITMAP bm{};
    GetObject(b, sizeof bm, &bm);
    return RECT{at.x, at.y, at.x + bm.bmWidth / 5, at.y + bm.bmHeight};
}

// The area the clock takes up. TEST, REVIEW and GAME share one position.
RECT Clock(const CTypingAspect& a, Mode mode)
{
    POINT at = mode == HOME ? a.m_ptTimerGeneral : mode == TUTORIAL ? a.m_ptTimerTutor : a.m_ptTimerTest;
    // On the home desk a loaded emulate bitmap sets the clock's size; without one the size comes
    // from the LED digits, as in the other modes.
    if (mode == HOME && a.m_hEmulateBitmap) {
        BITMAP bm{};
        GetObject(a.m_hEmulateBitmap, sizeof bm, &bm);
        return RECT{at.x, at.y, at.x + bm.bmWidth, at.y + bm.bmHeight};
    }
    int used = 0;
    // Called for the width of the digit row, which comes back in used. The margins are then added
    // on both sides: 100 used with a margin of 4 is 108 wide.
    LayoutLedDigits(a.m_nLedWidth, a.m_nLedHeight, a.m_nLedOutlineSize, a.m_nLedOutlineSize, &used);
    return RECT{at.x, at.y, at.x + used + 2 * a.m_nLedMarginX, at.y + a.m_nLedHeight + 2 * a.m_nLedMarginY};
}

// Everything of the mode that is not an image button.
std::vector<Place> Panels(const CTypingAspect& a, Mode mode)
{
    std::vector<Place> p;
    p.push_back({"information panel", mode == HOME ? a.m_rcInfoGeneral : mode == TUTORIAL ? a.m_rcInfoTutor : a.m_rcInfoTest});
    p.push_back({"clock", Clock(a, mode)});
    p.push_back({"next tip page", SmallButton(a.m_hPageNext, a.m_ptPageNext)});
    p.push_back({"previous tip page", SmallButton(a.m_hPagePrev, a.m_ptPagePrev)});
    p.push_back({"help", SmallButton(a.m_hHelp, a.m_ptHelp)});
    p.push_back({"mute", SmallButton(a.m_hSpeaker, a.m_ptSpeaker)});
    // The home desk has neither a typing view nor a speed meter; TEST, REVIEW and GAME share the
    // test layout.
    if (mode != HOME) {
        p.push_back({"view", mode == TUTORIAL ? a.m_rcViewTutor : a.m_rcViewTest});
        const TypingInfoLayout& m = mode == TUTORIAL ? a.m_infoTutor : a.m_infoTest;
        // The meter reaches from its start to the right end of the code tips; its height is taken
        // as 20 pixels.
        p.push_back({"speed meter", RECT{m.nStartX, m.nStartY, m.nStartX + m.nCodeTipsX + m.nCodeTipsWidth, m.nStartY + 20}});
    }
    if (mode == TUTORIAL) {
        p.push_back({"left finger hint", a.m_rcFingerLeft});
        p.push_back({"right finger hint", a.m_rcFingerRight});
    }
    return p;
}

// Right and bottom are exclusive edges, so a rectangle ending exactly at 800 or 572 is still
// inside.
bool Inside(const RECT& rc) { return rc.left >= 0 && rc.top >= 0 && rc.right <= kDeskW && rc.bottom <= kDeskH; }

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

void CheckLook(TestAspect& aspect)
{
    HDC screen = GetDC(nullptr);
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.what);
        // A new list for each mode lets the ids start again at 1 and keeps the buttons of other
        // modes out.
        CDeskMenuList list;
        list.SetAspect(&aspect);
        std::vector<Place> buttons;
        int id = 1;
        for (const Button& b : m.buttons) {
            BITMAP bm{};
            SIZE frame{0, 0};
            POINT pos{0, 0};
            int textPos = 0, reserved = 0;
            HBITMAP strip = aspect.GetIconButton(b.skinId, &bm, &frame, &pos, &textPos, &reserved);
            ASSERT_NE(nullptr, strip) << b.caption;
            DeskMenuItem* item = list.AddItem(id, strip, frame.cx, frame.cy, textPos, reserved, FALSE);
            ASSERT_NE(nullptr, item) << b.caption;
            // AddItem is not given the position, so it must be set here before the frame and
            // caption rectangles are taken.
            item->x = pos.x;
            item->y = pos.y;
            // The id moves on only here, after AddItem and SetCaption have both used it. The
            // caption must be set before it is measured.
            list.SetCaption(id++, b.caption, "");
            buttons.push_back({b.caption, list.GetItemRect(item)});
            RECT caption;
            // When no caption rectangle is reported, the button is checked by its frame alone.
            if (list.MeasureCaption(item, screen, &caption))
                buttons.push_back({std::string(b.caption) + " caption", caption});
        }
        const std::vector<Place> panels = Panels(aspect, m.mode);
        // Panels are checked against the desk edges but not against each other.
        for (const Place& p : panels) EXPECT_TRUE(Inside(p.rc)) << p.name << " " << Text(p.rc);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Place& b = buttons[i];
            EXPECT_TRUE(Inside(b.rc)) << b.name << " " << Text(b.rc);
            // IntersectRect needs an output rectangle, but only its result counts. Rectangles that
            // merely touch, one ending at x = 100 and the other starting there, do not intersect.
            RECT both;
            for (const Place& p : panels)
                EXPECT_FALSE(IntersectRect(&both, &b.rc, &p.rc)) << b.name << " " << Text(b.rc) << " under the " << p.name
                                                                 << " " << Text(p.rc);
            // A caption belongs to its own frame: the two never cover another button's pair.
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Place& o = buttons[j];
                // "Quit" is the start of "Quit caption", so that pair is skipped, whichever comes
                // first. This relies on no caption in a mode being the start of another's:
                // "Config" and "Configuration" in one mode would not be compared.
                if (o.name.rfind(b.name, 0) == 0 || b.name.rfind(o.name, 0) == 0) continue;
                EXPECT_FALSE(IntersectRect(&both, &b.rc, &o.rc)) << b.name << " " << Text(b.rc) << " over " << o.name << " "
                                                                << Text(o.rc);
            }
        }
    }
    ReleaseDC(nullptr, screen);
}
}  // namespace

TEST(DeskLook, EveryButtonHasItsOwnPlaceInEveryMode)
{
    // Each look gets a fresh aspect and folder. The folder is declared first, so it outlives the
    // aspect loaded with it.
    for (bool skin : {false, true}) {
        SCOPED_TRACE(skin ? "default skin" : "built-in look");
        TempDir dir;
        TestAspect aspect;
        ASSERT_TRUE(LoadLook(aspect, skin, dir));
        CheckLook(aspect);
    }
}
