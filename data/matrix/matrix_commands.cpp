#include "data/matrix/matrix_commands.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "messages/message_ids.h"
#include "numeric/eigen_solver.h"
#include "numeric/linear_solver.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/engine_words.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <string_view>
#include <vector>

namespace {

// No result may have r x c elements with r >= this / c.
constexpr INT4 kElementLimit = 2147000000;
// Digits of accuracy the inverse asks of the linear solver.
constexpr INT4 kInverseDigits = 6;
// Relative size of a difference between a(i,j) and a(j,i) that still counts as symmetric.
constexpr double kSymmetryTolerance = 1e-12;

void refuse(INT4 id) {
    mQueueMessage(id, ERROR_MSG);
}

// A forced "* ERROR * " line, written at once.
bool tooLarge(INT4 rows, INT4 cols) {
    return cols > 0 && rows >= kElementLimit / cols;
}

// A dense matrix held column by column, element (i, j) from 0 at j * rows + i.
struct Dense {
    INT4 rows = 0;
    INT4 cols = 0;
    std::vector<double> v;

    Dense() = default;
    Dense(INT4 r, INT4 c, double fill = 0.0)
        : rows(r), cols(c), v(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), fill) {}
    double& at(INT4 i, INT4 j) { return v[static_cast<std::size_t>(j) * rows + i]; }
    double at(INT4 i, INT4 j) const { return v[static_cast<std::size_t>(j) * rows + i]; }
};

bool matrixIsTextColumn(INT4 column) {
    return mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
}

Dense readMatrix(INT4 matrix, const CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(MATRIX_VARIABLE, matrix);
    const INT4 cols = mGetRCColCtByRef(MATRIX_VARIABLE, matrix);
    const INT4 offset = mGetVarOffsetByRef(MATRIX_VARIABLE, matrix);
    Dense m(rows, cols);
    for (std::size_t k = 0; k < m.v.size(); ++k)
        m.v[k] = store.real(offset + 1 + static_cast<INT4>(k));
    return m;
}

Dense readColumn(INT4 column, const CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    Dense m(rows, 1);
    for (INT4 i = 0; i < rows; ++i)
        m.v[i] = store.real(offset + 1 + i);
    return m;
}

// Gives the matrix a new block of rows x cols and sets element (i, j), from 0, to element(i, j),
// column by column; false when the storage services refused (their message is queued). The
// elements go straight into the store, so a large result needs no second copy.
template <class Element>
bool storeMatrixElements(INT4 matrix, INT4 rows, INT4 cols, Element element, CellStore& store) {
    const INT4 before = mGetErrorCount();
    mAllocMatrixStorage(rows, cols, matrix, 0, 1, store);
    if (mGetErrorCount() > before)
        return false;
    INT4 cell = mGetVarOffsetByRef(MATRIX_VARIABLE, matrix) + 1;
    for (INT4 j = 0; j < cols; ++j)
        for (INT4 i = 0; i < rows; ++i)
            store.setReal(cell++, element(i, j));
    mNoteVarChanged(MATRIX_VARIABLE, matrix);
    return true;
}

bool storeMatrix(INT4 matrix, const Dense& m, CellStore& store) {
    return storeMatrixElements(
        matrix, m.rows, m.cols, [&m](INT4 i, INT4 j) { return m.at(i, j); }, store);
}

bool storeFilledMatrix(INT4 matrix, INT4 rows, INT4 cols, double value, CellStore& store) {
    return storeMatrixElements(
        matrix, rows, cols, [value](INT4, INT4) { return value; }, store);
}

bool storeColumn(INT4 column, const std::vector<double>& values, CellStore& store) {
    const INT4 before = mGetErrorCount();
    const INT4 rows = static_cast<INT4>(values.size());
    mAllocColumnStorage(rows, column, 0, 1, store);
    if (mGetErrorCount() > before)
        return false;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 i = 0; i < rows; ++i)
        store.setReal(offset + 1 + i, values[i]);
    mNoteVarChanged(COLUMN_VARIABLE, column);
    return true;
}

bool columnNumberValid(INT4 column) {
    return column >= 1 && column <= kMaxColumns;
}

bool matrixNumberValid(INT4 matrix) {
    return matrix >= 1 && matrix <= kMaxMatrices;
}

// ---- diagonal ----

void diagonalToColumn(INT4 matrix, INT4 column, CellStore& store) {
    if (!columnNumberValid(column))
        return refuse(MSG_ILLEGAL_COLUMN);
    if (!matrixNumberValid(matrix))
        return refuse(MSG_ILLEGAL_MATRIX);
    const Dense m = readMatrix(matrix, store);
    if (m.cols < 1)
        return refuse(MSG_NO_DATA_IN_MATRIX);
    if (m.rows != m.cols)
        return refuse(MSG_MATRIX_NOT_SQUARE);
    std::vector<double> diagonal(m.rows);
    for (INT4 i = 0; i < m.rows; ++i)
        diagonal[i] = m.at(i, i);
    storeColumn(column, diagonal, store);
}

void columnToDiagonal(CellStore& store) {
    mRequireColumnArg(1);
    if (mGetErrorCount() > 0)
        return;
    const INT4 column = mGetArgId(1);
    if (!columnNumberValid(column))
        return refuse(MSG_ILLEGAL_COLUMN);
    if (mGetArgKind(2) != ARG_MATRIX)
        return refuse(MSG_MATRIX_WITHOUT_M);
    const INT4 matrix = mGetArgId(2);
    if (!matrixNumberValid(matrix))
        return refuse(MSG_ILLEGAL_MATRIX);
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (n < 1)
        return refuse(MSG_NO_DATA);
    if (matrixIsTextColumn(column))
        return refuse(MSG_ILLEGAL_ARGUMENT);
    if (tooLarge(n, n))
        return refuse(MSG_MATRIX_TOO_LARGE);
    const Dense values = readColumn(column, store);
    storeMatrixElements(
        matrix, n, n, [&values](INT4 i, INT4 j) { return i == j ? values.v[i] : 0.0; }, store);
}

// ---- eigen-analysis ----

// True when a (square) differs from its transpose by no more than rounding: a pair differs
// when the difference reaches 1E-14 of the largest element and 1E-12 of either element.
bool isSymmetric(const Dense& a) {
    double largest = 0.0;
    for (const double x : a.v)
        largest = std::max(largest, std::fabs(x));
    const double floor = largest / 100.0 * kSymmetryTolerance;
    for (INT4 j = 1; j < a.cols; ++j)
        for (INT4 i = 0; i < j; ++i) {
            const double d = std::fabs(a.at(i, j) - a.at(j, i));
            const double scaled = d / kSymmetryTolerance;
            if (d >= floor && (scaled >= std::fabs(a.at(i, j)) || scaled >= std::fabs(a.at(j, i))))
                return false;
        }
    return true;
}

// Positions of the ascending eigenvalues in decreasing order of magnitude; of two equal
// magnitudes the later (the positive one) goes first.
std::vector<INT4> orderByMagnitude(const std::vector<double>& values) {
    std::vector<INT4> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](INT4 p, INT4 q) {
        const double a = std::fabs(values[p]), b = std::fabs(values[q]);
        return a != b ? a > b : p > q;
    });
    return order;
}

// ---- arithmetic ----

struct Operand {
    Dense value;
    bool scalar = false;
};

// The operand of argument n; false with the message queued when it cannot take part.
bool readOperand(INT4 n, Operand& operand, const CellStore& store) {
    const INT4 kind = mGetArgKind(n);
    const INT4 id = mGetArgId(n);
    if (kind == ARG_CONSTANT) {
        double value = 0.0;
        mGetConstantByRef(id, value);
        if (mIsConstantTextByRef(id) != 0) {
            refuse(MSG_ILLEGAL_ARGUMENT);
            return false;
        }
        if (value <= kEmptyMarker) {
            refuse(MSG_UNDEFINED_CONSTANT);
            return false;
        }
        if (value == kMissingValue) {
            refuse(MSG_MISSING_DATA);
            return false;
        }
        operand = {Dense(1, 1, value), true};
        return true;
    }
    if (kind == ARG_COLUMN) {
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, id) < 1) {
            refuse(MSG_NO_DATA);
            return false;
        }
        if (matrixIsTextColumn(id)) {
            refuse(MSG_ILLEGAL_ARGUMENT);
            return false;
        }
        operand = {readColumn(id, store), false};
        if (std::any_of(operand.value.v.begin(), operand.value.v.end(),
                        [](double x) { return x == kMissingValue; })) {
            refuse(MSG_MISSING_DATA);
            return false;
        }
        return true;
    }
    if (kind == ARG_MATRIX) {
        if (mGetRCRowCtByRef(MATRIX_VARIABLE, id) < 1) {
            refuse(MSG_NO_DATA_IN_MATRIX);
            return false;
        }
        operand.value = readMatrix(id, store);
        operand.scalar = operand.value.rows == 1 && operand.value.cols == 1;
        return true;
    }
    const double value = mGetArgNumber(n);
    if (value == kMissingValue || mIsTextArgument(n) == 1) {
        refuse(value == kMissingValue ? MSG_MISSING_DATA : MSG_ILLEGAL_ARGUMENT);
        return false;
    }
    operand = {Dense(1, 1, value), true};
    return true;
}

double combine(INT4 operation, double a, double b) {
    if (a == kMissingValue || b == kMissingValue)
        return kMissingValue;
    switch (operation) {
    case MATRIX_OP_ADD:
        return b + a;
    case MATRIX_OP_SUBTRACT:
        return b - a;
    default:
        return b * a;
    }
}

Dense elementwise(INT4 operation, const Operand& first, const Operand& second) {
    const Dense& shape = first.scalar ? second.value : first.value;
    Dense result(shape.rows, shape.cols);
    for (std::size_t k = 0; k < result.v.size(); ++k) {
        const double a = first.scalar ? first.value.v[0] : first.value.v[k];
        const double b = second.scalar ? second.value.v[0] : second.value.v[k];
        result.v[k] = combine(operation, a, b);
    }
    return result;
}

// Element (i, j) of a b: the sum runs in extended precision; a missing factor makes the element
// missing.
double productElement(const Dense& a, const Dense& b, INT4 i, INT4 j) {
    long double sum = 0.0L;
    for (INT4 k = 0; k < a.cols; ++k) {
        const double x = a.at(i, k), y = b.at(k, j);
        if (x == kMissingValue || y == kMissingValue)
            return kMissingValue;
        sum += static_cast<long double>(x) * static_cast<long double>(y);
    }
    return static_cast<double>(sum);
}

Dense product(const Dense& a, const Dense& b) {
    Dense result(a.rows, b.cols);
    for (INT4 j = 0; j < b.cols; ++j)
        for (INT4 i = 0; i < a.rows; ++i)
            result.at(i, j) = productElement(a, b, i, j);
    return result;
}

// Whether argument n can receive a result of rows x cols: any matrix, a column for one result
// column, a stored constant for one value.
bool takesResult(INT4 n, INT4 rows, INT4 cols) {
    const INT4 kind = mGetArgKind(n);
    return kind == ARG_MATRIX || (kind == ARG_COLUMN && cols == 1) ||
           (kind == ARG_CONSTANT && rows == 1 && cols == 1);
}

// Stores a result into argument n, which takesResult accepted; false when storage was refused.
bool storeResult(INT4 n, const Dense& result, CellStore& store) {
    const INT4 id = mGetArgId(n);
    switch (mGetArgKind(n)) {
    case ARG_MATRIX:
        return storeMatrix(id, result, store);
    case ARG_COLUMN:
        return storeColumn(id, result.v, store);
    default:
        mSetConstantByRef(id, result.v[0]);
        mNoteVarChanged(CONSTANT_VARIABLE, id);
        return true;
    }
}

// The one value just stored into argument n.
double storedScalar(INT4 n, const CellStore& store) {
    const INT4 id = mGetArgId(n);
    switch (mGetArgKind(n)) {
    case ARG_MATRIX:
        return store.real(mGetVarOffsetByRef(MATRIX_VARIABLE, id) + 1);
    case ARG_COLUMN:
        return store.real(mGetVarOffsetByRef(COLUMN_VARIABLE, id) + 1);
    default: {
        double value = 0.0;
        mGetConstantByRef(id, value);
        return value;
    }
    }
}

// ---- inverse ----

// The value of a scalar source; false with the message queued when it has none.
bool scalarSource(double& x, const CellStore& store) {
    const INT4 kind = mGetArgKind(1);
    const INT4 id = mGetArgId(1);
    if (kind == ARG_COLUMN) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, id);
        if (rows < 1) {
            refuse(MSG_NO_DATA);
            return false;
        }
        if (rows > 1 || matrixIsTextColumn(id)) {
            refuse(MSG_ILLEGAL_ARGUMENT);
            return false;
        }
        x = store.real(mGetVarOffsetByRef(COLUMN_VARIABLE, id) + 1);
        return true;
    }
    if (kind == ARG_MATRIX) {
        x = store.real(mGetVarOffsetByRef(MATRIX_VARIABLE, id) + 1);
        return true;
    }
    const INT4 before = mGetErrorCount();
    x = mGetArgReal(1);
    return mGetErrorCount() == before;
}

void invertScalar(CellStore& store) {
    if (!takesResult(2, 1, 1))
        return refuse(MSG_ILLEGAL_ARGUMENT);
    double x = 0.0;
    if (!scalarSource(x, store))
        return;
    if (x == 0.0)
        return refuse(MSG_NO_INVERSE);
    storeResult(2, Dense(1, 1, x < kMissingValue ? 1.0 / x : kMissingValue), store);
}

void invertMatrix(CellStore& store) {
    const INT4 source = mGetArgId(1);
    const Dense a = readMatrix(source, store);
    if (a.v.empty())
        return refuse(MSG_NO_DATA_IN_MATRIX);
    if (a.rows != a.cols)
        return refuse(MSG_MATRIX_NOT_SQUARE);
    if (mGetArgKind(2) != ARG_MATRIX)
        return refuse(MSG_MATRIX_WITHOUT_M);
    const INT4 target = mGetArgId(2);
    if (std::any_of(a.v.begin(), a.v.end(), [](double x) { return x >= kMissingValue; })) {
        storeFilledMatrix(target, a.rows, a.cols, kMissingValue, store);
        return;
    }
    const INT4 n = a.rows;
    const std::size_t nn = a.v.size();
    Dense copy = a;
    Dense inverse(n, n);
    std::vector<double> work(nn + 3 * static_cast<std::size_t>(n));
    INT4 code = SOLVE_OK;
    mInvertMatrix(copy.v.data(), n, inverse.v.data(), kInverseDigits, work.data(), code);
    if (code == SOLVE_SINGULAR || code == SOLVE_NOT_CONVERGED)
        return refuse(code);
    storeMatrix(target, inverse, store);
}

void fillMatrix(CellStore& store) {
    if (mGetArgCount() != 4)
        return refuse(MSG_ILLEGAL_ARGUMENT_COUNT);
    if (mGetArgKind(4) != ARG_MATRIX)
        return refuse(MSG_ILLEGAL_ARGUMENT);
    const INT4 before = mGetErrorCount();
    const double value = mGetArgReal(1);
    const INT4 rows = mGetArgInteger(2);
    const INT4 cols = mGetArgInteger(3);
    if (mGetErrorCount() > before)
        return;
    if (rows < 1 || cols < 1)
        return refuse(MSG_ILLEGAL_ARGUMENT);
    if (tooLarge(rows, cols))
        return refuse(MSG_MATRIX_TOO_LARGE);
    storeFilledMatrix(mGetArgId(4), rows, cols, value, store);
}

void diagonal(CellStore& store) {
    if (mGetArgCount() != 2)
        return refuse(MSG_ILLEGAL_ARGUMENT_COUNT);
    const INT4 first = mGetArgKind(1), second = mGetArgKind(2);
    if (first == ARG_MATRIX && second == ARG_COLUMN)
        return diagonalToColumn(mGetArgId(1), mGetArgId(2), store);
    if (first == ARG_COLUMN || second == ARG_MATRIX)
        return columnToDiagonal(store);
    refuse(MSG_ILLEGAL_SEQUENCE);
}

void eigen(CellStore& store) {
    const INT4 count = mGetArgCount();
    if (count < 2)
        return refuse(MSG_TOO_FEW_ARGUMENTS);
    if (count > 3)
        return refuse(MSG_ILLEGAL_ARGUMENT_COUNT);
    if (mGetArgKind(1) != ARG_MATRIX || (count == 3 && mGetArgKind(3) != ARG_MATRIX))
        return refuse(MSG_MATRIX_WITHOUT_M);
    if (mGetArgKind(2) != ARG_COLUMN)
        return refuse(MSG_COLUMN_EXPECTED);
    const INT4 column = mGetArgId(2);
    const INT4 vectors = count == 3 ? mGetArgId(3) : 0;
    Dense a = readMatrix(mGetArgId(1), store);
    const INT4 n = a.rows;
    if (n < 1)
        return refuse(MSG_NO_DATA_IN_MATRIX);
    if (a.cols != n)
        return refuse(MSG_MATRIX_NOT_SQUARE);
    if (std::any_of(a.v.begin(), a.v.end(), [](double x) { return x == kMissingValue; })) {
        if (storeColumn(column, std::vector<double>(n, kMissingValue), store) && vectors != 0)
            storeFilledMatrix(vectors, n, n, kMissingValue, store);
        return;
    }
    if (!isSymmetric(a)) {
        mPutErrorLine(mStringText(MSG_MATRIX_NOT_SYMMETRIC));
        return refuse(MSG_COMPUTATION_IMPOSSIBLE);
    }
    std::vector<double> d(n), e(n);
    INT4 error = 0;
    mTridiagonalize(n, n, a.v.data(), d.data(), e.data(), a.v.data());
    mTridiagonalQL(n, n, d.data(), e.data(), a.v.data(), error);
    if (error != 0) {
        mPutErrorLine(mStringText(MSG_ILL_CONDITIONED_MATRIX));
        mPutErrorLine(mStringText(MSG_ROUTINE_CANNOT_CONVERGE));
        return refuse(MSG_COMPUTATION_IMPOSSIBLE);
    }
    const std::vector<INT4> order = orderByMagnitude(d);
    std::vector<double> values(n);
    Dense z(n, n);
    for (INT4 k = 0; k < n; ++k) {
        values[k] = d[order[k]];
        for (INT4 i = 0; i < n; ++i)
            z.at(i, k) = a.at(i, order[k]);
    }
    if (storeColumn(column, values, store) && vectors != 0)
        storeMatrix(vectors, z, store);
}

void inverse(CellStore& store) {
    const INT4 count = mGetArgCount();
    if (count < 2)
        return refuse(MSG_TOO_FEW_ARGUMENTS);
    if (count > 2)
        return refuse(MSG_ILLEGAL_ARGUMENT_COUNT);
    const bool matrixSource =
        mGetArgKind(1) == ARG_MATRIX && !(mGetRCRowCtByRef(MATRIX_VARIABLE, mGetArgId(1)) == 1 &&
                                          mGetRCColCtByRef(MATRIX_VARIABLE, mGetArgId(1)) == 1);
    if (matrixSource)
        invertMatrix(store);
    else
        invertScalar(store);
}

void arithmetic(INT4 operation, CellStore& store) {
    if (operation != MATRIX_OP_ADD && operation != MATRIX_OP_SUBTRACT && operation != MATRIX_OP_MULTIPLY)
        return refuse(MSG_ILLEGAL_ARGUMENT);
    if (mGetArgCount() != 3)
        return refuse(MSG_ILLEGAL_ARGUMENT_COUNT);
    Operand first, second;
    if (!readOperand(1, first, store) || !readOperand(2, second, store))
        return;
    const Dense &a = first.value, &b = second.value;
    INT4 rows = 0, cols = 0;
    const bool matrixProduct = !first.scalar && !second.scalar && operation == MATRIX_OP_MULTIPLY;
    if (first.scalar || second.scalar) {
        rows = a.rows * b.rows;
        cols = a.cols * b.cols;
    } else if (matrixProduct) {
        if (a.cols != b.rows)
            return refuse(MSG_INCOMPATIBLE_DIMENSIONS);
        rows = a.rows;
        cols = b.cols;
    } else {
        if (a.rows != b.rows || a.cols != b.cols)
            return refuse(MSG_INCOMPATIBLE_DIMENSIONS);
        rows = a.rows;
        cols = a.cols;
    }
    if (tooLarge(rows, cols))
        return refuse(MSG_MATRIX_TOO_LARGE);
    if (!takesResult(3, rows, cols))
        return refuse(MSG_ILLEGAL_ARGUMENT);
    if (matrixProduct && mGetArgKind(3) == ARG_MATRIX) {
        // A product can be far larger than its factors: its elements go straight to the store.
        const auto element = [&](INT4 i, INT4 j) { return productElement(a, b, i, j); };
        if (!storeMatrixElements(mGetArgId(3), rows, cols, element, store))
            return;
    } else if (!storeResult(3, matrixProduct ? product(a, b) : elementwise(operation, first, second),
                            store)) {
        return;
    }
    if (rows == 1 && cols == 1) {
        mLinePutText("Answer = ");
        mLinePutFixed(storedScalar(3, store), 15, 4);
        mLineEnd();
    }
}

// The commands copy matrices into memory of their own; a request the system cannot meet is
// reported like a full cell store.
// Runs a matrix command: nothing when the statement's scan already refused it (extra text after
// its arguments), and a refusal when its memory cannot be had.
template <class Command> void guarded(Command command) {
    if (mGetErrorCount() > 0)
        return;
    try {
        command();
    } catch (const std::bad_alloc&) {
        refuse(MSG_NO_STORAGE_SPACE);
    }
}

} // namespace

void mFillMatrixCommand(CellStore& store) {
    guarded([&] { fillMatrix(store); });
}

void mDiagonalCommand(CellStore& store) {
    guarded([&] { diagonal(store); });
}

void mEigenCommand(CellStore& store) {
    guarded([&] { eigen(store); });
}

void mInverseCommand(CellStore& store) {
    guarded([&] { inverse(store); });
}

void mMatrixArithmetic(const INT4& operation, CellStore& store) {
    guarded([&] { arithmetic(operation, store); });
}
