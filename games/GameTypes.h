// What every typing game shares below its window: the object and kind records, the run states,
// and the three services a game's state machine is given (clock, random source, and the sink of
// its sounds and of the calls back to the desk), so that a test can drive a game without a window.
#pragma once
#include <windows.h>
#include <cstdint>

enum GameState { GAME_READY = 0, GAME_RUNNING = 1, GAME_STOPPED = 2 };

enum {
    GAME_MAX_OBJECTS = 100,
    GAME_MAX_KINDS = 8,
    GAME_LEVEL_MAX = 4,
    GAME_MISSES_TO_END = 6,       // the sixth miss ends the games that count lives
    IDT_GAMETICK = 4096,
};

// One object of the alien, balloon, rescue and hit-rats games.
struct GameObject {
    int32_t id;
    BYTE state;
    int32_t x, y;          // top-left in scene pixels
    BYTE kind;             // index into the kind table
    BYTE frame;            // current sprite frame
    BYTE frameWidth, frameHeight;
    int32_t moveTime;      // tick time of the last movement step (hit rats: hole and direction; balloon: colour)
    int32_t frameTime;     // tick time of the last frame step
    int32_t textPos;       // the object's character in the text
    int32_t spawnTime;     // clock time when it appeared
    int32_t user[3];       // the game's own use
};

// One kind of object: its sprite frames and motion.
struct GameObjectKind {
    int32_t id;
    HBITMAP sprite;
    HBITMAP mask;
    int32_t firstFrame, lastFrame;
    int32_t frameWidth, frameHeight;
    int32_t frameInterval;   // ms between frames
    int32_t holdTime;        // ms shown on the first frame before the others follow
    int32_t dx, dy;          // pixels per step
    int32_t letterLeft, letterTop, letterRight, letterBottom;   // relative to the object
    COLORREF letterColor;
    int32_t points;
};
static_assert(sizeof(GameObjectKind) == 17 * 4, "a kind is 17 words");

// Where a frame of a sheet lies: column f mod frames-per-row, row f div frames-per-row.
inline POINT SheetFramePos(int frame, int framesPerRow, int frameWidth, int frameHeight)
{
    if (framesPerRow <= 0) framesPerRow = 1;
    POINT p = {(frame % framesPerRow) * frameWidth, (frame / framesPerRow) * frameHeight};
    return p;
}

// The game's clock: milliseconds of the tick counter, and the calendar time in seconds that seeds
// the random source.
class IGameClock {
public:
    virtual ~IGameClock() = default;
    virtual DWORD Ticks() = 0;
    virtual unsigned Seconds() = 0;
};

// The game's random source, in the manner of srand/rand: Next gives 0..32767.
class IGameRandom {
public:
    virtual ~IGameRandom() = default;
    virtual void Seed(unsigned seed) = 0;
    virtual int Next() = 0;
};

// What a game tells the world: sounds by the game's own codes, and the two calls to the desk.
class IGameEvents {
public:
    virtual ~IGameEvents() = default;
    virtual void PlayGameSound(int code) = 0;
    virtual void ChargeMissDelay(int textPos, int milliseconds) = 0;
    // Raised from inside the game's tick; the receiver must not end the game before the tick
    // has returned.
    virtual void GameOver() = 0;
};

// The system clock: GetTickCount and time().
class CSystemGameClock : public IGameClock {
public:
    DWORD Ticks() override;
    unsigned Seconds() override;
};

// The linear congruential generator of the C runtime's rand(), so that a seed gives the same
// sequence everywhere.
class CGameRandom : public IGameRandom {
public:
    void Seed(unsigned seed) override { m_state = seed; }
    int Next() override
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    unsigned m_state = 1;
};
