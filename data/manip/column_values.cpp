#include "data/manip/column_values.h"

#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>

ColumnValues mReadColumnValues(INT4 column) {
    ColumnValues values;
    const INT4 rows = std::max<INT4>(0, mGetRCRowCtByRef(COLUMN_VARIABLE, column));
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    values.width = std::max<INT4>(0, mGetRCCharCtByRef(COLUMN_VARIABLE, column));
    if (rows == 0 || offset <= 0)
        return values;
    const CellStore& store = g_CellStore;
    if (values.isText()) {
        values.texts.reserve(static_cast<std::size_t>(rows));
        std::string row(static_cast<std::size_t>(values.width), ' ');
        for (INT4 r = 1; r <= rows; ++r) {
            mGetTextAt(offset, r, values.width, values.width, row.data(), store);
            values.texts.push_back(row);
        }
    } else {
        values.numbers.resize(static_cast<std::size_t>(rows));
        store.copyReals(offset + 1, rows, values.numbers.data());
    }
    return values;
}

std::string mPadText(std::string text, INT4 width) {
    text.resize(static_cast<std::size_t>(std::max<INT4>(0, width)), ' ');
    return text;
}

std::string mTrimText(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::string mConstantText(INT4 constant) {
    char field[80];
    INT4 length = 0;
    mGetAlphaConstantByRef(constant, field, 80, length);
    return mTrimText(std::string(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 80))));
}

bool mWriteColumnValues(INT4 column, const ColumnValues& values) {
    CellStore& store = g_CellStore;
    const INT4 rows = values.rows();
    const INT4 errors = mGetErrorCount();
    const INT4 severe = mGetSevereErrorCount();
    if (values.isText() && rows > 0)
        mAllocTextColumnStorage(rows, std::min<INT4>(values.width, 80), column, store);
    else
        mAllocColumnStorage(rows, column, 0, 1, store);
    if (mGetErrorCount() > errors || mGetSevereErrorCount() > severe)
        return false;
    if (rows == 0)
        return true;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    if (offset <= 0)
        return false;
    if (values.isText()) {
        const INT4 width = std::min<INT4>(values.width, 80);
        for (INT4 r = 1; r <= rows; ++r) {
            const std::string row = mPadText(values.texts[static_cast<std::size_t>(r - 1)], width);
            mSetTextCell(r, column, width, row.data(), store);
        }
    } else {
        for (INT4 r = 1; r <= rows; ++r)
            store.setReal(offset + r, values.numbers[static_cast<std::size_t>(r - 1)]);
    }
    mNoteVarChanged(COLUMN_VARIABLE, column);
    return true;
}

SavedColumnAttributes::SavedColumnAttributes(std::vector<INT4> columns)
    : columns_(std::move(columns)),
      formats_(mSaveColumnFormats(columns_.data(), static_cast<INT4>(columns_.size()))),
      values_(mSaveLegalValues(columns_.data(), static_cast<INT4>(columns_.size()))),
      orders_(mSaveValueOrders(columns_.data(), static_cast<INT4>(columns_.size()))) {}

SavedColumnAttributes::~SavedColumnAttributes() {
    mFreeColumnFormats(formats_);
    mFreeLegalValues(values_);
    mFreeValueOrders(orders_);
}

void SavedColumnAttributes::giveTo(const std::vector<INT4>& outputs) const {
    const auto count = static_cast<INT4>(std::min(outputs.size(), columns_.size()));
    if (formats_ != nullptr)
        mRestoreColumnFormats(formats_, outputs.data(), count);
    if (values_ != nullptr)
        mRestoreLegalValues(values_, outputs.data(), count);
    if (orders_ != nullptr)
        mRestoreValueOrders(orders_, outputs.data(), count);
}
