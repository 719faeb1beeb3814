#include "stats/control_charts/char_chart.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/control_charts/chart_settings.h"
#include "stats/control_charts/special_causes.h"
#include "stats/eda/char_axis_scale.h"

#include <algorithm>
#include <cmath>

namespace {

// One print line, columns from 1.
struct Row {
    std::string text;
    void put(INT4 column, std::string_view s, bool onlyBlank = false) {
        if (column < 1)
            return;
        const auto at = static_cast<std::size_t>(column - 1);
        if (text.size() < at + s.size())
            text.resize(at + s.size(), ' ');
        for (std::size_t i = 0; i < s.size(); ++i)
            if (!onlyBlank || text[at + i] == ' ')
                text[at + i] = s[i];
    }
    void write() {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        mLinePutText(text);
        mLineEnd();
        text.clear();
    }
};

// Fixed form, or the exponent form when the value does not fit the field.
std::string charChartFixed(double x, INT4 w, INT4 d) {
    std::string field(static_cast<std::size_t>(w), ' ');
    mLinePutFormatted(x, w, d, field.data());
    return field;
}

std::string fitted(double x) {
    char field[16] = {};
    INT4 width = 0;
    mFittedField(x, 9, 4, field, width);
    std::string s(field, static_cast<std::size_t>(std::clamp(width, 0, 9)));
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? s : s.substr(first);
}

// Series codes: data 10, HLIN 100 + i, upper limits 400 + i (499 the control limit), lower
// limits 200 + i (299), centre line 301.
std::vector<INT4> seriesCodes(std::size_t count) {
    const ControlChartSettings& s = g_ControlChartSettings;
    std::vector<INT4> codes(count, 10);
    if (s.hlines.empty() && !s.slimGiven) {
        codes = {10, 499, 299, 301};
        return codes;
    }
    const INT4 H = static_cast<INT4>(s.hlines.size());
    for (INT4 h = 1; h <= H; ++h)
        codes[static_cast<std::size_t>(h)] = 100 + h;
    if (s.slimGiven) {
        const INT4 m = static_cast<INT4>(s.slim.size());
        for (INT4 k = 1; k <= m; ++k) {
            codes[static_cast<std::size_t>(H + k)] = 400 + k;
            codes[static_cast<std::size_t>(H + m + k)] = 200 + k;
        }
        codes.back() = 301;
    }
    return codes;
}

bool centreGiven() {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 k = s.kind;
    if (k == CHART_S || k == CHART_R || k == CHART_MR)
        return s.sigmaGiven;
    return s.muGiven;
}

std::string centreSymbol() {
    const INT4 k = g_ControlChartSettings.kind;
    if (k == CHART_S)
        return "S";
    if (k == CHART_R || k == CHART_MR)
        return "R";
    if (k == CHART_P)
        return "P";
    if (k == CHART_NP)
        return "NP";
    if (centreGiven())
        return "MU";
    return k == CHART_U ? "U" : k == CHART_C ? "C" : "X";
}

std::string barOverCentre() {
    if (centreGiven())
        return "";
    const INT4 k = g_ControlChartSettings.kind;
    if (k == CHART_XBAR || k == CHART_MA || k == CHART_I || k == CHART_EWMA)
        return "=";
    return k == CHART_NP ? " _" : "_";
}

// A label's name followed by its value.
std::string named(std::string name, double value) {
    name += fitted(value);
    return name;
}

std::string labelText(INT4 code, double value) {
    const ControlChartSettings& s = g_ControlChartSettings;
    if (code > 100 && code < 200)
        return named(" ", value);
    if (code == 499)
        return named("UCL=", value);
    if (code == 299)
        return named("LCL=", value);
    if (code == 301)
        return named(centreSymbol() + "=", value);
    const INT4 i = code % 100;
    const double multiple = (code > 400 ? 1.0 : -1.0) * s.slim[static_cast<std::size_t>(i - 1)];
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(multiple, 7, digits, decimals);
    std::string m = charChartFixed(multiple, 12, std::clamp(decimals, 0, 5));
    m = m.substr(m.find_first_not_of(' '));
    if (m.find('.') != std::string::npos) {
        while (m.back() == '0')
            m.pop_back();
        if (m.back() == '.')
            m.pop_back();
    }
    return named(m + "S=", value);
}

// The character chart's layout: the vertical scale (a line a position), the horizontal one (c
// columns a point, panels of `panel` points) and the codes of what each point shows.
struct CharChartLayout {
    double increment = 0, origin = 0, base = 0;
    INT4 decimals = 0, bottom = 0, top = 0;
    INT4 xStart = 1, xEnd = 1, c = 1, tick = 10, panel = 0;
    std::vector<INT4> codes;
    // codes of the data points and the test marks
    std::vector<INT4> dataCode, markCode;
    std::vector<double> markValue;

    INT4 lineOf(double v) const {
        return static_cast<INT4>(std::clamp(std::floor((v - base) / increment), -1.0e9, 1.0e9));
    }
};

// The vertical scale.
void chooseCharChartScale(const ChartResult& r, const ChartTexts& texts, CharChartLayout& L) {
    const ControlChartSettings& s = g_ControlChartSettings;
    double lo = s.yStart, hi = s.yEnd;
    double dataLo = kMissingValue, dataHi = -kMissingValue;
    for (const auto& series : r.series)
        for (double v : series)
            if (mIsPresentValue(v))
                dataLo = std::min(dataLo, v), dataHi = std::max(dataHi, v);
    if (lo >= 1e30)
        lo = dataLo;
    if (hi <= -1e30)
        hi = dataHi;
    if (!mIsPresentValue(lo) || hi < -1e29)
        lo = hi = 0;
    INT4 height = s.height;
    const INT4 textLines = static_cast<INT4>(texts.titles.size() + s.footnotes.size());
    if (textLines > 1)
        height -= textLines + 1;
    height = std::max(height, 5);
    L.increment = s.yIncrement, L.origin = 0;
    INT4 positions = height;
    mChooseCharAxisScale(s.yRangeGiven ? 1 : 0, lo, hi, positions, L.increment, L.origin, L.bottom, L.top);
    INT4 digits = 1;
    L.decimals = 0;
    mFormatNumberEngine(L.increment, 2, digits, L.decimals);
    // as many decimals as the increment needs: with at most 5, ticks 2.5E-06 apart below 1E-4
    // printed alike (0.00001 for both 7.5E-06 and 1.25E-05); a tick too wide for its 8 columns
    // takes the exponent form
    L.decimals = std::clamp(L.decimals, 0, 12);
    L.base = L.origin - 0.5 * L.increment;
}

// The horizontal layout and the codes of the points and their test marks.
void layOutCharChartPoints(const ChartResult& r, const std::vector<INT4>& flags, CharChartLayout& L) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 P = r.points;
    const INT4 W = std::max(s.width, 10);
    L.xStart = std::max(1, s.xStart), L.xEnd = std::min(std::max(s.xEnd, L.xStart), P);
    const INT4 n = L.xEnd - L.xStart + 1;
    if (n > W / 2) {
        L.panel = (W - 1) / 10 * 10;
        if (L.panel == 0)
            L.panel = W;
    } else {
        L.panel = n;
        L.c = std::min(10, n == 5 || n == 6 ? W / (n + 1) : W / n);
        L.tick = L.c >= 6 ? 1 : L.c >= 3 ? 2 : L.c == 2 ? 5 : 10;
    }
    L.codes = seriesCodes(r.series.size());
    L.dataCode.assign(static_cast<std::size_t>(P), 10);
    L.markCode.assign(static_cast<std::size_t>(P), 50);
    L.markValue.assign(static_cast<std::size_t>(P), kMissingValue);
    for (INT4 i = 0; i < P; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const double x = r.series[0][u];
        if (!mIsPresentValue(x))
            continue;
        const double centre = r.center[static_cast<std::size_t>(r.stageOfPoint[u] - 1)];
        L.markValue[u] = mIsPresentValue(centre) && x < centre ? x - L.increment : x + L.increment;
        if (u < flags.size() && flags[u] != 0)
            for (INT4 t : s.tests)
                if ((flags[u] & (1 << (t - 1))) != 0) {
                    L.dataCode[u] = 11;
                    L.markCode[u] = 50 + t;
                    break;
                }
    }
}

// A line's label in a panel: its text at its column, or the bar over the centre's symbol.
struct CharChartLabel {
    INT4 line;
    std::string text;
    INT4 column;
    bool bar;
};

// The labels of a panel of points first..last: each line's series on the line of its last
// value in the panel; labels that fall on one line (limits close to the centre on a scale
// stretched by an outlier) stand one after another, a blank apart, instead of over each other
// (a centre label written over a limit's read X=34.83190); the bar over the centre's symbol goes
// into blank places only, after the labels.
std::vector<CharChartLabel> charChartPanelLabels(const ChartResult& r, const CharChartLayout& L, INT4 first,
                                                 INT4 last) {
    const INT4 count = last - first + 1;
    const INT4 labelColumn = (L.c + 1) / 2 + 10 + L.c * count;
    std::vector<CharChartLabel> labels;
    std::vector<std::pair<INT4, INT4>> nextColumn; // line, its next free label column
    auto columnOn = [&](INT4 line, std::size_t width) {
        auto it = std::find_if(nextColumn.begin(), nextColumn.end(),
                               [line](const std::pair<INT4, INT4>& n) { return n.first == line; });
        if (it == nextColumn.end())
            it = nextColumn.insert(nextColumn.end(), {line, labelColumn});
        const INT4 column = it->second;
        it->second += static_cast<INT4>(width) + 1;
        return column;
    };
    for (std::size_t k = 1; k < r.series.size(); ++k) {
        for (INT4 i = last; i >= first; --i) {
            const double v = r.series[k][static_cast<std::size_t>(i - 1)];
            if (!mIsPresentValue(v))
                continue;
            std::string text = labelText(L.codes[k], v);
            const INT4 column = columnOn(L.lineOf(v), text.size());
            labels.push_back({L.lineOf(v), std::move(text), column, false});
            if (L.codes[k] == 301 && !barOverCentre().empty())
                labels.push_back({L.lineOf(v) + 1, barOverCentre(), column, true});
            break;
        }
    }
    std::stable_partition(labels.begin(), labels.end(), [](const CharChartLabel& l) { return !l.bar; });
    return labels;
}

// The lines of a panel of points first..last, from the top of the scale down: the points, the
// test marks, the labels, the vertical axis and its label.
void printCharChartLines(const ChartResult& r, const ChartTexts& texts, const CharChartLayout& L, INT4 first,
                         INT4 last, Row& row) {
    const INT4 before = first - 1, c = L.c;
    const INT4 rows = L.top - L.bottom + 1;
    INT4 labelStart = 0, labelShown = 0;
    if (!texts.yLabel.empty())
        mCentreTextSpan(texts.yLabel, static_cast<INT4>(texts.yLabel.size()), 1, rows, true, labelStart,
                        labelShown);
    const std::vector<CharChartLabel> labels = charChartPanelLabels(r, L, first, last);
    INT4 rowNumber = 0;
    for (INT4 line = L.top + 1; line >= L.bottom; --line) {
        ++rowNumber;
        auto place = [&](INT4 i, INT4 code) {
            const INT4 column = c * (i - before) + 10;
            if (code == 10)
                row.put(column, "+");
            else if (code == 11)
                row.put(column, "*");
            else if (code > 50 && code <= 58)
                row.put(column, std::string(1, static_cast<char>('0' + code - 50)));
            else if (code > 100)
                row.put(column - c / 2, std::string(static_cast<std::size_t>(c), '-'), true);
        };
        for (std::size_t k = 0; k < r.series.size(); ++k)
            for (INT4 i = first; i <= last; ++i) {
                const double v = r.series[k][static_cast<std::size_t>(i - 1)];
                if (mIsPresentValue(v) && L.lineOf(v) == line)
                    place(i, k == 0 ? L.dataCode[static_cast<std::size_t>(i - 1)] : L.codes[k]);
            }
        for (INT4 i = first; i <= last; ++i) {
            const double v = L.markValue[static_cast<std::size_t>(i - 1)];
            if (mIsPresentValue(v) && L.lineOf(v) == line)
                place(i, L.markCode[static_cast<std::size_t>(i - 1)]);
        }
        for (const CharChartLabel& l : labels)
            if (l.line == line)
                row.put(l.column, l.text, l.bar);
        if (labelShown > 0 && rowNumber >= labelStart && rowNumber < labelStart + labelShown)
            row.put(1, std::string(1, texts.yLabel[static_cast<std::size_t>(rowNumber - labelStart)]));
        if (line % 5 == 0) {
            const double value = line * L.increment + L.origin + std::min(0.0001 * L.increment, 0.001);
            row.put(2, charChartFixed(value, 8, L.decimals));
            row.put(10, "+");
        } else {
            row.put(10, "-");
        }
        row.write();
    }
}

// The horizontal axis of a panel of points first..last and its numbers.
void printCharChartAxis(const CharChartLayout& L, INT4 first, INT4 last) {
    const INT4 before = first - 1, c = L.c;
    std::vector<INT4> ticks;
    for (INT4 t = (before + L.tick - 1) / L.tick * L.tick; t <= last; t += L.tick)
        ticks.push_back(t);
    Row axis, numbers;
    axis.put(10, "-");
    const INT4 lastColumn = ticks.empty() ? 10 : 10 + c * (ticks.back() - before);
    for (INT4 col = 10; col <= lastColumn; ++col)
        axis.put(col, "-");
    for (INT4 t : ticks) {
        const INT4 column = 10 + c * (t - before);
        axis.put(column, "+");
        const std::string number = std::to_string(t);
        numbers.put(column - static_cast<INT4>(number.size()) + 1, number);
    }
    if (c > 2)
        axis.put(lastColumn + 1, std::string(static_cast<std::size_t>((c - 1) / 2), '-'));
    axis.write();
    numbers.write();
}

} // namespace

void mPrintCharControlChart(const ChartResult& r, const std::vector<INT4>& flags, const ChartTexts& texts) {
    ControlChartSettings& s = g_ControlChartSettings;
    const INT4 P = r.points;
    if (P < 1)
        return;
    CharChartLayout L;
    chooseCharChartScale(r, texts, L);
    layOutCharChartPoints(r, flags, L);
    INT4 panels = 0;
    for (INT4 first = L.xStart; first <= L.xEnd && panels < 1000; first += L.panel, ++panels) {
        const INT4 last = std::min(L.xEnd, first + L.panel - 1);
        const INT4 count = last - first + 1;
        const INT4 rows = L.top - L.bottom + 1;
        mLinePageControl(static_cast<INT4>(texts.titles.size()) + rows +
                         static_cast<INT4>(s.footnotes.size()) + 2);
        const INT4 span = L.c * count + L.c / 2;
        Row row;
        if (panels == 0)
            for (const std::string& t : texts.titles) {
                INT4 start = 0, shown = 0;
                mCentreTextSpan(t, static_cast<INT4>(t.size()), 1, span, false, start, shown);
                row.put(start + 10,
                        std::string_view(t).substr(0, static_cast<std::size_t>(std::max(shown, 0))));
                row.write();
            }
        printCharChartLines(r, texts, L, first, last, row);
        printCharChartAxis(L, first, last);
        if (!texts.xLabel.empty()) {
            INT4 start = 0, shown = 0;
            mCentreTextSpan(texts.xLabel, static_cast<INT4>(texts.xLabel.size()), 1, span, false, start,
                            shown);
            row.put(start + 10,
                    std::string_view(texts.xLabel).substr(0, static_cast<std::size_t>(std::max(shown, 0))));
            row.write();
        }
        for (const std::string& f : s.footnotes) {
            row.put(10, std::string_view(f).substr(0, static_cast<std::size_t>(std::max(span, 0))));
            row.write();
        }
        mLineEnd();
    }
}
