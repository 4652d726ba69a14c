/*
 * Recolours single colours and palettes by going from RGB to hue, lightness and saturation,
 * shifting these, and going back. ShiftColor chains the three steps and ShiftColorTable applies it
 * entry by entry. The arithmetic is in integers, with half the divisor added in places to round,
 * so reordering a multiplication and a division changes results.
 */
#include "HlsColor.h"
#include <algorithm>

HlsTriple RGBtoHLS(COLORREF color)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int sum = mx + mn;
    HlsTriple out{};
    out.lightness = (sum * HLSMAX + RGBMAX) / (2 * RGBMAX);
    if (mx == mn) {
        out.saturation = 0;
        // A grey has no hue, and diff would be a zero divisor below. Since 240 is also the hue of
        // pure blue, a positive saturation shift alone tints greys blue.
        out.hue = HLS_UNDEFINED_HUE;
        return out;
    }
    const int diff = mx - mn;
    if (out.lightness <= HLSMAX / 2) {
        out.saturation = (sum / 2 + diff * HLSMAX) / sum;
    } else {
        const int d = 2 * RGBMAX - sum;
        out.saturation = (d / 2 + diff * HLSMAX) / d;
    }
    const int half = diff / 2;
    const int rd = (half + (mx - r) * (HLSMAX / 6)) / diff;
    const int gd = (half + (mx - g) * (HLSMAX / 6)) / diff;
    const int bd = (half + (mx - b) * (HLSMAX / 6)) / diff;
    int hue;
    if (r == mx) hue = bd - gd;
    else if (g == mx) hue = rd - bd + HLSMAX / 3;
    else hue = gd - rd + 2 * HLSMAX / 3;
    // Red 255, green 0, blue 128 gives bd 30 and gd 60, hence -30, which wraps to 330.
    if (hue < 0) hue += HLSMAX;
    if (hue > HLSMAX) hue -= HLSMAX;
    out.hue = hue;
    return out;
}

int HueToRGB(int n1, int n2, int hue)
{
    if (hue < 0) hue += HLSMAX;
    if (hue > HLSMAX) hue -= HLSMAX;
    if (hue < HLSMAX / 6) return n1 + ((n2 - n1) * hue + HLSMAX / 12) / (HLSMAX / 6);
    if (hue < HLSMAX / 2) return n2;
    if (hue >= HLSMAX * 2 / 3) return n1;
    return n1 + ((n2 - n1) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6);
}

COLORREF HLStoRGB(int hue, int lightness, int saturation)
{
    if (saturation == 0) {
        const BYTE grey = static_cast<BYTE>(lightness * RGBMAX / HLSMAX);
        return RGB(grey, grey, grey);
    }
    int m2;
    if (lightness <= HLSMAX / 2)
        m2 = (lightness * (saturation + HLSMAX) + HLSMAX / 2) / HLSMAX;
    else
        m2 = lightness + saturation - (lightness * saturation + HLSMAX / 2) / HLSMAX;
    // m1 and m2 are the lowest and highest channel levels, lying evenly around the lightness;
    // HueToRGB picks a level between them.
    const int m1 = 2 * lightness - m2;
    auto channel = [&](int h) {
        return static_cast<BYTE>((HueToRGB(m1, m2, h) * RGBMAX + HLSMAX / 2) / HLSMAX);
    };
    return RGB(channel(hue + HLSMAX / 3), channel(hue), channel(hue - HLSMAX / 3));
}

HlsTriple ApplyHLSShift(const HlsTriple& in, const HlsShift& s)
{
    HlsTriple out;
    // Hue 120 moves to 240 with a shift of 90 and to 60 with -90. The shift must already lie
    // within ClampHLSShift's ranges, or the result can leave 0..360.
    out.hue = s.hue > 0 ? in.hue + (HLSMAX - in.hue) * s.hue / 180 : in.hue + s.hue * in.hue / 180;
    out.lightness = s.light > 0 ? in.lightness + s.light * (HLSMAX - in.lightness) / 100
                                : in.lightness + s.light * in.lightness / 100;
    out.saturation = s.sat > 0 ? in.saturation + (HLSMAX - in.saturation) * s.sat / 100
                               : in.saturation + s.sat * in.saturation / 100;
    return out;
}

HlsShift ClampHLSShift(int hue, int light, int sat)
{
    return HlsShift{std::clamp(hue, -180, 180), std::clamp(light, -100, 100), std::clamp(sat, -100, 100)};
}

COLORREF ShiftColor(COLORREF color, const HlsShift& shift)
{
    return HLStoRGB(ApplyHLSShift(RGBtoHLS(color), shift));
}

void ShiftColorTable(RGBQUAD* table, int count, const HlsShift& shift)
{
    for (int i = 0; i < count; ++i) {
        COLORREF c = ShiftColor(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue), shift);
        table[i].rgbRed = GetRValue(c);
        table[i].rgbGreen = GetGValue(c);
        table[i].rgbBlue = GetBValue(c);
    }
}
