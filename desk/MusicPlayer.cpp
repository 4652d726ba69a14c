#include "MusicPlayer.h"
#include "../app/PathHelpers.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <io.h>
#include <mmsystem.h>

// ---- the MCI sequencer --------------------------------------------------------------------

UINT CMciSequencer::Open(const char* path)
{
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = path;
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0)
        return 0;
    return open.wDeviceID;
}

BOOL CMciSequencer::Play(UINT device, HWND notify)
{
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(notify);
    return mciSendCommandA(device, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)) == 0;
}

void CMciSequencer::Stop(UINT device)
{
    mciSendCommandA(device, MCI_STOP, 0, 0);
}

void CMciSequencer::Close(UINT device, BOOL wait)
{
    mciSendCommandA(device, MCI_CLOSE, wait ? MCI_WAIT : 0, 0);
}

// ---- the player ---------------------------------------------------------------------------

CMusicPlayer::CMusicPlayer(CMusicDevice* device, const char* eventName)
    : m_pDevice(device ? device : new CMciSequencer)
{
    InitializeCriticalSection(&m_block.lock);
    m_block.device = m_pDevice;
    m_block.event = CreateEventA(nullptr, FALSE, FALSE, eventName ? eventName : "PLAY_MUSIC");
    if (m_block.event) {
        m_hThread = CreateThread(nullptr, 0, WorkerMain, &m_block, 0, nullptr);
        if (!m_hThread) {
            CloseHandle(m_block.event);
            m_block.event = nullptr;
        }
    }
}

CMusicPlayer::~CMusicPlayer()
{
    Shutdown();
    m_folderList.clear();
    m_gameList.clear();
    delete m_pDevice;
    m_pDevice = nullptr;
    DeleteCriticalSection(&m_block.lock);
}

void CMusicPlayer::ScanFolder(const char* folder)
{
    if (!folder) return;
    CString dir(folder);
    _finddata_t data;
    intptr_t h = _findfirst(dir + "\\bk*.mid", &data);
    if (h == -1) return;
    do {
        if (data.attrib & _A_SUBDIR) continue;
        CString full = dir + "\\" + data.name;
        char shortPath[MAX_PATH] = "";
        DWORD n = GetShortPathNameA(full, shortPath, sizeof shortPath);
        m_folderList.push_back(n > 0 && n < sizeof shortPath ? CString(shortPath) : full);
    } while (_findnext(h, &data) == 0);
    _findclose(h);
}

BOOL CMusicPlayer::AddGameTrack(const char* name)
{
    if (!name || !*name) return FALSE;
    if (FileExists(name)) {
        m_gameList.push_back(name);
        return TRUE;
    }
    CString folder;
    GetProgramFolder(folder);
    CString inMusic = folder + "music\\" + name;
    if (FileExists(inMusic)) {
        m_gameList.push_back(inMusic);
        return TRUE;
    }
    return FALSE;
}

void CMusicPlayer::ClearGamePlaylist()
{
    m_gameList.clear();
}

namespace {
// How often the worker looks for a command without a wake-up: the named event is shared with
// every other copy of the program, whose worker may take this one's wake-up.
const DWORD kWorkerPollMs = 100;

// The worker is carrying out a command it has taken. A command written and not taken yet is
// not waited for: the next command simply replaces it.
bool WorkerBusy(const MusicCommandBlock& block)
{
    return block.command != MUSIC_IDLE && !block.pending;
}
}

BOOL CMusicPlayer::WaitIdle()
{
    for (int i = 0; i < 200 && WorkerBusy(m_block); ++i) Sleep(10);
    return !WorkerBusy(m_block);
}

void CMusicPlayer::PostCommand(LONG command, const char* path, HWND notify)
{
    EnterCriticalSection(&m_block.lock);
    // A quit already waiting is never replaced; otherwise the newest wish replaces a command the
    // busy worker has not taken yet (never the one it is carrying out).
    if (!(m_block.pending && m_block.command == MUSIC_QUIT)) {
        lstrcpynA(m_block.path, path ? path : "", MAX_PATH);
        m_block.notify = notify;
        m_block.command = command;
        if (command == MUSIC_PLAY) m_block.serial = ++m_nSerial;
        m_block.pending = TRUE;
    }
    LeaveCriticalSection(&m_block.lock);
    SetEvent(m_block.event);
}

BOOL CMusicPlayer::PlayRandom()
{
    m_nFailedStarts = 0;
    return PlayPiece();
}

BOOL CMusicPlayer::PlayPiece()
{
    if (!m_block.event) return FALSE;
    const std::vector<CString>& list = m_gameList.empty() ? m_folderList : m_gameList;
    if (list.empty()) return FALSE;
    srand(static_cast<unsigned>(time(nullptr)));
    const CString& path = list[rand() % list.size()];
    WaitIdle();
    PostCommand(MUSIC_PLAY, path, m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr);
    ++m_nPlays;
    return TRUE;
}

BOOL CMusicPlayer::Stop()
{
    if (!m_block.event) return FALSE;
    WaitIdle();
    PostCommand(MUSIC_STOP, nullptr, nullptr);
    ++m_nStops;
    return TRUE;
}

BOOL CMusicPlayer::OnMciNotify(WPARAM flags, LPARAM device)
{
    if (flags != MCI_NOTIFY_SUCCESSFUL) return FALSE;
    if (m_block.playingDevice == 0 || static_cast<LONG>(device) != m_block.playingDevice) return FALSE;
    return PlayRandom();
}

BOOL CMusicPlayer::OnPieceFailed(WPARAM flags, LPARAM device)
{
    if (flags != MCI_NOTIFY_FAILURE) return FALSE;
    const LONG id = static_cast<LONG>(device);
    // A notice of a piece that something newer has replaced is old news.
    const BOOL current = id > 0 ? id == m_block.playingDevice : id < 0 && -id == m_nSerial;
    if (!current) return FALSE;
    if (++m_nFailedStarts > kMaxFailedStarts) return FALSE;
    return PlayPiece();
}

void CMusicPlayer::Shutdown()
{
    if (!m_hThread) return;
    PostCommand(MUSIC_QUIT, nullptr, nullptr);
    BOOL forced = FALSE;
    if (WaitForSingleObject(m_hThread, 2000) == WAIT_TIMEOUT) {
        DWORD code = 0;
        if (GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE) {
            TerminateThread(m_hThread, 0);
            WaitForSingleObject(m_hThread, 1000);
            forced = TRUE;
        }
    }
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    if (m_block.event) CloseHandle(m_block.event);
    m_block.event = nullptr;
    // A worker ended by force may have died holding the lock: give the lock a fresh start.
    if (forced) InitializeCriticalSection(&m_block.lock);
}

DWORD WINAPI CMusicPlayer::WorkerMain(LPVOID param)
{
    MusicCommandBlock& block = *static_cast<MusicCommandBlock*>(param);
    UINT open = 0;
    for (;;) {
        // Woken or not, a command written meanwhile is taken.
        WaitForSingleObject(block.event, kWorkerPollMs);

        EnterCriticalSection(&block.lock);
        if (!block.pending) {           // no command (a time-out, or another process's wake-up)
            LeaveCriticalSection(&block.lock);
            continue;
        }
        LONG command = block.command;
        char path[MAX_PATH];
        lstrcpynA(path, block.path, MAX_PATH);
        HWND notify = block.notify;
        const LONG serial = block.serial;
        block.pending = FALSE;
        LeaveCriticalSection(&block.lock);

        switch (command) {
        case MUSIC_PLAY:
            if (open) {
                block.playingDevice = 0;
                block.device->Stop(open);
                block.device->Close(open, FALSE);
                open = 0;
            }
            open = block.device->Open(path);
            // The end notice of a very short piece can arrive before Play returns: the device
            // counts as the playing one from the start.
            block.playingDevice = static_cast<LONG>(open);
            if (open && !block.device->Play(open, notify)) {
                block.playingDevice = 0;
                block.device->Close(open, FALSE);
                open = 0;
            }
            // A piece that did not start is told to the owner as a failure of its own.
            if (!open && notify) PostMessageA(notify, MM_MCINOTIFY, MCI_NOTIFY_FAILURE, -serial);
            break;
        case MUSIC_STOP:
            if (open) {
                block.playingDevice = 0;
                block.device->Stop(open);
                block.device->Close(open, FALSE);
                open = 0;
            }
            break;
        case MUSIC_QUIT:
            if (open) {
                block.playingDevice = 0;
                block.device->Close(open, TRUE);
                open = 0;
            }
            break;
        default:
            break;
        }

        EnterCriticalSection(&block.lock);
        if (!block.pending) block.command = MUSIC_IDLE;
        bool quit = command == MUSIC_QUIT;
        LeaveCriticalSection(&block.lock);
        if (quit) break;
    }
    return 0;
}
