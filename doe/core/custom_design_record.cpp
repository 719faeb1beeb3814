#include "doe/core/custom_design_record.h"

#include "doe/core/record_fields.h"

#include <cstring>

namespace {

// Offsets of the custom record, in a namespace of their own: other records' sources of the room
// use the same names for their own offsets.
namespace custom_record {

enum : std::size_t {
    CUSTOM_KIND = 0,
    FACTOR_COLUMNS = 8,
    MAX_FACTORS = 50,
    BLOCKS_COLUMN = 208,
    POINT_TYPE_COLUMN = 212,
    STD_ORDER_COLUMN = 216,
    RUN_ORDER_COLUMN = 220,
    FACTORS_TEXT = 224,
    BLOCKS_TEXT = 736,
    POINT_TYPE_TEXT = 1248,
    STD_ORDER_TEXT = 1760,
    RUN_ORDER_TEXT = 2272,
    TWO_LEVEL = 2816,
    UNCODED = 2820,
    PROCESS_COLUMNS = 2824,
    MAX_PROCESS = 7,
    AMOUNT_COLUMN = 2852,
    PROCESS_TEXT = 2856,
    TOTALS_COLUMN = 3368,
    LOWER_COLUMN = 3372,
    UPPER_COLUMN = 3376,
    LINEAR_COLUMNS = 3380,
    MAX_LINEAR = kCustomLinearColumns,
    MIXTURE_TOTAL = 3424,
    PROPORTIONS = 3432,
};

} // namespace custom_record

} // namespace

CmCustomDesign mDecodeCustomBlock(const CmDOEBlock& record) {
    using namespace custom_record;
    using namespace doe_record;
    CmCustomDesign c;
    if (record.size() < static_cast<std::size_t>(CmDOEObj::kCustomBlockSize))
        return c;
    c.kind = getI4(record, CUSTOM_KIND);
    for (std::size_t i = 0; i < MAX_FACTORS; ++i) {
        const INT4 column = getI4(record, FACTOR_COLUMNS + 4 * i);
        if (column == 0)
            break;
        c.factorColumns.push_back(column);
    }
    c.blocksColumn = getI4(record, BLOCKS_COLUMN);
    c.pointTypeColumn = getI4(record, POINT_TYPE_COLUMN);
    c.stdOrderColumn = getI4(record, STD_ORDER_COLUMN);
    c.runOrderColumn = getI4(record, RUN_ORDER_COLUMN);
    c.factorsText = getText(record, FACTORS_TEXT);
    c.blocksText = getText(record, BLOCKS_TEXT);
    c.pointTypeText = getText(record, POINT_TYPE_TEXT);
    c.stdOrderText = getText(record, STD_ORDER_TEXT);
    c.runOrderText = getText(record, RUN_ORDER_TEXT);
    c.twoLevel = getI4(record, TWO_LEVEL) != 0;
    c.uncoded = getI4(record, UNCODED) != 0;
    c.totalsColumn = getI4(record, TOTALS_COLUMN);
    c.lowerColumn = getI4(record, LOWER_COLUMN);
    c.upperColumn = getI4(record, UPPER_COLUMN);
    for (std::size_t j = 0; j < MAX_LINEAR; ++j) {
        const INT4 column = getI4(record, LINEAR_COLUMNS + 4 * j);
        if (column == 0)
            break;
        c.linearColumns.push_back(column);
    }
    std::memcpy(&c.total, record.data() + MIXTURE_TOTAL, sizeof c.total);
    c.proportions = getI4(record, PROPORTIONS) != 0;
    if (c.kind == 2) {
        for (std::size_t j = 0; j < MAX_PROCESS; ++j) {
            const INT4 column = getI4(record, PROCESS_COLUMNS + 4 * j);
            if (column == 0)
                break;
            c.processVarColumns.push_back(column);
        }
        c.amountColumn = getI4(record, AMOUNT_COLUMN);
        c.processVarsText = getText(record, PROCESS_TEXT);
    }
    return c;
}

CmDOEBlock mEncodeCustomBlock(const CmCustomDesign& c, const CmDOEBlock& base) {
    using namespace custom_record;
    using namespace doe_record;
    CmDOEBlock b = base;
    b.resize(static_cast<std::size_t>(CmDOEObj::kCustomBlockSize), 0);
    putI4(b, CUSTOM_KIND, c.kind);
    for (std::size_t i = 0; i < MAX_FACTORS; ++i)
        putI4(b, FACTOR_COLUMNS + 4 * i, i < c.factorColumns.size() ? c.factorColumns[i] : 0);
    putI4(b, BLOCKS_COLUMN, c.blocksColumn);
    putI4(b, POINT_TYPE_COLUMN, c.pointTypeColumn);
    putI4(b, STD_ORDER_COLUMN, c.stdOrderColumn);
    putI4(b, RUN_ORDER_COLUMN, c.runOrderColumn);
    putText(b, FACTORS_TEXT, c.factorsText);
    putText(b, BLOCKS_TEXT, c.blocksText);
    putText(b, POINT_TYPE_TEXT, c.pointTypeText);
    putText(b, STD_ORDER_TEXT, c.stdOrderText);
    putText(b, RUN_ORDER_TEXT, c.runOrderText);
    putI4(b, TWO_LEVEL, c.twoLevel ? 1 : 0);
    putI4(b, UNCODED, c.uncoded ? 1 : 0);
    if (c.kind != 2)
        return b; // the mixture fields keep their bytes
    putI4(b, TOTALS_COLUMN, c.totalsColumn);
    putI4(b, LOWER_COLUMN, c.lowerColumn);
    putI4(b, UPPER_COLUMN, c.upperColumn);
    for (std::size_t j = 0; j < MAX_LINEAR; ++j)
        putI4(b, LINEAR_COLUMNS + 4 * j, j < c.linearColumns.size() ? c.linearColumns[j] : 0);
    std::memcpy(b.data() + MIXTURE_TOTAL, &c.total, sizeof c.total);
    putI4(b, PROPORTIONS, c.proportions ? 1 : 0);
    for (std::size_t j = 0; j < MAX_PROCESS; ++j)
        putI4(b, PROCESS_COLUMNS + 4 * j, j < c.processVarColumns.size() ? c.processVarColumns[j] : 0);
    putI4(b, AMOUNT_COLUMN, c.amountColumn);
    putText(b, PROCESS_TEXT, c.processVarsText);
    return b;
}
