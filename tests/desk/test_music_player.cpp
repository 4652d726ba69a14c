#include "MusicPlayer.h"
#include "TempDir.h"
#include <gtest/gtest.h>
#include <mmsystem.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// Records what the worker asks of the device; can fail or hold up an open.
class FakeDevice : public CMusicDevice {
public:
    HANDLE holdOpen = nullptr;      // while not signalled, Open blocks (after setting inOpen)
    HANDLE inOpen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE holdPlay = nullptr;      // while not signalled, Play blocks (after setting inPlay)
    HANDLE inPlay = nullptr;
    bool failOpen = false, failPlay = false;
    UINT nextId = 7;

    UINT Open(const char* path) override
    {
        SetEvent(inOpen);
        if (holdOpen) WaitForSingleObject(holdOpen, INFINITE);
        Log(std::string("open ") + path);
        return failOpen ? 0 : nextId++;
    }
    BOOL Play(UINT d, HWND) override
    {
        Log("play " + std::to_string(d));
        if (inPlay) SetEvent(inPlay);
        if (holdPlay) WaitForSingleObject(holdPlay, INFINITE);
        return !failPlay;
    }
    void Stop(UINT d) override { Log("stop " + std::to_string(d)); }
    void Close(UINT d, BOOL wait) override { Log("close " + std::to_string(d) + (wait ? " wait" : "")); }

    ~FakeDevice() override { CloseHandle(inOpen); }
    std::vector<std::string> Calls() { std::lock_guard<std::mutex> g(m); return calls; }
    void Clear() { std::lock_guard<std::mutex> g(m); calls.clear(); }

private:
    void Log(const std::string& s) { std::lock_guard<std::mutex> g(m); calls.push_back(s); }
    std::mutex m;
    std::vector<std::string> calls;
};

bool WaitIdle(const CMusicPlayer& p, DWORD ms = 3000)
{
    for (DWORD t = 0; t < ms; t += 5) {
        if (p.CommandWord() == MUSIC_IDLE) return true;
        Sleep(5);
    }
    return false;
}

using Calls = std::vector<std::string>;

// Signals the event after a while, from another thread.
std::thread SignalLater(HANDLE event, DWORD ms)
{
    return std::thread([event, ms] { Sleep(ms); SetEvent(event); });
}
}

TEST(MusicPlayer, NothingToPlayAndPlaylistChoice)
{
    TempDir dir;
    dir.write("bk1.mid", "MThd");
    dir.write("other.mid", "MThd");
    std::string game = dir.write("game.mid", "MThd");

    auto* dev = new FakeDevice;
    CMusicPlayer player(dev, "KL_TEST_MUSIC_1");
    EXPECT_FALSE(player.PlayRandom());                   // both lists empty: nothing is sent
    EXPECT_TRUE(dev->Calls().empty());

    std::string folder = dir.path().substr(0, dir.path().size() - 1);
    player.ScanFolder(folder.c_str());
    ASSERT_EQ(1u, player.FolderPlaylist().size());      // only bk*.mid
    char shortPath[MAX_PATH];
    GetShortPathNameA((dir.path() + "bk1.mid").c_str(), shortPath, MAX_PATH);
    EXPECT_STREQ(shortPath, player.FolderPlaylist()[0]);

    EXPECT_FALSE(player.AddGameTrack(dir.file("none.mid").c_str()));
    ASSERT_TRUE(player.AddGameTrack(game.c_str()));
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"open " + game, "play 7"}), dev->Calls());

    player.ClearGamePlaylist();
    dev->Clear();
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"stop 7", "close 7", std::string("open ") + shortPath, "play 8"}), dev->Calls());

    dev->Clear();
    player.Shutdown();
    EXPECT_EQ((Calls{"close 8 wait"}), dev->Calls());
    EXPECT_FALSE(player.IsRunning());
    EXPECT_FALSE(player.PlayRandom());
    EXPECT_FALSE(player.Stop());
}

TEST(MusicPlayer, DeviceFailuresAreQuietAndStopWithoutMusicIsHarmless)
{
    TempDir dir;
    std::string piece = dir.write("p.mid", "MThd");
    auto* dev = new FakeDevice;
    CMusicPlayer player(dev, "KL_TEST_MUSIC_2");
    ASSERT_TRUE(player.AddGameTrack(piece.c_str()));

    EXPECT_TRUE(player.Stop());                 // nothing open: the device is not touched
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_TRUE(dev->Calls().empty());

    dev->failOpen = true;
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player));
    dev->failOpen = false;
    dev->failPlay = true;
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player));
    dev->failPlay = false;
    ASSERT_TRUE(player.PlayRandom());           // the next command works as usual
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"open " + piece, "open " + piece, "play 7", "close 7", "open " + piece, "play 8"}),
              dev->Calls());
}

TEST(MusicPlayer, NextPieceOnlyAfterASuccessfulEnd)
{
    TempDir dir;
    std::string piece = dir.write("p.mid", "MThd");
    auto* dev = new FakeDevice;
    CMusicPlayer player(dev, "KL_TEST_MUSIC_3");
    ASSERT_TRUE(player.AddGameTrack(piece.c_str()));
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player));              // device 7 plays
    dev->Clear();

    EXPECT_FALSE(player.OnMciNotify(MCI_NOTIFY_ABORTED, 7));
    EXPECT_FALSE(player.OnMciNotify(MCI_NOTIFY_FAILURE, 7));
    EXPECT_FALSE(player.OnMciNotify(MCI_NOTIFY_SUPERSEDED, 7));
    EXPECT_FALSE(player.OnMciNotify(MCI_NOTIFY_SUCCESSFUL, 3));   // a piece no longer playing
    EXPECT_TRUE(dev->Calls().empty());
    EXPECT_TRUE(player.OnMciNotify(MCI_NOTIFY_SUCCESSFUL, 7));
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"stop 7", "close 7", "open " + piece, "play 8"}), dev->Calls());

    ASSERT_TRUE(player.Stop());
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_FALSE(player.OnMciNotify(MCI_NOTIFY_SUCCESSFUL, 8));   // stopped: no music runs on
}

TEST(MusicPlayer, CommandGivenToABusyWorkerWaitsWholeForItsTurn)
{
    TempDir dir;
    std::string first = dir.write("first.mid", "MThd");
    std::string second = dir.write("second_piece_with_a_longer_name.mid", "MThd");
    auto* dev = new FakeDevice;
    dev->holdOpen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CMusicPlayer player(dev, "KL_TEST_MUSIC_4");

    ASSERT_TRUE(player.AddGameTrack(first.c_str()));
    ASSERT_TRUE(player.PlayRandom());           // the worker hangs in the device
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(dev->inOpen, 3000));
    player.ClearGamePlaylist();
    ASSERT_TRUE(player.AddGameTrack(second.c_str()));
    ASSERT_TRUE(player.PlayRandom());           // after the 2-second wait, given anyway
    EXPECT_NE(MUSIC_IDLE, player.CommandWord());
    SetEvent(dev->holdOpen);
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"open " + first, "play 7", "stop 7", "close 7", "open " + second, "play 8"}),
              dev->Calls());

    // At exit a worker that hangs longer than 2 seconds is ended by force.
    ResetEvent(dev->holdOpen);
    ASSERT_TRUE(player.PlayRandom());
    Sleep(50);
    DWORD start = GetTickCount();
    player.Shutdown();
    EXPECT_LT(GetTickCount() - start, 4000u);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_FALSE(player.PlayRandom());
    CloseHandle(dev->holdOpen);
}

TEST(MusicPlayer, SequencerWithoutMidiDeviceFailsQuietly)
{
    TempDir dir;
    // A minimal standard MIDI file: one track holding only its end.
    std::string smf("MThd\0\0\0\6\0\0\0\1\0\x60" "MTrk\0\0\0\4\0\xFF\x2F\0", 26);
    std::string piece = dir.write("quiet.mid", smf);
    CMusicPlayer player(nullptr, "KL_TEST_MUSIC_5");
    ASSERT_TRUE(player.AddGameTrack(piece.c_str()));
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player, 5000));
    EXPECT_TRUE(player.Stop());
    ASSERT_TRUE(WaitIdle(player, 5000));
    player.Shutdown();
    EXPECT_FALSE(player.IsRunning());
}

TEST(MusicPlayer, AWakeUpTakenByAnotherCopyLosesNoCommand)
{
    // Two players on one event name, as in two running copies of the program: a command's
    // wake-up may reach the other copy's worker.
    TempDir dir;
    std::string piece = dir.write("p.mid", "MThd");
    auto* devA = new FakeDevice;
    auto* devB = new FakeDevice;
    CMusicPlayer a(devA, "KL_TEST_MUSIC_6");
    Sleep(50);
    CMusicPlayer b(devB, "KL_TEST_MUSIC_6");
    Sleep(50);
    ASSERT_TRUE(a.AddGameTrack(piece.c_str()));
    ASSERT_TRUE(b.AddGameTrack(piece.c_str()));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(b.PlayRandom());
        ASSERT_TRUE(WaitIdle(b)) << round;
        ASSERT_TRUE(a.PlayRandom());
        ASSERT_TRUE(WaitIdle(a)) << round;
    }
    const Calls twice = {"open " + piece, "play 7", "stop 7", "close 7", "open " + piece, "play 8"};
    EXPECT_EQ(twice, devA->Calls());
    EXPECT_EQ(twice, devB->Calls());
}

TEST(MusicPlayer, ACommandTheWorkerHasNotTakenIsReplacedWithoutWaiting)
{
    TempDir dir;
    std::string first = dir.write("first.mid", "MThd");
    std::string second = dir.write("second.mid", "MThd");
    auto* dev = new FakeDevice;
    dev->holdOpen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CMusicPlayer player(dev, "KL_TEST_MUSIC_7");
    ASSERT_TRUE(player.AddGameTrack(first.c_str()));
    ASSERT_TRUE(player.PlayRandom());           // taken; the worker hangs in the device
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(dev->inOpen, 3000));
    player.ClearGamePlaylist();
    ASSERT_TRUE(player.AddGameTrack(second.c_str()));
    ASSERT_TRUE(player.PlayRandom());           // after the 2-second wait: waiting, not taken
    // The worker comes free soon; a stop given now replaces the waiting piece at once, so the
    // second piece is never opened.
    std::thread release = SignalLater(dev->holdOpen, 300);
    ASSERT_TRUE(player.Stop());
    release.join();
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"open " + first, "play 7", "stop 7", "close 7"}), dev->Calls());
    CloseHandle(dev->holdOpen);
}

TEST(MusicPlayer, EndNoticeArrivingWhilePlayIsStartingRunsTheMusicOn)
{
    // A very short piece: its end notice is handled before the device's Play has returned.
    TempDir dir;
    std::string piece = dir.write("p.mid", "MThd");
    auto* dev = new FakeDevice;
    dev->holdPlay = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    dev->inPlay = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CMusicPlayer player(dev, "KL_TEST_MUSIC_8");
    ASSERT_TRUE(player.AddGameTrack(piece.c_str()));
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(dev->inPlay, 3000));
    std::thread release = SignalLater(dev->holdPlay, 200);
    EXPECT_TRUE(player.OnMciNotify(MCI_NOTIFY_SUCCESSFUL, 7));
    release.join();
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"open " + piece, "play 7", "stop 7", "close 7", "open " + piece, "play 8"}), dev->Calls());
    player.Shutdown();
    CloseHandle(dev->holdPlay);
    CloseHandle(dev->inPlay);
}

namespace {
// The failure notices the worker posted to the owner, taken within ms.
bool TakeNotice(HWND owner, MSG& msg, DWORD ms = 1500)
{
    for (DWORD t = 0; t < ms; t += 10) {
        if (PeekMessageA(&msg, owner, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) return true;
        Sleep(10);
    }
    return false;
}
}

TEST(MusicPlayer, APieceThatFailsIsTriedAgainABoundedNumberOfTimesThenTheMusicIsSilent)
{
    TempDir dir;
    std::string piece = dir.write("p.mid", "MThd");
    auto* dev = new FakeDevice;
    dev->failOpen = true;
    CMusicPlayer player(dev, "KL_TEST_MUSIC_9");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "music owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    player.SetOwner(&owner);
    ASSERT_TRUE(player.AddGameTrack(piece.c_str()));
    ASSERT_TRUE(player.PlayRandom());
    int notices = 0;
    MSG msg;
    while (notices < 20 && TakeNotice(owner.m_hWnd, msg)) {
        ++notices;
        EXPECT_EQ(static_cast<WPARAM>(MCI_NOTIFY_FAILURE), msg.wParam);
        player.OnPieceFailed(msg.wParam, msg.lParam);
    }
    ASSERT_TRUE(WaitIdle(player));
    // The piece asked for and three more tries; the last failure starts nothing.
    EXPECT_EQ(1 + CMusicPlayer::kMaxFailedStarts, notices);
    EXPECT_EQ(static_cast<size_t>(1 + CMusicPlayer::kMaxFailedStarts), dev->Calls().size());
    EXPECT_FALSE(player.OnPieceFailed(MCI_NOTIFY_FAILURE, -1)) << "a notice of an old command";

    // Asked for again, the music tries afresh; a failure notice of the sequencer for the piece
    // that plays tries another, one for a piece no longer playing does nothing.
    dev->failOpen = false;
    dev->Clear();
    ASSERT_TRUE(player.PlayRandom());
    ASSERT_TRUE(WaitIdle(player));   // device 7 plays
    EXPECT_FALSE(player.OnPieceFailed(MCI_NOTIFY_FAILURE, 3));
    EXPECT_FALSE(player.OnPieceFailed(MCI_NOTIFY_SUPERSEDED, 7));
    EXPECT_TRUE(player.OnPieceFailed(MCI_NOTIFY_FAILURE, 7));
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_EQ((Calls{"open " + piece, "play 7", "stop 7", "close 7", "open " + piece, "play 8"}), dev->Calls());
    EXPECT_FALSE(TakeNotice(owner.m_hWnd, msg, 200)) << "pieces that start post nothing";
    player.Shutdown();
    owner.DestroyWindow();
}
