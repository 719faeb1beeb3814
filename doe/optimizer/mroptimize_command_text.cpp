#include "doe/optimizer/mroptimize_command_text.h"

#include "base/missing_value.h"
#include "command/common_format.h"
#include "doe/core/design_command_text.h"
#include "doe/core/fitted_models.h"
#include "doe/core/model_refit_text.h"
#include "doe/core/unit_conversions.h"
#include "doe/optimizer/optimizer_output.h"
#include "host/bytes/little_endian.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/run_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string fixedText(const uint8_t* bytes, std::size_t width) {
    std::size_t n = 0;
    while (n < width && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

void putText(uint8_t* bytes, std::size_t width, const std::string& text) {
    std::memset(bytes, 0, width);
    std::memcpy(bytes, text.data(), std::min(text.size(), width - 1));
}

INT4 getInt(const uint8_t* bytes) {
    return host::le::getI32(bytes);
}

void putInt(uint8_t* bytes, INT4 value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string trimLeft(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Appends the items, each followed by a blank or, when the line would pass its limit, by the
// break string (the limit then grows by 80).
void appendWrapped(std::string& text, const std::vector<std::string>& items, const std::string& breakString) {
    std::size_t limit = text.size() + 80;
    for (const std::string& item : items) {
        text += item;
        if (text.size() + item.size() > limit) {
            text += breakString;
            limit += 80;
        } else {
            text += " ";
        }
    }
}

// Items each preceded by a separator (a blank, or the break string when the item would pass the
// limit); the limit starts at `limit`.
void appendPreceded(std::string& text, const std::vector<std::string>& items, const std::string& breakString,
                    std::size_t lineStart, std::size_t limit) {
    for (const std::string& item : items) {
        if (text.size() - lineStart + item.size() + 1 > limit) {
            text += breakString;
            limit += 80;
        } else {
            text += " ";
        }
        text += item;
    }
}

std::string commandTextNumber(double value) {
    return trimLeft(mFormatWithCommonFormat(value));
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// "C" and the column's number.
std::string columnText(INT4 n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "C%d", n);
    return buffer;
}

// Values printed with one format common to all of them, leading blanks removed.
std::vector<std::string> commonNumbers(const std::vector<double>& values) {
    std::string format;
    mGetCommonFormatString(values.data(), static_cast<INT4>(values.size()), format);
    std::vector<std::string> out;
    for (double v : values) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format.c_str(), v);
        out.push_back(trimLeft(buffer));
    }
    return out;
}

// The process variables a selected response's stored mixture model uses, marked by index.
std::vector<bool> usedProcessVars(const CmDesignBlock& design, const CmMROptCommandContext& context,
                                  const std::vector<const CmMROptResponse*>& selected) {
    std::vector<bool> marks(design.processVariables.size(), false);
    if (!context.mixtureProcessVars)
        return marks;
    for (const CmMROptResponse* r : selected)
        for (INT4 i : context.mixtureProcessVars(r->column))
            if (i >= 0 && static_cast<std::size_t>(i) < marks.size())
                marks[static_cast<std::size_t>(i)] = true;
    return marks;
}

// A bound of a linear constraint, kept in amounts, in the units of the design's component columns:
// the constraint's value at the components' lower bounds takes the place of one component's lower
// bound in the pseudocomponent form.
double constraintBoundInUnits(const CmDesignBlock& design, const CmDesignConstraint& c, double value) {
    const double total = design.mixtureTotals.empty() || design.mixtureTotals.front() == 0
                             ? 1.0
                             : design.mixtureTotals.front();
    double sumLower = 0, atLower = 0;
    for (std::size_t j = 0; j < design.factors.size(); ++j) {
        const double lower = design.factors[j].low / total;
        sumLower += lower;
        if (j < c.coefficients.size() && c.coefficients[j] != kMissingValue)
            atLower += c.coefficients[j] * lower;
    }
    const INT4 units = design.displayUnits >= UNITS_AMOUNTS && design.displayUnits <= UNITS_PSEUDO
                           ? design.displayUnits
                           : UNITS_PROPORTIONS;
    return mConvertMixtureUnits(value, UNITS_AMOUNTS, units, total, atLower, sumLower);
}

// The mixture sub-subcommands: the total of the blend, the design's linear constraints and the
// levels of the process variables the chosen models use.
void appendMixtureSubcommands(std::string& text, const CmDesignBlock& design,
                              const CmMROptCommandContext& context,
                              const std::vector<const CmMROptResponse*>& selected) {
    text += "    Total";
    if (design.displayUnits == 2 && !design.mixtureTotals.empty()) {
        for (const std::string& t : commonNumbers(design.mixtureTotals)) {
            text += ' ';
            text += t;
        }
        text += ";\n";
    } else {
        text += " 1.0;\n";
    }
    for (const CmDesignConstraint& c : design.constraints) {
        std::vector<std::string> items;
        const auto bound = [&design, &c](double v) {
            return v == kMissingValue ? std::string("'*'")
                                      : commandTextNumber(constraintBoundInUnits(design, c, v));
        };
        items.push_back(bound(c.lower));
        for (std::size_t j = 0; j < design.factors.size(); ++j)
            items.push_back(j < c.coefficients.size() && c.coefficients[j] != kMissingValue
                                ? commandTextNumber(c.coefficients[j])
                                : std::string("0"));
        items.push_back(bound(c.upper));
        text += "    Linear";
        appendPreceded(text, items, " &\n    ", text.rfind('\n') + 1, 80);
        text += ";\n";
    }
    const std::vector<bool> marks = usedProcessVars(design, context, selected);
    if (std::find(marks.begin(), marks.end(), true) == marks.end())
        return;
    text += design.processUnits == 0 ? "    InUnit 1;\n" : "    InUnit 0;\n";
    std::vector<std::string> items;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i])
            continue;
        const CmDesignFactor& p = design.processVariables[i];
        if (p.text) {
            items.push_back(quoted(p.lowText));
            items.push_back(quoted(p.highText));
        } else {
            for (const std::string& t : commonNumbers({p.low, p.high}))
                items.push_back(t);
        }
    }
    text += "    FLevels";
    appendPreceded(text, items, " &\n    ", text.rfind('\n') + 1, 80);
    text += ";\n";
}

} // namespace

CmMROptResponse mDecodeMROptResponse(const std::array<uint8_t, 156>& b) {
    CmMROptResponse r;
    r.column = getInt(&b[0]);
    r.text = fixedText(&b[4], 64);
    r.selected = getInt(&b[68]) != 0;
    r.lower = fixedText(&b[72], 16);
    r.upper = fixedText(&b[88], 16);
    r.target = fixedText(&b[104], 16);
    r.importance = fixedText(&b[120], 16);
    r.weight = fixedText(&b[136], 16);
    r.goal = getInt(&b[152]);
    return r;
}

std::array<uint8_t, 156> mEncodeMROptResponse(const CmMROptResponse& r) {
    std::array<uint8_t, 156> b{};
    putInt(&b[0], r.column);
    putText(&b[4], 64, r.text);
    putInt(&b[68], r.selected ? 1 : 0);
    putText(&b[72], 16, r.lower);
    putText(&b[88], 16, r.upper);
    putText(&b[104], 16, r.target);
    putText(&b[120], 16, r.importance);
    putText(&b[136], 16, r.weight);
    putInt(&b[152], r.goal);
    return b;
}

CmMROptCommandText mBuildMROptimizeCommandText(const CmMROptCommandSettings& settings,
                                               const CmMROptCommandContext& context) {
    CmMROptCommandText result;
    if (context.design == nullptr)
        return result;
    const CmDesignBlock& design = *context.design;
    const INT4 family = mDesignFamily(design.type);
    if (family != DESIGN_FAMILY_FACTORIAL && family != DESIGN_FAMILY_SURFACE &&
        family != DESIGN_FAMILY_MIXTURE)
        return result;
    if (family == DESIGN_FAMILY_MIXTURE && !context.mixtureRefit)
        return result;
    static const CmDOEFittedModels noModels;
    const CmDOEFittedModels* table = family == DESIGN_FAMILY_FACTORIAL ? context.factorialModels
                                     : family == DESIGN_FAMILY_SURFACE ? context.surfaceModels
                                                                       : &noModels;
    if (table == nullptr)
        return result;
    const CmDOEFittedModels& models = *table;
    // One temporary column per response record, from C4000 down.
    for (INT4 n = 4000; n >= 1 && result.columns.size() < settings.responses.size(); --n)
        if (!context.columnInUse(n))
            result.columns.push_back(n);
    if (result.columns.size() < settings.responses.size()) {
        result.columns.clear();
        result.tooFewColumns = true;
        return result;
    }
    std::string& text = result.text;
    std::vector<const CmMROptResponse*> selected;
    for (std::size_t j = 0; j < settings.responses.size(); ++j) {
        const CmMROptResponse& r = settings.responses[j];
        if (!r.selected)
            continue;
        selected.push_back(&r);
        if (family == DESIGN_FAMILY_MIXTURE)
            text += context.mixtureRefit(r.column, result.columns[j]);
        else if (family == DESIGN_FAMILY_FACTORIAL)
            text += mBuildFFactorialFitText(design, models, r.column, result.columns[j], context.analysis);
        else
            text +=
                mBuildRSRegressFitText(design, models, design.displayUnits != 0, r.column, result.columns[j]);
    }
    INT4 suffix = 0;
    if (settings.storeDesirability) {
        const INT4 c = context.freeColumnAfter();
        if (c == 0) {
            result.columns.clear();
            result.text.clear();
            result.tooFewColumns = true;
            return result;
        }
        suffix = context.analysis.freeNameSuffix ? context.analysis.freeNameSuffix("DESIR", 1) : 1;
        text += "Name C" + std::to_string(c) + " 'DESIR" + std::to_string(suffix) + "'.\n";
    }
    text += "MROptimize ";
    std::vector<std::string> items;
    for (const CmMROptResponse* r : selected)
        items.push_back(columnText(r->column));
    appendWrapped(text, items, " &\n  ");
    text = trimRight(text) + ";\n";
    text += family == DESIGN_FAMILY_FACTORIAL ? "  Factorials "
            : family == DESIGN_FAMILY_SURFACE ? "  Quadratics "
                                              : "  Models ";
    items.clear();
    for (INT4 c : result.columns)
        items.push_back(columnText(c));
    appendWrapped(text, items, " &\n  ");
    text = trimRight(text) + ";\n";
    if (family == DESIGN_FAMILY_FACTORIAL) {
        text += design.displayUnits == 0 ? "    InUnit 1;\n" : "    InUnit 0;\n";
        items.clear();
        for (std::size_t f = 0;
             f < design.factors.size() && f < static_cast<std::size_t>(design.mFactorTotal()); ++f) {
            bool marked = false;
            for (const CmMROptResponse* r : selected)
                marked = marked || mIsTermIncluded(models, r->column, static_cast<INT4>(f + 1));
            if (!marked)
                continue;
            const CmDesignFactor& factor = design.factors[f];
            if (factor.text) {
                items.push_back(quoted(factor.lowText));
                items.push_back(quoted(factor.highText));
            } else {
                items.push_back(commandTextNumber(factor.low));
                items.push_back(commandTextNumber(factor.high));
            }
        }
        text += "    FLevels";
        appendPreceded(text, items, " &\n    ", text.rfind('\n') + 1, 80);
        text += ";\n";
        if (!settings.covariates.empty() && context.modelCovariates) {
            std::vector<INT4> columns;
            for (const CmMROptResponse* r : selected)
                for (INT4 c : context.modelCovariates(r->column))
                    if (std::find(columns.begin(), columns.end(), c) == columns.end())
                        columns.push_back(c);
            std::sort(columns.begin(), columns.end());
            if (!columns.empty()) {
                items.clear();
                for (INT4 c : columns) {
                    const auto it = settings.covariates.find(c);
                    const double value = it != settings.covariates.end() ? it->second
                                         : context.columnMean            ? context.columnMean(c)
                                                                         : 0.0;
                    items.push_back(commandTextNumber(value));
                }
                text += "    Covariates";
                appendPreceded(text, items, " &\n    ", text.rfind('\n') + 1, 80);
                text += ";\n";
            }
        }
    }
    if (family == DESIGN_FAMILY_MIXTURE)
        appendMixtureSubcommands(text, design, context, selected);
    const auto list = [&text, &selected](const char* keyword,
                                         const std::function<std::string(const CmMROptResponse&)>& value) {
        text += keyword;
        for (const CmMROptResponse* r : selected) {
            text += ' ';
            text += value(*r);
        }
        text += ";\n";
    };
    list("  Goal", [](const CmMROptResponse& r) { return std::to_string(r.goal); });
    list("  Minaccept", [](const CmMROptResponse& r) { return r.goal == 1 ? r.target : r.lower; });
    list("  Target", [](const CmMROptResponse& r) { return r.target; });
    list("  Maxaccept", [](const CmMROptResponse& r) { return r.goal == 3 ? r.target : r.upper; });
    list("  UTWeight", [](const CmMROptResponse& r) { return r.weight; });
    list("  Importance", [](const CmMROptResponse& r) { return r.importance; });
    if (settings.startGiven) {
        items.clear();
        const std::vector<bool> processMarks = usedProcessVars(design, context, selected);
        const std::size_t components = design.factors.size();
        for (std::size_t i = 0; i < settings.startTexts.size(); ++i) {
            bool written = false;
            if (family == DESIGN_FAMILY_MIXTURE) {
                if (i < components) {
                    written = true;
                } else if (i - components < processMarks.size()) {
                    written = processMarks[i - components];
                    const CmDesignFactor& p = design.processVariables[i - components];
                    if (written && p.text && design.processUnits == 0 && design.mixtureTotals.size() <= 1) {
                        items.push_back(
                            quoted(trimLeft(settings.startTexts[i]) == "-1" ? p.lowText : p.highText));
                        continue;
                    }
                } else {
                    // The amount total: written when the design keeps several totals.
                    written = design.mixtureTotals.size() > 1;
                }
                if (written)
                    items.push_back(settings.startTexts[i]);
                continue;
            }
            for (const CmMROptResponse* r : selected)
                written = written || mIsTermIncluded(models, r->column, static_cast<INT4>(i + 1));
            if (!written)
                continue;
            std::string entry = settings.startTexts[i];
            if (i < design.factors.size() && design.factors[i].text && design.displayUnits == 0)
                entry =
                    quoted(trimLeft(entry) == "-1" ? design.factors[i].lowText : design.factors[i].highText);
            items.push_back(entry);
        }
        text += "  Start";
        appendPreceded(text, items, " &\n  ", text.rfind('\n') + 1, 80);
        text += ";\n";
    }
    if (settings.storeDesirability)
        text += "  DStore 'DESIR" + std::to_string(suffix) + "';\n";
    if (settings.optiPlot)
        text += "  OptiPlot;\n";
    if (settings.locals)
        text += "  Locals;\n";
    const std::size_t last = text.rfind(';');
    if (last != std::string::npos)
        text = text.substr(0, last) + ".";
    text += "\n";
    const INT4 F = context.firstFactorColumn;
    const std::string desir = "'DESIR" + std::to_string(suffix) + "'";
    if (settings.contourPlot) {
        text += "ContourPlot " + desir + "*C" + std::to_string(F + settings.contourFactors[1]) + "*C" +
                std::to_string(F + settings.contourFactors[0]) + ";\n";
        text += "  Connect;\n  Color 1 2 9 4;\n  Type 1 1 1 1 2 2 2 2;\n  NLevel 8;\n  Irregular;\n"
                "  NMesh 1 35;\n  NMesh 2 35.\n";
    }
    if (settings.surfacePlot) {
        text += "SurfacePlot " + desir + "*C" + std::to_string(F + settings.surfaceFactors[1]) + "*C" +
                std::to_string(F + settings.surfaceFactors[0]) + ";\n";
        text += "  Surface;\n  Irregular;\n  NMesh 1 35;\n  NMesh 2 35.\n";
    }
    result.built = true;
    return result;
}

void mBuildMROptimizeCommand(const CmMROptCommandSettings& settings, const CmMROptCommandContext& context) {
    CmMROptCommandText built = mBuildMROptimizeCommandText(settings, context);
    if (!built.built) {
        if (built.tooFewColumns)
            mWriteMessageArgs(g_MessageCollector, MSG_DOE_NOT_ENOUGH_FREE_COLUMNS, MSG_TO_BOX, WARNING_MSG,
                              {});
        return;
    }
    g_pi4TempCoefColumns = built.columns;
    g_bTempCoefColumns = true;
    mQueueRefit(built.text);
}
