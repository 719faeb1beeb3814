// Cells of variables in their own buffers and in the cell store, counts, statistics, and the
// legal values and value orders.
#include "support/variable_fixture.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace ksxtest;

namespace {

class DataTest : public VariableTest {
protected:
    // A detached column: it always keeps its cells in its own buffers.
    CmColumnVariable column{1, 0};
    CmVariableData& data = column.cmVarData;
};

TEST_F(DataTest, WritingPastTheEndLengthensWithMissingCells) {
    for (INT4 r = 1; r <= 3; ++r)
        ASSERT_TRUE(data.mSetNumeric(r, 1, r, true));
    ASSERT_TRUE(data.mSetNumeric(10, 1, 42.0, true));
    EXPECT_EQ(data.mGetRowCt(), 10);
    EXPECT_EQ(data.mGetNumeric(3, 1), 3.0);
    for (INT4 r = 4; r <= 9; ++r)
        EXPECT_TRUE(data.mIsMissing(r, 1)) << r;
    EXPECT_EQ(data.mGetNumeric(10, 1), 42.0);
    EXPECT_EQ(data.mGetMissingCt(false), -1);
    INT4 present = 0, missing = 0;
    data.mCountMissing(present, missing, false);
    EXPECT_EQ(present, 4);
    EXPECT_EQ(missing, 6);
    // Out of range reads give the missing value, never memory beyond the cells.
    EXPECT_EQ(data.mGetNumeric(11, 1), kMissingValue);
    EXPECT_EQ(data.mGetNumeric(0, 1), kMissingValue);
}

TEST_F(DataTest, MissingTestOfNumbers) {
    // A magnitude of 1.001E18 or more is missing, as the end of the command makes it.
    const double values[] = {-1.001E18, 1.001E18, 1.002E18, kMissingValue, 0.0, 1E18};
    const bool missing[] = {true, true, true, true, false, false};
    ASSERT_TRUE(data.mSetNumericValues(6, 1, values, true));
    for (INT4 r = 1; r <= 6; ++r)
        EXPECT_EQ(data.mIsMissing(r, 1), missing[r - 1]) << r;
}

// The test for a present cell stops at the first one, and agrees with the missing count: the
// value may be first, last or nowhere; a magnitude counted as missing is not present.
TEST_F(DataTest, PresentCellAgreesWithTheMissingCount) {
    const double M = kMissingValue;
    struct Case {
        std::vector<double> values;
        bool present;
    } cases[] = {
        {{M, M, M, 4.0}, true},    {{4.0, M, M}, true}, {{M, M, M}, false},
        {{M, -2E18, 2E18}, false}, {{0.0}, true},       {{M, -0.0, M}, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(data.mSetNumericValues(static_cast<INT4>(c.values.size()), 1, c.values.data(), true));
        INT4 present = 0, missing = 0;
        data.mCountMissing(present, missing, false);
        EXPECT_EQ(present > 0, c.present) << c.values.size();
        EXPECT_EQ(data.mHasPresentCell(false), c.present) << c.values.size() << " " << c.values.front();
    }
    CmColumnVariable text{2, 0};
    EXPECT_FALSE(text.cmVarData.mHasPresentCell(false)); // no data at all
    ASSERT_TRUE(text.cmVarData.mSetText(3, 1, "", true));
    EXPECT_FALSE(text.cmVarData.mHasPresentCell(false));
    ASSERT_TRUE(text.cmVarData.mSetText(2, 1, "a", true));
    EXPECT_TRUE(text.cmVarData.mHasPresentCell(false));
}

TEST_F(DataTest, TextCellsCountWidthInBytes) {
    ASSERT_TRUE(data.mSetText(1, 1, "", true));
    EXPECT_EQ(data.mGeteDataType(), TEXT_DATA);
    EXPECT_EQ(data.mGetTextWidth(), 1);
    EXPECT_TRUE(data.mIsMissing(1, 1));
    ASSERT_TRUE(data.mSetText(3, 1, "Caf\xE9", true)); // Windows-1252: 4 bytes
    EXPECT_EQ(data.mGetTextWidth(), 4);
    EXPECT_EQ(data.mGetRowCt(), 3);
    CmString text;
    EXPECT_EQ(data.mGetTextString(2, 1, text), 0);
    EXPECT_EQ(data.mGetTextString(3, 1, text), 4);
    EXPECT_EQ(text.str(), "Caf\xE9");
    // A text cell holds at most 80 characters.
    ASSERT_TRUE(data.mSetText(4, 1, CmString(std::string(100, 'x')), true));
    EXPECT_EQ(data.mGetTextWidth(), 80);
    char small[4];
    EXPECT_EQ(data.mGetText(3, 1, small, sizeof small), 4);
    EXPECT_STREQ(small, "Caf");
}

TEST_F(DataTest, MeanDeviationMinMax) {
    double mean = 0, sd = 0, min = 0, max = 0;
    data.mSetNumeric(1, 1, 5.0, true);
    data.mGetMeanStdDev(1, mean, sd, false);
    EXPECT_EQ(mean, 5.0);
    EXPECT_EQ(sd, kMissingValue);
    const double values[] = {2.0, kMissingValue, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0};
    data.mSetNumericValues(9, 1, values, true);
    data.mGetMeanStdDev(1, mean, sd, false);
    EXPECT_DOUBLE_EQ(mean, 5.0);
    EXPECT_DOUBLE_EQ(sd, std::sqrt(32.0 / 7.0)); // R: sd(c(2,4,4,4,5,5,7,9))
    data.mGetMinMax(1, min, max, false);
    EXPECT_EQ(min, 2.0);
    EXPECT_EQ(max, 9.0);
    const double none[] = {kMissingValue, kMissingValue};
    data.mSetNumericValues(2, 1, none, true);
    data.mGetMinMax(1, min, max, false);
    EXPECT_EQ(min, kMissingValue);
    EXPECT_EQ(max, kMissingValue);
    data.mGetMeanStdDev(1, mean, sd, false);
    EXPECT_EQ(mean, kMissingValue);
}

TEST_F(DataTest, Precision) {
    struct Case {
        std::vector<double> values;
        INT4 precision;
    } cases[] = {
        {{0.5, 1.25, -3.0}, -2}, {{1500.0, 2500.0}, 2}, {{0.0, 0.0}, 0}, {{7.0}, 0}, {{0.1}, -1},
    };
    for (const Case& c : cases) {
        data.mSetNumericVector(static_cast<INT4>(c.values.size()), 1, c.values, true);
        EXPECT_EQ(data.mGetPrecision(1, false), c.precision) << c.values[0];
    }
}

// The extremes and the precision of long columns are those of the plain pass in row order: the
// first extreme met (a zero keeps its sign), skipped values and NaN left out, and the precision
// search that lowers the step at each value that does not fit it, also for values near half a
// step, beyond 2^51 steps and mixed with missing ones.
namespace plain {
double nearest(double y) {
    return std::fabs(y) < 0x1p52 ? static_cast<double>(static_cast<int64_t>(y)) +
                                       (y - static_cast<double>(static_cast<int64_t>(y)) >= 0.5) -
                                       (y - static_cast<double>(static_cast<int64_t>(y)) <= -0.5)
                                 : std::round(y);
}
void extremes(const std::vector<double>& v, double& lo, double& hi) {
    lo = 1.001E18; // the starting extremes of the column statistics
    hi = -1.234E30;
    for (const double x : v)
        if (!(x >= kMissingValue)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
}
INT4 precision(const std::vector<double>& v, double lo, double hi) {
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    const double tolerance = 1E-12 * largest * 0.05;
    const INT4 first = static_cast<INT4>(std::trunc(std::log10(largest))) + 1;
    INT4 p = first;
    double step = std::pow(10.0, p);
    for (const double x : v) {
        if (x >= kMissingValue)
            continue;
        while (!(std::fabs(x - nearest(x / step) * step) <= std::max(std::fabs(x) * 1E-12, tolerance))) {
            step = std::pow(10.0, --p);
            if (p <= first - 37 || !(step > 0.0))
                return p;
        }
    }
    return p;
}
} // namespace plain

TEST_F(DataTest, LongColumnExtremesAndPrecisionMatchThePlainPass) {
    uint64_t state = 99;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    struct Shape {
        const char* name;
        double (*draw)(double u, double w);
    } shapes[] = {
        {"two decimals", [](double u, double) { return std::round(u * 60000.0) / 100.0 - 300.0; }},
        {"zeros of both signs",
         [](double u, double w) { return w < 0.3 ? (u < 0.5 ? -0.0 : 0.0) : u * 4.0; }},
        {"zeros and negatives", [](double u, double w) { return w < 0.5 ? (u < 0.5 ? 0.0 : -0.0) : -u; }},
        {"half steps",
         [](double u, double w) { return std::floor(u * 1000.0) / 10.0 + (w < 0.01 ? 0.05 : 0.0); }},
        {"missing and huge",
         [](double u, double w) { return w < 0.2    ? kMissingValue
                                         : w < 0.25 ? u * 1E17
                                                    : u; }},
        {"not a number",
         [](double u, double w) { return w < 0.001 ? std::nan("") : std::round(u * 8.0) / 4.0; }},
        {"integers past 2^51 steps", [](double u, double) { return std::round(u * 0x1p53); }},
        {"tiny", [](double u, double) { return u * 1E-200; }},
    };
    for (const Shape& shape : shapes) {
        for (const INT4 rows : {1, 7, 1000, 100003}) {
            std::vector<double> v(static_cast<size_t>(rows));
            for (double& x : v) {
                const double u = uniform();
                x = shape.draw(u, uniform());
            }
            ASSERT_TRUE(data.mSetNumericValues(rows, 1, v.data(), true));
            double lo = 0, hi = 0, wantLo = 0, wantHi = 0;
            INT4 precision = 0;
            data.mGetMinMaxPrecision(1, lo, hi, precision, false);
            plain::extremes(v, wantLo, wantHi);
            if (wantLo == 1.001E18) {
                EXPECT_EQ(lo, kMissingValue) << shape.name;
                continue;
            }
            EXPECT_EQ(std::bit_cast<uint64_t>(lo), std::bit_cast<uint64_t>(wantLo))
                << shape.name << " " << rows;
            EXPECT_EQ(std::bit_cast<uint64_t>(hi), std::bit_cast<uint64_t>(wantHi))
                << shape.name << " " << rows;
            if (wantLo != 0.0 || wantHi != 0.0) {
                EXPECT_EQ(precision, plain::precision(v, wantLo, wantHi)) << shape.name << " " << rows;
            }
        }
    }
}

// Columns whose structure changes along the rows, where a step guessed from the first rows is
// wrong: decimals that first appear late, a largest magnitude (and with it the tolerance) that
// arrives late, values that fit only the tolerance of the whole column, sums such as 0.1 + 0.2,
// values with every digit, magnitudes near both ends of the range, columns of missing values and
// columns of long runs of one value.
TEST_F(DataTest, ExtremesAndPrecisionWhereTheRowsChangeAlongTheColumn) {
    constexpr INT4 kRows = 70001;
    struct Shape {
        const char* name;
        double (*value)(INT4 row);
    } shapes[] = {
        {"integers, one decimal value last", [](INT4 r) { return r == kRows ? 0.001 : r % 97 * 1.0; }},
        {"two decimals, then five", [](INT4 r) { return r < 50000 ? r % 1000 / 100.0 : r % 7 * 1E-5; }},
        {"small first, largest last", [](INT4 r) { return r == kRows ? 1E9 : (r % 1000) * 1E-3 + 3E-7; }},
        {"near fits of the final tolerance",
         [](INT4 r) { return r == 60000 ? 1E6 : (r % 100) / 10.0 + (r % 3 == 0 ? 4E-9 : 0.0); }},
        {"sums of tenths", [](INT4 r) { return (r % 5) * 0.1 + (r % 3) * 0.2; }},
        {"every digit", [](INT4 r) { return std::sin(r * 1.37) * 123.0; }},
        {"huge", [](INT4 r) { return (r % 11) * 1E17 - 5E17; }},
        {"tiny", [](INT4 r) { return (r % 13) * 1E-300; }},
        {"missing runs", [](INT4 r) { return r % 512 < 300 ? kMissingValue : (r % 9) * 0.25; }},
        {"all missing", [](INT4) { return kMissingValue; }},
        {"zeros of both signs then negatives",
         [](INT4 r) { return r < 40000 ? (r % 2 ? 0.0 : -0.0) : -r * 0.5; }},
        {"not a number late", [](INT4 r) { return r == 65000 ? std::nan("") : (r % 10) * 0.3; }},
        // runs of one value, which are taken as one cell, and values that differ from the run
        // only near its end or only in the sign of a zero
        {"runs of one value", [](INT4 r) { return (r / 700) % 3 + 1.0; }},
        {"one value, another near a run's end", [](INT4 r) { return (r - 1) % 256 == 250 ? 2.53 : 2.5; }},
        {"one value, then every digit", [](INT4 r) { return r < 30000 ? 4.0 : std::sin(r * 1.37); }},
        {"zeros of both signs in runs", [](INT4 r) { return r / 300 % 2 ? 0.0 : -0.0; }},
    };
    for (const Shape& shape : shapes) {
        for (const INT4 rows : {kRows, 300, 5}) {
            std::vector<double> v(static_cast<size_t>(rows));
            for (INT4 r = 0; r < rows; ++r)
                v[static_cast<size_t>(r)] = shape.value(rows == kRows ? r + 1 : (r + 1) * (kRows / rows));
            ASSERT_TRUE(data.mSetNumericValues(rows, 1, v.data(), true));
            double lo = 0, hi = 0, wantLo = 0, wantHi = 0;
            INT4 precision = 0;
            data.mGetMinMaxPrecision(1, lo, hi, precision, false);
            data.mGetMinMax(1, wantLo, wantHi, false);
            EXPECT_EQ(std::bit_cast<uint64_t>(lo), std::bit_cast<uint64_t>(wantLo))
                << shape.name << " " << rows;
            EXPECT_EQ(std::bit_cast<uint64_t>(hi), std::bit_cast<uint64_t>(wantHi))
                << shape.name << " " << rows;
            EXPECT_EQ(precision, data.mGetPrecision(1, false)) << shape.name << " " << rows;
            if (wantLo != kMissingValue && (wantLo != 0.0 || wantHi != 0.0)) {
                plain::extremes(v, wantLo, wantHi);
                EXPECT_EQ(precision, plain::precision(v, wantLo, wantHi)) << shape.name << " " << rows;
            }
        }
    }
}

// The scans with four lanes in a register (where the processor has them) give exactly what the
// two-lane scans give, on columns of every kind met above and of every length around the lanes.
TEST_F(DataTest, FourLaneScansAgreeWithTwoLaneScans) {
    uint64_t state = 7;
    const auto uniform = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    double (*const shapes[])(double u, double w) = {
        [](double u, double) { return std::round(u * 60000.0) / 100.0 - 300.0; },
        [](double u, double w) { return w < 0.3 ? (u < 0.5 ? -0.0 : 0.0) : -u * 4.0; },
        [](double u, double w) { return w < 0.2    ? kMissingValue
                                        : w < 0.25 ? u * 1E17
                                                   : u; },
        [](double u, double w) { return w < 0.01 ? std::nan("") : std::round(u * 8.0) / 4.0; },
        [](double u, double w) { return std::floor(u * 1000.0) / 10.0 + (w < 0.01 ? 0.05 : 0.0); },
        [](double u, double w) {
            return w < 0.02 ? 1.002E18 * (u < 0.5 ? -1 : 1) : std::sin(u * 9.0) * 123.0;
        },
    };
    for (auto* const shape : shapes) {
        for (const INT4 rows : {1, 3, 4, 5, 8, 9, 15, 16, 17, 255, 256, 257, 1000, 70001}) {
            std::vector<double> v(static_cast<size_t>(rows));
            for (double& x : v) {
                const double u = uniform();
                x = shape(u, uniform());
            }
            ASSERT_TRUE(data.mSetNumericValues(rows, 1, v.data(), true));
            double lo[2], hi[2], minLo[2], minHi[2];
            INT4 precision[2], alone[2];
            for (const int wide : {0, 1}) {
                mAllowWideCellScans(wide == 1);
                data.mGetMinMaxPrecision(1, lo[wide], hi[wide], precision[wide], false);
                data.mGetMinMax(1, minLo[wide], minHi[wide], false);
                alone[wide] = data.mGetPrecision(1, false);
            }
            EXPECT_EQ(std::bit_cast<uint64_t>(lo[0]), std::bit_cast<uint64_t>(lo[1])) << rows;
            EXPECT_EQ(std::bit_cast<uint64_t>(hi[0]), std::bit_cast<uint64_t>(hi[1])) << rows;
            EXPECT_EQ(std::bit_cast<uint64_t>(minLo[0]), std::bit_cast<uint64_t>(minLo[1])) << rows;
            EXPECT_EQ(std::bit_cast<uint64_t>(minHi[0]), std::bit_cast<uint64_t>(minHi[1])) << rows;
            EXPECT_EQ(precision[0], precision[1]) << rows;
            EXPECT_EQ(alone[0], alone[1]) << rows;
        }
    }
    // The missing values counted while cells go into the store.
    useFakeStore();
    mAddWorksheet(1);
    INT4 number = 0;
    for (const INT4 rows : {5, 8, 9, 4097, 70001}) {
        std::vector<double> v(static_cast<size_t>(rows), 1.5);
        for (INT4 r = 0; r < rows; r += 37)
            v[static_cast<size_t>(r)] = kMissingValue;
        INT4 counted[2];
        for (const int wide : {0, 1}) {
            mAllowWideCellScans(wide == 1);
            CmVariableData& c = currentData(++number, COLUMN_VARIABLE);
            ASSERT_TRUE(c.mSetNumericValues(rows, 1, v.data(), true));
            counted[wide] = c.mGetMissingCt(false);
        }
        EXPECT_EQ(counted[0], counted[1]) << rows;
        EXPECT_EQ(counted[1], (rows + 36) / 37) << rows;
    }
    mAllowWideCellScans(true);
}

// A column read into the store in pieces finds its missing count, extremes and precision on the
// way: the same as a pass over the finished column, for pieces that end within a run of the
// precision search and columns whose structure changes late. A value set afterwards is seen.
// Columns of many shapes for the scans that look over cells while they are written: the row's
// value (from 1).
struct CellShape {
    const char* name;
    double (*value)(INT4 row);
};
const CellShape kCellShapes[] = {
    {"two decimals", [](INT4 r) { return (r * 7919 % 60000) / 100.0 - 300.0; }},
    {"five decimals late", [](INT4 r) { return r < 40000 ? r % 1000 / 100.0 : r % 7 * 1E-5; }},
    {"largest last", [](INT4 r) { return r == 40000 ? 1E9 : (r % 1000) * 1E-3 + 3E-7; }},
    {"zeros of both signs", [](INT4 r) { return r < 33000 ? (r % 2 ? 0.0 : -0.0) : -r * 0.5; }},
    {"missing runs", [](INT4 r) { return r % 512 < 300 ? kMissingValue : (r % 9) * 0.25; }},
    {"all missing", [](INT4) { return kMissingValue; }},
    {"too large for data", [](INT4 r) { return r == 5 ? 1.002E18 : r * 0.5; }},
    {"every digit", [](INT4 r) { return std::sin(r * 1.37) * 123.0; }},
};

// What a scan of a column found: its extremes and precision.
struct ScanFound {
    double lo, hi;
    INT4 precision;
};

void expectSameScan(const ScanFound& got, const ScanFound& want, const char* shape, INT4 rows) {
    EXPECT_EQ(std::bit_cast<uint64_t>(got.lo), std::bit_cast<uint64_t>(want.lo)) << shape << " " << rows;
    EXPECT_EQ(std::bit_cast<uint64_t>(got.hi), std::bit_cast<uint64_t>(want.hi)) << shape << " " << rows;
    EXPECT_EQ(got.precision, want.precision) << shape << " " << rows;
}

TEST_F(DataTest, ColumnReadInPiecesKnowsWhatAPassOverItFinds) {
    useFakeStore();
    mAddWorksheet(1);
    INT4 number = 0;
    for (const CellShape& shape : kCellShapes) {
        for (const INT4 rows : {1, 7, 32768, 32769, 40000, 70001}) {
            std::vector<double> v(static_cast<size_t>(rows));
            for (INT4 r = 0; r < rows; ++r)
                v[static_cast<size_t>(r)] = shape.value(r + 1);
            CmVariableData& c = currentData(++number, COLUMN_VARIABLE);
            INT4 written = 0;
            ASSERT_TRUE(c.mSetNumericValuesFrom(
                rows, 1,
                [&](double* cells, INT4 count) {
                    std::copy_n(v.data() + written, count, cells);
                    written += count;
                    return true;
                },
                true, true));
            ASSERT_EQ(written, rows);
            double lo = 0, hi = 0, wantLo = 0, wantHi = 0;
            INT4 precision = 0, wantPrecision = 0;
            c.mGetMinMaxPrecision(1, lo, hi, precision, false);
            mForgetKnownExtremes();
            c.mGetMinMaxPrecision(1, wantLo, wantHi, wantPrecision, false);
            expectSameScan({lo, hi, precision}, {wantLo, wantHi, wantPrecision}, shape.name, rows);
            // The count is left unknown when a value is too large for data (the end of the
            // command converts it).
            INT4 missing = 0;
            for (const double x : v)
                missing = missing < 0 || mIsTooLargeForData(x) ? -1 : missing + (mIsMissingNumber(x) ? 1 : 0);
            EXPECT_EQ(c.mGetMissingCt(false), missing) << shape.name << " " << rows;
        }
    }
    // A cell set after the read changes what the column answers.
    CmVariableData& c = currentData(++number, COLUMN_VARIABLE);
    ASSERT_TRUE(c.mSetNumericValuesFrom(
        3, 1,
        [](double* cells, INT4 count) {
            std::fill_n(cells, count, 2.5);
            return true;
        },
        true, true));
    ASSERT_TRUE(c.mSetNumeric(2, 1, 1E6, true));
    double lo = 0, hi = 0;
    INT4 precision = 0;
    c.mGetMinMaxPrecision(1, lo, hi, precision, false);
    EXPECT_EQ(lo, 2.5);
    EXPECT_EQ(hi, 1E6);
    EXPECT_EQ(precision, -1);
}

// A column whose store cells were written where they lie and looked over piece by piece as they
// were written knows what a pass over it finds; a scan that missed a piece or of other cells is
// ignored.
TEST_F(DataTest, ColumnScannedAsItWasWrittenKnowsWhatAPassOverItFinds) {
    useFakeStore();
    mAddWorksheet(1);
    INT4 number = 0;
    for (const CellShape& shape : kCellShapes) {
        for (const INT4 rows : {1, 2049, 40000}) {
            CmVariableData& c = currentData(++number, COLUMN_VARIABLE);
            ASSERT_TRUE(c.mSetNumericValuesFrom(
                rows, 1,
                [&](double* cells, INT4 count) {
                    for (INT4 i = 0; i < count; ++i)
                        cells[i] = shape.value(i + 1);
                    return true;
                },
                true));
            double wantLo = 0, wantHi = 0;
            INT4 wantPrecision = 0;
            c.mGetMinMaxPrecision(1, wantLo, wantHi, wantPrecision, false);
            const INT4 wantMissing = c.mGetMissingCt(false);
            INT4 held = 0;
            const double* cells = c.mGetColumnCells(1, held);
            ASSERT_EQ(held, rows);
            for (const bool whole : {false, true}) {
                c.mSetMissingCt(-1);
                CmCellsScan scan(rows);
                for (INT4 first = 0; first < rows; first += 2048)
                    if (whole || first > 0)
                        scan.take(cells + first, first, std::min(2048, rows - first));
                c.mTakeCellsScan(scan);
                EXPECT_EQ(c.mGetMissingCt(false), whole ? wantMissing : -1) << shape.name << " " << rows;
                if (!whole || wantMissing < 0)
                    continue;
                double lo = 0, hi = 0;
                INT4 precision = 0;
                c.mGetMinMaxPrecision(1, lo, hi, precision, false);
                expectSameScan({lo, hi, precision}, {wantLo, wantHi, wantPrecision}, shape.name, rows);
            }
        }
    }
}

// A read that fails in its second piece leaves the column empty.
TEST_F(DataTest, ColumnReadFailingInAPieceLeavesItEmpty) {
    useFakeStore();
    mAddWorksheet(1);
    CmVariableData& c = currentData(1, COLUMN_VARIABLE);
    INT4 pieces = 0;
    EXPECT_FALSE(c.mSetNumericValuesFrom(
        100000, 1,
        [&pieces](double* cells, INT4 count) {
            std::fill_n(cells, count, 1.0);
            return ++pieces < 2;
        },
        true, true));
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(c.mGetRowCt(), 0);
}

TEST_F(DataTest, RowSetLimitsStatisticsAndCompleteRows) {
    mAddWorksheet(2);
    mAddWorksheet(1); // worksheet 2 is not current: its columns keep their own buffers
    CmWorksheet* ws = mFindWorksheet(2);
    CmVariableData& c1 = ws->mGetVariable(1, COLUMN_VARIABLE)->cmVarData;
    const double values[] = {1.0, 100.0, kMissingValue, 3.0};
    ASSERT_TRUE(c1.mSetNumericValues(4, 1, values, true));
    ws->mGetRowSet().mSetBits(0, true);
    ws->mGetRowSet().mSetBits(1, false); // rows beyond the set (3, 4) count
    double mean = 0, sd = 0;
    c1.mGetMeanStdDev(1, mean, sd, true);
    EXPECT_DOUBLE_EQ(mean, 2.0);
    std::vector<INT4> rows;
    c1.mGetCompleteRows(rows, false);
    EXPECT_EQ(rows, (std::vector<INT4>{1, 2, 4}));
    c1.mGetCompleteRows(rows, true);
    EXPECT_EQ(rows, (std::vector<INT4>{1}));
}

TEST_F(DataTest, MatrixCellsAreNotGrown) {
    CmMatrixVariable matrix(1, 0);
    CmVariableData& m = matrix.cmVarData;
    const double values[] = {1, 2, 3, 4, 5, 6}; // column-major 2 x 3
    ASSERT_TRUE(m.mSetNumericValues(2, 3, values, true));
    EXPECT_EQ(m.mGetRowCt(), 2);
    EXPECT_EQ(m.mGetColCt(), 3);
    EXPECT_EQ(m.mGetNumeric(2, 3), 6.0);
    EXPECT_FALSE(m.mSetNumeric(3, 1, 9.0, true));
    EXPECT_EQ(m.mGetRowCt(), 2);
    EXPECT_TRUE(m.mSetNumeric(1, 2, 9.0, true));
    EXPECT_EQ(m.mGetNumeric(1, 2), 9.0);
}

TEST_F(DataTest, ValueOrders) {
    const CmString order[] = {"Low", "Mid", "High", "Mid"};
    data.mSetTextOrder(order, 4, true);
    EXPECT_EQ(data.mGetValueOrder(), ORDER_USER);
    EXPECT_EQ(data.mGetTextRank("Low"), 1.0);
    EXPECT_EQ(data.mGetTextRank("High"), 3.0);
    EXPECT_EQ(data.mGetTextRank("Other"), 1.001E18);
    std::vector<CmString> back;
    INT4 count = 0, width = 0;
    data.mGetTextOrder(back, count, width);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(back[2].str(), "High");
    EXPECT_EQ(width, 4);
    const CmString blanks[] = {"", "  ", "A"};
    data.mSetTextOrder(blanks, 3, true);
    EXPECT_EQ(data.mGetTextRank(""), 1.0);
    EXPECT_EQ(data.mGetTextRank("   "), 1.0);
    EXPECT_EQ(data.mGetTextRank("A"), 2.0);
    const double numbers[] = {3.0, 1.0, 3.0, 2.0};
    data.mSetNumericOrder(numbers, 4, true);
    std::vector<double> numericBack;
    data.mGetNumericOrder(numericBack, count);
    EXPECT_EQ(numericBack, (std::vector<double>{3.0, 1.0, 2.0}));
    data.mClearOrders(true);
    EXPECT_EQ(data.mGetValueOrder(), ORDER_ALPHABETICAL);
}

TEST_F(DataTest, SameOrderAndCopyOrder) {
    CmColumnVariable other(2, 0);
    EXPECT_TRUE(data.mHasSameOrder(other.cmVarData));
    const CmString order[] = {"b", "a"};
    data.mSetTextOrder(order, 2, true);
    EXPECT_FALSE(data.mHasSameOrder(other.cmVarData));
    other.cmVarData.mCopyOrderFrom(data);
    EXPECT_TRUE(data.mHasSameOrder(other.cmVarData));
    EXPECT_EQ(other.cmVarData.mGetTextRank("a"), 2.0);
}

TEST_F(DataTest, LegalValues) {
    const double numbers[] = {3.0, 1.0, 3.0};
    data.mSetLegalNumbers(numbers, 3, true);
    std::vector<double> back;
    INT4 count = 0;
    data.mGetLegalNumbers(back, count);
    EXPECT_EQ(back, (std::vector<double>{1.0, 3.0}));
    const CmString texts[] = {"yes", "no"};
    data.mSetLegalTexts(texts, 2, true);
    data.mGetLegalNumbers(back, count); // setting one kind clears both
    EXPECT_EQ(count, 0);
    std::vector<CmString> textBack;
    INT4 width = 0;
    data.mGetLegalTexts(textBack, count, width);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(width, 3);
}

TEST_F(DataTest, CopyToCopiesCellsAndValueLists) {
    const double values[] = {1.0, 2.0, 3.0};
    data.mSetNumericValues(3, 1, values, true);
    const CmString order[] = {"x"};
    data.mSetTextOrder(order, 1, true);
    CmColumnVariable target(5, 0);
    ASSERT_TRUE(data.mCopyTo(target.cmVarData, target.cmVarId, false));
    EXPECT_EQ(target.cmVarData.mGetRowCt(), 3);
    EXPECT_EQ(target.cmVarData.mGetNumeric(3, 1), 3.0);
    EXPECT_EQ(target.cmVarData.mGetTextRank("x"), 1.0);
    EXPECT_TRUE(data.mCopyTo(data, column.cmVarId, false)); // onto itself: nothing
    EXPECT_EQ(data.mGetRowCt(), 3);
}

TEST_F(DataTest, AMillionAppendsOneAtATime) {
    constexpr INT4 n = 1000000;
    for (INT4 r = 1; r <= n; ++r)
        ASSERT_TRUE(data.mSetNumeric(r, 1, r * 0.5, false));
    EXPECT_EQ(data.mGetRowCt(), n);
    EXPECT_EQ(data.mGetNumeric(n, 1), n * 0.5);
    CmColumnVariable appended(2, 0);
    for (INT4 r = 0; r < n; r += 1000) {
        std::vector<double> block(1000, 1.0);
        ASSERT_TRUE(appended.cmVarData.mAppendNumericVector(1000, 1, block));
    }
    EXPECT_EQ(appended.cmVarData.mGetRowCt(), n);
}

// ---- store mode ----

TEST_F(DataTest, StoreModeReadsAndWritesTheCellStore) {
    useFakeStore();
    mAddWorksheet(1);
    CmVariableData& c3 = currentData(3, COLUMN_VARIABLE);
    EXPECT_FALSE(c3.mOwnsBuffers());
    const double values[] = {1.5, 2.5};
    ASSERT_TRUE(c3.mSetNumericValues(2, 1, values, true));
    EXPECT_NE(c3.mGetStoreOffset(), 0);
    EXPECT_EQ(g_CellStore.real(c3.mGetStoreOffset() + 2), 2.5);
    EXPECT_EQ(c3.mGetNumeric(2, 1), 2.5);
    ASSERT_TRUE(c3.mSetNumeric(4, 1, 9.0, true));
    EXPECT_EQ(c3.mGetRowCt(), 4);
    EXPECT_TRUE(c3.mIsMissing(3, 1));
    EXPECT_TRUE(mGetCurrentWorksheet()->mGetChangeMark(COLUMN_VARIABLE, 3));
    // Constants keep their value in their own buffer.
    EXPECT_TRUE(currentData(1, CONSTANT_VARIABLE).mOwnsBuffers());
}

TEST_F(DataTest, StoreWritesFailWithoutAStoreLayer) {
    mAddWorksheet(1);
    CmVariableData& c3 = currentData(3, COLUMN_VARIABLE);
    EXPECT_FALSE(c3.mSetNumeric(1, 1, 1.0, true));
}

TEST_F(DataTest, MovingOutClipsLargeValuesWhenTheMissingCountIsUnknown) {
    useFakeStore();
    mAddWorksheet(1);
    CmVariableData& c1 = currentData(1, COLUMN_VARIABLE);
    const double values[] = {1.002E18, 5.0, kMissingValue, -1.001E18, -1E18};
    ASSERT_TRUE(c1.mSetNumericValues(5, 1, values, true));
    c1.mSetMissingCt(-1);
    ASSERT_TRUE(c1.mMoveOutOfStore(COLUMN_VARIABLE, 1));
    mAddWorksheet(2); // worksheet 1 is no longer current: its objects answer
    EXPECT_TRUE(c1.mOwnsBuffers());
    EXPECT_EQ(c1.mGetRowCt(), 5);
    EXPECT_EQ(c1.mGetNumeric(1, 1), kMissingValue);
    EXPECT_EQ(c1.mGetNumeric(2, 1), 5.0);
    EXPECT_EQ(c1.mGetNumeric(4, 1), kMissingValue);
    EXPECT_EQ(c1.mGetNumeric(5, 1), -1E18);
    EXPECT_EQ(c1.mGetMissingCt(false), 3);
}

TEST_F(DataTest, MovingInPlacesModifiedCellsInTheStore) {
    useFakeStore();
    openTwoWorksheets();
    CmVariableData& c2 = mFindWorksheet(2)->mGetVariable(2, COLUMN_VARIABLE)->cmVarData;
    const double values[] = {4.0, kMissingValue, 6.0};
    ASSERT_TRUE(c2.mSetNumericValues(3, 1, values, true));
    mSetCurrentWorksheet(2);
    EXPECT_FALSE(c2.mOwnsBuffers());
    ASSERT_TRUE(c2.mMoveIntoStore(COLUMN_VARIABLE, false));
    EXPECT_EQ(c2.mGetNumeric(3, 1), 6.0);
    EXPECT_EQ(c2.mGetMissingCt(false), 1);
}

TEST_F(DataTest, ConstantMovesOutWithoutCells) {
    mAddWorksheet(1);
    CmVariableData& k1 = currentData(1, CONSTANT_VARIABLE);
    EXPECT_TRUE(k1.mIsEmpty());
    ASSERT_TRUE(k1.mMoveOutOfStore(CONSTANT_VARIABLE, 1));
    EXPECT_EQ(k1.mGetSize(), 1);
    EXPECT_EQ(k1.mGetColCt(), 1);
    EXPECT_EQ(k1.mGetNumeric(1, 1), kEmptyMarker);
}

TEST_F(DataTest, TemporaryCurrentWorksheetUsesTheObjects) {
    openTwoWorksheets();
    CmVariableData& c1 = currentData(1, COLUMN_VARIABLE);
    EXPECT_FALSE(c1.mOwnsBuffers());
    mSetTempCurrentWorksheet(2, true);
    EXPECT_TRUE(mCIsTempCurrentWorksheet());
    EXPECT_TRUE(c1.mOwnsBuffers());
    mSetTempCurrentWorksheet(2, false);
    EXPECT_FALSE(mCIsTempCurrentWorksheet());
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), 1u);
    EXPECT_FALSE(c1.mOwnsBuffers());
}

} // namespace
