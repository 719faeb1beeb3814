// The sections of the session: what a title line carries, its record in streams, and finding
// sections by line.
#include "base/istream.h"
#include "host/bytes/little_endian.h"
#include "host/help/help_service.h"
#include "host/storage/storage.h"
#include "session/line_store.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <vector>

namespace {

void putBytes(CmIStream& out, const void* data, UINT4 size) {
    if (size > 0)
        out.Write(data, size);
}

void putSectionWord(CmIStream& out, INT4 value) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>((static_cast<UINT4>(value) >> (8 * i)) & 0xFF);
    putBytes(out, b, 4);
}

void putHalf(CmIStream& out, INT2 value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>((static_cast<UINT2>(value) >> 8) & 0xFF)};
    putBytes(out, b, 2);
}

INT4 getWord(CmIStream& in) {
    unsigned char b[4];
    in.Read(b, 4);
    return host::le::getI32(b);
}

INT2 getHalf(CmIStream& in) {
    unsigned char b[2];
    in.Read(b, 2);
    return host::le::getI16(b);
}

std::string getText(CmIStream& in, INT2 length) {
    std::string text(static_cast<std::size_t>(std::max<INT2>(length, 0)), '\0');
    if (!text.empty())
        in.Read(text.data(), static_cast<UINT4>(text.size()));
    return text;
}

std::string worksheetTitle(OwnerId owner) {
    if (owner == 0 || !mIsWorksheetOpen(owner))
        return {};
    const CmWorksheet* sheet = mFindWorksheet(owner);
    return sheet ? std::string(sheet->mGetTitle().c_str()) : std::string();
}

} // namespace

namespace {
SessionGraphHooks g_graphHooks;
} // namespace

void mSetSessionGraphHooks(const SessionGraphHooks& hooks) {
    g_graphHooks = hooks;
}

CmSessionSection::CmSessionSection(const CmSessionSection& other)
    : worksheet(other.worksheet), kind(other.kind), title(other.title), worksheetName(other.worksheetName),
      graph(other.graph), graphDoc(other.graphDoc) {
    if (graphDoc && g_graphHooks.link)
        g_graphHooks.link(graphDoc, this, true);
}

CmSessionSection& CmSessionSection::operator=(const CmSessionSection& other) {
    if (this == &other)
        return *this;
    worksheet = other.worksheet;
    kind = other.kind;
    title = other.title;
    worksheetName = other.worksheetName;
    graph = other.graph;
    mLinkGraph(other.graphDoc);
    graph = other.graph;
    return *this;
}

CmSessionSection::~CmSessionSection() {
    if (graphDoc && g_graphHooks.link)
        g_graphHooks.link(graphDoc, this, false);
}

void CmSessionSection::mLinkGraph(CmGraphDoc* doc) {
    if (doc == graphDoc)
        return;
    if (graphDoc && g_graphHooks.link)
        g_graphHooks.link(graphDoc, this, false);
    graphDoc = doc;
    if (doc) {
        graph = true;
        worksheet = 0;
        if (g_graphHooks.link)
            g_graphHooks.link(doc, this, true);
    }
}

void CmSessionSection::mWrite(host::Stream* stream) const {
    stream->addRef();
    CmIStream out(stream);
    putSectionWord(out, 0);
    putSectionWord(out, kind);
    const std::string name = title.substr(0, 0x7FFF);
    putHalf(out, static_cast<INT2>(name.size()));
    putBytes(out, name.data(), static_cast<UINT4>(name.size()));
    const std::string sheet = worksheetTitle(worksheet).substr(0, 0x7FFF);
    putHalf(out, static_cast<INT2>(sheet.size()));
    putBytes(out, sheet.data(), static_cast<UINT4>(sheet.size()));
    const unsigned char flag = graph ? 1 : 0;
    putBytes(out, &flag, 1);
    putSectionWord(out, -1);
}

void CmSessionSection::mRead(host::Stream* stream) {
    stream->addRef();
    CmIStream in(stream);
    getWord(in); // reserved
    kind = getWord(in);
    title = getText(in, getHalf(in));
    worksheetName = getText(in, getHalf(in));
    unsigned char flag = 0;
    in.Read(&flag, 1);
    graph = flag != 0;
    getWord(in); // reserved
    worksheet = 0;
}

bool CmSessionSection::mResolveWorksheet() {
    // A graph's section goes with the worksheet its graph was drawn from.
    if (graphDoc != nullptr) {
        worksheet = g_graphHooks.worksheetOf != nullptr ? g_graphHooks.worksheetOf(graphDoc) : 0;
        if (worksheet != 0 && mIsWorksheetOpen(worksheet))
            return true;
        worksheet = 0;
        return false;
    }
    if (worksheet != 0 && mIsWorksheetOpen(worksheet))
        return true;
    worksheet = 0;
    if (!worksheetName.empty())
        worksheet = mFindWorksheetByTitle(worksheetName.c_str());
    return worksheet != 0;
}

CmSessionSection* CmSession::mSectionAt(INT4 line) const {
    if (line < 0 || line >= lineCount())
        return nullptr;
    return m_lines[static_cast<std::size_t>(line)].section.get();
}

void CmSession::mSetSectionAt(INT4 line, const CmSessionSection& section) {
    if (line < 0 || line >= lineCount())
        return;
    m_lines[static_cast<std::size_t>(line)].section = std::make_unique<CmSessionSection>(section);
}

CmSessionSection* CmSession::mFindSectionAbove(INT4 line) const {
    if (line < 0 || line >= lineCount())
        line = lineCount() - 1;
    for (; line >= 0; --line)
        if (CmSessionSection* s = mSectionAt(line))
            return s;
    return nullptr;
}

std::vector<std::pair<INT4, CmSessionSection>> CmSession::mListSections() const {
    std::vector<std::pair<INT4, CmSessionSection>> list;
    for (INT4 i = 0; i < lineCount(); ++i)
        if (const CmSessionSection* s = mSectionAt(i))
            list.emplace_back(i, *s);
    return list;
}

INT4 CmSession::mLineOfSection(const CmSessionSection* section) const {
    if (!section)
        return -1;
    for (INT4 i = 0; i < lineCount(); ++i)
        if (mSectionAt(i) == section)
            return i;
    return -1;
}

INT4 CmSession::mSectionKind(INT4 line) const {
    const CmSessionSection* s = mSectionAt(line);
    return s ? s->kind : 0;
}

void CmSession::mOpenSection(INT4 kind, const std::string& name, CmGraphDoc* graph) {
    auto section = std::make_unique<CmSessionSection>();
    section->kind = kind;
    section->title = name;
    if (graph) {
        section->mLinkGraph(graph);
    } else {
        section->worksheet = mCGetCurrentWorksheetHandle();
    }
    current().section = std::move(section);
}

void CmSession::mShowLine(INT4 line) {
    mClearSelection();
    line = std::clamp(line, 0, lineCount() - 1);
    m_firstShown = line;
    m_currentLine = line;
    m_caretColumn = 0;
    m_paintCacheValid = false;
}

INT4 CmSession::mSectionEnd(INT4 first) const {
    INT4 line = first + 1;
    for (; line < lineCount(); ++line) {
        const SessionLine& l = m_lines[static_cast<std::size_t>(line)];
        if (l.section || (l.attribute & (LINE_TITLE | LINE_FORMER_PROMPT | LINE_PROMPT)))
            break;
    }
    return std::max(line - 1, first);
}

bool CmSession::mRelinkGraphs() {
    bool linked = false;
    if (!g_graphHooks.graphAt || !g_graphHooks.sessionLine)
        return false;
    for (INT4 i = 0; CmGraphDoc* doc = g_graphHooks.graphAt(i); ++i) {
        CmSessionSection* section = mSectionAt(g_graphHooks.sessionLine(doc));
        if (!section)
            continue;
        section->mLinkGraph(doc);
        linked = true;
    }
    return linked;
}

void CmSession::mListSectionLines(std::vector<INT4>& lines, bool includeClosedGraphs) const {
    lines.clear();
    for (INT4 i = 0; i < lineCount(); ++i) {
        const CmSessionSection* s = mSectionAt(i);
        if (s == nullptr || (s->graph && s->graphDoc == nullptr && !includeClosedGraphs))
            continue;
        lines.push_back(i);
    }
}

bool CmSession::mSectionIsGraph(INT4 first) const {
    const CmSessionSection* s = mSectionAt(first);
    return s != nullptr && s->graph;
}

CmGraphDoc* CmSession::mSectionGraph(INT4 first) const {
    const CmSessionSection* s = mSectionAt(first);
    return s != nullptr ? s->graphDoc : nullptr;
}

OwnerId CmSession::mSectionWorksheet(INT4 first) const {
    CmSessionSection* s = mSectionAt(first);
    if (s == nullptr)
        return 0;
    // A section read back from a project knows its worksheet by name until it is looked up.
    if (s->worksheet == 0)
        s->mResolveWorksheet();
    return s->worksheet;
}

INT4 CmSession::mGetSectionHelpId(INT4 first) const {
    const INT4 topic = mSectionKind(first);
    return topic > 0 ? topic : 0;
}

void CmSession::mShowSectionHelp(INT4 first) const {
    const INT4 topic = mGetSectionHelpId(first);
    if (topic <= 0)
        return;
    host::HelpRequest request;
    request.file = "KSX13LU.HLP"; // the output guide
    request.command = host::HELP_CONTEXT;
    request.context = static_cast<uint32_t>(topic);
    host::openHelp(request);
}

void CmSession::mDeleteLineRanges(std::vector<std::pair<INT4, INT4>> ranges) {
    std::sort(ranges.begin(), ranges.end());
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        const INT4 first = std::max(it->first, 0);
        const INT4 last = std::min(it->second, lineCount() - 1);
        if (first > last)
            continue;
        deleteLinesBlock(first, last, false);
    }
    m_paintCacheValid = false;
    m_paintRequest = 16;
}
