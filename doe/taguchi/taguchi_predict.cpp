#include "doe/taguchi/taguchi_predict.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "doe/taguchi/taguchi_factor_values.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "worksheet/name_manager.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace taguchi {

namespace {

// The mean of the statistic over the runs `keep` accepts; false when none does.
template <typename Keep>
bool meanOver(const std::vector<double>& statistic, const std::vector<bool>& present, Keep keep,
              double& mean) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < statistic.size(); ++k)
        if (present[k] && keep(k)) {
            sum += statistic[k];
            ++count;
        }
    if (count == 0)
        return false;
    mean = sum / static_cast<double>(count);
    return true;
}

} // namespace

bool mPredictAt(const PredictModel& model, const std::vector<double>& statistic,
                const std::vector<bool>& present, const std::vector<double>& levels, double& prediction) {
    double grand = 0;
    if (levels.size() != model.mains.size() ||
        !meanOver(
            statistic, present, [](std::size_t) { return true; }, grand))
        return false;
    std::map<std::size_t, double> levelOf; // factor index -> its new level
    for (std::size_t i = 0; i < model.mains.size(); ++i)
        levelOf[model.mains[i]] = levels[i];
    auto at = [&model](std::size_t factor, double level) {
        return [&model, factor, level](std::size_t k) { return model.factors[factor][k] == level; };
    };
    double value = grand;
    std::map<std::size_t, double> mainMean;
    for (std::size_t f : model.mains) {
        double m = 0;
        if (!meanOver(statistic, present, at(f, levelOf[f]), m))
            return false;
        mainMean[f] = m;
        value += m - grand;
    }
    for (const auto& pair : model.interactions) {
        const std::size_t a = pair.first, b = pair.second;
        if (mainMean.count(a) == 0 || mainMean.count(b) == 0)
            return false;
        const double la = levelOf[a], lb = levelOf[b];
        double cell = 0;
        if (!meanOver(
                statistic, present,
                [&model, a, b, la, lb](std::size_t k) {
                    return model.factors[a][k] == la && model.factors[b][k] == lb;
                },
                cell))
            return false;
        value += cell - mainMean[a] - mainMean[b] + grand;
    }
    prediction = value;
    return true;
}

} // namespace taguchi

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void errorLine(const std::string& text) {
    mPutCString(std::string("* ERROR * ").append(text));
    mPutLine();
}

// The items of a subcommand's arguments: blank-separated, an item in single or double quotes
// kept whole with its quotes.
std::vector<std::string> items(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        std::size_t j = i;
        if (text[i] == '\'' || text[i] == '"') {
            const std::size_t close = text.find(text[i], i + 1);
            j = close == std::string::npos ? text.size() : close + 1;
        } else {
            while (j < text.size() && text[j] != ' ')
                ++j;
        }
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string unquote(const std::string& s) {
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

bool predictIsNumber(const std::string& s, double& value) {
    if (s.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// The variable an item names: Cn (columns 1 to 4000), Kn (constants 1 to 1000) or a name in use.
struct VarRef {
    INT4 kind = 0, number = 0;
};
std::optional<VarRef> variableOf(CmWorksheet& w, const std::string& item) {
    const std::string n = unquote(item);
    if (n.size() > 1 && (n[0] == 'C' || n[0] == 'c' || n[0] == 'K' || n[0] == 'k') &&
        n.find_first_not_of("0123456789", 1) == std::string::npos) {
        const bool column = n[0] == 'C' || n[0] == 'c';
        const INT4 number = std::atoi(n.c_str() + 1);
        if (number < 1 || number > (column ? 4000 : 1000))
            return std::nullopt;
        return VarRef{column ? COLUMN_VARIABLE : CONSTANT_VARIABLE, number};
    }
    CmVariableId holder;
    if (n.empty() || w.mGetLabelMgr().mIsNameFree(CmString(n.c_str()), CmVariableId(), holder))
        return std::nullopt;
    return VarRef{holder.mGeteVariable(), holder.mGetNumber()};
}

std::string nameOf(CmWorksheet& w, INT4 c) {
    const CmVariable* v = w.mFindVariable(c, COLUMN_VARIABLE);
    const std::string name = v != nullptr ? v->mGetName(false).str() : std::string();
    return name.empty() ? std::string("C").append(std::to_string(c)) : name;
}

// A new level: a number or a text.
struct Level {
    bool text = false;
    double number = 0;
    std::string word;
    std::string shown() const {
        if (text)
            return word;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", number);
        return buffer;
    }
};

// The values of a level item: a column's cells, a constant's value, or the item itself.
bool levelValues(CmWorksheet& w, const std::string& item, std::vector<Level>& out) {
    const bool quoted = item.size() >= 2 && item.front() == '\'';
    const std::optional<VarRef> ref = variableOf(w, item);
    const CmVariable* v = ref ? w.mFindVariable(ref->number, ref->kind) : nullptr;
    if (ref && ref->kind != MATRIX_VARIABLE && v != nullptr && v->mIsInUse()) {
        const INT4 rows = ref->kind == COLUMN_VARIABLE ? v->cmVarData.mGetRowCt() : 1;
        const bool text = v->cmVarData.mGeteDataType() == TEXT_DATA;
        for (INT4 r = 1; r <= rows; ++r) {
            Level l;
            if (text) {
                CmString t;
                v->cmVarData.mGetTextString(r, 1, t);
                l.text = true;
                l.word = t.str();
            } else if (v->cmVarData.mIsMissing(r, 1)) {
                return false;
            } else {
                l.number = v->cmVarData.mGetNumeric(r, 1);
            }
            out.push_back(l);
        }
        return !out.empty();
    }
    if (ref && !quoted)
        return false; // a variable that is not in use
    Level l;
    const std::string word = unquote(item);
    if (!quoted && predictIsNumber(word, l.number)) {
        out.push_back(l);
        return true;
    }
    l.text = true;
    l.word = word;
    out.push_back(l);
    return true;
}

struct Request {
    std::vector<INT4> inner, characteristics, fits;
    std::vector<std::string> labels, levels;
    std::vector<std::pair<INT4, INT4>> interactions;
    INT4 designUnits = 0, levelUnits = 0;
    bool unitsGiven = false;
    std::vector<INT4> levelCounts;
    std::vector<std::string> levelValues;
    bool cleanup = false;
};

bool columnItems(CmWorksheet& w, const std::string& args, std::vector<INT4>& out) {
    for (const std::string& item : items(args)) {
        const std::optional<VarRef> ref = variableOf(w, item);
        if (!ref || ref->kind != COLUMN_VARIABLE)
            return false;
        out.push_back(ref->number);
    }
    return !out.empty();
}

bool parse(CmWorksheet& w, const std::vector<std::string>& lines, Request& r) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        while (!line.empty() && (line.back() == ' ' || line.back() == ';' || line.back() == '.'))
            line.pop_back();
        line.erase(0, line.find_first_not_of(' '));
        const std::size_t blank = line.find(' ');
        std::string word = upper(line.substr(0, blank));
        const std::string args = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        const std::string key = word.substr(0, 4);
        auto bad = [&word](const char* what) {
            errorLine(std::string(what).append(" in ").append(word).append(" subcommand."));
            return false;
        };
        if (key == "INNE") {
            if (!columnItems(w, args, r.inner))
                return bad("Invalid column");
        } else if (key == "CHAR") {
            if (!columnItems(w, args, r.characteristics))
                return bad("Invalid column");
        } else if (key == "PFIT") {
            if (!columnItems(w, args, r.fits))
                return bad("Invalid column");
        } else if (key == "LABE") {
            for (const std::string& item : items(args))
                r.labels.push_back(unquote(item));
        } else if (key == "LEVE") {
            r.levels = items(args);
        } else if (key == "INTE") {
            std::vector<INT4> cols;
            if (!columnItems(w, args, cols) || cols.size() % 2 != 0)
                return bad("Invalid column pair");
            for (std::size_t k = 0; k < cols.size(); k += 2)
                r.interactions.emplace_back(cols[k], cols[k + 1]);
        } else if (key == "UNIT") {
            const std::vector<std::string> u = items(args);
            if (u.size() != 2 || (u[0] != "0" && u[0] != "1") || (u[1] != "0" && u[1] != "1"))
                return bad("Two codes, 0 or 1, are needed");
            r.designUnits = u[0] == "1";
            r.levelUnits = u[1] == "1";
            r.unitsGiven = true;
        } else if (key == "NLEV") {
            for (const std::string& item : items(args)) {
                double d = 0;
                if (!predictIsNumber(item, d) || d < 1 || d != std::floor(d))
                    return bad("Invalid level count");
                r.levelCounts.push_back(static_cast<INT4>(d));
            }
        } else if (key == "FLEV") {
            for (const std::string& item : items(args))
                r.levelValues.push_back(unquote(item));
        } else if (key == "CLEA") {
            r.cleanup = true;
        } else if (!key.empty()) {
            return bad("Unknown keyword");
        }
    }
    if (r.inner.empty() || r.characteristics.empty() || r.levels.empty()) {
        errorLine(mStringText(MSG_THE_INNER_CHARACTERISTICS_AND_LEVELS));
        return false;
    }
    if (r.levels.size() != r.inner.size()) {
        errorLine(mStringText(MSG_LEVELS_MUST_GIVE_ONE_COLUMN_CONSTANT_OR));
        return false;
    }
    if (!r.fits.empty() && r.fits.size() != r.characteristics.size()) {
        errorLine(mStringText(MSG_PFITS_MUST_NAME_ONE_COLUMN_FOR_EACH));
        return false;
    }
    return true;
}

std::vector<double> numbersOf(CmWorksheet& w, INT4 c, bool& numeric) {
    std::vector<double> out;
    numeric = false;
    if (CmVariable* v = w.mFindVariable(c, COLUMN_VARIABLE); v != nullptr && v->mIsInUse()) {
        numeric = v->cmVarData.mGeteDataType() != TEXT_DATA;
        INT4 count = 0;
        v->cmVarData.mCopyNumericValues(1, count, out);
        out.resize(static_cast<std::size_t>(std::max<INT4>(count, 0)));
    }
    return out;
}

void cleanup(CmWorksheet& w, const Request& r) {
    if (!r.cleanup)
        return;
    for (INT4 c : r.characteristics)
        if (std::find(r.inner.begin(), r.inner.end(), c) == r.inner.end())
            w.mDeleteVariable(COLUMN_VARIABLE, c);
    w.mSetChanged(true);
}

bool fail(CmWorksheet& w, const Request& r, const std::string& text) {
    errorLine(text);
    cleanup(w, r);
    mQueueMessage(0, ERROR_MSG);
    return false;
}

std::string padLeft(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// A prediction run: the request and what its steps read and compute. A step that fails has
// reported its error through fail() and answers false.
struct PredictRun {
    PredictRun(CmWorksheet& worksheet, const Request& request) : w(worksheet), r(request) {}
    CmWorksheet& w;
    const Request& r;
    // the factors, one value per row of the design (a text factor by its level numbers)
    std::vector<taguchi::FactorValues> factorInfo;
    std::vector<std::vector<double>> factorRows;
    std::size_t rows = 0;
    // the characteristics: one value per run
    std::vector<std::vector<double>> stats;
    std::size_t runs = 0;
    taguchi::PredictModel model;
    // the new levels, one list per factor; a single value serves every prediction
    std::vector<std::vector<Level>> newLevels;
    std::size_t predictions = 1;
    // each factor's level values, from NLevels and FLevels, when the new levels' units differ
    bool convert = false;
    std::vector<std::vector<std::string>> factorLevels;
    std::vector<std::vector<double>> results;

    bool readFactors();
    bool readCharacteristics();
    bool buildModel();
    bool readNewLevels();
    bool readFactorLevels();
    bool designLevel(std::size_t f, const Level& l, double& out) const;
    bool predict();
    void printTables() const;
};

bool PredictRun::readFactors() {
    factorInfo.resize(r.inner.size());
    for (std::size_t i = 0; i < r.inner.size(); ++i) {
        const INT4 c = r.inner[i];
        if (!taguchi::mReadFactorValues(w, c, factorInfo[i]) || factorInfo[i].values.empty())
            return fail(
                w, r,
                mFormatMessagePlaceholders(mStringText(MSG_THE_FACTOR_COLUMN_IS_EMPTY), {nameOf(w, c)}));
        factorRows.push_back(factorInfo[i].values);
        rows = std::max(rows, factorRows.back().size());
    }
    for (const auto& f : factorRows)
        if (f.size() != rows)
            return fail(w, r, mStringText(MSG_FACTOR_COLUMNS_MUST_BE_OF_EQUAL_LENGTH));
    return true;
}

bool PredictRun::readCharacteristics() {
    for (INT4 c : r.characteristics) {
        bool numeric = false;
        stats.push_back(numbersOf(w, c, numeric));
        if (!numeric || stats.back().empty() || (runs != 0 && stats.back().size() != runs))
            return fail(w, r, mStringText(MSG_CHARACTERISTIC_COLUMNS_MUST_BE_NUMERIC));
        runs = stats.back().size();
    }
    return true;
}

// The factors of each run: every row is a run, or (a dynamic design, rows repeated at each
// signal level) the distinct rows in order of first appearance; then the model's terms.
bool PredictRun::buildModel() {
    model.factors.assign(r.inner.size(), {});
    if (runs == rows) {
        model.factors = factorRows;
    } else {
        std::map<std::vector<double>, bool> seen;
        for (std::size_t i = 0; i < rows; ++i) {
            std::vector<double> key;
            for (const auto& f : factorRows)
                key.push_back(f[i]);
            if (!seen.emplace(key, true).second)
                continue;
            for (std::size_t j = 0; j < key.size(); ++j)
                model.factors[j].push_back(key[j]);
        }
        if (model.factors.front().size() != runs)
            return fail(w, r, mStringText(MSG_CHARACTERISTIC_COLUMNS_ONE_VALUE_PER_RUN));
    }
    for (std::size_t i = 0; i < r.inner.size(); ++i)
        model.mains.push_back(i);
    for (const auto& pair : r.interactions) {
        const auto a = std::find(r.inner.begin(), r.inner.end(), pair.first);
        const auto b = std::find(r.inner.begin(), r.inner.end(), pair.second);
        if (a == r.inner.end() || b == r.inner.end() || a == b)
            return fail(w, r, mStringText(MSG_EACH_INTERACTION_MUST_JOIN_TWO_INNER_FACTORS));
        model.interactions.emplace_back(static_cast<std::size_t>(a - r.inner.begin()),
                                        static_cast<std::size_t>(b - r.inner.begin()));
    }
    return true;
}

bool PredictRun::readNewLevels() {
    newLevels.resize(r.inner.size());
    for (std::size_t i = 0; i < r.levels.size(); ++i) {
        if (!levelValues(w, r.levels[i], newLevels[i]))
            return fail(w, r,
                        mFormatMessagePlaceholders(mStringText(MSG_INVALID_LEVELS_FOR_FACTOR),
                                                   {r.levels[i], nameOf(w, r.inner[i])}));
        if (newLevels[i].size() > 1) {
            if (predictions > 1 && newLevels[i].size() != predictions)
                return fail(w, r, mStringText(MSG_LEVEL_COLUMNS_MUST_BE_OF_EQUAL_LENGTH));
            predictions = newLevels[i].size();
        }
    }
    return true;
}

bool PredictRun::readFactorLevels() {
    convert = r.designUnits != r.levelUnits;
    if (!convert)
        return true;
    std::size_t at = 0;
    for (INT4 n : r.levelCounts) {
        if (at + static_cast<std::size_t>(n) > r.levelValues.size())
            break;
        factorLevels.emplace_back(r.levelValues.begin() + static_cast<std::ptrdiff_t>(at),
                                  r.levelValues.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += static_cast<std::size_t>(n);
    }
    if (factorLevels.size() != r.inner.size() || at != r.levelValues.size())
        return fail(w, r, mStringText(MSG_NLEVELS_AND_FLEVELS_MUST_GIVE_EVERY_FACTOR));
    return true;
}

// A new level in the design's units; false when it is not a level of the factor. A text
// factor's level is its level number, found by its text.
bool PredictRun::designLevel(std::size_t f, const Level& l, double& out) const {
    Level given = l;
    if (convert && r.designUnits == 0) { // coded design, uncoded new levels: the level's number
        const std::vector<std::string>& values = factorLevels[f];
        std::size_t k = 0;
        for (; k < values.size(); ++k) {
            double v = 0;
            if (l.text ? values[k] == l.word : (predictIsNumber(values[k], v) && v == l.number))
                break;
        }
        if (k == values.size())
            return false;
        given = Level{};
        given.number = static_cast<double>(k + 1);
    } else if (convert) { // uncoded design, coded new levels: the value of that level number
        if (l.text || l.number != std::floor(l.number) || l.number < 1 ||
            l.number > static_cast<double>(factorLevels[f].size()))
            return false;
        const std::string& value = factorLevels[f][static_cast<std::size_t>(l.number) - 1];
        given = Level{};
        if (factorInfo[f].text || !predictIsNumber(value, given.number)) {
            given.text = true;
            given.word = value;
        }
    }
    if (factorInfo[f].text) {
        const INT4 k = taguchi::mTextLevelNumber(factorInfo[f], given.text ? given.word : given.shown());
        if (k == 0)
            return false;
        out = static_cast<double>(k);
    } else {
        if (given.text)
            return false;
        out = given.number;
    }
    return std::find(model.factors[f].begin(), model.factors[f].end(), out) != model.factors[f].end();
}

bool PredictRun::predict() {
    results.assign(stats.size(), std::vector<double>(predictions, kMissingValue));
    for (std::size_t p = 0; p < predictions; ++p) {
        std::vector<double> at(r.inner.size());
        for (std::size_t f = 0; f < r.inner.size(); ++f) {
            const Level& l = newLevels[f][newLevels[f].size() == 1 ? 0 : p];
            if (!designLevel(f, l, at[f]))
                return fail(
                    w, r,
                    mFormatMessagePlaceholders(mStringText(MSG_LEVEL_OF_FACTOR_IS_NOT_A_LEVEL_OF_THE_DESIGN),
                                               {l.shown(), nameOf(w, r.inner[f])}));
        }
        for (std::size_t s = 0; s < stats.size(); ++s) {
            std::vector<bool> present(stats[s].size());
            for (std::size_t k = 0; k < present.size(); ++k)
                present[k] = stats[s][k] != kMissingValue;
            double value = 0;
            if (taguchi::mPredictAt(model, stats[s], present, at, value))
                results[s][p] = value;
        }
    }
    return true;
}

// The table of predictions and the levels they are for.
void PredictRun::printTables() const {
    mSetOutputTitle("Predicted values");
    mReadyOutput();
    mPutImportant();
    std::vector<std::size_t> widths;
    std::string head;
    for (std::size_t s = 0; s < stats.size(); ++s) {
        const std::string label =
            s < r.labels.size() ? r.labels[s] : std::string("C").append(std::to_string(r.characteristics[s]));
        widths.push_back(std::max<std::size_t>(label.size(), 9));
        head.append(s > 0 ? "  " : "").append(padLeft(label, widths.back()));
    }
    mPutCString(head);
    mPutLine();
    for (std::size_t p = 0; p < predictions; ++p) {
        std::string row;
        for (std::size_t s = 0; s < stats.size(); ++s) {
            char buffer[64] = "*";
            if (results[s][p] != kMissingValue)
                std::snprintf(buffer, sizeof buffer, "%.4f", results[s][p]);
            row.append(s > 0 ? "  " : "").append(padLeft(buffer, widths[s]));
        }
        mPutCString(row);
        mPutLine();
    }
    mPutLine();
    mPutCString("Factor levels for predictions");
    mPutLine();
    mPutLine();
    std::vector<std::size_t> levelWidths;
    head.clear();
    for (std::size_t f = 0; f < r.inner.size(); ++f) {
        std::size_t width = nameOf(w, r.inner[f]).size();
        for (const Level& l : newLevels[f])
            width = std::max(width, l.shown().size());
        levelWidths.push_back(width);
        head.append(f > 0 ? "  " : "").append(padLeft(nameOf(w, r.inner[f]), width));
    }
    mPutCString(head);
    mPutLine();
    for (std::size_t p = 0; p < predictions; ++p) {
        std::string row;
        for (std::size_t f = 0; f < r.inner.size(); ++f)
            row.append(f > 0 ? "  " : "")
                .append(padLeft(newLevels[f][newLevels[f].size() == 1 ? 0 : p].shown(), levelWidths[f]));
        mPutCString(row);
        mPutLine();
    }
    mPutLine();
}

} // namespace

void mRunPredictMacro(const std::vector<std::string>& lines) {
    CmWorksheet* w = mGetCurrentWorksheet();
    if (w == nullptr)
        return;
    Request r;
    if (!parse(*w, lines, r)) {
        cleanup(*w, r);
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    PredictRun run(*w, r);
    if (!run.readFactors() || !run.readCharacteristics() || !run.buildModel() || !run.readNewLevels() ||
        !run.readFactorLevels() || !run.predict())
        return;
    run.printTables();
    for (std::size_t s = 0; s < r.fits.size(); ++s)
        if (CmVariable* out = w->mGetVariable(r.fits[s], COLUMN_VARIABLE))
            out->cmVarData.mSetNumericVector(static_cast<INT4>(run.predictions), 1, run.results[s], true);
    cleanup(*w, r);
    w->mSetChanged(true);
}
