// Benchmarks of the real desk (not part of the test suite; tools/desk-bench.sh runs them):
// the time from start to a painted desk with a remembered user over warm starts, and the time of
// a keystroke from the WM_CHAR the frame receives to the end of the repaint it causes.
#include "DeskDriver.h"
#include <algorithm>
#include <cstdio>

namespace {
using DeskBench = DeskDriver;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

double NowMs()
{
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return t.QuadPart * 1000.0 / f.QuadPart;
}
}  // namespace

TEST_F(DeskBench, StartToPaintedDesk)
{
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        DeleteFileA(m_state.c_str());
        double start = NowMs();
        HWND main = StartDesk([](UserRecord& u) { u.ChoiceLessonAtStartup = 0; });
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(WaitUntil([&] { return StateInt("painted") == 1; }, 15000));
        double took = NowMs() - start;
        if (i > 0) times.push_back(took);   // the first start warms the prefix
        run.Kill();
    }
    printf("start to painted desk: median %.0f ms over %d warm starts (min %.0f, max %.0f)\n", Median(times),
           (int)times.size(), *std::min_element(times.begin(), times.end()),
           *std::max_element(times.begin(), times.end()));
}

TEST_F(DeskBench, KeystrokeToRepaint)
{
    std::string times = run.folder() + "key-times.txt";
    SetEnvironmentVariableA("KEYLOOM_KEY_TIMES", times.c_str());
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 1;   // the lesson choice opens at once, on this lesson
        u.Tutorial_FileIndex = 1;
        u.Train_Lesson = 2;
        u.Train_GenerateSize = 400;
        u.AllowErrorKey = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(AcceptChoice(kLessonChoice));
    ASSERT_TRUE(WaitState("mode", 1));
    std::string text = Text();
    ASSERT_GE(text.size(), 200u);
    Type(text.substr(0, 200));
    ASSERT_TRUE(WaitTyped(200));
    SetEnvironmentVariableA("KEYLOOM_KEY_TIMES", nullptr);
    std::vector<double> board, all;
    std::ifstream in(times);
    for (double b, a; in >> b >> a;) {
        board.push_back(b);
        all.push_back(a);
    }
    ASSERT_GE(board.size(), 200u);
    for (auto* v : {&board, &all}) {
        std::vector<double> sorted = *v;
        std::sort(sorted.begin(), sorted.end());
        printf("keystroke to the end of the %s: median %.3f ms, 90th percentile %.3f ms, max %.3f ms over %d keys\n",
               v == &board ? "board's repaint" : "repaint of every window it changed", Median(*v) / 1000,
               sorted[sorted.size() * 9 / 10] / 1000, sorted.back() / 1000, (int)v->size());
    }
}
