#include "stats/glm/model_reader.h"

#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <cstring>
#include <string>
#include <string_view>

// The statement echo: the lines of a statement again when it spans several (or is read again),
// a line of marker letters under each line, and one message per kind of marker.

void mSetModelMarker(INT4 position, char code) {
    ModelText& t = g_ModelText;
    if (position < 0)
        return;
    if (static_cast<std::size_t>(position) >= t.markers.size())
        t.markers.resize(static_cast<std::size_t>(position) + 1, ' ');
    t.markers[static_cast<std::size_t>(position)] = code;
    t.bEchoPending = 1;
}

void mEchoModelStatement(CellStore&) {
    ModelText& t = g_ModelText;
    t.bEchoPending = 0;
    const bool printLines = t.lines.size() > 1 || t.bReread != 0;
    bool seen[8] = {};
    const char codes[] = "IXJKTLYZ";
    const char letters[] = "IXXTTTTT";
    for (std::size_t k = 0; k < t.lines.size(); ++k) {
        if (printLines) {
            const std::string prompt = k == 0 ? (t.bMainModel != 0 ? "KSX > " : "SUBC> ") : "CONT> ";
            const std::string text = prompt + t.lines[k];
            mLinePutString(static_cast<INT4>(text.size()), text);
            mLineEndAsError();
        }
        const INT4 from = k == 0 ? 0 : t.lineEnd[k - 1];
        const INT4 to = t.lineEnd[k];
        std::string marks;
        for (INT4 p = from; p < to && static_cast<std::size_t>(p) < t.markers.size(); ++p) {
            const char code = t.markers[static_cast<std::size_t>(p)];
            if (code == ' ')
                continue;
            const char* at = std::strchr(codes, code);
            if (at == nullptr)
                continue;
            const std::size_t which = static_cast<std::size_t>(at - codes);
            seen[which] = true;
            // Under the first character of the name: 6 prompt columns, then the line's columns.
            const INT4 column = 6 + (k == 0 ? t.i4FirstColumn + p : p - from + 1);
            if (static_cast<INT4>(marks.size()) < column - 1)
                marks.append(static_cast<std::size_t>(column - 1) - marks.size(), ' ');
            marks.push_back(letters[which]);
            t.markers[static_cast<std::size_t>(p)] = ' ';
        }
        if (!marks.empty()) {
            mLinePutString(static_cast<INT4>(marks.size()), marks);
            mLineEndAsError();
        }
    }
    auto note = [](std::string_view text) {
        mLinePutString(static_cast<INT4>(text.size()), text);
        mLineEnd();
        mLineEnd();
    };
    auto error = [](std::string_view text) { mPutErrorLine(static_cast<INT4>(text.size()), text); };
    if (seen[0])
        error("Model is non-hierarchical at I.");
    if (seen[1])
        note("* NOTE  * Repeated term at X ignored.");
    if (seen[2])
        note("* NOTE  * Repeated column at X ignored.");
    if (seen[3])
        error("Illegal dash at T.");
    if (seen[4])
        error("T has already been used as response.");
    if (seen[5])
        error("Illegal term at T.");
    if (seen[6])
        error("Illegal interaction term at T.");
    if (seen[7])
        error("T has already been used as covariate.");
}
