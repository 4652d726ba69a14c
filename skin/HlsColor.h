// Integer RGB/HLS conversion on a 0..360 scale and the colour-shift rule that recolours the look.
// Every division truncates toward zero; the round trip is not exact (0xC0C0C0 comes back as
// 0xBFBFBF), and callers rely on that being the same everywhere.
#pragma once
#include <windows.h>

enum { HLSMAX = 360, RGBMAX = 255, HLS_UNDEFINED_HUE = 240 };

struct HlsTriple {
    int hue;         // 0..360; every grey reports 240
    int lightness;   // 0..360
    int saturation;  // 0..360
};

// The shift a user chooses: hue -180..180, lightness and saturation -100..100.
struct HlsShift {
    int hue;
    int light;
    int sat;
};

HlsTriple RGBtoHLS(COLORREF color);
int HueToRGB(int n1, int n2, int hue);
COLORREF HLStoRGB(int hue, int lightness, int saturation);
inline COLORREF HLStoRGB(const HlsTriple& t) { return HLStoRGB(t.hue, t.lightness, t.saturation); }

// Pushes each component toward its top or bottom end in proportion to the room left; the hue is
// not rotated. Shared by the skin object and the preview pages.
HlsTriple ApplyHLSShift(const HlsTriple& in, const HlsShift& shift);
// The shift clamped to its ranges.
HlsShift ClampHLSShift(int hue, int light, int sat);
// RGBtoHLS, the shift, HLStoRGB.
COLORREF ShiftColor(COLORREF color, const HlsShift& shift);
// Passes every entry of a colour table (blue, green, red order) through the shift.
void ShiftColorTable(RGBQUAD* table, int count, const HlsShift& shift);
