#include "doe/core/design_matrix.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "numeric/sorting.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/random.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>

void DesignMatrix::swapRows(INT4 a, INT4 b) {
    for (INT4 c = 1; c <= columns_; ++c)
        std::swap(at(a, c), at(b, c));
}

void mReplicateDesignRows(DesignMatrix& m, INT4 replicates, INT4 baseRows) {
    for (INT4 r = 2; r <= replicates; ++r)
        for (INT4 c = 1; c <= m.columns(); ++c)
            for (INT4 i = 1; i <= baseRows; ++i)
                m.at((r - 1) * baseRows + i, c) = m.at(i, c);
}

INT4 mCountCategoricalFactors(const std::vector<DesignLevel>& levels) {
    INT4 texts = 0;
    for (const DesignLevel& l : levels)
        texts += l.text ? 1 : 0;
    return texts / 2;
}

namespace {

bool isCategorical(const std::vector<DesignLevel>& levels, INT4 factor) {
    const std::size_t low = static_cast<std::size_t>(2 * factor - 2);
    return low < levels.size() && levels[low].text;
}

} // namespace

void mAddCenterPoints(DesignMatrix& m, INT4 blocks, bool hasBlockColumn, INT4 centreTotal,
                      const std::vector<DesignLevel>& levels, INT4 categorical, INT4 factors) {
    const INT4 nb = std::max<INT4>(blocks, 1);
    const INT4 n = m.rows();
    const INT4 a = (n - centreTotal) / nb, s = centreTotal / nb;
    if (categorical > 0) {
        mLineEnd();
        mLinePutText("*NOTE* The number of centerpoints specified ");
        mLinePutText("is doubled for each categorical ");
        mLineEnd();
        mLinePutText("factor. For Q categorical factors, the ");
        mLinePutText("result is 2**Q times as many ");
        mLineEnd();
        mLinePutText("centerpoints.");
        mLineEnd();
    }
    // Blocks moved apart, last first.
    for (INT4 b = nb - 1; b >= 1; --b)
        for (INT4 c = 1; c <= m.columns(); ++c)
            for (INT4 i = a; i >= 1; --i)
                m.at(b * (a + s) + i, c) = m.at(b * a + i, c);
    const INT4 first = hasBlockColumn ? 2 : 1;
    for (INT4 b = 1; b <= nb; ++b) {
        for (INT4 j = 1; j <= s; ++j) {
            const INT4 row = (b - 1) * (a + s) + a + j;
            if (hasBlockColumn)
                m.at(row, 1) = b;
            for (INT4 c = first; c <= m.columns(); ++c)
                m.at(row, c) = 0;
            if (categorical > 0) {
                const INT4 setRow = (j - 1) % (1 << categorical);
                INT4 i = 0;
                for (INT4 f = 1; f <= factors; ++f) {
                    if (!isCategorical(levels, f))
                        continue;
                    m.at(row, f + first - 1) = ((setRow >> i) & 1) != 0 ? 1 : -1;
                    ++i;
                }
            }
        }
    }
}

std::vector<INT4> mRandomRowOrder(const std::vector<INT4>& blockOfRow, INT4 n, double base, INT4 mode) {
    if (base > 0.0)
        mSetRandomBase(base);
    INT4 unused = 0;
    std::vector<INT4> p(static_cast<std::size_t>(n) + 1, 0);
    auto sortedDraws = [&unused](INT4 count) {
        std::vector<double> u(static_cast<std::size_t>(count) + 1, 0.0);
        for (INT4 i = 1; i <= count; ++i)
            u[static_cast<std::size_t>(i)] = mRandomUniform(unused);
        std::vector<INT4> index(static_cast<std::size_t>(count) + 1, 0);
        if (count > 0)
            mIndexSort(u.data() + 1, count, index.data() + 1);
        return index;
    };
    if (blockOfRow.empty()) {
        const auto index = sortedDraws(n);
        for (INT4 k = 1; k <= n; ++k)
            p[static_cast<std::size_t>(k)] = index[static_cast<std::size_t>(k)];
        return p;
    }
    INT4 blocks = 0;
    for (INT4 b : blockOfRow)
        blocks = std::max(blocks, b);
    std::vector<INT4> blockOrder(static_cast<std::size_t>(blocks) + 1, 0);
    if (mode == BLOCKS_ALL_RANDOM) {
        blockOrder = sortedDraws(blocks);
    } else if (mode == BLOCKS_LAST_STAYS) {
        const auto first = sortedDraws(blocks - 1);
        for (INT4 k = 1; k < blocks; ++k)
            blockOrder[static_cast<std::size_t>(k)] = first[static_cast<std::size_t>(k)];
        blockOrder[static_cast<std::size_t>(blocks)] = blocks;
    } else {
        for (INT4 k = 1; k <= blocks; ++k)
            blockOrder[static_cast<std::size_t>(k)] = k;
    }
    INT4 next = 1;
    for (INT4 k = 1; k <= blocks; ++k) {
        const INT4 b = blockOrder[static_cast<std::size_t>(k)];
        INT4 firstRow = 0, count = 0;
        for (INT4 r = 1; r <= n; ++r) {
            if (blockOfRow[static_cast<std::size_t>(r - 1)] != b)
                continue;
            if (firstRow == 0)
                firstRow = r;
            ++count;
        }
        const auto index = sortedDraws(count);
        for (INT4 i = 1; i <= count; ++i)
            p[static_cast<std::size_t>(next++)] = index[static_cast<std::size_t>(i)] + firstRow - 1;
    }
    return p;
}

void mRandomizeRunOrder(DesignMatrix& m, double base, bool hasBlockColumn, std::vector<INT4>& order) {
    const INT4 n = m.rows();
    std::vector<INT4> blockOfRow;
    if (hasBlockColumn)
        for (INT4 r = 1; r <= n; ++r)
            blockOfRow.push_back(m.at(r, 1));
    const std::vector<INT4> p = mRandomRowOrder(blockOfRow, n, base, BLOCKS_ALL_RANDOM);
    // The run in standard-order row p[k] goes to row k.
    DesignMatrix out(n, m.columns());
    order.assign(static_cast<std::size_t>(n) + 1, 0);
    for (INT4 k = 1; k <= n; ++k) {
        const INT4 j = p[static_cast<std::size_t>(k)];
        for (INT4 c = 1; c <= m.columns(); ++c)
            out.at(k, c) = m.at(j, c);
        order[static_cast<std::size_t>(k)] = j;
    }
    m = out;
}

bool mStoreDesignColumn(INT4 column, const std::vector<double>& values) {
    const INT4 n = static_cast<INT4>(values.size());
    if (!mMakeColumnStorage(n, column, 0, 1))
        return false;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 i = 0; i < n; ++i)
        g_CellStore.setReal(offset + i + 1, values[static_cast<std::size_t>(i)]);
    return true;
}

bool mStoreDesignTextColumn(INT4 column, const std::vector<std::string>& values,
                            const std::vector<std::string>& order) {
    const INT4 severe = mGetSevereErrorCount();
    const INT4 rows = static_cast<INT4>(values.size());
    INT4 width = 1;
    for (const std::string& v : values)
        width = std::max<INT4>(width, static_cast<INT4>(v.size()));
    mAllocTextColumnStorage(rows, std::min<INT4>(width, 80), column, g_CellStore);
    if (mGetSevereErrorCount() != severe || mGetRCRowCtByRef(COLUMN_VARIABLE, column) != rows)
        return false;
    for (INT4 r = 1; r <= rows; ++r) {
        const std::string& t = values[static_cast<std::size_t>(r - 1)];
        mSetTextCell(r, column, static_cast<INT4>(t.size()), t.data(), g_CellStore);
    }
    // The column's value order lists the levels as given, so that tables and graphs show the
    // low level first.
    if (CmWorksheet* sheet = mGetCurrentWorksheet(); sheet != nullptr && !order.empty())
        if (CmVariable* variable = sheet->mFindVariable(column, COLUMN_VARIABLE); variable != nullptr) {
            std::vector<const char*> texts;
            for (const std::string& t : order)
                texts.push_back(t.c_str());
            variable->cmVarData.mSetTextOrderFromChars(texts.data(), static_cast<INT4>(texts.size()), true);
            variable->cmVarData.mSetValueOrder(ORDER_USER);
        }
    return true;
}

bool mStoreDesignMatrix(const DesignMatrix& m, const std::vector<INT4>& columns,
                        const std::vector<DesignLevel>& levels, bool hasBlockColumn, INT4 store) {
    if (static_cast<INT4>(columns.size()) < store) {
        mPutErrorLine(mStringText(MSG_NOT_ENOUGH_COLUMNS_TO_SAVE_THE_MATRIX));
        return false;
    }
    const INT4 n = m.rows();
    for (INT4 j = 1; j <= store; ++j) {
        const INT4 column = columns[static_cast<std::size_t>(j - 1)];
        if (hasBlockColumn && j == 1) {
            std::vector<double> v(static_cast<std::size_t>(n));
            for (INT4 r = 1; r <= n; ++r)
                v[static_cast<std::size_t>(r - 1)] = m.at(r, 1);
            if (!mStoreDesignColumn(column, v))
                return false;
            continue;
        }
        const INT4 factor = hasBlockColumn ? j - 1 : j;
        const std::size_t low = static_cast<std::size_t>(2 * factor - 2);
        if (low + 1 < levels.size() && levels[low].text) {
            std::vector<std::string> v(static_cast<std::size_t>(n));
            for (INT4 r = 1; r <= n; ++r) {
                const INT4 x = m.at(r, j);
                v[static_cast<std::size_t>(r - 1)] = x < 0   ? levels[low].word
                                                     : x > 0 ? levels[low + 1].word
                                                             : "";
            }
            if (!mStoreDesignTextColumn(column, v, {levels[low].word, levels[low + 1].word}))
                return false;
            continue;
        }
        double lo = -1.0, hi = 1.0;
        if (low + 1 < levels.size()) {
            lo = levels[low].number;
            hi = levels[low + 1].number;
        }
        std::vector<double> v(static_cast<std::size_t>(n));
        for (INT4 r = 1; r <= n; ++r) {
            const INT4 x = m.at(r, j);
            v[static_cast<std::size_t>(r - 1)] = x < 0 ? lo : x > 0 ? hi : (lo + hi) * 0.5;
        }
        if (!mStoreDesignColumn(column, v))
            return false;
    }
    return true;
}

bool mStoreOrderColumns(INT4 standardColumn, INT4 runColumn, INT4 n, bool randomized,
                        const std::vector<INT4>& order) {
    if (standardColumn == 0 && runColumn == 0)
        return true;
    std::vector<double> standard(static_cast<std::size_t>(n)), run(static_cast<std::size_t>(n));
    for (INT4 i = 1; i <= n; ++i) {
        run[static_cast<std::size_t>(i - 1)] = i;
        standard[static_cast<std::size_t>(i - 1)] =
            randomized && static_cast<std::size_t>(i) < order.size() ? order[static_cast<std::size_t>(i)] : i;
    }
    if (standardColumn != 0 && !mStoreDesignColumn(standardColumn, standard))
        return false;
    return runColumn == 0 || mStoreDesignColumn(runColumn, run);
}

bool mStoreCenterPointColumn(INT4 column, const DesignMatrix& m, INT4 factors,
                             const std::vector<DesignLevel>& levels, bool hasBlockColumn) {
    INT4 numeric = 0;
    for (INT4 f = 1; f <= factors && numeric == 0; ++f) {
        const std::size_t low = static_cast<std::size_t>(2 * f - 2);
        if (levels.empty() || (low < levels.size() && !levels[low].text))
            numeric = f;
    }
    const INT4 n = m.rows();
    std::vector<double> v(static_cast<std::size_t>(n), 1.0);
    if (numeric != 0)
        for (INT4 r = 1; r <= n; ++r)
            v[static_cast<std::size_t>(r - 1)] = m.at(r, numeric + (hasBlockColumn ? 1 : 0)) != 0 ? 1.0 : 0.0;
    return mStoreDesignColumn(column, v);
}

bool mReadDesignLevels(std::vector<DesignLevel>& out) {
    if (!mReadDesignLevelValues(out))
        return false;
    if (out.size() % 2 != 0) {
        mPutErrorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVELS));
        return false;
    }
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        if (out[i].text != out[i + 1].text) {
            mPutErrorLine(mStringText(MSG_BOTH_LEVELS_MUST_BE_SAME_TYPE));
            return false;
        }
    return true;
}

bool mReadDesignLevelValues(std::vector<DesignLevel>& out) {
    out.clear();
    const INT4 count = g_StatementState.iArgCount;
    for (INT4 i = 1; i <= count; ++i) {
        const INT4 kind = mGetArgKind(i);
        DesignLevel level;
        if (kind == ARG_COLUMN || kind == ARG_MATRIX) {
            mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
            return false;
        }
        if (kind == ARG_NUMBER && mGetArgNumber(i) == kTextArgumentMarker) {
            level.text = true;
            level.word = mLoadTextFromWords(mGetArgId(i));
            while (!level.word.empty() && level.word.back() == ' ')
                level.word.pop_back();
        } else if (kind == ARG_CONSTANT && mIsConstantTextByRef(mGetArgId(i)) != 0) {
            level.text = true;
            char field[80];
            INT4 length = 0;
            mGetAlphaConstantByRef(mGetArgId(i), field, 80, length);
            level.word.assign(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 80)));
            while (!level.word.empty() && level.word.back() == ' ')
                level.word.pop_back();
        } else {
            level.number = mGetArgReal(i);
            if (level.number >= kMissingValue) {
                mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                return false;
            }
        }
        if (level.text && level.word.empty()) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return false;
        }
        out.push_back(level);
    }
    return true;
}
