#include "doe/core/mixture_plot_command_text.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "command/common_format.h"
#include "doe/core/command_text_values.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_state.h"
#include "doe/core/design_temp_column.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/core/unit_conversions.h"

#include <cstdio>

namespace {

std::string mixtureValueText(double value) {
    return mValueInGroupFormat(value, {value});
}

std::string fixed(double value) {
    char field[64];
    std::snprintf(field, sizeof field, "%f", value);
    return field;
}

INT4 componentCount(const CmDesignBlock& d) {
    return static_cast<INT4>(d.factors.size());
}

double designTotal(const CmDesignBlock& d) {
    return d.mixtureTotals.empty() || d.mixtureTotals.front() == 0 ? 1.0 : d.mixtureTotals.front();
}

// Each component's lower bound as a proportion of the total, and their sum.
std::vector<double> lowerBounds(const CmDesignBlock& d, double& sum) {
    std::vector<double> lower;
    sum = 0;
    const double total = designTotal(d);
    for (const CmDesignFactor& f : d.factors) {
        lower.push_back(f.low / total);
        sum += lower.back();
    }
    return lower;
}

INT4 mixtureUnits(const CmDesignBlock& d) {
    return d.displayUnits >= UNITS_AMOUNTS && d.displayUnits <= UNITS_PSEUDO ? d.displayUnits
                                                                             : UNITS_PROPORTIONS;
}

// A constraint's bound in the design's units: the constraint evaluated at the lower bounds takes
// the place of a component's lower bound.
double constraintBoundInUnits(const CmDesignBlock& d, const CmDesignConstraint& c, double value) {
    double sum = 0;
    const std::vector<double> lower = lowerBounds(d, sum);
    double atLower = 0;
    for (std::size_t i = 0; i < lower.size() && i < c.coefficients.size(); ++i)
        atLower += mIsMissingValue(c.coefficients[i]) ? 0.0 : c.coefficients[i] * lower[i];
    return mConvertMixtureUnits(value, UNITS_AMOUNTS, mixtureUnits(d), designTotal(d), atLower, sum);
}

INT4 componentColumn(const CmDesignBlock& d, INT4 axis) {
    return mFactorColumn(d, axis - 1);
}

// A custom design's process-variable and amount columns are the ones its record names.
INT4 processColumn(const CmDesignBlock& d, INT4 index) {
    if (index >= 0 && static_cast<std::size_t>(index) < d.customProcessVarColumns.size())
        return d.customProcessVarColumns[static_cast<std::size_t>(index)];
    return mDesignFirstFactorColumn(d) + componentCount(d) + index;
}

INT4 amountColumn(const CmDesignBlock& d) {
    return mMixtureAmountColumn(d);
}

// "  Total", the lower and upper bound lines and the constraint lines.
void appendBoundLines(std::string& text, const CmDesignBlock& d, bool numberedConstraints) {
    text += "  Total";
    if (d.displayUnits == UNITS_AMOUNTS && !d.mixtureTotals.empty()) {
        for (double total : d.mixtureTotals)
            text += std::string(" ") + mValueInGroupFormat(total, d.mixtureTotals);
        text += ";\n";
    } else {
        text += " 1.0;\n";
    }
    for (INT4 side = 0; side < 2; ++side) {
        text += side == 0 ? "  Lower" : "  Upper";
        std::size_t count = 7;
        for (INT4 i = 0; i < componentCount(d); ++i) {
            const CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
            mAppendWrappedValue(
                text, mixtureValueText(mMixtureValueInUnits(d, side == 0 ? f.low : f.high, i)), count);
        }
        text += ";\n";
    }
    for (std::size_t k = 0; k < d.constraints.size(); ++k) {
        const CmDesignConstraint& c = d.constraints[k];
        const std::string keyword =
            numberedConstraints ? std::string("  Ln") + std::to_string(k + 1) : "  Linear";
        text += keyword;
        std::size_t count = keyword.size();
        const auto bound = [&](double v) {
            mAppendWrappedValue(
                text, mIsMissingValue(v) ? "'*'" : mixtureValueText(constraintBoundInUnits(d, c, v)), count);
        };
        bound(c.lower);
        for (INT4 i = 0; i < componentCount(d); ++i) {
            const double a = static_cast<std::size_t>(i) < c.coefficients.size()
                                 ? c.coefficients[static_cast<std::size_t>(i)]
                                 : kMissingValue;
            mAppendWrappedValue(text, mIsMissingValue(a) ? "0" : mixtureValueText(a), count);
        }
        bound(c.upper);
        text += ";\n";
    }
}

void appendComponentHolds(std::string& text, const CmDesignBlock& d, const MixturePlotSettings& s) {
    text += "  CHold";
    std::size_t count = 7;
    for (INT4 i = 0; i < componentCount(d); ++i) {
        const double v = static_cast<std::size_t>(i) < s.componentHolds.size()
                             ? s.componentHolds[static_cast<std::size_t>(i)]
                             : 0.0;
        mAppendWrappedValue(text, mixtureValueText(mMixtureValueInUnits(d, v, i)), count);
    }
    text += ";\n";
}

double processHold(const MixturePlotSettings& s, INT4 index) {
    return index >= 0 && static_cast<std::size_t>(index) < s.processHolds.size()
               ? s.processHolds[static_cast<std::size_t>(index)]
               : 0.0;
}

// The axis component's lower bound in the design's units (axis from 1).
double axisLowerBound(const CmDesignBlock& d, INT4 axis) {
    if (axis < 1 || axis > componentCount(d))
        return 0.0;
    return mMixtureValueInUnits(d, d.factors[static_cast<std::size_t>(axis - 1)].low, axis - 1);
}

double axisValue(const CmDesignBlock& d, INT4 axis, double amount) {
    return axis >= 1 && axis <= componentCount(d) ? mMixtureValueInUnits(d, amount, axis - 1) : amount;
}

// The text ends at its last subcommand: trailing blanks and line ends go, a final ";" becomes ".".
void endMixtureCommand(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    if (!text.empty() && text.back() == ';')
        text.pop_back();
    text += ".\n";
}

} // namespace

void mAppendWrappedValue(std::string& text, const std::string& value, std::size_t& count) {
    if (count + value.size() + 1 > 80) {
        count = 2;
        mDropTrailingBlanks(text);
        text += " &\n  ";
    }
    text += std::string(" ") + value;
    count += value.size() + 1;
}

void mAppendKeywordValue(std::string& text, const std::string& keyword, double value) {
    text += keyword + mixtureValueText(value) + ";\n";
}

double mMixtureValueInUnits(const CmDesignBlock& d, double amount, INT4 component) {
    double sum = 0;
    const std::vector<double> lower = lowerBounds(d, sum);
    const double li = component >= 0 && static_cast<std::size_t>(component) < lower.size()
                          ? lower[static_cast<std::size_t>(component)]
                          : 0.0;
    return mConvertMixtureUnits(amount, UNITS_AMOUNTS, mixtureUnits(d), designTotal(d), li, sum);
}

PlotTexts mBuildMixturePlotCommand(const CmDesignBlock& d, const std::string& command,
                                   const MixturePlotSettings& s, const MixturePlotContext& context) {
    PlotTexts out;
    const INT4 kind = s.kind;
    const bool macro = s.fourPlots || s.processForm || s.amountForm;
    const INT4 q = componentCount(d);
    if (kind != 3) {
        const INT4 temp = context.findFreeTempColumn ? context.findFreeTempColumn() : 0;
        if (temp == 0) {
            out.failed = true;
            return out;
        }
        out.tempColumns.push_back(temp);
        if (context.refitText)
            out.texts.push_back(context.refitText(s.response, temp, s.refitUnits));
        // The response trace's model column is erased when the trace command has run.
        if (kind == 2)
            mSetDesignTempColumn(temp);
    }
    std::string text;
    if (macro) {
        const std::string family = kind == 3 ? "%Sim" : "%Cont";
        text = family + (s.fourPlots ? "Four" : s.processForm ? "Proc" : "Amnt");
    } else {
        text = command;
    }
    if (kind != 3) {
        text +=
            std::string(" ") + mColumnText(s.response) + " " + mColumnText(out.tempColumns.front()) + ";\n";
    } else {
        for (INT4 i = 1; i <= q; ++i)
            text += std::string(" ") + mColumnText(componentColumn(d, i));
        text += ";\n";
    }
    if (kind == 0 && (s.processForm || s.amountForm)) {
        text += "  Component";
        for (INT4 i = 1; i <= q; ++i)
            text += std::string(" ") + mColumnText(componentColumn(d, i));
        text += ";\n";
    }
    appendBoundLines(text, d, macro);
    if (kind != 2) {
        if (s.singleTriplet)
            text += std::string("  Single ") + mColumnText(componentColumn(d, s.axis[0])) + " " +
                    mColumnText(componentColumn(d, s.axis[1])) + " " +
                    mColumnText(componentColumn(d, s.axis[2])) + ";\n";
        if (s.fourPlots)
            text += std::string("  Single ") + mColumnText(componentColumn(d, s.axis[0])) + " " +
                    mColumnText(componentColumn(d, s.axis[1])) + " " +
                    mColumnText(componentColumn(d, s.axis[2])) + " " +
                    mColumnText(componentColumn(d, s.fourth)) + ";\n";
        if (s.singlePair)
            text += std::string("  Single ") + mColumnText(processColumn(d, s.axis[0] - 1)) + " " +
                    mColumnText(processColumn(d, s.axis[1] - 1)) + ";\n";
        if (s.allTriplets)
            text += "  AllTriplets;\n";
        if (s.allPairs)
            text += "  AllPairs;\n";
        if (s.plotUnits == 1)
            text += "  Proportion;\n";
        else if (s.plotUnits == 2)
            text += "  Pseudo;\n";
    }
    if (kind == 2) {
        if (s.traceDirection == 1)
            text += "  Piepel;\n";
        if (s.reference)
            text += std::string("  Reference ") + s.referenceText + ";\n";
    }
    if (kind == 3) {
        if (s.labels == 1)
            text += std::string("  Label ") + mColumnText(mRunOrderColumn(d)) + ";\n";
        else if (s.labels == 2)
            text += "  Label;\n";
        else if (s.labels == 3)
            text += std::string("  Label ") + mColumnText(mPointTypeColumn(d)) + ";\n";
    }
    const std::vector<INT4> modelProcess =
        kind != 3 && context.modelProcessVars ? context.modelProcessVars(s.response) : std::vector<INT4>{};
    if (kind == 0 || kind == 3) {
        if (s.processInPlot != 0 || s.processForm) {
            text += "  Process";
            if (kind == 0 && s.processForm)
                for (INT4 j : modelProcess)
                    text += std::string(" ") + mColumnText(processColumn(d, j));
            else
                for (std::size_t j = 0; j < d.processVariables.size(); ++j)
                    text += std::string(" ") + mColumnText(processColumn(d, static_cast<INT4>(j)));
            text += ";\n";
        }
        if (s.amountInPlot || s.amountForm)
            text += std::string("  Amount ") + mColumnText(amountColumn(d)) + ";\n";
    }
    if (kind != 2)
        appendComponentHolds(text, d, s);
    if (!s.processForm) {
        std::vector<double> holds;
        if (kind <= 2 && !modelProcess.empty())
            for (INT4 j : modelProcess)
                holds.push_back(processHold(s, j));
        else if (kind == 3 && s.processInPlot == 1)
            for (std::size_t j = 0; j < d.processVariables.size(); ++j)
                holds.push_back(processHold(s, static_cast<INT4>(j)));
        if (!holds.empty()) {
            text += "  FHold";
            for (double v : holds)
                text += std::string(" ") + mixtureValueText(v);
            text += ";\n";
        }
    }
    if (d.mixtureTotals.size() >= 2 && !s.amountForm)
        text += std::string("  AHold ") + fixed(s.amountHold) + ";\n";
    if (kind == 1)
        text += std::string("  Surface;\n    EColor ") + std::to_string(s.edgeColor) + ";\n    Color " +
                std::to_string(s.surfaceColor) + ";\n";
    if (kind == 0 && (s.levelsOption == 1 || s.levelsOption == 2))
        text += (s.levelsOption == 1 ? "  NLevels " : "  Levels ") + s.levelsText + ";\n";
    if (kind == 2 || (kind == 0 && !macro)) {
        text += kind == 2 ? "  Curve;\n" : "  Connect;\n";
        text += s.oneLineType ? "    Type 1;\n" : "    Type 1 2 3 4 5 6 7;\n";
        text += s.oneColor ? "    Color 1;\n" : "    Color 1 2 9 4 6 11 8 5 12 3;\n";
    }
    const bool numberedMin = s.processForm || s.amountForm;
    // The limits of a process-variable plot and of a trace plot (its axes are the deviation from
    // the reference blend and the response) are written as given; component limits in the units.
    const bool asGiven = s.singlePair || kind == 2;
    for (INT4 a = 0; a < (kind == 2 ? 2 : 3); ++a) {
        const std::string n = std::to_string(a + 1);
        if (s.hasMin[a] || s.singleTriplet) {
            const double v = s.hasMin[a] ? (asGiven ? s.min[a] : axisValue(d, s.axis[a], s.min[a]))
                                         : axisLowerBound(d, s.axis[a]);
            text += (numberedMin ? std::string("  Min") + n + " " + n + " "
                                 : std::string("  Minimum ") + n + " ") +
                    mixtureValueText(v) + ";\n";
        }
        if (s.hasMax[a])
            text += std::string("  Maximum ") + n + " " +
                    mixtureValueText(asGiven ? s.max[a] : axisValue(d, s.axis[a], s.max[a])) + ";\n";
    }
    const bool triplets = s.singleTriplet || s.fourPlots || s.allTriplets;
    if ((kind == 0 || kind == 3) && s.hasGrid && triplets)
        text += std::string("  Grid ") + fixed(s.grid) + ";\n";
    if (kind == 0 && s.points && triplets)
        text += "  Points;\n";
    if (!s.title.empty())
        text += std::string("  Title \"") + s.title + "\";\n";
    if (kind == 0 && macro)
        text += "  Cleanup;\n";
    endMixtureCommand(text);
    out.texts.push_back(text);
    return out;
}

PlotTexts mBuildMixtureOverlaidText(const CmDesignBlock& d, const MixturePlotSettings& s,
                                    const MixturePlotContext& context) {
    PlotTexts out;
    const INT4 count = static_cast<INT4>(s.responses.size());
    const INT4 first = count > 0 && context.freeColumnsAfter ? context.freeColumnsAfter(count) : 0;
    if (first == 0) {
        out.failed = true;
        return out;
    }
    for (INT4 k = 0; k < count; ++k) {
        out.tempColumns.push_back(first + k);
        if (context.refitText)
            out.texts.push_back(
                context.refitText(s.responses[static_cast<std::size_t>(k)], first + k, s.refitUnits));
    }
    std::string text = "%MixOver;\n  Response";
    for (INT4 r : s.responses)
        text += std::string(" ") + mColumnText(r);
    text += std::string(";\n  Model ") + mColumnText(first);
    if (count > 1)
        text += std::string("-") + mColumnText(first + count - 1);
    text += ";\n";
    if (s.pseudo)
        text += "  Pseudo;\n";
    else if (s.proportion)
        text += "  Proportion;\n";
    for (INT4 k = 0; k < count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const double lo = i < s.lowerBounds.size() ? s.lowerBounds[i] : 0.0;
        const double hi = i < s.upperBounds.size() ? s.upperBounds[i] : 0.0;
        text += std::string("  Lv") + std::to_string(k + 1) + " " + mixtureValueText(lo) + " " +
                mixtureValueText(hi) + ";\n";
    }
    const bool components = s.singleTriplet;
    const auto axisColumn = [&d, components](INT4 axis) {
        return components ? componentColumn(d, axis) : processColumn(d, axis - 1);
    };
    text += std::string("  Single ") + mColumnText(axisColumn(s.axis[0])) + " " +
            mColumnText(axisColumn(s.axis[1]));
    if (components && s.axis[2] > 0)
        text += std::string(" ") + mColumnText(componentColumn(d, s.axis[2]));
    text += ";\n";
    appendBoundLines(text, d, true);
    appendComponentHolds(text, d, s);
    std::vector<bool> used(d.processVariables.size(), false);
    if (context.modelProcessVars)
        for (INT4 r : s.responses)
            for (INT4 j : context.modelProcessVars(r))
                if (j >= 0 && static_cast<std::size_t>(j) < used.size())
                    used[static_cast<std::size_t>(j)] = true;
    std::string holds;
    for (std::size_t j = 0; j < used.size(); ++j)
        if (used[j])
            holds += std::string(" ") + mixtureValueText(processHold(s, static_cast<INT4>(j)));
    if (!holds.empty())
        text += std::string("  FHold") + holds + ";\n";
    if (d.mixtureTotals.size() >= 2)
        mAppendKeywordValue(text, "  AHold ", s.amountHold);
    const auto limit = [&](INT4 a, bool isMin, double fallback) {
        const bool given = isMin ? s.hasMin[a] : s.hasMax[a];
        return given ? (components ? axisValue(d, s.axis[a], isMin ? s.min[a] : s.max[a])
                                   : (isMin ? s.min[a] : s.max[a]))
                     : fallback;
    };
    mAppendKeywordValue(text, "  XMinimum ",
                        limit(0, true, components ? axisLowerBound(d, s.axis[0]) : -1.0));
    if (!components) {
        mAppendKeywordValue(text, "  XMaximum ", limit(0, false, 1.0));
        mAppendKeywordValue(text, "  YMinimum ", limit(1, true, -1.0));
        mAppendKeywordValue(text, "  YMaximum ", limit(1, false, 1.0));
    } else {
        mAppendKeywordValue(text, "  YMinimum ", limit(1, true, axisLowerBound(d, s.axis[1])));
        mAppendKeywordValue(text, "  ZMinimum ", limit(2, true, axisLowerBound(d, s.axis[2])));
        if (s.hasMax[2])
            mAppendKeywordValue(text, "  ZMaximum ", limit(2, false, 0.0));
    }
    if (!s.title.empty())
        text += std::string("  Title '") + s.title + "';\n";
    text += "  CleanUp.\n";
    out.texts.push_back(text);
    return out;
}

PlotTexts mBuildMixtureContourSurfaceCommands(const CmDesignBlock& d, const MixturePlotSettings* contour,
                                              const MixturePlotSettings* surface,
                                              const MixturePlotContext& context) {
    PlotTexts out;
    const std::pair<const char*, const MixturePlotSettings*> plots[] = {{"MixContour", contour},
                                                                        {"MixSurface", surface}};
    for (const auto& plot : plots) {
        const MixturePlotSettings* s = plot.second;
        if (s == nullptr || !s->chosen || s->response == 0)
            continue;
        // The temporary column is erased when the plot command has run.
        mSetPlotTempFlag(s == contour ? 0 : 1, true);
        PlotTexts one = mBuildMixturePlotCommand(d, plot.first, *s, context);
        out.texts.insert(out.texts.end(), one.texts.begin(), one.texts.end());
        out.tempColumns.insert(out.tempColumns.end(), one.tempColumns.begin(), one.tempColumns.end());
        if (one.failed) {
            out.failed = true;
            break;
        }
        // A macro's CleanUp erases the column itself; a plain plot command leaves it to the
        // erase that follows the command.
        if (!(s->fourPlots || s->processForm || s->amountForm))
            mSetDesignTempColumn(one.tempColumns.front());
    }
    return out;
}
