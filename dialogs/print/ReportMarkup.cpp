/*
 * Turns one template line into placed pieces of text, and does the text replacement that comes
 * before it. ParseMarkupLine cuts the line into segments that refer to it by byte offsets, so the
 * line must outlive the MarkupLine. LayoutMarkupLine then measures each segment through
 * MarkupMeasure and gives it a position, which keeps this code free of any device. Scanning goes
 * by whole characters, so that the second byte of a double-byte character is not taken for markup.
 */
#include "ReportMarkup.h"
#include <algorithm>
#include <cstring>

// Only the first letter counts and case matters, so "l" and "large width 20" choose the same font.
// An empty tag "<>" returns to the normal font.
int MarkupTagFont(const char* tag)
{
    switch (tag ? tag[0] : 0) {
    case 'l': return RF_LARGE;
    case 'm': return RF_MIDDLE;
    case 'b': return RF_BOLD;
    case 's': return RF_SMALL;
    default: return RF_NORMAL;
    }
}

int ParseTagWidth(const char* tag)
{
    const char* p = tag ? strstr(tag, " width") : nullptr;
    if (!p) return 0;
    // Whatever stands between the word and the digits is skipped, so " width=120" and " width 120"
    // both give 120. A minus sign is skipped too.
    p += 6;
    while (*p && (*p < '0' || *p > '9')) ++p;
    int value = 0;
    // A page is a few thousand pixels wide: more digits than that change nothing.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value < 100000) value = value * 10 + (*p - '0');
    return value;
}

bool MarkupTagRight(const char* tag) { return tag && strstr(tag, " right") != nullptr; }

namespace {

// The end of a text cut to the limit, never inside a double-byte character.
int CutText(const char* line, int start, int end)
{
    if (end - start <= MARKUP_MAX_TEXT) return end;
    // The cut falls before the first character that would pass the limit, so the result may be one
    // byte shorter than the limit.
    int i = start;
    while (i < end) {
        int n = mbcs::CharLen(line + i);
        if (i + n - start > MARKUP_MAX_TEXT) break;
        i += n;
    }
    return i;
}
}  // namespace

// In "ab<m width 50>cd" the segments are bytes 0 to 2 in the normal font and bytes 14 to 16 in the
// middle font with a fixed width of 50. A ">" outside a tag is ordinary text.
void ParseMarkupLine(const char* line, MarkupLine& out)
{
    out.count = 0;
    out.tagFonts = 0;
    out.height = out.totalWidth = 0;
    if (!line) return;
    MarkupSegment current;   // the segment being collected
    bool inTag = false;
    char tag[MARKUP_MAX_TEXT + 1];
    int tagLength = 0;
    auto close = [&](int end) {
        // Empty segments are not stored, which is why the later of two adjacent tags counts. Once
        // the table is full, further segments are dropped while scanning goes on.
        if (end <= current.start || out.count >= MARKUP_MAX_SEGMENTS) return;
        MarkupSegment& s = out.segments[out.count++];
        s = current;
        s.end = CutText(line, current.start, end);
    };
    int i = 0;
    while (line[i]) {
        const int n = mbcs::CharLen(line + i);
        const char ch = line[i];
        if (inTag) {
            if (ch == '>') {
                tag[tagLength] = '\0';
                inTag = false;
                current = MarkupSegment();
                current.start = i + 1;
                current.font = MarkupTagFont(tag);
                current.fixedWidth = ParseTagWidth(tag);
                current.right = MarkupTagRight(tag);
                // The font is noted even if no text follows the tag, so an empty tag can still
                // raise the line's height.
                out.tagFonts |= 1u << current.font;
            } else {
                // A tag that is too long loses its end but is still scanned up to its ">".
                for (int k = 0; k < n && tagLength < MARKUP_MAX_TEXT; ++k) tag[tagLength++] = line[i + k];
            }
        } else if (ch == '<') {
            close(i);
            inTag = true;
            tagLength = 0;
        }
        i += n;
    }
    if (!inTag) close(i);
}

void LayoutMarkupLine(const char* line, int align, int leftX, int rightX, int y, MarkupMeasure& measure,
                      MarkupLine& out)
{
    ParseMarkupLine(line, out);
    int height = measure.LineHeight(RF_NORMAL);
    for (int f = 0; f < RF_COUNT; ++f)
        if (out.tagFonts & (1u << f)) height = std::max(height, measure.LineHeight(f));
    out.height = height;
    int total = 0;
    for (int k = 0; k < out.count; ++k) {
        MarkupSegment& s = out.segments[k];
        SIZE size = measure.TextSize(s.font, line + s.start, s.end - s.start);
        s.height = size.cy;
        s.width = s.fixedWidth ? s.fixedWidth : size.cx;
        total += size.cx;
    }
    out.totalWidth = total;
    int x = leftX;
    // With margins at 94 and 700 and a total of 200, a centred line starts at 94 + (606 - 200) / 2
    // = 297.
    if (align == 1) x = leftX + (rightX - leftX - total) / 2;
    else if (align == 2) x = rightX - total;
    for (int k = 0; k < out.count; ++k) {
        MarkupSegment& s = out.segments[k];
        // Segments of different fonts share the bottom edge of the line: at y 100 and height 30, a
        // font 14 high starts at 116.
        s.top = y + height - measure.LineHeight(s.font);
        // On an earlier segment the right flag has no effect; it is placed in sequence like the
        // others.
        if (s.right && k == out.count - 1) {
            s.x = rightX - s.width;
        } else {
            s.x = x;
            x += s.width;
        }
    }
}

int MeasureFontOfLine(const char* line)
{
    if (!line) return RF_NORMAL;
    // The first match wins, so the order should run from the tallest font to the lowest for the
    // measured height to agree with LayoutMarkupLine. Rule lines hold no tag and count as one
    // normal line, just as they are drawn.
    static const struct { const char* tag; int font; } order[] = {
        {"<l", RF_LARGE}, {"<m", RF_MIDDLE}, {"<b", RF_BOLD}, {"<s", RF_SMALL}};
    for (const auto& o : order)
        if (strstr(line, o.tag)) return o.font;
    return RF_NORMAL;
}

int RuleOfLine(const char* line)
{
    // The whole line must match; one added space makes it ordinary text.
    if (!line) return RULE_NONE;
    if (strcmp(line, "%THICK_LINE%") == 0) return RULE_THICK;
    if (strcmp(line, "%LINE%") == 0) return RULE_THIN;
    return RULE_NONE;
}

CString ExpandEscapes(const CString& text)
{
    std::string out;
    const char* p = text;
    out.reserve(text.GetLength());
    while (*p) {
        const int n = mbcs::CharLen(p);
        // The length test matters because a backslash can be the second byte of a double-byte
        // character. Other sequences stay as they are, and a doubled backslash is not special: its
        // second one still forms an escape with a following n.
        if (n == 1 && p[0] == '\\' && (p[1] == 'n' || p[1] == 't')) {
            out += p[1] == 'n' ? '\n' : '\t';
            p += 2;
            continue;
        }
        out.append(p, n);
        p += n;
    }
    return CString(out);
}

CString ReplacePlaceholders(const CString& text, const Placeholder* values, int count)
{
    std::string out;
    const char* p = text;
    out.reserve(text.GetLength());
    while (*p) {
        if (*p == '%') {
            const Placeholder* hit = nullptr;
            // The first match in table order wins. Names must be non-empty and start with a
            // percent sign, since the search runs only at one and moves on by the name's length.
            for (int i = 0; i < count && !hit; ++i) {
                const size_t n = strlen(values[i].name);
                if (strncmp(p, values[i].name, n) == 0) hit = &values[i];
            }
            if (hit) {
                out += hit->value.str();
                p += strlen(hit->name);
                continue;
            }
        }
        const int n = mbcs::CharLen(p);
        out.append(p, n);
        p += n;
    }
    return CString(out);
}
