// CGameModel: the state machine every typing game shares, apart from its window. It holds the
// practice text (kept, not copied), the object and kind tables, score and counters, levels,
// the run state and the pause flag; a game derives from it with its spawning, motion, hit and
// miss rules. Time comes from the injected clock, randomness from the injected source, and
// sounds and desk calls go to the injected event sink; CGameWnd gives the real ones.
#pragma once
#include "GameTypes.h"

class CGameModel {
public:
    CGameModel();
    virtual ~CGameModel() = default;
    CGameModel(const CGameModel&) = delete;
    CGameModel& operator=(const CGameModel&) = delete;

    // The services; none may be NULL once the game runs. The model does not own them.
    void SetServices(IGameClock* clock, IGameRandom* random, IGameEvents* events);

    // --- the operations of a game's life ---
    // Builds the kind table once (the window fills in the bitmaps) and marks the sprites loaded.
    virtual BOOL BuildKinds() = 0;
    // State running; the random source seeded with the time.
    virtual void Start();
    // Stores the pause flag.
    virtual void SetPaused(BOOL pause);
    // Stores the scene size (positive sizes only are given).
    virtual void Resize(int cx, int cy);
    virtual void SetSpeedLevel(int level);
    virtual void SetDensityLevel(int level);
    // Advances the game by the time the clock shows; TRUE when the scene changed.
    virtual BOOL Tick() = 0;
    virtual WCHAR GetExpectedChar(int index) const = 0;
    // TRUE when the game took the character; *textPos then holds the matched position or -1.
    virtual BOOL OnTypedChar(WCHAR ch, int* textPos) = 0;
    virtual int GetObjectCount() const { return m_nObjects; }

    // Score, object count and error count 0, state ready, not paused. A game whose objects hold
    // places of the scene lets go of them here.
    virtual void Reset();
    void Stop() { m_nState = GAME_STOPPED; }
    void SetText(const WCHAR* text, int length);
    // Removes record i, moving the later ones down; an index at or past the count changes nothing.
    void RemoveObject(int index);
    // The character at a text position, 0 outside the text.
    WCHAR TextAt(int pos) const { return (m_pText && pos >= 0 && pos < m_nTextLength) ? m_pText[pos] : 0; }
    BOOL IsRunning() const { return m_nState == GAME_RUNNING; }
    // Running and not yet over: once the sixth miss has been reported nothing more is missed,
    // hit or spawned, though the desk ends the game only when the posted game over arrives.
    BOOL IsPlaying() const { return IsRunning() && !m_bGameOverRaised; }
    // The game clock's time, for painters.
    DWORD ClockNow() const { return m_pClock ? m_pClock->Ticks() : GetTickCount(); }

    // --- shared state ---
    GameObject m_objects[GAME_MAX_OBJECTS];
    GameObjectKind m_kinds[GAME_MAX_KINDS];
    int m_nKinds = 0;
    BOOL m_bInTick = FALSE;
    const WCHAR* m_pText = nullptr;
    int m_nTextLength = 0;
    int m_nNextPos = 0;
    BOOL m_bStrictOrder = FALSE;
    BOOL m_bAcceptWrongKeys = FALSE;
    int m_nWidth = 0, m_nHeight = 0;
    BOOL m_bSoundOn = TRUE;
    BOOL m_bPaused = FALSE;
    int m_nState = GAME_READY;
    BOOL m_bSpritesLoaded = FALSE;
    int m_nScore = 0;
    int m_nObjects = 0;
    int m_nErrors = 0;
    BOOL m_bAutoAdjust = TRUE;
    int m_nDensityLevel = 2;
    int m_nSpeedLevel = 2;
    BOOL m_bWordMode = FALSE;

protected:
    DWORD Now() const { return m_pClock->Ticks(); }
    // Seeds the random source with the calendar time.
    void SeedWithTime() { m_pRandom->Seed(m_pClock->Seconds()); }
    int Rand() { return m_pRandom->Next(); }
    void Sound(int code) { if (m_bSoundOn) m_pEvents->PlayGameSound(code); }
    void ChargeMiss(int textPos, int ms) { m_pEvents->ChargeMissDelay(textPos, ms); }
    // Tells the sink once per game, when the miss counter has reached the end.
    void RaiseGameOverAt(int misses);
    // Sets an object to a kind's first frame, with its frame size.
    void SetKind(GameObject& obj, int kind, DWORD now);
    // Fills a kind record.
    void DefineKind(int index, int first, int last, int w, int h, int interval, int hold, int dx, int dy,
                    int left, int top, int right, int bottom, COLORREF color, int points);
    // Adds the paused time to every object's spawn time (resume after a pause only).
    void ShiftSpawnTimes(int ms);
    static int ClampLevel(int level) { return level < 0 ? 0 : (level > GAME_LEVEL_MAX ? GAME_LEVEL_MAX : level); }
    static int Elapsed(DWORD now, int32_t then) { return static_cast<int>(now - static_cast<DWORD>(then)); }

    IGameClock* m_pClock = nullptr;
    IGameRandom* m_pRandom = nullptr;
    IGameEvents* m_pEvents = nullptr;
    BOOL m_bGameOverRaised = FALSE;
};

// The pause bookkeeping of the games that shift their spawn times on resume: the first pause
// keeps its start, a resume without a pause adds nothing.
class CPauseSpan {
public:
    void Reset() { m_start = 0; m_active = FALSE; }
    void Pause(DWORD now) { if (!m_active) { m_start = now; m_active = TRUE; } }
    // The paused time, 0 when not paused.
    int Resume(DWORD now)
    {
        if (!m_active) return 0;
        m_active = FALSE;
        return static_cast<int>(now - m_start);
    }
    DWORD Start() const { return m_active ? m_start : 0; }

private:
    DWORD m_start = 0;
    BOOL m_active = FALSE;
};
