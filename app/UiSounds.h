// The nine interface sounds, played by CTypingApp::PlayUiSound from the skin's sound paths.
#pragma once

enum UiSoundId {
    UISOUND_ICONBUTTON_HOVER = 0,
    UISOUND_RESULT_BAD = 1,
    UISOUND_RESULT_GOOD = 2,
    UISOUND_RESULT_VERYGOOD = 3,
    UISOUND_WINDOW_EXPAND = 4,
    UISOUND_WINDOW_COLLECT = 5,
    UISOUND_MENU_EXPAND = 6,
    UISOUND_CLIP_PAGE = 7,
    UISOUND_STRIKE = 8,
    UISOUND_COUNT = 9,
};

// The file of a sound id as the current skin names it ("" when none); NULL for an id out of range.
const char* UiSoundPath(int id);
