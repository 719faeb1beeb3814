#include "host/win/rich_text.h"

#include <algorithm>

namespace host {

namespace {

// Undo keeps this many steps; the oldest goes first.
constexpr std::size_t kUndoSteps = 100;

// Splits the paragraph's runs so that one begins at `offset`; returns its index (runs.size()
// when the offset is the paragraph's end).
std::size_t splitAt(RichParagraph& p, std::size_t offset) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < p.runs.size(); ++i) {
        const std::size_t n = p.runs[i].length();
        if (offset == at)
            return i;
        if (offset < at + n) {
            RichRun tail = p.runs[i];
            tail.text = p.runs[i].text.substr(offset - at);
            p.runs[i].text.resize(offset - at);
            p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        at += n;
    }
    return p.runs.size();
}

void applyFormat(RichCharFormat& to, const RichCharFormat& from, uint32_t mask) {
    if (mask & RCF_FACE) {
        to.face = from.face;
        to.pitchFamily = from.pitchFamily;
    }
    if (mask & RCF_SIZE)
        to.height = from.height;
    if (mask & RCF_BOLD)
        to.bold = from.bold;
    if (mask & RCF_ITALIC)
        to.italic = from.italic;
    if (mask & RCF_UNDERLINE)
        to.underline = from.underline;
    if (mask & RCF_COLOUR)
        to.colour = from.colour;
}

// The fields in which two formats agree.
uint32_t sameFields(const RichCharFormat& a, const RichCharFormat& b) {
    uint32_t m = 0;
    if (a.face == b.face && a.pitchFamily == b.pitchFamily)
        m |= RCF_FACE;
    if (a.height == b.height)
        m |= RCF_SIZE;
    if (a.bold == b.bold)
        m |= RCF_BOLD;
    if (a.italic == b.italic)
        m |= RCF_ITALIC;
    if (a.underline == b.underline)
        m |= RCF_UNDERLINE;
    if (a.colour == b.colour)
        m |= RCF_COLOUR;
    return m;
}

// The text split at its line ends ("\r\n", "\r", "\n") into paragraphs of one format.
RichDocument fragmentOf(const std::string& text, const RichCharFormat& format, const RichParaFormat& para) {
    RichDocument doc;
    doc.paragraphs.clear();
    RichParagraph current;
    current.format = para;
    current.endFormat = format;
    std::string piece;
    auto finish = [&] {
        if (!piece.empty())
            current.runs.push_back(RichRun{piece, format, nullptr});
        piece.clear();
        doc.paragraphs.push_back(current);
        current.runs.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            finish();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            piece += c;
        }
    }
    finish();
    return doc;
}

} // namespace

std::size_t RichParagraph::length() const {
    std::size_t n = 0;
    for (const RichRun& r : runs)
        n += r.length();
    return n;
}

void normaliseParagraph(RichParagraph& p) {
    std::vector<RichRun> out;
    out.reserve(p.runs.size());
    for (RichRun& r : p.runs) {
        if (!r.picture && r.text.empty())
            continue;
        if (!r.picture && !out.empty() && !out.back().picture && out.back().format == r.format)
            out.back().text += r.text;
        else
            out.push_back(std::move(r));
    }
    p.runs = std::move(out);
}

RichTextControl::RichTextControl() {
    clear();
}

void RichTextControl::setDocument(RichDocument doc) {
    if (doc.paragraphs.empty())
        doc.paragraphs.emplace_back();
    for (RichParagraph& p : doc.paragraphs)
        normaliseParagraph(p);
    m_doc = std::move(doc);
    m_selStart = m_selEnd = 0;
    m_insertionSet = false;
    emptyUndo();
    changed(false);
}

void RichTextControl::clear() {
    RichDocument doc;
    doc.paragraphs.front().endFormat = m_default;
    setDocument(std::move(doc));
}

void RichTextControl::setDefaultCharFormat(const RichCharFormat& format) {
    m_default = format;
    // An empty control takes the default at once (what is typed into it has that format).
    if (isEmpty() && m_doc.paragraphs.size() == 1)
        m_doc.paragraphs.front().endFormat = format;
}

std::size_t RichTextControl::length() const {
    std::size_t n = 0;
    for (const RichParagraph& p : m_doc.paragraphs)
        n += p.length() + 1;
    return n - 1;
}

RichTextControl::Pos RichTextControl::locate(std::size_t position) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < m_doc.paragraphs.size(); ++i) {
        const std::size_t n = m_doc.paragraphs[i].length();
        if (position <= at + n)
            return {i, position - at};
        at += n + 1;
    }
    const std::size_t last = m_doc.paragraphs.size() - 1;
    return {last, m_doc.paragraphs[last].length()};
}

std::size_t RichTextControl::positionOf(const Pos& pos) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < pos.para; ++i)
        at += m_doc.paragraphs[i].length() + 1;
    return at + pos.offset;
}

std::string RichTextControl::text(std::size_t start, std::size_t end) const {
    std::string all;
    for (std::size_t i = 0; i < m_doc.paragraphs.size(); ++i) {
        if (i > 0)
            all += '\r';
        for (const RichRun& r : m_doc.paragraphs[i].runs)
            all += r.picture ? std::string(1, '\x01') : r.text;
    }
    end = std::min(end, all.size());
    return start >= end ? std::string() : all.substr(start, end - start);
}

void RichTextControl::setSelection(std::size_t start, std::size_t end) {
    if (end < start)
        std::swap(start, end);
    const std::size_t n = length();
    m_selStart = std::min(start, n);
    m_selEnd = std::min(end, n);
    m_insertionSet = false;
    m_typing = false;
}

RichCharFormat RichTextControl::formatBefore(std::size_t position) const {
    const Pos p = locate(position);
    const RichParagraph& para = m_doc.paragraphs[p.para];
    if (para.runs.empty())
        return para.endFormat;
    std::size_t at = 0;
    for (const RichRun& r : para.runs) {
        at += r.length();
        if (p.offset <= at && (p.offset > 0 || at > 0))
            return r.format;
    }
    return para.runs.back().format;
}

void RichTextControl::pushUndo(bool typing) {
    if (typing && m_typing && !m_undo.empty())
        return;
    m_undo.push_back(UndoStep{m_doc, m_selStart, m_selEnd, m_insertion});
    if (m_undo.size() > kUndoSteps)
        m_undo.erase(m_undo.begin());
    m_typing = typing;
}

void RichTextControl::changed(bool notify) {
    ++m_changes;
    if (notify && m_listener)
        m_listener();
}

bool RichTextControl::undo() {
    if (m_undo.empty())
        return false;
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    m_doc = std::move(step.doc);
    m_selStart = step.selStart;
    m_selEnd = step.selEnd;
    m_insertion = step.insertion;
    m_insertionSet = false;
    m_typing = false;
    changed();
    return true;
}

void RichTextControl::deleteRange(std::size_t start, std::size_t end) {
    if (end <= start)
        return;
    const Pos a = locate(start), b = locate(end);
    if (a.para == b.para) {
        RichParagraph& p = m_doc.paragraphs[a.para];
        const std::size_t first = splitAt(p, a.offset);
        const std::size_t last = splitAt(p, b.offset);
        p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(first),
                     p.runs.begin() + static_cast<std::ptrdiff_t>(last));
        normaliseParagraph(p);
        return;
    }
    RichParagraph& pa = m_doc.paragraphs[a.para];
    RichParagraph& pb = m_doc.paragraphs[b.para];
    const std::size_t keepA = splitAt(pa, a.offset);
    pa.runs.erase(pa.runs.begin() + static_cast<std::ptrdiff_t>(keepA), pa.runs.end());
    const std::size_t dropB = splitAt(pb, b.offset);
    pb.runs.erase(pb.runs.begin(), pb.runs.begin() + static_cast<std::ptrdiff_t>(dropB));
    // The mark that remains is the second paragraph's: its formats hold for the joined one.
    pa.runs.insert(pa.runs.end(), pb.runs.begin(), pb.runs.end());
    pa.format = pb.format;
    pa.endFormat = pb.endFormat;
    m_doc.paragraphs.erase(m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(a.para) + 1,
                           m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(b.para) + 1);
    normaliseParagraph(pa);
}

std::size_t RichTextControl::insertAt(std::size_t position, const RichDocument& fragment) {
    if (fragment.paragraphs.empty())
        return position;
    const Pos p = locate(position);
    RichParagraph& target = m_doc.paragraphs[p.para];
    const std::size_t cut = splitAt(target, p.offset);
    const std::vector<RichRun> tail(target.runs.begin() + static_cast<std::ptrdiff_t>(cut),
                                    target.runs.end());
    target.runs.resize(cut);
    std::size_t inserted = 0;
    for (const RichParagraph& f : fragment.paragraphs)
        inserted += f.length() + 1;
    --inserted;
    const std::vector<RichRun>& first = fragment.paragraphs.front().runs;
    if (fragment.paragraphs.size() == 1) {
        target.runs.insert(target.runs.end(), first.begin(), first.end());
        target.runs.insert(target.runs.end(), tail.begin(), tail.end());
        normaliseParagraph(target);
        return position + inserted;
    }
    // The paragraph at the caret ends with the fragment's first mark; the fragment's last
    // paragraph ends with the caret paragraph's mark.
    RichParagraph last = fragment.paragraphs.back();
    last.format = target.format;
    last.endFormat = target.endFormat;
    last.runs.insert(last.runs.end(), tail.begin(), tail.end());
    target.runs.insert(target.runs.end(), first.begin(), first.end());
    target.format = fragment.paragraphs.front().format;
    target.endFormat = fragment.paragraphs.front().endFormat;
    normaliseParagraph(target);
    normaliseParagraph(last);
    std::vector<RichParagraph> middle(fragment.paragraphs.begin() + 1, fragment.paragraphs.end() - 1);
    for (RichParagraph& m : middle)
        normaliseParagraph(m);
    middle.push_back(std::move(last));
    m_doc.paragraphs.insert(m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(p.para) + 1,
                            std::make_move_iterator(middle.begin()), std::make_move_iterator(middle.end()));
    return position + inserted;
}

void RichTextControl::replaceSelection(const std::string& text, bool undoable, bool typing) {
    const RichCharFormat format = selectionCharFormat();
    if (undoable)
        pushUndo(typing);
    deleteRange(m_selStart, m_selEnd);
    const RichParaFormat para = m_doc.paragraphs[locate(m_selStart).para].format;
    const std::size_t end = insertAt(m_selStart, fragmentOf(text, format, para));
    m_selStart = m_selEnd = end;
    m_insertion = format;
    m_insertionSet = true;
    changed();
}

void RichTextControl::insertDocument(const RichDocument& fragment, bool undoable) {
    if (undoable)
        pushUndo(false);
    deleteRange(m_selStart, m_selEnd);
    const std::size_t end = insertAt(m_selStart, fragment);
    m_selStart = m_selEnd = end;
    m_insertionSet = false;
    changed();
}

void RichTextControl::insertPicture(const RichPicture& picture, bool undoable) {
    RichDocument fragment;
    fragment.paragraphs.front().runs.push_back(
        RichRun{std::string(), selectionCharFormat(), std::make_shared<const RichPicture>(picture)});
    insertDocument(fragment, undoable);
}

RichDocument RichTextControl::selectedDocument() const {
    RichDocument out;
    out.paragraphs.clear();
    if (!hasSelection()) {
        out.paragraphs.emplace_back();
        return out;
    }
    RichDocument copy = m_doc;
    const Pos a = locate(m_selStart), b = locate(m_selEnd);
    for (std::size_t i = a.para; i <= b.para; ++i) {
        RichParagraph p = copy.paragraphs[i];
        const std::size_t from = i == a.para ? a.offset : 0;
        const std::size_t to = i == b.para ? b.offset : p.length();
        const std::size_t last = splitAt(p, to);
        p.runs.resize(last);
        const std::size_t first = splitAt(p, from);
        p.runs.erase(p.runs.begin(), p.runs.begin() + static_cast<std::ptrdiff_t>(first));
        normaliseParagraph(p);
        out.paragraphs.push_back(std::move(p));
    }
    return out;
}

template <class F> void RichTextControl::forEachSelectedRun(F f) {
    const Pos a = locate(m_selStart), b = locate(m_selEnd);
    for (std::size_t i = a.para; i <= b.para; ++i) {
        RichParagraph& p = m_doc.paragraphs[i];
        const std::size_t from = i == a.para ? a.offset : 0;
        const std::size_t to = i == b.para ? b.offset : p.length();
        const std::size_t first = splitAt(p, from);
        const std::size_t last = splitAt(p, to);
        for (std::size_t r = first; r < last && r < p.runs.size(); ++r)
            f(p.runs[r].format);
        // A mark inside the selection takes the change too.
        if (i < b.para)
            f(p.endFormat);
    }
}

void RichTextControl::setSelectionCharFormat(const RichCharFormat& format, uint32_t mask) {
    if (!hasSelection()) {
        m_insertion = selectionCharFormat();
        applyFormat(m_insertion, format, mask);
        m_insertionSet = true; // the text is not changed: nothing to undo
        return;
    }
    pushUndo(false);
    forEachSelectedRun([&](RichCharFormat& f) { applyFormat(f, format, mask); });
    for (RichParagraph& p : m_doc.paragraphs)
        normaliseParagraph(p);
    changed();
}

RichCharFormat RichTextControl::selectionCharFormat(uint32_t* consistent) const {
    if (consistent != nullptr)
        *consistent = RCF_ALL;
    if (!hasSelection())
        return m_insertionSet ? m_insertion : formatBefore(m_selStart);
    const Pos a = locate(m_selStart), b = locate(m_selEnd);
    bool first = true;
    RichCharFormat result;
    uint32_t same = RCF_ALL;
    for (std::size_t i = a.para; i <= b.para; ++i) {
        const RichParagraph& p = m_doc.paragraphs[i];
        const std::size_t from = i == a.para ? a.offset : 0;
        const std::size_t to = i == b.para ? b.offset : p.length();
        std::size_t at = 0;
        for (const RichRun& r : p.runs) {
            const std::size_t end = at + r.length();
            if (end > from && at < to) {
                if (first) {
                    result = r.format;
                    first = false;
                } else {
                    same &= sameFields(result, r.format);
                }
            }
            at = end;
        }
    }
    if (consistent != nullptr)
        *consistent = same;
    return first ? formatBefore(m_selStart) : result;
}

void RichTextControl::toggleSelectionEffect(uint32_t effect) {
    uint32_t same = 0;
    const RichCharFormat now = selectionCharFormat(&same);
    const bool on = effect == RCF_BOLD ? now.bold : effect == RCF_ITALIC ? now.italic : now.underline;
    const bool all = on && (same & effect);
    RichCharFormat f;
    f.bold = f.italic = f.underline = !all;
    setSelectionCharFormat(f, effect);
}

void RichTextControl::setSelectionAlignment(RichAlign align) {
    pushUndo(false);
    const Pos a = locate(m_selStart), b = locate(m_selEnd);
    for (std::size_t i = a.para; i <= b.para; ++i)
        m_doc.paragraphs[i].format.align = align;
    changed();
}

bool RichTextControl::selectionAlignment(RichAlign& align) const {
    const Pos a = locate(m_selStart), b = locate(m_selEnd);
    align = m_doc.paragraphs[a.para].format.align;
    for (std::size_t i = a.para + 1; i <= b.para; ++i)
        if (m_doc.paragraphs[i].format.align != align)
            return false;
    return true;
}

} // namespace host
