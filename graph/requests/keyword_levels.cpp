#include "graph/requests/keyword_levels.h"

#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/kit/region_state.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/subcommand_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "worksheet/cell_store.h"

#include <cstddef>

namespace {

constexpr INT4 kMaxLevelLines = 30000;
constexpr const char* kDummy = "@@@@";

LevelEnd g_lastLevelEnd = LevelEnd::None;

LevelTable table(std::string words, std::vector<INT4> codes, std::function<void(INT4, INT4&, INT4&)> read) {
    return LevelTable{std::move(words), std::move(codes), std::move(read)};
}

// A word not offered in this context: no line can match it.
void disable(LevelTable& t, INT4 position) {
    t.words.replace(static_cast<std::size_t>(4 * (position - 1)), 4, kDummy);
    t.codes[static_cast<std::size_t>(position - 1)] = -1;
}

} // namespace

LevelEnd mReadKeywordLevel(const std::vector<LevelTable>& tables) {
    g_lastLevelEnd = LevelEnd::None;
    if (mIsSubcommandListEnded() != 0)
        return LevelEnd::None;
    // one packed table of all words in the order of the tables; the first holder of a word wins
    std::string words;
    std::vector<INT4> codes, owner, position;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const INT4 n = static_cast<INT4>(tables[t].codes.size());
        words += tables[t].words.substr(0, static_cast<std::size_t>(4 * n));
        codes.insert(codes.end(), tables[t].codes.begin(), tables[t].codes.end());
        for (INT4 k = 1; k <= n; ++k) {
            owner.push_back(static_cast<INT4>(t));
            position.push_back(k);
        }
    }
    if (codes.empty()) { // a level that takes no words: only the dummy, which no line matches
        words = kDummy;
        codes.push_back(-1);
        owner.push_back(-1);
        position.push_back(0);
    }
    const INT4 count = static_cast<INT4>(codes.size());
    mBeginKeywordList(1, words.data(), count);
    bool lastKeywordLine = false;
    const SubcommandEnd loopEnd = mRunSubcommandLoop({
        .words = words.data(),
        .codes = codes.data(),
        .count = count,
        .maxLines = kMaxLevelLines,
        // refused: at the keyboard the user may type the line again
        .onRefused =
            [](const SubcommandLine& line) { return mInputAtInteractiveTerminal() && line.last == 0; },
        .beforeLine = [] { mResetKeywordList(); },
        .onKeyword =
            [&](SubcommandLine& line) {
                const std::size_t entry = static_cast<std::size_t>(line.keyword - SUBC_FIRST_KEYWORD);
                if (entry >= owner.size() || owner[entry] < 0) {
                    mPutInternalError("GSUBUTIL", "466800");
                    return SubcommandStep::ReadOn;
                }
                INT4 ignored = 0, abort = 0;
                tables[static_cast<std::size_t>(owner[entry])].read(position[entry], ignored, abort);
                if (abort != 0 || (ignored != 0 && !mInputAtInteractiveTerminal()))
                    return SubcommandStep::Stop;
                lastKeywordLine = line.last != 0;
                return SubcommandStep::Next;
            },
    });
    LevelEnd end = LevelEnd::Finished;
    switch (loopEnd) {
    case SubcommandEnd::Finished:
        // END, or a keyword of an enclosing list that is read again there
        if (!lastKeywordLine && mPendingKeyword() != 0)
            end = LevelEnd::Outer;
        break;
    case SubcommandEnd::Aborted:
    case SubcommandEnd::Refused:
    case SubcommandEnd::Stopped:
        end = LevelEnd::Aborted;
        break;
    default:
        break;
    }
    mEndKeywordList();
    g_lastLevelEnd = end;
    return end;
}

LevelEnd mTakeLevelEnd() {
    const LevelEnd end = g_lastLevelEnd;
    g_lastLevelEnd = LevelEnd::None;
    return end;
}

SubcommandStep mStepAfterKeyword(INT4 abort, bool& stopped) {
    switch (mTakeLevelEnd()) {
    case LevelEnd::Outer:
        return SubcommandStep::ReadOn;
    case LevelEnd::Finished:
        return SubcommandStep::Finish;
    case LevelEnd::Aborted:
        stopped = true;
        return SubcommandStep::Stop;
    case LevelEnd::None:
        break;
    }
    if (abort != 0) {
        stopped = true;
        return SubcommandStep::Stop;
    }
    return SubcommandStep::Next;
}

LevelTable mTextAttrTable(INT4 maxCount, INT4 mode) {
    std::string words;
    for (const char* w : kTextAttrWords)
        words += w;
    return table(words, std::vector<INT4>(kTextAttrCodes, kTextAttrCodes + kTextAttrCount),
                 [maxCount, mode](INT4 p, INT4& ignored, INT4& abort) {
                     mReadTextAttrItem(p, mode, maxCount, ignored, abort, g_CellStore);
                 });
}

LevelTable mLineAttrTable(INT4 kind, INT4 maxCount) {
    INT4 c[3];
    mLineAttrCodes(kind, c);
    return table("TYPECOLOSIZE", {c[0], c[1], c[2]}, [maxCount](INT4 p, INT4& ignored, INT4& abort) {
        mReadLineAttrItem(p, 2, maxCount, ignored, abort, g_CellStore);
    });
}

LevelTable mMarkerAttrTable(INT4 maxCount) {
    return table("TYPECOLOSIZE", {1114, 1114, 1111}, [maxCount](INT4 p, INT4& ignored, INT4& abort) {
        mReadMarkerAttrItem(p, 2, maxCount, ignored, abort, g_CellStore);
    });
}

LevelTable mFillAttrTable(INT4 kind, INT4 maxCount, INT4 contourArea, INT4 mode) {
    const std::vector<INT4> codes = kind == 1 ? std::vector<INT4>{1114, 1114, 1114, 1114, 1111}
                                              : std::vector<INT4>{1964, 1964, 1964, 1964, 1961};
    return table("TYPECOLOETYPECOLESIZ", codes, [=](INT4 p, INT4& ignored, INT4& abort) {
        mReadFillAttrItem(p, mode, maxCount, contourArea, ignored, abort, g_CellStore);
    });
}

LevelTable mSymbolAttrTable(INT4 maxCount) {
    std::vector<INT4> codes = {11964, 1964, 1961, 1964};
    if (g_GraphDimension == 3)
        codes[0] = 1964;             // no text symbols in 3-D graphs
    if (g_NoVariableDirections != 0) // control charts: exactly one number each
        codes = {codes[0] - 850, 1114, 1111, 1114};
    return table("TYPECOLOSIZEFONT", codes, [maxCount](INT4 p, INT4& ignored, INT4& abort) {
        mReadSymbolAttrItem(p, 2, maxCount, ignored, abort, g_CellStore);
    });
}

LevelTable mLabelAttrTable(INT4 maxCount) {
    return table("LABEROWN", {10968, 0}, [maxCount](INT4 p, INT4& ignored, INT4& abort) {
        mReadLabelAttrItem(p, 2, maxCount, ignored, abort, g_CellStore);
    });
}

LevelTable mPlacementTable(bool horizontal, bool vertical) {
    if (!horizontal && !vertical)
        mPutInternalError("GSUBUTIL", "247000");
    LevelTable t = table("LEFTCENTRIGHABOVBELO", {0, 0, 0, 0, 0},
                         [](INT4 p, INT4&, INT4&) { mReadPlacementItem(p, 2, g_CellStore); });
    for (INT4 k = 1; k <= 5; ++k)
        if ((k <= 3 && !horizontal) || (k > 3 && !vertical))
            disable(t, k);
    return t;
}

LevelTable mSideTable() {
    return table("SIDE", {1116},
                 [](INT4, INT4& ignored, INT4& abort) { mReadSideItem(2, ignored, abort, g_CellStore); });
}

LevelTable mDirectionBaseTable(INT4 stackColumn, INT4 baseWithStack) {
    return table("DIREBASE", {1116, 1961}, [=](INT4 p, INT4& ignored, INT4& abort) {
        mReadDirectionBaseItem(p, 2, stackColumn, baseWithStack, ignored, abort, g_CellStore);
    });
}

LevelTable mStepOrderTable(bool order) {
    LevelTable t = table("STEPSTRAORDE", {114, 0, 1115}, [](INT4 p, INT4& ignored, INT4& abort) {
        mReadStepOrderItem(p, 2, ignored, abort, g_CellStore);
    });
    if (!order)
        disable(t, 3);
    return t;
}

LevelTable mStatLineTable(bool outliers) {
    LevelTable t = table("MEDIMEANOUTLINDI", {0, 0, 0, 0},
                         [](INT4 p, INT4&, INT4&) { mReadStatLineItem(p, 2, g_CellStore); });
    if (!outliers) {
        disable(t, 3);
        disable(t, 4);
    }
    return t;
}

LevelTable mXYLimitsTable() {
    return table("XYMIXYMA", {1111, 1111},
                 [](INT4 p, INT4& ignored, INT4& abort) { mReadXYLimit(p, ignored, abort); });
}
