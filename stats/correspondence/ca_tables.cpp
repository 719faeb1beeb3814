#include "stats/correspondence/ca_tables.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cmath>

namespace {

std::size_t caTablesAt(INT4 i, INT4 j, INT4 I) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(I) + static_cast<std::size_t>(i);
}

// "Row" (or another word) and the number in width 1, 2 or 3, then blanks to `width`.
void putNumberLabel(const char* word, INT4 n, INT4 width) {
    const std::string text = word;
    const INT4 digits = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 0;
    mLinePutText(text);
    if (digits > 0)
        mLinePutInteger(n, digits);
    const INT4 used = static_cast<INT4>(text.size()) + digits;
    if (used < width)
        mLineSkip(width - used);
}

// A heading of 10 characters: the word right-aligned with the number, or the name.
void putCategoryHeading(const char* word, INT4 n, INT4 names) {
    if (names > 0) {
        mLineSkip(2);
        mLinePutText(mRightJustify8(mCAName(names, n)));
        return;
    }
    const INT4 digits = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
    const std::string text = word;
    mLineSkip(std::max<INT4>(10 - digits - static_cast<INT4>(text.size()), 0));
    mLinePutText(text);
    mLinePutInteger(n, digits);
}

// A value in 10 columns whose first stays blank, so that no two values run together: format 0
// truncated to a whole number (a count too wide for the 9 columns prints whole, widening the
// field, and counts beyond the range of a 32-bit integer keep their digits), else in fixed
// point with that many decimals (the exponent form when too wide).
void putValue(double x, INT4 format) {
    mLineSkip(1);
    if (format != 0) {
        mLinePutFixed(x, 9, format);
        return;
    }
    const double whole = std::trunc(x);
    char field[9];
    INT4 status = 0;
    mFixedField(whole, 9, 0, field, status);
    if (status == 0)
        mLinePutString(9, std::string_view(field, 9));
    else
        mLinePutFixed(whole, 0, 0);
}

// A ratio whose divisor is 0 (a point at the centroid) prints as missing.
double ratio(double a, double b) {
    return b != 0.0 ? a / b : kMissingValue;
}

void putTitle(const char* title) {
    mLineEnd();
    mLinePutText(title);
    mLineEnd();
    mLineEnd();
}

// One line's component values of a contribution table: coordinate, squared correlation and
// contribution of the point on component k (from 0).
void putComponent(double mass, double w, double f, double lambda) {
    mLinePutFixed(f, 7, 3);
    mLinePutFixed(ratio(mass * f * f, w), 7, 3);
    mLinePutFixed(ratio(mass * f * f, lambda), 7, 3);
}

} // namespace

std::string mCAName(INT4 namesColumn, INT4 n) {
    char buffer[81] = {};
    mGetAlphaCell(namesColumn, n, 0, buffer, sizeof buffer);
    std::string name(buffer);
    name.resize(8, ' ');
    return name;
}

std::string mRightJustify8(const std::string& field) {
    std::string text = field.substr(0, 8);
    text.resize(8, ' ');
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos)
        return text;
    return std::string(7 - end, ' ') + text.substr(0, end + 1);
}

void mPrintCATable(INT4 I, INT4 J, const CAArray& table, const CATableLayout& L, const CAArray& rowMargins,
                   const CAArray& columnMargins, double grand) {
    const INT4 flag = L.marginColumn ? 1 : 0;
    const INT4 blocks = (J + flag + 5) / 6;
    for (INT4 b = 0; b < blocks; ++b) {
        const INT4 first = 6 * b, last = std::min(6 * b + 6, J);
        const bool withMargin = L.marginColumn && b == blocks - 1;
        if (b > 0)
            mLineEnd();
        mLineSkip(10);
        for (INT4 c = first; c < last; ++c)
            putCategoryHeading("Column", c + 1, L.columnNames);
        if (withMargin)
            mLinePutText(L.label == 2 ? "      Mass" : "     Total");
        mLineEnd();
        for (INT4 i = 0; i < I; ++i) {
            if (L.rowNames > 0) {
                mLinePutText(mCAName(L.rowNames, i + 1));
                mLineSkip(2);
            } else {
                putNumberLabel("Row", i + 1, 10);
            }
            for (INT4 c = first; c < last; ++c)
                putValue(table[caTablesAt(i, c, I)], L.format);
            if (withMargin)
                putValue(rowMargins[static_cast<std::size_t>(i)], L.format);
            mLineEnd();
        }
        if (L.marginRow) {
            mLinePutText(L.label == 2 ? "Mass      " : "Total     ");
            for (INT4 c = first; c < last; ++c)
                putValue(columnMargins[static_cast<std::size_t>(c)], L.format);
            if (withMargin && L.grandTotal)
                putValue(grand, L.format);
            mLineEnd();
        }
    }
}

void mPrintInertiaTable(INT4 mode, INT4 K, double T, const CAArray& lambda) {
    putTitle(mode == 1 ? "Analysis of Contingency Table" : "Analysis of Indicator Matrix");
    mLinePutText("Axis     Inertia  Proportion  Cumulative  Histogram  ");
    mLineEnd();
    double cumulative = 0.0;
    for (INT4 k = 0; k < K; ++k) {
        const double l = lambda[static_cast<std::size_t>(k)];
        cumulative += l;
        mLinePutInteger(k + 1, 4);
        mLineSkip(2);
        mLinePutFixed(l, 10, 4);
        mLineSkip(2);
        mLinePutFixed(l / T, 10, 4);
        mLineSkip(2);
        mLinePutFixed(cumulative / T, 10, 4);
        mLineSkip(2);
        const INT4 stars = k == 0 ? 30 : static_cast<INT4>(std::trunc(30.0 * l / lambda[0]));
        mLinePutText(std::string(static_cast<std::size_t>(std::clamp(stars, 0, 30)), '*'));
        mLineEnd();
    }
    mLinePutText("Total ");
    mLinePutFixed(T, 10, 4);
    mLineEnd();
}

namespace {

// The ID and name of an active row (values from column 15) or column.
void putActiveLabel(bool rows, INT4 n, INT4 names) {
    if (n <= 9999) {
        mLinePutInteger(n, 4);
        mLineSkip(1);
    } else {
        mLineSkip(5);
    }
    if (rows) {
        if (names > 0)
            mLinePutText(mCAName(names, n));
        else if (n <= 9999) {
            mLinePutText("Row");
            mLinePutInteger(n, 0);
        } else {
            mLinePutText("Row");
        }
        mLineSetPosition(14);
    } else if (names > 0) {
        mLinePutText(mCAName(names, n));
        mLineSkip(1);
    } else {
        putNumberLabel("Column", n, n < 10000 ? 9 : 0);
        if (n >= 10000)
            mLineSkip(3);
    }
}

void putSupplementaryLabel(bool rows, INT4 s, INT4 names) {
    if (s < 10000) {
        mLinePutInteger(s, 4);
        mLineSkip(1);
    } else {
        mLineSkip(5);
    }
    if (names > 0) {
        mLinePutText(mCAName(names, s));
    } else {
        mLinePutText(rows ? "Suprow" : "Supcol");
        if (s < 10) {
            mLinePutInteger(s, 1);
            mLineSkip(1);
        } else if (s < 100) {
            mLinePutInteger(s, 2);
        } else {
            mLineSkip(2);
        }
    }
}

// The contribution table of n points; `label` writes the ID and name of point p (from 1).
template <typename Label>
void printContributionTable(INT4 n, INT4 ncom, const CAArray& masses, const CAArray& w,
                            const CAArray& principal, const CAArray& lambda, double T, bool supplementary,
                            Label label) {
    const INT4 shown = std::min(ncom, 2);
    mLineSkip(supplementary ? 36 : 37);
    if (shown >= 1)
        mLinePutText("----Component 1----");
    if (shown >= 2) {
        mLineSkip(2);
        mLinePutText("----Component 2----");
    }
    mLineEnd();
    mLinePutText(supplementary ? "  ID Name       Qual   Mass  Inert"
                               : "  ID Name        Qual   Mass  Inert");
    for (INT4 k = 0; k < shown; ++k)
        mLinePutText("  Coord   Corr  Contr");
    mLineEnd();
    for (INT4 p = 0; p < n; ++p) {
        const double mass = masses[static_cast<std::size_t>(p)], wp = w[static_cast<std::size_t>(p)];
        double quality = 0.0;
        for (INT4 k = 0; k < ncom; ++k) {
            const double f = principal[caTablesAt(p, k, n)];
            quality += ratio(mass * f * f, wp);
        }
        if (wp == 0.0)
            quality = kMissingValue;
        label(p + 1);
        mLinePutFixed(quality, 7, 3);
        mLinePutFixed(mass, 7, 3);
        mLinePutFixed(wp / T, 7, 3);
        for (INT4 k = 0; k < shown; ++k)
            putComponent(mass, wp, principal[caTablesAt(p, k, n)], lambda[static_cast<std::size_t>(k)]);
        mLineEnd();
    }
    for (INT4 group = 2; group < ncom; group += 3) {
        const INT4 end = std::min(group + 3, ncom);
        mLineEnd();
        mLineSkip(supplementary ? 13 : 14);
        for (INT4 k = group; k < end; ++k) {
            mLinePutText("  ----Component");
            if (k + 1 > 99)
                mLineSkip(2);
            else
                mLinePutInteger(k + 1, 2);
            mLinePutText("----");
        }
        mLineEnd();
        mLinePutText(supplementary ? "  ID Name    " : "  ID Name     ");
        for (INT4 k = group; k < end; ++k)
            mLinePutText("  Coord   Corr  Contr");
        mLineEnd();
        for (INT4 p = 0; p < n; ++p) {
            label(p + 1);
            for (INT4 k = group; k < end; ++k)
                putComponent(masses[static_cast<std::size_t>(p)], w[static_cast<std::size_t>(p)],
                             principal[caTablesAt(p, k, n)], lambda[static_cast<std::size_t>(k)]);
            mLineEnd();
        }
    }
}

} // namespace

void mPrintContributions(bool rows, INT4 n, INT4 ncom, INT4 names, const CAArray& masses,
                         const CAArray& inertiaSums, const CAArray& principal, const CAArray& lambda,
                         double T) {
    putTitle(rows ? "Row Contributions" : "Column Contributions");
    CAArray w(inertiaSums.size());
    for (std::size_t p = 0; p < w.size(); ++p)
        w[p] = T * inertiaSums[p];
    printContributionTable(n, ncom, masses, w, principal, lambda, T, false,
                           [&](INT4 p) { putActiveLabel(rows, p, names); });
}

void mPrintSupplementaryContributions(bool rows, INT4 ncom, INT4 names, const CASupplementary& s,
                                      const CAArray& lambda, double T) {
    putTitle(rows ? "Supplementary Rows" : "Supplementary Columns");
    printContributionTable(s.count, ncom, s.mass, s.inertia, s.principal, lambda, T, true,
                           [&](INT4 p) { putSupplementaryLabel(rows, p, names); });
}

void mPrintSupplementaryData(INT4 side, INT4 L, const std::vector<INT4>& columns, INT4 pointNames,
                             INT4 categoryNames) {
    const INT4 blocks = (L + 5) / 6;
    for (INT4 b = 0; b < blocks; ++b) {
        const INT4 first = 6 * b, last = std::min(6 * b + 6, L);
        if (b > 0)
            mLineEnd();
        mLineSkip(10);
        for (INT4 c = first; c < last; ++c)
            putCategoryHeading(side == 1 ? "Column" : "Row", c + 1, categoryNames);
        mLineEnd();
        for (std::size_t t = 0; t < columns.size(); ++t) {
            const INT4 number = static_cast<INT4>(t) + 1;
            if (pointNames > 0) {
                mLinePutText(mCAName(pointNames, number));
                mLineSkip(2);
            } else {
                putNumberLabel(side == 1 ? "Suprow" : "Supcol", number, 10);
            }
            for (INT4 c = first; c < last; ++c)
                putValue(mColumnValue(columns[t], c + 1), 0);
            mLineEnd();
        }
    }
}

bool mStoreCoordinatesWithSupplementary(INT4 n, const std::vector<INT4>& columns, const CAArray& coordinates,
                                        INT4 extra, const CAArray& supplementary) {
    std::vector<double> values(static_cast<std::size_t>(n + extra));
    for (std::size_t k = 0; k < columns.size(); ++k) {
        for (INT4 p = 0; p < n; ++p)
            values[static_cast<std::size_t>(p)] = coordinates[caTablesAt(p, static_cast<INT4>(k), n)];
        for (INT4 p = 0; p < extra; ++p)
            values[static_cast<std::size_t>(n + p)] =
                supplementary[caTablesAt(p, static_cast<INT4>(k), extra)];
        if (!mStoreColumn(columns[k], values.data(), n + extra))
            return false;
    }
    return true;
}

bool mStoreContingencyTable(const std::vector<INT4>& columns, INT4 I, INT4 J, const CAArray& table) {
    if (static_cast<INT4>(columns.size()) < J) {
        mPutErrorText(mStringText(MSG_TOO_FEW_COLUMNS_TO_SAVE_CONTINGENCY));
        return false;
    }
    for (INT4 j = 0; j < J; ++j)
        if (!mStoreColumn(columns[static_cast<std::size_t>(j)], &table[caTablesAt(0, j, I)], I))
            return false;
    return true;
}
