#include "doe/factorial/ffactorial_means.h"

#include "base/missing_value.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr INT4 kLineWidth = 79;

std::string name8(INT4 column) {
    std::string s = mFormatVarNameText(COLUMN_VARIABLE, column, 0).substr(0, 8);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

INT4 meansDecimalsAt(double x, INT4 s) {
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(x, s, digits, decimals);
    return std::max<INT4>(decimals, 0);
}

INT4 integerDigits(double x) {
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(x, 4, digits, decimals);
    return std::max<INT4>(digits, 1);
}

// The significant-digit rule of the means tables: the largest value searched from 0, the
// smallest from 1e20.
INT4 meanDecimals(const std::vector<double>& values) {
    double largest = 0.0, smallest = 1.0e20;
    for (double v : values) {
        if (v == kMissingValue)
            continue;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    if (smallest == 1.0e20)
        smallest = largest;
    return std::min({6, meansDecimalsAt(smallest, 4), meansDecimalsAt(largest, 6)});
}

// Width and decimals of the level labels of a numeric factor with levels a and b.
void levelFormat(double a, double b, INT4& width, INT4& decimals) {
    const bool integral = a == std::floor(a) && b == std::floor(b);
    if (integral) {
        decimals = 0;
        const double m = std::max(std::fabs(a), std::fabs(b));
        width = m < 9.5 ? 1 : m < 99.5 ? 2 : m < 999.5 ? 3 : m < 9999.5 ? 4 : m < 99999.5 ? 5 : 6;
    } else {
        decimals = std::min<INT4>(4, std::max(meansDecimalsAt(a, 4), meansDecimalsAt(b, 4)));
        width = std::max(integerDigits(a), integerDigits(b)) + decimals + 1;
    }
    if (a < 0.0 || b < 0.0)
        ++width;
}

INT4 labelWidth(const FactorialMeansContext& c, std::size_t f) {
    INT4 w = std::max<INT4>(static_cast<INT4>(name8(c.factorColumns[f]).size()), 2);
    if (c.textFactor[f] != 0)
        return std::max<INT4>(
            w, static_cast<INT4>(std::max(c.textLevels[f].first.size(), c.textLevels[f].second.size())));
    if (c.data->uncoded) {
        INT4 lw = 0, d = 0;
        levelFormat(c.data->units[f].first, c.data->units[f].second, lw, d);
        w = std::max(w, lw);
    }
    return w;
}

std::string levelLabel(const FactorialMeansContext& c, std::size_t f, bool high, INT4 width) {
    std::string s;
    if (c.textFactor[f] != 0) {
        s = high ? c.textLevels[f].second : c.textLevels[f].first;
    } else if (c.data->uncoded) {
        INT4 w = 0, d = 0;
        levelFormat(c.data->units[f].first, c.data->units[f].second, w, d);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(w), static_cast<int>(d),
                      high ? c.data->units[f].second : c.data->units[f].first);
        s = buffer;
    } else {
        s = high ? " 1" : "-1";
    }
    if (static_cast<INT4>(s.size()) > width)
        s.resize(static_cast<std::size_t>(width));
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

// The parts of a cube drawing: literal text, or a field (a cell mean by its cell number, the
// centre mean, or a factor's name).
void putTemplate(const std::string& line, const std::vector<double>& means, double centre,
                 const std::vector<INT4>& names) {
    std::string text = line;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::size_t p = 0;
    std::string literal;
    auto flush = [&] {
        if (!literal.empty())
            mLinePutText(literal);
        literal.clear();
    };
    while (p < text.size()) {
        if (text.compare(p, 2, "m(") == 0) {
            const std::size_t q = text.find(')', p);
            const std::string inside = text.substr(p + 2, q - p - 2);
            flush();
            double v = 0.0;
            if (inside.find('0') != std::string::npos) {
                v = centre;
            } else {
                INT4 cell = 0;
                INT4 bit = 1;
                for (char ch : inside) {
                    if (ch == '+')
                        cell += bit;
                    if (ch == '+' || ch == '-')
                        bit *= 2;
                }
                v = means[static_cast<std::size_t>(cell)];
            }
            mLinePutGeneral(v, 8, 7);
            p = q + 1;
            // a square's field is 8 columns: its 6 characters and 2 blanks
            if (inside.size() == 3)
                for (int k = 0; k < 2 && p < text.size() && text[p] == ' '; ++k)
                    ++p;
            continue;
        }
        if (text.compare(p, 7, "FACTOR-") == 0 && p + 7 < text.size()) {
            const INT4 which = text[p + 7] - 'A';
            const std::string nm = name8(names[static_cast<std::size_t>(which)]);
            const std::size_t before = (8 - nm.size()) / 2;
            literal += std::string(before, ' ') + nm;
            p += 8;
            if (p < text.size())
                literal += std::string(8 - before - nm.size(), ' ');
            continue;
        }
        literal += text[p++];
    }
    flush();
    mLineEnd();
}

const char* const kCube[] = {
    "               m(-,+,+)________m(+,+,+)",
    "                 /|               /|",
    "                / |              / |",
    "               /  |             /  |",
    "              /   |            /   |",
    "    +1   m(-,+,-)________m(+,+,-)  |",
    "            |     |          |     |",
    "            |     | m(0,0,0) |     |",
    "            |  m(-,-,+)|_____|_m(+,-,+)   +1",
    "  FACTOR-B  |    /     |     |    /",
    "            |   /      |     |   /   FACTOR-C",
    "            |  /             |  /",
    "            | /              | /",
    "    -1   m(-,-,-)________m(+,-,-)   -1",
    "",
    "           -1    FACTOR-A   +1",
};
const char* const kCubeWithout[] = {
    "               m(-,+,+)________m(+,+,+)",
    "                 /|               /|",
    "                / |              / |",
    "               /  |             /  |",
    "              /   |            /   |",
    "    +1   m(-,+,-)________m(+,+,-)  |",
    "            |     |          |     |",
    "            |     |          |     |",
    "            |  m(-,-,+)______|_m(+,-,+)   +1",
    "  FACTOR-B  |    /           |    /",
    "            |   /            |   /   FACTOR-C",
    "            |  /             |  /",
    "            | /              | /",
    "    -1   m(-,-,-)________m(+,-,-)   -1",
    "",
    "           -1    FACTOR-A   +1",
};
const char* const kSquare[] = {
    "    +1   m(-,+)  ________m(+,+)", "            |                |",
    "            |                |",  "            |                |",
    "  FACTOR-B  |    m(0,0)      |",  "            |                |",
    "            |                |",  "            |                |",
    "    -1   m(-,-)  ________m(+,-)", "",
    "           -1    FACTOR-A   +1",
};

} // namespace

std::vector<double> mTermLeastSquaresMeans(const FactorialData& d, const FactorialFit& fit,
                                           const std::vector<INT4>& term, INT4 r, std::vector<double>& se) {
    const FactorialResponseFit& rf = fit.response[static_cast<std::size_t>(r)];
    const std::size_t S = fit.sources.size();
    const double mse = fit.dfError > 0 ? rf.seqSS[S] / fit.dfError : 0.0;
    const INT4 k = static_cast<INT4>(term.size());
    std::vector<double> means;
    se.clear();
    for (INT4 cell = 0; cell < (1 << k); ++cell) {
        std::vector<double> level(d.coded.size(), 0.0);
        for (INT4 j = 0; j < k; ++j)
            level[static_cast<std::size_t>(term[static_cast<std::size_t>(j)])] =
                ((cell >> j) & 1) != 0 ? 1.0 : -1.0;
        std::vector<double> x;
        for (INT4 col : fit.kept) {
            const FactorialColumn& c = fit.columns[static_cast<std::size_t>(col)];
            double v = 0.0;
            switch (c.kind) {
            case FactorialColumnKind::Constant:
                v = 1.0;
                break;
            case FactorialColumnKind::Covariate: {
                const auto& cv = d.covariates[static_cast<std::size_t>(c.index)];
                double s = 0.0;
                for (double a : cv)
                    s += a;
                v = cv.empty() ? 0.0 : s / static_cast<double>(cv.size());
                break;
            }
            case FactorialColumnKind::Term:
                v = 1.0;
                for (INT4 f : d.terms[static_cast<std::size_t>(c.index)])
                    v *= level[static_cast<std::size_t>(f)];
                break;
            default:
                break;
            }
            x.push_back(v);
        }
        double m = 0.0;
        for (std::size_t a = 0; a < x.size(); ++a)
            m += x[a] * rf.coef[a];
        means.push_back(m);
        if (fit.dfError > 0) {
            double q = 0.0;
            for (std::size_t a = 0; a < x.size(); ++a)
                for (std::size_t b = 0; b < x.size(); ++b)
                    q += x[a] * fit.inverse[a][b] * x[b];
            se.push_back(std::sqrt(std::max(q, 0.0) * mse));
        }
    }
    return means;
}

void mPrintFactorialMeans(const FactorialMeansContext& c, const std::vector<INT4>& termIds, INT4 r,
                          INT4 responseColumn) {
    const FactorialData& d = *c.data;
    const FactorialFit& fit = *c.fit;
    const std::size_t S = c.covariateColumns.size();
    if (S > 0) {
        std::vector<double> means, sds;
        for (const auto& cv : d.covariates) {
            double m = 0.0;
            for (double v : cv)
                m += v;
            m /= static_cast<double>(cv.size());
            double ss = 0.0;
            for (double v : cv)
                ss += (v - m) * (v - m);
            means.push_back(m);
            sds.push_back(std::sqrt(ss / static_cast<double>(cv.size() - 1)));
        }
        const INT4 dM = meanDecimals(means), dD = meanDecimals(sds);
        const bool two = S >= 6;
        const std::size_t rows = two ? (S + 1) / 2 : S;
        mLinePageControl(static_cast<INT4>(rows) + 3);
        mLinePutText("Means for Covariates");
        mLineEnd();
        mLineEnd();
        mLinePutText("Covariate      Mean     StDev");
        if (two) {
            mLineSkip(10);
            mLinePutText("Covariate      Mean     StDev");
        }
        mLineEnd();
        for (std::size_t row = 0; row < rows; ++row) {
            for (std::size_t g = 0; g < (two ? 2u : 1u); ++g) {
                const std::size_t k = row + g * rows;
                if (k >= S)
                    break;
                if (g > 0)
                    mLineSkip(10);
                mLinePutVarName(COLUMN_VARIABLE, c.covariateColumns[k], 0, 8, 0);
                mLineSkip(2);
                mLinePutFixed(means[k], 9, dM);
                mLineSkip(1);
                mLinePutFixed(sds[k], 9, dD);
            }
            mLineEnd();
        }
        mLineEnd();
    }
    std::vector<INT4> widths;
    for (std::size_t f = 0; f < c.factorColumns.size(); ++f)
        widths.push_back(labelWidth(c, f));
    INT4 L = 12;
    std::vector<double> allMeans, allSe;
    std::vector<std::vector<double>> termMeans, termSe;
    bool seAvailable = fit.dfError > 0;
    for (INT4 t : termIds) {
        const auto& term = d.terms[static_cast<std::size_t>(t)];
        INT4 w = static_cast<INT4>(term.size()) - 1;
        for (INT4 f : term)
            w += widths[static_cast<std::size_t>(f)];
        L = std::max(L, w);
        std::vector<double> se;
        termMeans.push_back(mTermLeastSquaresMeans(d, fit, term, r, se));
        termSe.push_back(se);
        allMeans.insert(allMeans.end(), termMeans.back().begin(), termMeans.back().end());
        allSe.insert(allSe.end(), se.begin(), se.end());
    }
    const INT4 at = std::min(L, kLineWidth - 20);
    mLinePutText("Least Squares Means for " + name8(responseColumn));
    mLineEnd();
    mLineEnd();
    mLineSkip(at);
    mLinePutText("      Mean");
    if (seAvailable)
        mLinePutText("   SE Mean");
    mLineEnd();
    const INT4 dM = meanDecimals(allMeans), dS = meanDecimals(allSe);
    for (std::size_t k = 0; k < termIds.size(); ++k) {
        const auto& term = d.terms[static_cast<std::size_t>(termIds[k])];
        std::string line;
        for (std::size_t j = 0; j < term.size(); ++j) {
            const std::size_t f = static_cast<std::size_t>(term[j]);
            if (j > 0)
                line += '*';
            std::string nm = name8(c.factorColumns[f]);
            if (static_cast<INT4>(nm.size()) > widths[f])
                nm.resize(static_cast<std::size_t>(widths[f]));
            line += nm;
        }
        mLinePutText(line);
        mLineEnd();
        for (std::size_t cell = 0; cell < termMeans[k].size(); ++cell) {
            std::string labels;
            for (std::size_t j = 0; j < term.size(); ++j) {
                const std::size_t f = static_cast<std::size_t>(term[j]);
                if (j > 0)
                    labels += ' ';
                labels += levelLabel(c, f, ((cell >> j) & 1u) != 0, widths[f]);
            }
            mLinePutText(labels);
            mLineSkip(std::max<INT4>(at - static_cast<INT4>(labels.size()), 0));
            mLineSkip(1);
            mLinePutFixed(termMeans[k][cell], 9, dM);
            if (seAvailable) {
                mLineSkip(1);
                mLinePutFixed(termSe[k][cell], 9, dS);
            }
            mLineEnd();
        }
    }
    mLineEnd();
}

double mPrintCentrePointMean(const FactorialMeansContext& c, INT4 r, bool print) {
    const FactorialData& d = *c.data;
    const std::vector<double>& y = d.responses[static_cast<std::size_t>(r)];
    std::vector<std::size_t> texts;
    for (std::size_t f = 0; f < c.textFactor.size(); ++f)
        if (c.textFactor[f] != 0)
            texts.push_back(f);
    if (!texts.empty()) {
        // Pseudo centre points: the centre rows grouped by the levels of the text factors, the
        // first text factor changing fastest, low level first.
        const std::size_t groups = std::size_t{1} << std::min<std::size_t>(texts.size(), 20);
        std::vector<double> sum(groups, 0.0);
        std::vector<INT4> count(groups, 0);
        for (std::size_t i = 0; i < d.centre.size(); ++i) {
            if (d.centre[i] == 0)
                continue;
            std::size_t g = 0;
            for (std::size_t t = 0; t < texts.size() && t < 20; ++t)
                if (d.coded[texts[t]][i] > 0.0)
                    g |= std::size_t{1} << t;
            sum[g] += y[i];
            ++count[g];
        }
        if (print && std::any_of(count.begin(), count.end(), [](INT4 k) { return k > 0; })) {
            std::vector<INT4> widths;
            std::string heading;
            for (std::size_t t = 0; t < texts.size(); ++t) {
                widths.push_back(labelWidth(c, texts[t]));
                std::string nm = name8(c.factorColumns[texts[t]]);
                if (static_cast<INT4>(nm.size()) > widths.back())
                    nm.resize(static_cast<std::size_t>(widths.back()));
                heading += (t > 0 ? "*" : "") + nm;
            }
            mLinePutText("Means for Pseudo Center Points");
            mLineEnd();
            mLineEnd();
            mLinePutText(heading);
            mLineEnd();
            const INT4 dM = meanDecimals(y);
            for (std::size_t g = 0; g < groups; ++g) {
                std::string line;
                for (std::size_t t = 0; t < texts.size(); ++t) {
                    if (t > 0)
                        line += ' ';
                    line += levelLabel(c, texts[t], ((g >> t) & 1u) != 0, widths[t]);
                }
                mLinePutText(line);
                mLineSkip(5);
                if (count[g] > 0) {
                    mLineSkip(1);
                    mLinePutFixed(sum[g] / count[g], 9, dM);
                } else {
                    mLinePutText("         *");
                }
                mLineEnd();
            }
            mLineEnd();
        }
        return kMissingValue;
    }
    double sum = 0.0;
    INT4 n = 0;
    for (std::size_t i = 0; i < d.centre.size(); ++i)
        if (d.centre[i] != 0) {
            sum += y[i];
            ++n;
        }
    if (n == 0)
        return kMissingValue;
    const double mean = sum / n;
    if (print) {
        mLinePutText("Mean for Center Point =");
        mLineSkip(1);
        mLinePutFixed(mean, 9, meanDecimals(y));
        mLineEnd();
        mLineEnd();
    }
    return mean;
}

void mPrintFactorialCube(const FactorialMeansContext& c, const std::vector<INT4>& termIds, INT4 r) {
    const FactorialData& d = *c.data;
    const double centre = mPrintCentrePointMean(c, r, false);
    bool any = false;
    for (INT4 t : termIds) {
        const auto& term = d.terms[static_cast<std::size_t>(t)];
        if (term.size() != 2 && term.size() != 3)
            continue;
        any = true;
        std::vector<double> se;
        const std::vector<double> means = mTermLeastSquaresMeans(d, *c.fit, term, r, se);
        std::vector<INT4> names;
        std::string title = "CUBE ";
        for (std::size_t j = 0; j < term.size(); ++j) {
            names.push_back(c.factorColumns[static_cast<std::size_t>(term[j])]);
            if (j > 0)
                title += '*';
            title += name8(names.back());
        }
        mLinePageControl(20);
        mLinePutText(title);
        mLineEnd();
        mLineEnd();
        const bool withCentre = centre != kMissingValue;
        const bool centreRows = std::any_of(d.centre.begin(), d.centre.end(), [](char v) { return v != 0; });
        if (term.size() == 3) {
            for (std::size_t k = 0; k < std::size(kCube); ++k) {
                std::string line = withCentre ? kCube[k] : kCubeWithout[k];
                if (k == 8 && !withCentre && centreRows)
                    line[23] = ' ';
                putTemplate(line, means, centre, names);
            }
        } else {
            for (std::size_t k = 0; k < std::size(kSquare); ++k) {
                std::string line = kSquare[k];
                if (k == 4 && !withCentre)
                    line = "  FACTOR-B  |                |";
                putTemplate(line, means, centre, names);
            }
        }
    }
    if (any)
        mLineEnd();
}
