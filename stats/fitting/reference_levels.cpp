#include "stats/fitting/reference_levels.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "stats/fitting/report_lines.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

void twoLineError(std::string_view first, std::string_view second) {
    regline::forcedLine(first);
    regline::forcedLine(second);
    mQueueMessage(0, ERROR_MSG);
}

void lineError(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    mQueueMessage(0, ERROR_MSG);
}

void typeError(std::string_view text) {
    mLinePutText(" * ERROR * ");
    mLinePutText(text);
    mLineEndAsError();
    regline::forcedLine("         * REFERENCE subcommand line.");
    mQueueMessage(0, ERROR_MSG);
}

// The position of the level that `value` names: equal within the levels' tolerance plus 1e-12
// times the value's magnitude; -1 when none matches.
std::ptrdiff_t numericLevel(const std::vector<double>& levels, double value) {
    double low = 0.0, high = 0.0;
    for (double v : levels) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const double tolerance = 1e-12 * 0.01 * std::max(-low, high) + 1e-12 * std::fabs(value);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (std::fabs(levels[i] - value) <= tolerance)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

std::ptrdiff_t textLevel(const ReferenceLevels& block, const std::string& text) {
    if (block.texts == nullptr)
        return -1;
    const auto pos = std::find(block.texts->begin(), block.texts->end(), text);
    if (pos == block.texts->end())
        return -1;
    const double code = static_cast<double>(pos - block.texts->begin() + 1);
    const auto at = std::find(block.levels->begin(), block.levels->end(), code);
    return at == block.levels->end() ? -1 : at - block.levels->begin();
}

void moveToFront(std::vector<double>& list, std::ptrdiff_t i) {
    std::rotate(list.begin(), list.begin() + i, list.begin() + i + 1);
}

} // namespace

bool mApplyReferenceLevels(INT4 mode, const std::vector<ReferencePair>& pairs,
                           std::vector<ReferenceLevels>& factors, ReferenceResponse* response,
                           bool& responseNamed) {
    responseNamed = false;
    const bool logistic = mode == REFERENCE_LOGISTIC && response != nullptr;
    for (const ReferencePair& pair : pairs) {
        const bool isResponse = logistic && std::find(response->columns.begin(), response->columns.end(),
                                                      pair.column) != response->columns.end();
        ReferenceLevels* block = nullptr;
        if (isResponse) {
            block = &response->levels;
        } else {
            const auto at = std::find_if(factors.begin(), factors.end(),
                                         [&](const ReferenceLevels& f) { return f.column == pair.column; });
            if (at == factors.end()) {
                lineError(mode == REFERENCE_LOGISTIC
                              ? "A reference column must be a response or factor column."
                              : "A reference column must be a factor column.");
                return false;
            }
            block = &*at;
        }
        if (isResponse && response->ordinal) {
            twoLineError("* ERROR * The response column cannot be specified on the REFERENCE",
                         "        * subcommand line.  Use the ORDER subcommand.");
            return false;
        }
        if (isResponse && response->twoColumnForm) {
            twoLineError("* ERROR * When you use either ST, SF or FT, you cannot specify a ",
                         "        * response column on the REFERENCE subcommand line.");
            return false;
        }
        if (block->nested) {
            lineError(mStringText(MSG_THE_REFERENCE_SUBCOMMAND_CANNOT_BE_USED));
            return false;
        }
        if (pair.text && !block->textColumn) {
            typeError("Specify numeric values for numeric columns on the ");
            return false;
        }
        if (!pair.text && block->textColumn) {
            typeError("Specify text values for text columns on the ");
            return false;
        }
        const bool missing = pair.text ? pair.textValue.find_first_not_of(' ') == std::string::npos
                                       : pair.number >= kMissingValue;
        if (missing) {
            lineError(mStringText(MSG_THE_REFERENCE_VALUE_CANNOT_BE_A_MISSING));
            return false;
        }
        const std::ptrdiff_t i =
            pair.text ? textLevel(*block, pair.textValue) : numericLevel(*block->levels, pair.number);
        if (i < 0) {
            lineError(mStringText(MSG_THE_REFERENCE_VALUE_DOES_NOT_APPEAR_IN));
            return false;
        }
        moveToFront(*block->levels, i);
        if (block->counts != nullptr)
            moveToFront(*block->counts, i);
        if (isResponse)
            responseNamed = true;
    }
    return true;
}

bool mReadReferencePairs(INT4 count, std::vector<ReferencePair>& pairs) {
    if (count % 2 != 0) {
        mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
        return false;
    }
    std::vector<ReferencePair> read;
    for (INT4 a = 1; a < count; a += 2) {
        const INT4 second = mGetArgKind(a + 1);
        const bool text = mIsTextArgument(a + 1) == 1;
        if (mGetArgKind(a) != ARG_COLUMN || (second != ARG_NUMBER && second != ARG_CONSTANT && !text)) {
            mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
            return false;
        }
        ReferencePair pair;
        pair.column = mGetArgId(a);
        pair.text = text;
        if (text) {
            const std::string value = mTextArgumentTrimmed(a + 1);
            pair.textValue = value.empty() ? std::string(1, ' ') : value;
        } else {
            pair.number = mGetArgNumber(a + 1);
        }
        read.push_back(pair);
    }
    pairs.insert(pairs.end(), read.begin(), read.end());
    return true;
}
