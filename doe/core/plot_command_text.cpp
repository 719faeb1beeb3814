#include "doe/core/plot_command_text.h"

#include "command/dialog/dialog_commands.h"
#include "doe/core/command_text_values.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "doe/core/design_state.h"
#include "doe/core/design_temp_column.h"
#include "doe/core/design_terms.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/fitted_models.h"
#include "doe/core/model_refit_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"

#include <algorithm>
#include <set>

namespace {

constexpr INT4 kLastColumn = 4000;

bool isFactorialType(INT4 type) {
    return type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL || type == DESIGN_PLACKETT_BURMAN ||
           type == DESIGN_GENERAL_FULL;
}
bool isTwoLevelType(INT4 type) {
    return type == DESIGN_FF_FULL || type == DESIGN_FF_FRACTIONAL || type == DESIGN_PLACKETT_BURMAN;
}
bool isSurfaceType(INT4 type) {
    return type == DESIGN_BOX_BEHNKEN || type == DESIGN_CENTRAL_COMPOSITE;
}

const CmDOEFittedModels& tableFor(const CmDesignBlock& d, const CmDOEAnalysis& a) {
    return isSurfaceType(d.type) ? a.surface : a.factorial;
}

std::string own(double value) {
    return mValueInGroupFormat(value, {value});
}

// The factorial plot macros' options page: the Y axis's minimum and maximum, the full matrix and
// the title.
void appendPlotOptions(std::string& text, const FactorialPlotSettings& s) {
    if (s.hasYMin)
        text += "  YMin " + own(s.yMin) + ";\n";
    if (s.hasYMax)
        text += "  YMax " + own(s.yMax) + ";\n";
    if (s.fullRange)
        text += "  Full;\n";
    if (!s.title.empty())
        text += "  Title \"" + s.title + "\";\n";
}

INT4 factorColumn(const CmDesignBlock& d, std::size_t i) {
    return mFactorColumn(d, static_cast<INT4>(i));
}

// The centre-point subcommand of a two-level design's commands; none when the design has no
// centre-point column (a custom design may name none).
std::string centerPointLine(const CmDesignBlock& d) {
    const INT4 column = mPointTypeColumn(d);
    return column > 0 ? "  CTPT " + mColumnText(column) + ";\n" : std::string();
}

// Whether factor i (from 0) is in the model of any of the responses.
bool includedByAny(const CmDOEFittedModels& table, const std::vector<INT4>& responses, std::size_t i) {
    return std::any_of(responses.begin(), responses.end(),
                       [&table, i](INT4 r) { return mIsTermIncluded(table, r, static_cast<INT4>(i + 1)); });
}

std::vector<bool> flagsOf(const std::vector<INT4>& flags, std::size_t n) {
    std::vector<bool> out(n, false);
    for (std::size_t i = 0; i < n && i < flags.size(); ++i)
        out[i] = flags[i] == 1;
    return out;
}

// The main-effect terms of the selected factors, as the term writer gives them.
void appendSelectedFactorTerms(std::string& text, const CmDesignBlock& d, const std::vector<bool>& selected) {
    DesignTerms terms;
    const INT4 total = static_cast<INT4>(d.factors.size());
    for (INT4 i = 1; i <= total; ++i) {
        const INT4 code = i <= 9 ? i : -i;
        terms.codes.push_back(code);
        terms.names.push_back(mCodeToLetters(code, total));
    }
    mAppendTermText(text, d, terms, selected);
}

// The means subcommand's factor list of a fitted-means refit.
void appendMeansFactors(std::string& text, const CmDesignBlock& d, INT4 kind,
                        const std::vector<bool>& selected) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            items.push_back(mColumnText(factorColumn(d, i)));
    const bool type7 = d.type == DESIGN_GENERAL_FULL;
    if (kind == 1 && !type7) {
        text += "( ";
        for (const std::string& item : items)
            text += item + " ";
        text += ")2";
    } else if (kind == 2) {
        for (std::size_t k = 0; k < items.size(); ++k)
            text += (k > 0 ? "*" : "") + items[k];
    } else {
        std::size_t written = 0;
        for (const std::string& item : items) {
            if (written > 80) {
                mDropTrailingBlanks(text);
                text += " &\n";
                written = 0;
            }
            text += item + " ";
            written += item.size();
        }
    }
    mDropTrailingBlanks(text);
    text += ";\n";
}

// The two-number units line of the surface plots.
std::string unitsPair(const CmDesignBlock& d, bool coded, bool fourBlanksForUncodedColumns) {
    const bool uncodedColumns = d.displayUnits == 0;
    const std::string lead = uncodedColumns && fourBlanksForUncodedColumns ? "    " : "  ";
    return lead + "InUnit " + (uncodedColumns ? "1" : "0") + " " + (coded ? "0" : "1") + ";\n";
}

// The last ";" becomes "." and the text ends there, with a line end.
void endCommand(std::string& text) {
    const auto at = text.rfind(';');
    if (at != std::string::npos)
        text.erase(at) += ".";
    text += "\n";
}

// The axis factor's column: the column of the factor at its position, numeric factors counted
// only when the design has text factors.
INT4 axisColumn(const CmDesignBlock& d, INT4 axis) {
    INT4 position = axis;
    if (mHasTextFactor(d)) {
        position = mGetNumericFactorPosition(d, axis);
        if (position < 1)
            position = axis;
    }
    return mFactorColumn(d, position - 1);
}

// A hold value in the plot's units; the width counted for the line breaks.
std::string holdText(const CmDesignBlock& d, std::size_t i, double v, bool coded, bool centred,
                     std::size_t& width) {
    const CmDesignFactor& f = d.factors[i];
    std::string out;
    if (coded) {
        double c = 0;
        if (f.text)
            c = v != 0 ? 1.0 : -1.0;
        else if (f.high != f.low)
            c = centred ? (v - (f.low + f.high) / 2) / ((f.high - f.low) / 2)
                        : 1 - 2 * (f.high - v) / (f.high - f.low);
        out = own(c);
        width = out.size() + 1;
    } else if (f.text) {
        const std::string& level = v != 0 ? f.highText : f.lowText;
        out = "\"" + level + "\"";
        width = level.size() + 3;
    } else {
        out = own(v);
        width = out.size() + 1;
    }
    return out;
}

void putBroken(std::string& text, std::size_t& count, const std::string& item, std::size_t width) {
    if (count + width > 80) {
        mDropTrailingBlanks(text);
        text += " &\n";
        count = 0;
    }
    text += item + " ";
    count += width;
}

// The process-variable form of a mixture design's factorial plots: the chosen process variables'
// columns, the Mixture subcommand, the responses, the units of the process variables and their
// low and high levels (a long list goes on over continuation lines).
std::string mixtureFactorialPlotText(const CmDesignBlock& d, const std::string& macroName,
                                     const FactorialPlotSettings& s, const PlotTextContext& context) {
    std::vector<std::string> names;
    std::vector<INT4> columns;
    mGetProcessVarNamesAndColumns(d, names, columns);
    const std::vector<bool> selected = flagsOf(s.factorFlags, columns.size());
    std::string text = macroName;
    mDropTrailingBlanks(text);
    for (std::size_t j = 0; j < columns.size(); ++j)
        if (selected[j])
            text += " " + mColumnText(columns[j]);
    text += ";\n  Mixture;\n";
    if (!mTextWithoutBlanks(s.responses).empty())
        mAppendVariableList(text, "  Resp", s.responses, context.analysis);
    text += d.processUnits == 1 ? "  InUnit 0;\n" : "  InUnit 1;\n";
    std::string levels;
    std::size_t limit = 80;
    auto put = [&levels, &limit](const std::string& value) {
        if (levels.size() + value.size() > limit) {
            levels += " &\n    ";
            limit += 80;
        } else {
            levels += " ";
        }
        levels += value;
    };
    for (std::size_t j = 0; j < d.processVariables.size() && j < selected.size(); ++j) {
        if (!selected[j])
            continue;
        const CmDesignFactor& f = d.processVariables[j];
        if (f.text) {
            put("\"" + f.lowText + "\"");
            put("\"" + f.highText + "\"");
        } else {
            const std::vector<double> pair = {f.low, f.high};
            put(mValueInGroupFormat(f.low, pair));
            put(mValueInGroupFormat(f.high, pair));
        }
    }
    text += "  Levels" + levels + ";\n";
    appendPlotOptions(text, s);
    endCommand(text);
    return text;
}

} // namespace

PlotTexts mBuildFactorialPlotText(const CmDesignBlock& d, const CmDOEAnalysis& analysis,
                                  const std::string& macroName, const FactorialPlotSettings& s,
                                  const PlotTextContext& context) {
    PlotTexts out;
    if (mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE) {
        // Data means over the process variables; mixture designs have no fitted-means form.
        out.texts.push_back(mixtureFactorialPlotText(d, macroName, s, context));
        return out;
    }
    const CmDOEFittedModels& table = tableFor(d, analysis);
    const std::size_t n = d.factors.size();
    const std::vector<bool> selected = flagsOf(s.factorFlags, n);
    const bool type7 = d.type == DESIGN_GENERAL_FULL;
    const bool twoLevel = isTwoLevelType(d.type);
    if (s.fittedMeans) {
        for (INT4 c = kLastColumn; c >= 1 && out.tempColumns.size() < s.responseColumns.size(); --c)
            if (!context.columnInUse || !context.columnInUse(c))
                out.tempColumns.push_back(c);
        if (out.tempColumns.size() < s.responseColumns.size()) {
            out.failed = true;
            out.tempColumns.clear();
            return out;
        }
        std::vector<bool> modelFactors(n, false);
        for (std::size_t i = 0; i < n; ++i)
            modelFactors[i] = includedByAny(table, s.responseColumns, i);
        for (std::size_t j = 0; j < s.responseColumns.size(); ++j) {
            const INT4 r = s.responseColumns[j];
            std::string text;
            if (twoLevel)
                text = "FFactorial " + mColumnText(r) + " = ";
            else if (mHasBlocks(table, r))
                text = "GLM " + mColumnText(r) + " = " + mColumnText(mBlocksColumn(d)) + " ";
            else
                text = "GLM " + mColumnText(r) + " = ";
            mAppendModelText(text, table, d, r);
            const CmDOEFittedModel* m = mFindFittedModel(table, r);
            if (m != nullptr && !mTextWithoutBlanks(m->model.str()).empty())
                mAppendVariableList(text, "  Covariates", m->model.str(), context.analysis);
            text += type7 ? "  Interact " : "  Means ";
            appendMeansFactors(text, d, s.kind, selected);
            if (twoLevel) {
                if (mHasBlocks(table, r))
                    text += "  Blocks " + mColumnText(mBlocksColumn(d)) + ";\n";
                if (mHasCenterPoint(table, r))
                    text += "  FitC;\n";
            }
            if (!type7) {
                text += d.displayUnits != 0 ? "  InUnit 0;\n" : "  InUnit 1;\n";
                mAppendFactorLevels(text, d, modelFactors, "  Levels ");
                text += centerPointLine(d);
            }
            text += "  SMeans " + mColumnText(out.tempColumns[j]) + ";\n";
            text += "  Brief 0.\n";
            out.texts.push_back(text);
        }
    }
    std::string text = macroName;
    appendSelectedFactorTerms(text, d, selected);
    if (!mTextWithoutBlanks(s.responses).empty())
        mAppendVariableList(text, "  Resp", s.responses, context.analysis);
    if (s.fittedMeans) {
        text += "  LSMeans";
        for (INT4 c : out.tempColumns)
            text += " " + mColumnText(c);
        text += ";\n";
    }
    if (twoLevel) {
        text += d.displayUnits != 0 ? "  InUnit 0;\n" : "  InUnit 1;\n";
        mAppendFactorLevels(text, d, selected, "  Levels ");
        text += centerPointLine(d);
    }
    appendPlotOptions(text, s);
    endCommand(text);
    if (s.fittedMeans) {
        text += "Erase";
        for (INT4 c : out.tempColumns)
            text += " " + mColumnText(c);
        text += ".\n";
    }
    out.texts.push_back(text);
    return out;
}

PlotTexts mBuildSurfacePlotText(const CmDesignBlock& d, const CmDOEAnalysis& analysis,
                                const std::string& command, const SurfacePlotSettings& s,
                                const PlotTextContext& context) {
    PlotTexts out;
    const INT4 temp = context.findFreeTempColumn ? context.findFreeTempColumn() : 0;
    if (temp == 0) {
        out.failed = true;
        return out;
    }
    out.tempColumns.push_back(temp);
    const bool surface = isSurfaceType(d.type);
    const CmDOEFittedModels& table = tableFor(d, analysis);
    out.texts.push_back(surface ? mBuildRSRegressFitText(d, table, s.coded, s.response, temp)
                                : mBuildFFactorialFitText(d, table, s.response, temp, context.analysis));
    std::string text = command + " " + mColumnText(s.response) + " " + mColumnText(temp) + ";\n";
    if (!surface)
        text += "  Factorial;\n";
    text += unitsPair(d, s.coded, true);
    const std::size_t n = d.factors.size();
    std::vector<bool> inModel(n, false);
    for (std::size_t i = 0; i < n; ++i)
        inModel[i] = mIsTermIncluded(table, s.response, static_cast<INT4>(i + 1));
    mAppendFactorLevels(text, d, inModel, "    FLevels ");
    text += "  Hold ";
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!inModel[i])
            continue;
        const double v = i < s.holds.size() ? s.holds[i] : 0.0;
        std::size_t width = 0;
        const std::string item = holdText(d, i, v, s.coded, false, width);
        putBroken(text, count, item, width);
    }
    if (isTwoLevelType(d.type)) {
        const CmDOEFittedModel* m = mFindFittedModel(table, s.response);
        if (m != nullptr && context.numberOfName) {
            const std::vector<INT4> covariates = mParseVarList(m->model.str(), context.numberOfName);
            for (std::size_t k = 0; k < covariates.size(); ++k) {
                // The hold typed for the column; records without columns hold in model order.
                double hold = s.covariateColumns.empty() && k < s.covariateHolds.size() ? s.covariateHolds[k]
                              : context.columnMean ? context.columnMean(covariates[k])
                                                   : 0.0;
                for (std::size_t j = 0; j < s.covariateColumns.size() && s.covariateColumns[j] != 0; ++j)
                    if (s.covariateColumns[j] == covariates[k] && j < s.covariateHolds.size())
                        hold = s.covariateHolds[j];
                const std::string item = own(hold);
                putBroken(text, count, item, item.size() + 1);
            }
        }
    }
    mDropTrailingBlanks(text);
    text += ";\n";
    if (s.levelsOption == 1)
        text += "  NLevels " + s.levelsText + ";\n";
    else if (s.levelsOption == 2)
        text += "  Levels " + s.levelsText + ";\n";
    if (s.kind == 1 || s.kind == 3) {
        text += "  Surface;\n";
        text += "  EColor " + std::to_string(s.edgeColor) + ";\n";
        text += "  Color " + std::to_string(s.surfaceColor) + ";\n";
    } else {
        text += "  Connect;\n";
        text += s.oneLineType ? "  Type 1;\n" : "  Type 1 2 3 4 5 6 7;\n";
        text += s.oneColor ? "  Color 1;\n" : "  Color 1 2 9 4 6 11 8 5 12 3;\n";
    }
    if (s.hasXMin)
        text += "  Minimum 1 " + own(s.xMin) + ";\n";
    if (s.hasXMax)
        text += "  Maximum 1 " + own(s.xMax) + ";\n";
    if (s.hasYMin)
        text += "  Minimum 2 " + own(s.yMin) + ";\n";
    if (s.hasYMax)
        text += "  Maximum 2 " + own(s.yMax) + ";\n";
    if (s.allPairs)
        text += "  AllPairs;\n";
    else
        text += "  Single " + mColumnText(axisColumn(d, s.xFactor)) + " " +
                mColumnText(axisColumn(d, s.yFactor)) + ";\n";
    if (!s.title.empty())
        text += "  Title \"" + s.title + "\";\n";
    endCommand(text);
    out.texts.push_back(text);
    return out;
}

PlotTexts mBuildOverlaidContourText(const CmDesignBlock& d, const CmDOEAnalysis& analysis,
                                    const SurfacePlotSettings& s, const PlotTextContext& context) {
    PlotTexts out;
    const std::vector<INT4>& responses = s.responses;
    if (responses.empty())
        return out;
    const INT4 first =
        context.freeColumnsAfter ? context.freeColumnsAfter(static_cast<INT4>(responses.size())) : 0;
    if (first == 0) {
        out.failed = true;
        return out;
    }
    const bool twoLevel = isTwoLevelType(d.type);
    const bool surface = isSurfaceType(d.type);
    const CmDOEFittedModels& table = tableFor(d, analysis);
    for (std::size_t j = 0; j < responses.size(); ++j) {
        const INT4 c = first + static_cast<INT4>(j);
        out.tempColumns.push_back(c);
        out.texts.push_back(surface ? mBuildRSRegressFitText(d, table, s.coded, responses[j], c)
                                    : mBuildFFactorialFitText(d, table, responses[j], c, context.analysis));
    }
    std::string text = twoLevel ? "%FactOver;\n" : "%OverCont;\n";
    text += "  Response";
    for (INT4 r : responses)
        text.append(" ").append(mColumnText(r));
    text += ";\n";
    const INT4 last = first + static_cast<INT4>(responses.size()) - 1;
    text += responses.size() == 1 ? "  Quadratic " + mColumnText(first) + ";\n"
                                  : "  Quadratic " + mColumnText(first) + " - " + mColumnText(last) + ";\n";
    for (std::size_t j = 0; j < responses.size(); ++j) {
        const double low = j < s.lowerBounds.size() ? s.lowerBounds[j] : 0.0;
        const double high = j < s.upperBounds.size() ? s.upperBounds[j] : 0.0;
        text += "  Lv" + std::to_string(j + 1) + " " + own(low) + " " + own(high) + ";\n";
    }
    text += unitsPair(d, s.coded, false);
    const std::size_t n = d.factors.size();
    std::vector<bool> inModel(n, false);
    for (std::size_t i = 0; i < n; ++i)
        inModel[i] = includedByAny(table, responses, i);
    if (twoLevel) {
        mAppendFactorLevels(text, d, inModel, "    FLevels ");
    } else {
        text += "  FLevels ";
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!inModel[i])
                continue;
            const CmDesignFactor& f = d.factors[i];
            const std::string low = f.text ? "\"" + f.lowText + "\"" : own(f.low);
            const std::string high = f.text ? "\"" + f.highText + "\"" : own(f.high);
            if (count + low.size() + high.size() >= 81) {
                mDropTrailingBlanks(text);
                text += " &\n";
                count = 0;
            }
            text += low + " " + high + " ";
            count += low.size() + high.size() + 2;
        }
        text += "; \n";
    }
    text += "  Hold ";
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!inModel[i])
            continue;
        const double v = i < s.holds.size() ? s.holds[i] : 0.0;
        std::size_t width = 0;
        const std::string item = holdText(d, i, v, s.coded, true, width);
        putBroken(text, count, item, width);
    }
    if (twoLevel && context.numberOfName) {
        std::set<INT4> seen;
        for (INT4 r : responses) {
            const CmDOEFittedModel* m = mFindFittedModel(table, r);
            if (m == nullptr)
                continue;
            for (INT4 c : mParseVarList(m->model.str(), context.numberOfName)) {
                if (!seen.insert(c).second)
                    continue;
                double hold = context.columnMean ? context.columnMean(c) : 0.0;
                for (std::size_t k = 0; k < s.covariateColumns.size() && s.covariateColumns[k] != 0; ++k)
                    if (s.covariateColumns[k] == c && k < s.covariateHolds.size())
                        hold = s.covariateHolds[k];
                const std::string item = own(hold);
                putBroken(text, count, item, item.size() + 1);
            }
        }
    }
    mDropTrailingBlanks(text);
    text += ";\n";
    const INT4 xColumn = axisColumn(d, s.xFactor), yColumn = axisColumn(d, s.yFactor);
    text += "  Single " + mColumnText(xColumn) + " " + mColumnText(yColumn) + ";\n";
    // An axis bound not given is the axis column's extreme, in the plot's units.
    const auto bound = [&d, &s, &context](INT4 axis, INT4 column, bool given, double value, bool high) {
        if (given)
            return value;
        double x = 0;
        if (high ? context.columnMax : context.columnMin)
            x = high ? context.columnMax(column) : context.columnMin(column);
        INT4 position = mHasTextFactor(d) ? mGetNumericFactorPosition(d, axis) : axis;
        if (position < 1 || position > static_cast<INT4>(d.factors.size()))
            return x;
        const CmDesignFactor& f = d.factors[static_cast<std::size_t>(position - 1)];
        const double mid = (f.low + f.high) / 2, half = (f.high - f.low) / 2;
        const bool columnsCoded = d.displayUnits != 0;
        if (s.coded && !columnsCoded && half != 0)
            return (x - mid) / half;
        if (!s.coded && columnsCoded)
            return mid + x * half;
        return x;
    };
    text += "  YMinimum " + own(bound(s.yFactor, yColumn, s.hasYMin, s.yMin, false)) + ";\n";
    text += "  YMaximum " + own(bound(s.yFactor, yColumn, s.hasYMax, s.yMax, true)) + ";\n";
    text += "  XMinimum " + own(bound(s.xFactor, xColumn, s.hasXMin, s.xMin, false)) + ";\n";
    text += "  XMaximum " + own(bound(s.xFactor, xColumn, s.hasXMax, s.xMax, true)) + ";\n";
    if (!s.title.empty())
        text += "  Title \"" + s.title + "\";\n";
    text += "  CleanUp.\n";
    out.texts.push_back(text);
    return out;
}

PlotTexts mBuildFactorialPlotCommands(const CmDesignBlock& d, const CmDOEAnalysis& analysis,
                                      const FactorialPlotSettings* plots[3], const PlotTextContext& context) {
    PlotTexts out;
    if (!isFactorialType(d.type) && mDesignFamily(d.type) != DESIGN_FAMILY_MIXTURE)
        return out;
    const bool type7 = d.type == DESIGN_GENERAL_FULL;
    const char* names[3] = {type7 ? "%GFMain " : "%FFMain ", type7 ? "%GFInt " : "%FFInt ", "%FFCube "};
    for (int k = 0; k < 3; ++k) {
        const FactorialPlotSettings* s = plots[k];
        if (s == nullptr || !s->chosen || s->selectedCount == 0)
            continue;
        PlotTexts one = mBuildFactorialPlotText(d, analysis, names[k], *s, context);
        out.texts.insert(out.texts.end(), one.texts.begin(), one.texts.end());
        out.tempColumns.insert(out.tempColumns.end(), one.tempColumns.begin(), one.tempColumns.end());
        if (one.failed) {
            out.failed = true;
            break;
        }
    }
    return out;
}

PlotTexts mBuildContourSurfaceCommands(const CmDesignBlock& d, const CmDOEAnalysis& analysis,
                                       const SurfacePlotSettings* contour, const SurfacePlotSettings* surface,
                                       const PlotTextContext& context) {
    PlotTexts out;
    if (!isFactorialType(d.type) && !isSurfaceType(d.type))
        return out; // mixture plots are made elsewhere; other types have none
    const std::pair<const char*, const SurfacePlotSettings*> plots[] = {{"RSContour", contour},
                                                                        {"RSSurface", surface}};
    for (const auto& plot : plots) {
        const SurfacePlotSettings* s = plot.second;
        if (s == nullptr || !s->chosen || s->response == 0)
            continue;
        // The temporary column is erased when the plot command has run.
        mSetPlotTempFlag(s == contour ? 0 : 1, true);
        PlotTexts one = mBuildSurfacePlotText(d, analysis, plot.first, *s, context);
        out.texts.insert(out.texts.end(), one.texts.begin(), one.texts.end());
        out.tempColumns.insert(out.tempColumns.end(), one.tempColumns.begin(), one.tempColumns.end());
        if (one.failed) {
            out.failed = true;
            break;
        }
        mSetDesignTempColumn(one.tempColumns.front());
    }
    return out;
}

void mQueuePlotTexts(const PlotTexts& texts) {
    for (const std::string& text : texts.texts)
        mQueueRefit(text);
    if (texts.failed)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_DOE_NOT_ENOUGH_FREE_COLUMNS, MSG_TO_SESSION,
                                ERROR_MSG, {});
}

PlotTextContext mWorksheetPlotContext() {
    PlotTextContext c;
    c.columnInUse = [](INT4 column) { return mIsRCVarInUse(COLUMN_VARIABLE, column) != 0; };
    c.findFreeTempColumn = [] { return mFindFreeTempColumn(); };
    return c;
}
