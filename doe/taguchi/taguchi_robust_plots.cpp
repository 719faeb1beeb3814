#include "doe/taguchi/taguchi_robust_plots.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "doe/taguchi/taguchi_analysis.h"
#include "messages/message_ids.h"
#include "session/output_functions.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace taguchi {

CellMeans mInteractionMeans(const std::vector<double>& first, const std::vector<double>& second,
                            const std::vector<double>& statistic, const std::vector<bool>& present) {
    std::map<std::pair<double, double>, std::pair<double, INT4>> sums; // (line, x) -> sum, count
    const std::size_t n = std::min({first.size(), second.size(), statistic.size(), present.size()});
    for (std::size_t k = 0; k < n; ++k) {
        if (!present[k] || first[k] == kMissingValue || second[k] == kMissingValue)
            continue;
        auto& cell = sums[{second[k], first[k]}];
        cell.first += statistic[k];
        ++cell.second;
    }
    CellMeans out;
    for (const auto& [key, cell] : sums) {
        out.line.push_back(key.first);
        out.x.push_back(key.second);
        out.mean.push_back(cell.first / cell.second);
    }
    return out;
}

namespace {

std::string text(INT4 id) {
    return CmString(static_cast<int>(id)).str();
}

std::string format(INT4 id, const std::string& arg) {
    const std::string pattern = text(id);
    std::vector<char> buffer(pattern.size() + arg.size() + 32);
    std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), arg.c_str());
    return buffer.data();
}

std::string robustPlotNumber(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", v);
    return buffer;
}

// A text as a quoted command argument: the quote and the comment sign cannot appear inside it.
std::string robustPlotQuoted(std::string s) {
    for (char& c : s)
        if (c == '"' || c == '#')
            c = '\'';
    return "\"" + s + "\"";
}

// The padded range of `values` (at least 1 wide when they are all equal).
std::pair<double, double> span(const std::vector<double>& values, double padding) {
    if (values.empty())
        return {0, 1};
    double lo = *std::min_element(values.begin(), values.end());
    double hi = *std::max_element(values.begin(), values.end());
    if (lo >= hi) {
        lo -= 1;
        hi += 1;
    }
    const double pad = padding * (hi - lo);
    return {lo - pad, hi + pad};
}

// The columns the plots fill, numbered from `first` in the order they are asked for, and the
// text that draws them.
class Builder {
public:
    Builder(INT4 first, const std::string& gsave) : first_(first), gsave_(gsave) {}

    INT4 column(std::vector<double> values) {
        data_.push_back(std::move(values));
        texts_.emplace_back();
        return first_ + static_cast<INT4>(data_.size()) - 1;
    }
    INT4 textColumn(std::vector<std::string> values) {
        data_.emplace_back();
        texts_.push_back(std::move(values));
        return first_ + static_cast<INT4>(data_.size()) - 1;
    }
    std::string name(INT4 c) const {
        std::string out(1, 'C');
        out.append(std::to_string(c));
        return out;
    }

    void startPage(const std::string& title, const std::string& file) {
        if (gsave_.empty()) {
            line("LAYOUT;");
            line("  TITLE " + robustPlotQuoted(title) + ".");
        } else {
            line("LAYOUT;");
            line("  TITLE " + robustPlotQuoted(title) + ";");
            line("  GSAVE " + robustPlotQuoted(gsave_ + file) + ";");
            line("  PNGC;");
            line("  REPLACE.");
        }
    }
    void endPage() { line("ENDLAYOUT"); }
    void line(const std::string& l) { text_.push_back(l); }

    // Panel `index` (0-based) of `count`, `perRow` a row, below the title.
    static std::string figure(std::size_t index, std::size_t count, std::size_t perRow) {
        const std::size_t columns = std::max<std::size_t>(1, std::min(perRow, count));
        const std::size_t rows = (count + columns - 1) / columns;
        const double w = 1.0 / static_cast<double>(columns), h = 0.9 / static_cast<double>(rows);
        const double x0 = w * static_cast<double>(index % columns);
        const double y1 = 0.9 - h * static_cast<double>(index / columns);
        return "  FIGURE " + robustPlotNumber(x0) + " " + robustPlotNumber(x0 + w) + " " +
               robustPlotNumber(y1 - h) + " " + robustPlotNumber(y1) + ".";
    }

    std::vector<std::vector<double>>& data() { return data_; }
    std::vector<std::vector<std::string>>& texts() { return texts_; }
    std::vector<std::string>& text() { return text_; }

private:
    INT4 first_;
    std::string gsave_;
    std::vector<std::vector<double>> data_;
    std::vector<std::vector<std::string>> texts_; // a text column's values (data_ empty there)
    std::vector<std::string> text_;
};

std::string axisLabel(const RobustCharacteristic& c) {
    return c.axis.empty() ? format(STR_ROBUST_MEAN_OF, c.name) : c.axis;
}

// The name of level `level` of a text factor (`names` empty for a numeric factor: none).
std::string levelName(const std::vector<std::string>& names, double level) {
    const double k = level - 1;
    return k >= 0 && k < static_cast<double>(names.size()) ? names[static_cast<std::size_t>(k)]
                                                           : std::string();
}

// The padded range of the levels on the x axis; a text factor's levels (`names`) are named on
// its ticks.
void xAxis(Builder& b, const std::vector<double>& levels, const std::vector<std::string>& names) {
    const auto [lo, hi] = span(levels, 0.1);
    b.line("  MINIMUM 1 " + robustPlotNumber(lo) + ";");
    b.line("  MAXIMUM 1 " + robustPlotNumber(hi) + ";");
    if (names.empty())
        return;
    std::vector<double> ticks = levels;
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    std::vector<std::string> labels;
    for (double t : ticks)
        labels.push_back(levelName(names, t));
    const INT4 at = b.column(ticks);
    const INT4 label = b.textColumn(labels);
    b.line("  TICK 1 " + b.name(at) + ";");
    b.line("    LABEL " + b.name(label) + ";");
}

const std::vector<std::string>& namesOf(const RobustPlots& p, std::size_t factor) {
    static const std::vector<std::string> none;
    return factor < p.levelNames.size() ? p.levelNames[factor] : none;
}

void mainEffectsPage(Builder& b, const RobustPlots& p, const RobustCharacteristic& c,
                     const std::string& file) {
    const ResponseTable table = mResponseTable(p.runFactors, c.values, c.present);
    std::vector<double> all;
    for (const auto& m : table.means)
        all.insert(all.end(), m.begin(), m.end());
    double sum = 0;
    INT4 count = 0;
    for (std::size_t k = 0; k < c.values.size(); ++k)
        if (c.present[k]) {
            sum += c.values[k];
            ++count;
        }
    const auto [lo, hi] = span(all, 0.05);
    b.startPage(format(STR_ROBUST_MAIN_TITLE, c.name), file);
    const std::size_t n = p.factorNames.size();
    for (std::size_t j = 0; j < n && j < table.means.size(); ++j) {
        const INT4 y = b.column(table.means[j]);
        const INT4 x = b.column(table.levelValues[j]);
        b.line("PLOT " + b.name(y) + "*" + b.name(x) + ";");
        b.line("  CONNECT;");
        b.line("  SYMBOL;");
        xAxis(b, table.levelValues[j], namesOf(p, j));
        b.line("  MINIMUM 2 " + robustPlotNumber(lo) + ";");
        b.line("  MAXIMUM 2 " + robustPlotNumber(hi) + ";");
        if (count > 0)
            b.line("  REFERENCE 2 " + robustPlotNumber(sum / count) + ";");
        b.line("  AXIS 1;");
        b.line("  LABEL " + robustPlotQuoted(p.factorNames[j]) + ";");
        b.line("  AXIS 2;");
        b.line("  LABEL " + robustPlotQuoted(axisLabel(c)) + ";");
        b.line(Builder::figure(j, n, 4));
    }
    b.endPage();
}

void interactionPanel(Builder& b, const RobustPlots& p, const CellMeans& cells, std::pair<INT4, INT4> pair,
                      const RobustCharacteristic& c, double lo, double hi, const std::string& figure) {
    const INT4 y = b.column(cells.mean);
    const INT4 x = b.column(cells.x);
    // The lines of a text factor are told apart by its level texts.
    const std::vector<std::string>& lineNames = namesOf(p, static_cast<std::size_t>(pair.second));
    INT4 g = 0;
    if (lineNames.empty()) {
        g = b.column(cells.line);
    } else {
        std::vector<std::string> names;
        for (double l : cells.line)
            names.push_back(levelName(lineNames, l));
        g = b.textColumn(names);
    }
    const std::string& first = p.factorNames[static_cast<std::size_t>(pair.first)];
    const std::string& second = p.factorNames[static_cast<std::size_t>(pair.second)];
    b.line("PLOT " + b.name(y) + "*" + b.name(x) + ";");
    b.line("  SYMBOL " + b.name(g) + ";");
    b.line("    TYPE 6 1 2 3 4 5;");
    b.line("    COLOR 1 2 4 3 9 11;");
    b.line("  CONNECT " + b.name(g) + ";");
    b.line("    TYPE 1 2 3 4 5 6;");
    b.line("    COLOR 1 2 4 3 9 11;");
    xAxis(b, cells.x, namesOf(p, static_cast<std::size_t>(pair.first)));
    b.line("  MINIMUM 2 " + robustPlotNumber(lo) + ";");
    b.line("  MAXIMUM 2 " + robustPlotNumber(hi) + ";");
    b.line("  AXIS 1;");
    b.line("  LABEL " + robustPlotQuoted(first) + ";");
    b.line("  AXIS 2;");
    b.line("  LABEL " + robustPlotQuoted(axisLabel(c)) + ";");
    // the legend's factor is named above the frame, clear of its top edge
    b.line("  TEXT " + robustPlotNumber(span(cells.x, 0.1).first) + " " +
           robustPlotNumber(hi + 0.07 * (hi - lo)) + " " + robustPlotQuoted(second) + ";");
    b.line(figure);
}

void interactionPages(Builder& b, const RobustPlots& p, const RobustCharacteristic& c,
                      const std::string& file) {
    std::vector<CellMeans> cells;
    std::vector<double> all;
    for (const auto& [f, s] : p.pairs) {
        cells.push_back(mInteractionMeans(p.runFactors[static_cast<std::size_t>(f)],
                                          p.runFactors[static_cast<std::size_t>(s)], c.values, c.present));
        all.insert(all.end(), cells.back().mean.begin(), cells.back().mean.end());
    }
    const auto [lo, hi] = span(all, 0.05);
    const std::string title = format(STR_ROBUST_INT_TITLE, c.name);
    if (!p.separatePages)
        b.startPage(title, file);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (p.separatePages) {
            b.startPage(title, file + std::to_string(k + 1));
            interactionPanel(b, p, cells[k], p.pairs[k], c, lo, hi, Builder::figure(0, 1, 1));
            b.endPage();
        } else {
            interactionPanel(b, p, cells[k], p.pairs[k], c, lo, hi, Builder::figure(k, cells.size(), 3));
        }
    }
    if (!p.separatePages)
        b.endPage();
}

// Each run's points (symbols) and its fitted line across the signal's range; the response axis,
// shared by the panels, spans the points and the lines' ends.
void scatterPage(Builder& b, const RobustPlots& p) {
    std::vector<double> ys;
    std::vector<std::pair<double, double>> ends(p.scatter.size());
    for (std::size_t k = 0; k < p.scatter.size(); ++k) {
        const RobustScatterRun& r = p.scatter[k];
        ys.insert(ys.end(), r.response.begin(), r.response.end());
        if (r.fitted && !r.signal.empty()) {
            ends[k] = {*std::min_element(r.signal.begin(), r.signal.end()),
                       *std::max_element(r.signal.begin(), r.signal.end())};
            ys.push_back(r.intercept + r.slope * ends[k].first);
            ys.push_back(r.intercept + r.slope * ends[k].second);
        }
    }
    const auto [lo, hi] = span(ys, 0.05);
    b.startPage(text(STR_ROBUST_SCATTER_TITLE), "Scatter");
    const std::size_t n = p.scatter.size();
    const auto perRow = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (std::size_t k = 0; k < n; ++k) {
        const RobustScatterRun& r = p.scatter[k];
        const INT4 cy = b.column(r.response), cx = b.column(r.signal);
        char run[64];
        std::snprintf(run, sizeof run, text(STR_ROBUST_RUN).c_str(), static_cast<int>(k + 1));
        b.line("PLOT " + b.name(cy) + "*" + b.name(cx) + ";");
        b.line("  SYMBOL;");
        if (r.fitted && !r.signal.empty()) {
            const auto [a, z] = ends[k];
            b.line("  LINE " + robustPlotNumber(a) + " " + robustPlotNumber(r.intercept + r.slope * a) + " " +
                   robustPlotNumber(z) + " " + robustPlotNumber(r.intercept + r.slope * z) + ";");
        }
        xAxis(b, r.signal, {});
        b.line("  MINIMUM 2 " + robustPlotNumber(lo) + ";");
        b.line("  MAXIMUM 2 " + robustPlotNumber(hi) + ";");
        b.line("  TITLE " + robustPlotQuoted(run) + ";");
        b.line("  AXIS 1;");
        b.line("  LABEL " + robustPlotQuoted(text(STR_ROBUST_SIGNAL)) + ";");
        b.line("  AXIS 2;");
        b.line("  LABEL " + robustPlotQuoted(text(STR_ROBUST_RESPONSE)) + ";");
        b.line(Builder::figure(k, n, perRow));
    }
    b.endPage();
}

} // namespace

bool mBuildRobustPlots(CmWorksheet& w, const RobustPlots& plots, std::vector<std::string>& text, INT4& first,
                       INT4& lastColumn) {
    INT4 last = 0;
    for (INT4 c = kColumnLimit; c >= 1 && last == 0; --c)
        if (w.mFindVariable(c, COLUMN_VARIABLE) != nullptr)
            last = c;
    Builder b(last + 1, plots.gsave);
    b.line("MACRO");
    b.line("ROBUSTPLOTS");
    for (const RobustCharacteristic& c : plots.mainEffects) {
        // (standard deviations need two responses a run, S/N ratios defined values)
        if (std::find(c.present.begin(), c.present.end(), true) == c.present.end()) {
            mPutCString(format(MSG_ROBUST_NOTHING_TO_PLOT, c.name));
            mPutLine();
            continue;
        }
        mainEffectsPage(b, plots, c, "Main" + c.tag);
        if (!plots.pairs.empty())
            interactionPages(b, plots, c, "Int" + c.tag);
    }
    if (!plots.scatter.empty())
        scatterPage(b, plots);
    const INT4 count = static_cast<INT4>(b.data().size());
    if (count == 0) {
        text.clear();
        return true;
    }
    if (last + count > kColumnLimit) {
        mPutCString(CmString(static_cast<int>(MSG_ROBUST_PLOT_COLUMNS)).str());
        mPutLine();
        return false;
    }
    for (INT4 k = 0; k < count; ++k) {
        std::vector<double>& values = b.data()[static_cast<std::size_t>(k)];
        const std::vector<std::string>& texts = b.texts()[static_cast<std::size_t>(k)];
        CmVariable* out = w.mGetVariable(last + 1 + k, COLUMN_VARIABLE);
        if (out == nullptr)
            continue;
        if (!texts.empty()) {
            std::vector<CmString> cells(texts.begin(), texts.end());
            out->cmVarData.mSetTextValues(static_cast<INT4>(cells.size()), 1, cells.data(), 1, true);
            // A legend lists a text factor's levels as the rows first give them (in the factor's
            // level order), not sorted by their texts.
            out->cmVarData.mSetValueOrder(ORDER_WORKSHEET);
        } else {
            out->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, true);
        }
    }
    b.line("ENDMACRO");
    first = last + 1;
    lastColumn = last + count;
    text = std::move(b.text());
    return true;
}

} // namespace taguchi
