// CMusicPlayer: background MIDI music. The sequencer's calls can block, so a worker thread drives
// the device; the UI thread hands it one command at a time through a command block and the named
// auto-reset event "PLAY_MUSIC". Another copy of the program shares that event and may take a
// wake-up, so the worker also looks for a command at short intervals.
#pragma once
#include "../framework/KlString.h"
#include "../framework/Wnd.h"
#include <windows.h>
#include <vector>

// Values of the command word.
enum MusicCommand {
    MUSIC_IDLE = 0,     // the worker has finished the last command and none is waiting
    MUSIC_PLAY = 1,     // play the path, notifying the window at its end
    MUSIC_STOP = 2,
    MUSIC_QUIT = 99,
};

// The device the worker drives: the MCI sequencer in the program, a stand-in in tests.
class CMusicDevice {
public:
    virtual ~CMusicDevice() = default;
    // Opens the file; the device id, or 0 when it does not open.
    virtual UINT Open(const char* path) = 0;
    // Starts playing with an end notification (MM_MCINOTIFY) to the window; FALSE on failure.
    virtual BOOL Play(UINT device, HWND notify) = 0;
    virtual void Stop(UINT device) = 0;
    virtual void Close(UINT device, BOOL wait) = 0;
};

// The MCI sequencer device.
class CMciSequencer : public CMusicDevice {
public:
    UINT Open(const char* path) override;
    BOOL Play(UINT device, HWND notify) override;
    void Stop(UINT device) override;
    void Close(UINT device, BOOL wait) override;
};

// Shared by the UI thread and the worker. The UI thread writes a command under the lock; the
// worker takes a consistent copy under the lock, so a command written while the worker is still
// busy waits whole for its turn instead of being mixed into the one being carried out.
struct MusicCommandBlock {
    HANDLE event = nullptr;
    char path[MAX_PATH] = "";
    HWND notify = nullptr;
    volatile LONG command = MUSIC_IDLE;   // MUSIC_IDLE only when nothing is running or waiting
    volatile LONG pending = FALSE;        // a command is written and not taken yet
    volatile LONG playingDevice = 0;      // the device id of the piece that plays, 0 none
    LONG serial = 0;                      // of the play command written last
    CRITICAL_SECTION lock;
    CMusicDevice* device = nullptr;
};

class CMusicPlayer {
public:
    // device: what the worker drives; NULL = the MCI sequencer. The player owns it.
    // eventName: the named event; NULL = "PLAY_MUSIC".
    explicit CMusicPlayer(CMusicDevice* device = nullptr, const char* eventName = nullptr);
    virtual ~CMusicPlayer();
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    // Appends the short path of every folder\bk*.mid to the folder playlist.
    void ScanFolder(const char* folder);
    // Appends the file when it exists, else the program folder's music\name when that exists.
    BOOL AddGameTrack(const char* name);
    void ClearGamePlaylist();
    // A random piece of the game playlist, or of the folder playlist when that is empty.
    BOOL PlayRandom();
    BOOL Stop();
    // Tells the worker to quit; ends it by force when it still runs after 2 seconds.
    void Shutdown();

    // The owner's MM_MCINOTIFY: the next piece starts only when the piece that plays now ended
    // successfully (not on an abort, a failure, a superseded piece or a stale notice). TRUE
    // when a new piece was started.
    BOOL OnMciNotify(WPARAM flags, LPARAM device);
    // The owner's MM_MCINOTIFY of a failure: of the piece that plays, or (device -serial, posted
    // by the worker) of a piece that did not open or start. Another piece is tried, at most
    // kMaxFailedStarts times in a row; then the music stays silent until the next PlayRandom.
    // TRUE when another piece was started.
    enum { kMaxFailedStarts = 3 };
    BOOL OnPieceFailed(WPARAM flags, LPARAM device);

    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    const std::vector<CString>& FolderPlaylist() const { return m_folderList; }
    const std::vector<CString>& GamePlaylist() const { return m_gameList; }
    BOOL IsRunning() const { return m_hThread != nullptr; }
    // The command word (tests and diagnostics).
    LONG CommandWord() const { return m_block.command; }
    // Play and stop commands given so far (tests and diagnostics).
    int PlayCount() const { return m_nPlays; }
    int StopCount() const { return m_nStops; }

private:
    // Waits up to about 2 seconds for the worker to finish the command it has taken; FALSE when
    // it is still busy.
    BOOL WaitIdle();
    void PostCommand(LONG command, const char* path, HWND notify);
    BOOL PlayPiece();
    static DWORD WINAPI WorkerMain(LPVOID param);

    std::vector<CString> m_folderList;
    std::vector<CString> m_gameList;
    CWnd* m_pOwner = nullptr;
    MusicCommandBlock m_block;
    HANDLE m_hThread = nullptr;
    CMusicDevice* m_pDevice = nullptr;
    int m_nFailedStarts = 0;   // pieces that failed since the last one asked for or ended well
    LONG m_nSerial = 0;        // of the last play command
    int m_nPlays = 0, m_nStops = 0;
};
