#include "doe/taguchi/taguchi_robust.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "command/macro/macro_invocation.h"
#include "doe/taguchi/taguchi_analysis.h"
#include "doe/taguchi/taguchi_factor_values.h"
#include "doe/taguchi/taguchi_predict.h"
#include "doe/taguchi/taguchi_robust_plots.h"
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
#include <sstream>

namespace {

struct RobustRequest {
    std::vector<INT4> inner, responses;
    INT4 kind = taguchi::SN_NOMINAL_1;
    bool dynamic = false, useReference = true, logStd = false;
    INT4 signal = 0;
    double yRef = 0, sRef = 0;
    bool tableSN = false, tableMeans = false, tableSlopes = false, tableStdevs = false;
    std::map<std::string, INT4> store; // subcommand -> column
    bool graphSN = false, graphMeans = false, graphStdevs = false, graphSlopes = false, scatter = false;
    bool interactions = false, separatePages = false;
    std::vector<std::pair<INT4, INT4>> pairs; // 0-based positions in Inner: x, lines
    std::string gsave;
};

std::string robustUpper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void robustErrorLine(const std::string& text) {
    mPutCString(std::string("* ERROR * ").append(text));
    mPutLine();
}

// The columns the arguments name: Cn, Cm-Cn, 'name' or name; false for anything else.
bool columnsOf(CmWorksheet& w, const std::string& args, std::vector<INT4>& out) {
    std::string text = args;
    std::replace(text.begin(), text.end(), '-', ' ');
    // keep ranges: scan the original for "Cm-Cn"
    std::istringstream s(args);
    std::string item;
    while (s >> item) {
        std::string name = item;
        const std::size_t dash = name.find('-');
        auto one = [&w](std::string n, INT4& c) {
            if (n.size() >= 2 && n.front() == '\'' && n.back() == '\'')
                n = n.substr(1, n.size() - 2);
            if (n.size() > 1 && (n[0] == 'C' || n[0] == 'c') &&
                n.find_first_not_of("0123456789", 1) == std::string::npos) {
                c = std::atoi(n.c_str() + 1);
                return c >= 1 && c <= 4000;
            }
            CmVariableId holder;
            if (w.mGetLabelMgr().mIsNameFree(CmString(n.c_str()), CmVariableId(), holder) ||
                holder.mGeteVariable() != COLUMN_VARIABLE)
                return false;
            c = holder.mGetNumber();
            return true;
        };
        if (dash != std::string::npos && dash > 0 && name.front() != '\'') {
            INT4 a = 0, b = 0;
            if (!one(name.substr(0, dash), a) || !one(name.substr(dash + 1), b) || b < a)
                return false;
            for (INT4 c = a; c <= b; ++c)
                out.push_back(c);
        } else {
            INT4 c = 0;
            if (!one(name, c))
                return false;
            out.push_back(c);
        }
    }
    return true;
}

void errorId(INT4 id) {
    mPutCString(CmString(static_cast<int>(id)).str());
    mPutLine();
}

// The pairs "Ca Cb ..." of positions in Inner; false (the error written) for anything else.
bool pairsOf(const std::string& args, RobustRequest& r) {
    std::istringstream s(args);
    std::vector<INT4> positions;
    std::string item;
    bool valid = true;
    while (s >> item) {
        const bool numbered = item.size() > 1 && (item[0] == 'C' || item[0] == 'c') && item.size() < 8 &&
                              item.find_first_not_of("0123456789", 1) == std::string::npos;
        const INT4 k = numbered ? std::atoi(item.c_str() + 1) : 0;
        valid = valid && k >= 1;
        positions.push_back(k);
    }
    if (!valid || positions.empty() || positions.size() % 2 != 0) {
        errorId(MSG_ROBUST_PAIRS_ODD);
        return false;
    }
    for (std::size_t k = 0; k < positions.size(); k += 2)
        r.pairs.emplace_back(positions[k] - 1, positions[k + 1] - 1);
    return true;
}

// The invocation's subcommand lines, a line continued by "&" joined with the next one.
std::vector<std::string> joinedLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool continued = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        const bool next = !line.empty() && line.back() == '&';
        if (next)
            line.pop_back();
        if (continued && !out.empty())
            out.back().append(" ").append(line);
        else
            out.push_back(line);
        continued = next;
    }
    return out;
}

bool robustParse(CmWorksheet& w, const std::vector<std::string>& invocation, RobustRequest& r) {
    const std::vector<std::string> lines = joinedLines(invocation);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        while (!line.empty() && (line.back() == ' ' || line.back() == ';' || line.back() == '.'))
            line.pop_back();
        std::istringstream s(line);
        std::string word;
        s >> word;
        std::string args;
        std::getline(s, args);
        word = robustUpper(word);
        const std::string key = word.substr(0, 4);
        std::vector<INT4> cols;
        auto needColumns = [&](std::vector<INT4>& into) {
            if (!columnsOf(w, args, into) || into.empty()) {
                robustErrorLine(std::string("Invalid column in ").append(word).append(" subcommand."));
                return false;
            }
            return true;
        };
        if (key == "INNE") {
            if (!needColumns(r.inner))
                return false;
        } else if (key == "RESP") {
            if (!needColumns(r.responses))
                return false;
        } else if (key == "HIGH") {
            r.kind = taguchi::SN_LARGER_IS_BETTER;
        } else if (key == "LOWE") {
            r.kind = taguchi::SN_SMALLER_IS_BETTER;
        } else if (key == "NOM1") {
            r.kind = taguchi::SN_NOMINAL_1;
        } else if (key == "NOM2") {
            r.kind = taguchi::SN_NOMINAL_2;
        } else if (key == "DYNA") {
            if (!needColumns(cols))
                return false;
            r.dynamic = true;
            r.signal = cols.front();
        } else if (key == "YREF" || key == "SREF") {
            char* end = nullptr;
            std::string v = args;
            v.erase(0, v.find_first_not_of(' '));
            const double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0') {
                robustErrorLine("Reference values must be numeric.");
                return false;
            }
            (key == "YREF" ? r.yRef : r.sRef) = d;
        } else if (key == "NORE") {
            r.useReference = false;
        } else if (key == "LOGS") {
            r.logStd = true;
        } else if (key == "TSN") {
            r.tableSN = true;
        } else if (key == "TMEA") {
            r.tableMeans = true;
        } else if (key == "TSLO") {
            r.tableSlopes = true;
        } else if (key == "TSTD") {
            r.tableStdevs = true;
        } else if (key == "SNRA" || key == "LSTD" || key == "STDE" || key == "MEAN" || key == "CV" ||
                   key == "SLOP" || key == "INTE") {
            if (!needColumns(cols))
                return false;
            r.store[key] = cols.front();
        } else if (key == "GSN") {
            r.graphSN = true;
        } else if (key == "GMEA") {
            r.graphMeans = true;
        } else if (key == "GSTD") {
            r.graphStdevs = true;
        } else if (key == "GSLO") {
            r.graphSlopes = true;
        } else if (key == "SCAT") {
            r.scatter = true;
        } else if (key == "INTM" || key == "INTS") {
            r.interactions = true;
            r.separatePages = key == "INTS";
            r.pairs.clear();
            if (!pairsOf(args, r))
                return false;
        } else if (key == "GSAV") {
            std::string name = args;
            name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
            if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') &&
                name.back() == name.front())
                name = name.substr(1, name.size() - 2);
            if (name.empty()) {
                errorId(MSG_ROBUST_GSAVE_NAME);
                return false;
            }
            r.gsave = name;
        }
    }
    if (r.inner.empty() || r.responses.empty()) {
        robustErrorLine("The Inner and Response subcommands are required.");
        return false;
    }
    if (!r.dynamic && (r.graphSlopes || r.scatter)) {
        errorId(MSG_ROBUST_STATIC_PLOT);
        return false;
    }
    if (r.dynamic && r.graphMeans) {
        errorId(MSG_ROBUST_DYNAMIC_PLOT);
        return false;
    }
    if (r.interactions && !(r.graphSN || r.graphMeans || r.graphStdevs || r.graphSlopes)) {
        errorId(MSG_ROBUST_PAIRS_NEED_PLOT);
        return false;
    }
    const INT4 factors = static_cast<INT4>(r.inner.size());
    for (const auto& [a, b] : r.pairs) {
        if (a < 0 || b < 0 || a >= factors || b >= factors || a == b) {
            char message[200];
            std::snprintf(message, sizeof message,
                          CmString(static_cast<int>(MSG_ROBUST_PAIR_POSITION)).str().c_str(),
                          static_cast<int>(factors));
            mPutCString(message);
            mPutLine();
            return false;
        }
    }
    return true;
}

std::vector<double> valuesOf(CmWorksheet& w, INT4 c) {
    std::vector<double> out;
    if (CmVariable* v = w.mFindVariable(c, COLUMN_VARIABLE);
        v != nullptr && v->cmVarData.mGeteDataType() != TEXT_DATA) {
        INT4 count = 0;
        v->cmVarData.mCopyNumericValues(1, count, out);
        out.resize(static_cast<std::size_t>(std::max<INT4>(count, 0)));
    }
    return out;
}

std::string robustNameOf(CmWorksheet& w, INT4 c) {
    const CmVariable* v = w.mFindVariable(c, COLUMN_VARIABLE);
    const std::string name = v != nullptr ? v->mGetName(false).str() : std::string();
    return name.empty() ? std::string("C").append(std::to_string(c)) : name;
}

void printTable(const std::string& title, const std::string& note, const std::vector<std::string>& names,
                const taguchi::ResponseTable& table) {
    mPutLine();
    std::vector<std::string> lines = taguchi::mFormatResponseTable(title, names, table, 4);
    if (!note.empty())
        lines.insert(lines.begin() + 1, note);
    for (const std::string& l : lines) {
        mPutCString(l);
        mPutLine();
    }
}

// A table's title and note with, in place of the table, a line saying why it cannot be made.
void printNote(const std::string& title, const std::string& note, const std::vector<std::string>& why) {
    mPutLine();
    mPutCString(title);
    mPutLine();
    if (!note.empty()) {
        mPutCString(note);
        mPutLine();
    }
    mPutLine();
    for (const std::string& line : why) {
        mPutCString(line);
        mPutLine();
    }
}

} // namespace

namespace {

// The columns of a robust-design analysis as read: the inner factors (a text factor by its level
// numbers, with its level names), the responses and the signal of a dynamic response.
struct RobustColumns {
    std::vector<std::vector<double>> factors;
    std::vector<std::vector<std::string>> levelNames;
    std::vector<std::vector<double>> responses;
    std::vector<double> signal;
    std::size_t rows = 0;
};

// The statistics of each run (rows of equal factor levels): its factor levels, signal to noise
// ratio, mean, standard deviation and its log, coefficient of variation, a dynamic response's
// slope and intercept, which of them exist, and the points of the scatter plots.
struct RobustRunStatistics {
    std::vector<std::vector<double>> runFactors;
    std::vector<double> sn, mean, sd, lnsd, cv, slope, intercept;
    std::vector<bool> hasSN, hasSd, present;
    std::vector<taguchi::RobustScatterRun> scatter;
};

// Reads the request's columns; false after the error when their lengths differ.
bool readRobustColumns(CmWorksheet& w, const RobustRequest& r, RobustColumns& in) {
    // A text factor takes part by its level numbers.
    std::vector<std::vector<double>>& factors = in.factors;
    std::vector<std::vector<std::string>>& levelNames = in.levelNames;
    std::size_t& rows = in.rows;
    for (INT4 c : r.inner) {
        taguchi::FactorValues f;
        taguchi::mReadFactorValues(w, c, f);
        factors.push_back(std::move(f.values));
        levelNames.push_back(std::move(f.names));
        rows = std::max(rows, factors.back().size());
    }
    std::vector<std::vector<double>>& responses = in.responses;
    for (INT4 c : r.responses)
        responses.push_back(valuesOf(w, c));
    std::vector<double>& signal = in.signal;
    signal = r.dynamic ? valuesOf(w, r.signal) : std::vector<double>{};
    bool sameLength = rows > 0;
    for (const auto& f : factors)
        sameLength = sameLength && f.size() == rows;
    for (const auto& y : responses)
        sameLength = sameLength && y.size() == rows;
    if (r.dynamic)
        sameLength = sameLength && signal.size() == rows;
    if (!sameLength) {
        robustErrorLine(
            "Factor, signal and response columns must be of equal length, the signal and responses numeric.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    return true;
}

// Computes each run's statistics from the columns.
void computeRunStatistics(const RobustRequest& r, const RobustColumns& in, RobustRunStatistics& t) {
    const std::vector<std::vector<double>>&factors = in.factors, &responses = in.responses;
    const std::vector<double>& signal = in.signal;
    const std::size_t rows = in.rows;
    // the runs: rows with the same factor levels, in order of first appearance
    std::vector<std::vector<std::size_t>> runs;
    std::map<std::vector<double>, std::size_t> runOf;
    for (std::size_t i = 0; i < rows; ++i) {
        std::vector<double> key;
        for (const auto& f : factors)
            key.push_back(f[i]);
        auto it = runOf.find(key);
        if (it == runOf.end() || !r.dynamic) {
            runOf[key] = runs.size();
            runs.push_back({i});
        } else {
            runs[it->second].push_back(i);
        }
    }
    const std::size_t n = runs.size();
    std::vector<std::vector<double>>& runFactors = t.runFactors;
    runFactors.assign(factors.size(), {});
    for (std::vector<double>* v : {&t.sn, &t.mean, &t.sd, &t.lnsd, &t.cv, &t.slope, &t.intercept})
        v->assign(n, 0.0);
    t.hasSN.assign(n, false);
    t.hasSd.assign(n, false);
    t.present.assign(n, true);
    std::vector<double>&sn = t.sn, &mean = t.mean, &sd = t.sd, &lnsd = t.lnsd, &cv = t.cv, &slope = t.slope,
    &intercept = t.intercept;
    std::vector<bool>&hasSN = t.hasSN, &hasSd = t.hasSd, &present = t.present;
    std::vector<taguchi::RobustScatterRun>& scatter = t.scatter;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < factors.size(); ++j)
            runFactors[j].push_back(factors[j][runs[k].front()]);
        if (!r.dynamic) {
            std::vector<double> y;
            for (const auto& col : responses)
                if (col[runs[k].front()] != kMissingValue)
                    y.push_back(col[runs[k].front()]);
            const taguchi::StaticRun s = taguchi::mStaticRun(y, r.kind);
            mean[k] = s.mean;
            sd[k] = s.stdev;
            lnsd[k] = s.lnStdev;
            cv[k] = s.cv;
            sn[k] = s.sn;
            hasSN[k] = s.hasSN;
            hasSd[k] = s.hasStdev;
            present[k] = !y.empty();
        } else {
            std::vector<double> x, y;
            for (std::size_t row : runs[k])
                for (const auto& col : responses)
                    if (col[row] != kMissingValue && signal[row] != kMissingValue) {
                        x.push_back(signal[row]);
                        y.push_back(col[row]);
                    }
            taguchi::DynamicRun d;
            present[k] = taguchi::mDynamicRun(x, y, r.useReference, r.yRef, r.sRef, d);
            if (r.scatter)
                scatter.push_back({x, y, d.slope, d.intercept, present[k]});
            slope[k] = d.slope;
            intercept[k] = d.intercept;
            sd[k] = d.rmse;
            lnsd[k] = d.lnRmse;
            sn[k] = d.sn;
            hasSN[k] = present[k] && d.hasSN;
            hasSd[k] = present[k] && d.hasRmse;
        }
    }
}

// Prints the response tables the request asks for (signal to noise ratios, means or slopes,
// standard deviations), under the analysis's title; gives whether any run has a ratio.
bool printRobustTables(CmWorksheet& w, const RobustRequest& r, const RobustRunStatistics& t,
                       std::vector<std::string>& names) {
    const std::vector<std::vector<double>>& runFactors = t.runFactors;
    const std::vector<double>&sn = t.sn, &mean = t.mean, &sd = t.sd, &lnsd = t.lnsd, &slope = t.slope;
    const std::vector<bool>&hasSN = t.hasSN, &hasSd = t.hasSd, &present = t.present;
    for (INT4 c : r.inner)
        names.push_back(robustNameOf(w, c));
    std::string title = "Taguchi Analysis: ";
    for (std::size_t i = 0; i < r.responses.size(); ++i)
        title.append(i > 0 ? ", " : "").append(robustNameOf(w, r.responses[i]));
    title.append(" versus ");
    for (std::size_t i = 0; i < names.size(); ++i)
        title.append(i > 0 ? ", " : "").append(names[i]);
    // Only recomputing the run statistics into columns (as the predictions do) prints nothing.
    const bool anyTable =
        r.tableSN || (r.tableMeans && !r.dynamic) || (r.tableSlopes && r.dynamic) || r.tableStdevs;
    if (anyTable) {
        mSetOutputTitle(title.c_str());
        mReadyOutput();
        mPutImportant();
    }
    static const char* kKinds[4] = {"Larger is better", "Nominal is best (-10*Log10(s**2))",
                                    "Nominal is best (10*Log10(Ybar**2/s**2))", "Smaller is better"};
    const std::string note =
        r.dynamic ? std::string(r.useReference ? "Dynamic response, lines through the reference point"
                                               : "Dynamic response, no fixed reference point")
                  : std::string(kKinds[std::clamp<INT4>(r.kind, 0, 3)]);
    // Without a ratio in any run (responses without spread, or zero responses where the ratio
    // divides by them) a table would show every factor with delta 0 and rank 1.
    const bool anySN = std::find(hasSN.begin(), hasSN.end(), true) != hasSN.end();
    if (r.tableSN && anySN)
        printTable("Response Table for Signal to Noise Ratios", note, names,
                   taguchi::mResponseTable(runFactors, sn, hasSN));
    else if (r.tableSN)
        printNote("Response Table for Signal to Noise Ratios", note,
                  {"The signal to noise ratio cannot be computed for any run:",
                   "the responses of each run have no spread, or are zero."});
    if (r.tableMeans && !r.dynamic)
        printTable("Response Table for Means", "", names, taguchi::mResponseTable(runFactors, mean, present));
    if (r.tableSlopes && r.dynamic)
        printTable("Response Table for Slopes", "", names,
                   taguchi::mResponseTable(runFactors, slope, present));
    if (r.tableStdevs)
        printTable(r.logStd ? "Response Table for Natural Log of Standard Deviations"
                            : "Response Table for Standard Deviations",
                   "", names, taguchi::mResponseTable(runFactors, r.logStd ? lnsd : sd, hasSd));
    if (anyTable)
        mPutLine();
    return anySN;
}

// Stores the run statistics the request names, one value per run.
void storeRunStatistics(CmWorksheet& w, const RobustRequest& r, const RobustRunStatistics& t) {
    const std::vector<double>&sn = t.sn, &mean = t.mean, &sd = t.sd, &lnsd = t.lnsd, &cv = t.cv,
          &slope = t.slope, &intercept = t.intercept;
    const std::vector<bool>&hasSN = t.hasSN, &hasSd = t.hasSd, &present = t.present;
    // storage, one value per run
    for (const auto& [key, c] : r.store) {
        const std::vector<double>& v = key == "SNRA"   ? sn
                                       : key == "LSTD" ? lnsd
                                       : key == "STDE" ? sd
                                       : key == "MEAN" ? mean
                                       : key == "CV"   ? cv
                                       : key == "SLOP" ? slope
                                                       : intercept;
        const std::vector<bool>& ok = key == "SNRA"                                     ? hasSN
                                      : (key == "LSTD" || key == "STDE" || key == "CV") ? hasSd
                                                                                        : present;
        std::vector<double> values(v);
        for (std::size_t k = 0; k < values.size(); ++k)
            if (!ok[k])
                values[k] = kMissingValue;
        if (CmVariable* out = w.mGetVariable(c, COLUMN_VARIABLE)) {
            out->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, true);
        }
    }
}

// Builds the plots the request asks for and runs their macro text once this command returns; the
// plotted values' columns go afterwards.
void queueRobustPlots(CmWorksheet* w, const RobustRequest& r, const RobustColumns& in, RobustRunStatistics& t,
                      const std::vector<std::string>& names, bool anySN) {
    const std::vector<std::vector<std::string>>& levelNames = in.levelNames;
    const std::vector<std::vector<double>>& runFactors = t.runFactors;
    const std::vector<double>&sn = t.sn, &mean = t.mean, &sd = t.sd, &lnsd = t.lnsd, &slope = t.slope;
    const std::vector<bool>&hasSN = t.hasSN, &hasSd = t.hasSd, &present = t.present;
    // The plots: drawn by a macro text that the invocation runs once this returns.
    taguchi::RobustPlots plots;
    plots.factorNames = names;
    plots.runFactors = runFactors;
    plots.levelNames = levelNames;
    const std::string stdevName =
        CmString(static_cast<int>(r.logStd ? STR_ROBUST_LN_STDEVS : STR_ROBUST_STDEVS)).str();
    if (r.graphSN && anySN)
        plots.mainEffects.push_back({CmString(static_cast<int>(STR_ROBUST_SN)).str(), "SN", sn, hasSN, {}});
    if (r.graphMeans)
        plots.mainEffects.push_back(
            {CmString(static_cast<int>(STR_ROBUST_MEANS)).str(), "Means", mean, present, {}});
    if (r.graphStdevs)
        plots.mainEffects.push_back(
            {stdevName, r.logStd ? "LnStds" : "Stds", r.logStd ? lnsd : sd, hasSd,
             CmString(static_cast<int>(r.logStd ? STR_ROBUST_LN_STDEVS_AXIS : STR_ROBUST_STDEVS_AXIS))
                 .str()});
    if (r.graphSlopes)
        plots.mainEffects.push_back(
            {CmString(static_cast<int>(STR_ROBUST_SLOPES)).str(), "Slopes", slope, present, {}});
    plots.pairs = r.pairs;
    plots.separatePages = r.separatePages;
    plots.scatter = std::move(t.scatter);
    plots.gsave = r.gsave;
    if (plots.mainEffects.empty() && plots.scatter.empty())
        return;
    std::vector<std::string> text;
    INT4 first = 0, last = 0;
    if (!taguchi::mBuildRobustPlots(*w, plots, text, first, last)) {
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    if (text.empty())
        return;
    // The plotted values' columns go once the plots are drawn, or their drawing failed.
    mRunMacroTextNext(std::move(text), [w, first, last]() {
        if (mGetCurrentWorksheet() != w)
            return;
        for (INT4 c = last; c >= first; --c)
            w->mDeleteVariable(COLUMN_VARIABLE, c);
    });
}

} // namespace

void mRunRobustMacro(const std::vector<std::string>& lines) {
    CmWorksheet* w = mGetCurrentWorksheet();
    if (w == nullptr)
        return;
    RobustRequest r;
    if (!robustParse(*w, lines, r)) {
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    RobustColumns in;
    if (!readRobustColumns(*w, r, in))
        return;
    RobustRunStatistics t;
    computeRunStatistics(r, in, t);
    std::vector<std::string> names;
    const bool anySN = printRobustTables(*w, r, t, names);
    storeRunStatistics(*w, r, t);
    w->mSetChanged(true);
    queueRobustPlots(w, r, in, t, names, anySN);
}

void mRegisterTaguchiMacros() {
    mRegisterProgramMacro("ROBUST", &mRunRobustMacro);
    mRegisterProgramMacro("PREDICT", &mRunPredictMacro);
}
