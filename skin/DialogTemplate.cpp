/*
 * Turns the bytes of a dialog template into a TemplateInfo, and builds a copy of a template with
 * another font. Both layouts go through one bounded reader, whose failure flag stays set, so the
 * parser reads straight on and reports the outcome at the end. The rewrite relies on the offsets
 * and sizes the parse recorded: it copies the header up to the font, writes a new font block and
 * appends the items' raw bytes.
 */
#include "DialogTemplate.h"
#include <cstring>

namespace {
// A bounded reader over the template bytes.
class Reader {
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    size_t pos() const { return m_pos; }
    // Rounds up to a multiple of 4 counted from the template's start: 45 becomes 48, 48 stays.
    void align4() { m_pos = (m_pos + 3) & ~static_cast<size_t>(3); }
    template <class T> T get()
    {
        T v{};
        // A read past the end yields zero and parks the position at the end, so later non-empty
        // reads fail too.
        if (m_pos + sizeof v > m_size) { m_ok = false; m_pos = m_size; return v; }
        memcpy(&v, m_data + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }
    std::wstring wstr()
    {
        std::wstring s;
        for (;;) {
            WORD c = get<WORD>();
            if (!m_ok || c == 0) break;
            s += static_cast<wchar_t>(c);
        }
        return s;
    }
    TemplateName name()
    {
        TemplateName n;
        // The first word decides the form: 0 is an absent name, 0xFFFF announces an ordinal, and
        // anything else is already the first character of the text.
        WORD first = get<WORD>();
        if (!m_ok || first == 0) return n;
        if (first == 0xFFFF) { n.isOrdinal = true; n.ordinal = get<WORD>(); return n; }
        n.text += static_cast<wchar_t>(first);
        n.text += wstr();
        return n;
    }
    void skip(size_t n)
    {
        if (m_pos + n > m_size) { m_ok = false; m_pos = m_size; return; }
        m_pos += n;
    }
    const BYTE* at(size_t p) const { return m_data + p; }
private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

void PutWord(std::vector<BYTE>& out, WORD w) { out.push_back(LOBYTE(w)); out.push_back(HIBYTE(w)); }
void PutString(std::vector<BYTE>& out, const wchar_t* s)
{
    for (; *s; ++s) PutWord(out, static_cast<WORD>(*s));
    PutWord(out, 0);
}
void PadTo4(std::vector<BYTE>& out) { while (out.size() % 4) out.push_back(0); }
}

BOOL ParseDialogTemplate(const BYTE* data, size_t maxSize, TemplateInfo& out)
{
    out = TemplateInfo{};
    if (!data) return FALSE;
    Reader r(data, maxSize);
    WORD cdit;
    if (r.get<WORD>() == 1 && r.get<WORD>() == 0xFFFF) {
        out.extended = true;
        out.helpId = r.get<DWORD>();
        out.exStyle = r.get<DWORD>();
        out.style = r.get<DWORD>();
    } else {
        // The words tested above belong to the style of a plain template, so reading restarts at
        // the beginning.
        r = Reader(data, maxSize);
        out.style = r.get<DWORD>();
        out.exStyle = r.get<DWORD>();
    }
    cdit = r.get<WORD>();
    out.x = r.get<short>(); out.y = r.get<short>();
    out.cx = r.get<short>(); out.cy = r.get<short>();
    out.menu = r.name();
    out.className = r.name();
    out.title = r.name();
    out.fontOffset = r.pos();
    // Only DS_SETFONT says a font block follows (DS_FIXEDSYS alone does not).
    if (out.style & DS_SETFONT) {
        out.hasFont = true;
        out.pointSize = r.get<WORD>();
        if (out.extended) {
            out.weight = r.get<WORD>();
            out.italic = r.get<BYTE>();
            out.charSet = r.get<BYTE>();
        }
        out.face = r.wstr();
    }
    out.headerEnd = r.pos();
    // Checking ok() here keeps a cut template with a large item count from filling the list with
    // empty items.
    for (WORD i = 0; i < cdit && r.ok(); ++i) {
        r.align4();
        TemplateItem item;
        item.offset = r.pos();
        if (out.extended) {
            item.helpId = r.get<DWORD>();
            item.exStyle = r.get<DWORD>();
            item.style = r.get<DWORD>();
        } else {
            item.style = r.get<DWORD>();
            item.exStyle = r.get<DWORD>();
        }
        item.x = r.get<short>(); item.y = r.get<short>();
        item.cx = r.get<short>(); item.cy = r.get<short>();
        item.id = out.extended ? r.get<DWORD>() : r.get<WORD>();
        item.className = r.name();
        item.title = r.name();
        WORD extra = r.get<WORD>();
        size_t extraAt = r.pos();
        r.skip(extra);
        // The bytes are touched only after skip() has proved that they lie inside the template.
        if (r.ok()) item.creationData.assign(r.at(extraAt), r.at(extraAt) + extra);
        item.size = r.pos() - item.offset;
        out.items.push_back(std::move(item));
    }
    out.totalSize = r.pos();
    return r.ok();
}

BOOL RewriteDialogTemplateFont(const BYTE* data, size_t maxSize, const wchar_t* face, WORD pointSize,
                               std::vector<BYTE>& out)
{
    TemplateInfo info;
    if (!ParseDialogTemplate(data, maxSize, info) || !face) return FALSE;
    // Stops before any old font block, which is thereby dropped. data must not point into out,
    // which is overwritten here.
    out.assign(data, data + info.fontOffset);
    // DS_SETFONT on, in the style word of either layout.
    const size_t styleAt = info.extended ? 12 : 0;
    // In the extended layout two words, helpId and exStyle come first: 2 + 2 + 4 + 4 = 12.
    DWORD style = info.style | DS_SETFONT;
    memcpy(out.data() + styleAt, &style, sizeof style);
    PutWord(out, pointSize);
    if (info.extended) {
        PutWord(out, info.hasFont ? info.weight : FW_NORMAL);
        out.push_back(info.hasFont ? info.italic : 0);
        out.push_back(info.hasFont ? info.charSet : DEFAULT_CHARSET);
    }
    PutString(out, face);
    for (const TemplateItem& item : info.items) {
        // The new face name can shift the items, so padding is recomputed: after 50 bytes, two
        // zeros put the item at 52.
        PadTo4(out);
        out.insert(out.end(), data + item.offset, data + item.offset + item.size);
    }
    return TRUE;
}
