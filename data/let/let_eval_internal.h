// The evaluator's working state, shared by the execution loop (let_eval.cpp) and the function
// library (let_functions.cpp). Not for use outside data/let/.
#pragma once
#include "data/let/let_language.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A growable block of doubles that keeps its storage between statements.
struct LetBuffer {
    std::unique_ptr<double[]> data;
    std::size_t capacity = 0;
    double* ensure(std::size_t n) {
        if (n > capacity) {
            data.reset(new double[n]);
            capacity = n;
        }
        return data.get();
    }
};

// An entry of the operand stack.
struct LetOperand {
    enum : INT4 { COLUMN = 1, CONSTANT, NUMBER, MARKER, TEMPORARY, ELEMENT };
    INT4 kind = 0;
    double value = 0.0; // column or constant number (text literal: negative), number, slot
    INT4 column = 0, line = 1;
    INT4 row = 0; // ELEMENT: the row, -1 when the subscript was not usable
};

// A temporary result.
struct LetTemporary {
    bool used = false;
    INT4 length = 0;
    INT4 width = 0; // 0 numeric
    LetBuffer numbers;
    std::vector<std::string> texts;
};

// A prepared operand: its values for an operator.
struct LetValues {
    INT4 length = 0; // 0: no values
    INT4 width = 0;  // 0 numeric
    const double* data = nullptr;
    INT4 step = 0; // 0 one value for every row, 1 a column
    double single = 0.0;
    std::vector<std::string> texts; // text values (one entry for a single text)
    INT4 slot = -1;                 // the temporary result it came from, -1 none
    INT4 column = 0, line = 1;      // where its token stood
    INT4 sourceKind = 0;            // LetOperand kind it came from
    INT4 sourceNumber = 0;          // column or constant number
    double wholeScale = -1.0;       // a column's block: its whole column's largest magnitude

    bool isText() const { return width > 0; }
    double at(INT4 i) const { return data[static_cast<std::size_t>(i) * static_cast<std::size_t>(step)]; }
    const std::string& text(INT4 i) const {
        return texts[texts.size() == 1 ? 0 : static_cast<std::size_t>(i)];
    }
};

struct LetEvaluator::State {
    const LetProgram* program = nullptr;
    LetWorkspace* ws = nullptr;
    LetErrors* errors = nullptr;
    std::vector<LetOperand> stack;
    LetTemporary temps[kLetMaxTemporaries];
    bool stopped = false;
    INT4 lastFunction = 0; // the last operation was this function (0 another operation)

    // Block-wise runs of element-wise programs: columns are read from row windowStart + 1 for
    // windowLength rows (-1: whole columns), and the assignment collects the value in `result`.
    INT4 windowStart = 0;
    INT4 windowLength = -1;
    LetBuffer result;
    double* resultData = nullptr; // where the assignment collects the value
    // The largest nonmissing magnitude of each whole column a block-wise comparison reads (the
    // tolerance of a comparison is taken from whole operands, not from a block of them).
    std::vector<std::pair<INT4, double>> columnScales;
    double columnScale(INT4 column);
    INT4 resultSourceKind = 0;   // the kind of the value operand at the assignment
    INT4 resultSourceNumber = 0; // and its number

    // Records a problem at the current column and line; `times` repeats of it.
    void record(INT4 code, INT4 severity, INT4 times = 1);
    void recordAt(INT4 code, INT4 severity, INT4 column, INT4 line);
    bool fatal() const { return errors->fatal > 0; }

    // Pops the top operand and prepares its values (releasing a temporary result).
    bool pop(LetValues& v);
    void prepare(const LetOperand& op, LetValues& v);
    // A temporary result of n values (width 0 numeric); prefers slot `reuse`. -1 when none is
    // free (code 26 recorded).
    INT4 newTemporary(INT4 length, INT4 width, INT4 reuse = -1);
    // Pushes a numeric result held in temporary `slot`: a single value is pushed as a number.
    void pushNumeric(INT4 slot, const LetOperand& where);
    void pushNumber(double value, const LetOperand& where);
    void pushText(std::vector<std::string> texts, INT4 width, const LetOperand& where);
    // Result length of two operands; 0 after recording code 9 (or code 4 and the smaller).
    INT4 resultLength(const LetValues& a, const LetValues& b);
    // Pops the two numeric operands of an element-wise operation and makes the temporary for its
    // n results (slot `slot`); null, after recording any problem, when there is nothing to compute.
    double* beginBinary(LetValues& a, LetValues& b, INT4& n, INT4& slot);
};

// Function library entries (let_functions.cpp).
void mApplyLetFunction(LetEvaluator::State& s, INT4 fn, const LetToken& token);
void mLetColumnStatistic(LetEvaluator::State& s, INT4 fn, const LetToken& token);
void mLetPairFunction(LetEvaluator::State& s, INT4 fn, const LetToken& token);
void mLetRowFunction(LetEvaluator::State& s, INT4 fn, const LetToken& token);
// Its steps: the operands, the rounding functions and the statistics of one row.
bool mLetRowFunctionArgs(LetEvaluator::State& s, std::vector<LetValues>& args, INT4& length);
void mLetRoundToDigits(const LetValues& v, INT4 fn, double digits, INT4 length, double* out);
double mLetRowStatistic(INT4 fn, std::vector<double>& row, INT4 have);
// Arithmetic of the evaluator, shared with the pair functions: op 1 +, 2 -, 3 *, 4 /, 5 **.
void mLetArithmetic(LetEvaluator::State& s, INT4 op, const LetToken& token);
// The power rule; `code` becomes 15 or 8 when the result is missing for a reason to report.
double mLetPower(double a, double b, INT4& code);
// Whether x counts as not zero (true) for AND, OR and a condition, against `zero`, 0.01 times the
// largest magnitude among the values x is one of.
inline bool mLetNonzero(double x, double zero) {
    return std::fabs(x) > (zero + std::fabs(x)) * 1E-12;
}
// The comparison op (1 =, 2 <>, 3 >=, 4 >, 5 <=, 6 <) of two numbers, either of which may be
// missing, as 1, 0 or missing; `scale` is 0.01 times the largest magnitude among the values of
// both operands. Values within (max(|x|, |y|) + scale) 1E-12 of each other are equal; a missing
// value equals only another missing value and orders with nothing.
inline double mLetCompareValues(INT4 op, double x, double y, double scale) {
    const double tol = (std::max(std::fabs(x), std::fabs(y)) + scale) * 1E-12;
    const bool close = std::fabs(x - y) <= tol;
    switch (op) {
    case 1:
        return close ? 1.0 : 0.0;
    case 2:
        return close ? 0.0 : 1.0;
    default:
        break;
    }
    if (x == kMissingValue || y == kMissingValue)
        return kMissingValue;
    switch (op) {
    case 3:
        return x >= y || close ? 1.0 : 0.0;
    case 4:
        return x > y + tol ? 1.0 : 0.0;
    case 5:
        return x <= y || close ? 1.0 : 0.0;
    default:
        return x < y - tol ? 1.0 : 0.0;
    }
}
// Whether function `fn` is computed element by element from one number (SQRT, LOGE, SIN, ...).
bool mLetIsElementFunction(INT4 fn);
// Such a function of the number `x` (not missing), as the evaluator computes it for an element;
// `code` becomes 8 or 15 when the result is missing for a reason to report.
double mLetElementValue(INT4 fn, double x, INT4& code);
