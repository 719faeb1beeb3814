#include "doe/core/design_command_text.h"

#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "command/common_format.h"
#include "command/dialog/dialog_commands.h"
#include "command/dialog/dialog_design_command.h"
#include "doe/core/design_command_flags.h"
#include "doe/core/design_terms.h"
#include "services/run_state.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string trimmedLeft(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// "%s %d;\n"
std::string designKeywordNumber(const std::string& keyword, long number) {
    return keyword + " " + std::to_string(number) + ";\n";
}

// A list whose lines are kept within 80 characters by the count the list keeps.
class ContinuedList {
public:
    ContinuedList(std::string& text, std::size_t count) : text_(text), count_(count) {}
    // An item of `width` characters: a break first when it would pass 80.
    void item(const std::string& written, std::size_t width) {
        if (count_ + width > 80) {
            text_ = mTrimmedRight(text_);
            text_ += " &\n";
            count_ = 0;
        }
        text_ += written;
        count_ += width;
    }

private:
    std::string& text_;
    std::size_t count_;
};

// The factor's number printed in the common format of the values given, leading blanks removed.
std::string commonFormatted(double value, const std::vector<double>& group) {
    std::string format;
    mGetCommonFormatString(group.data(), static_cast<INT4>(group.size()), format);
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return trimmedLeft(text);
}

bool hasNumericFactor(const CmDesignBlock& d) {
    for (const CmDesignFactor& f : d.factors)
        if (!f.text)
            return true;
    return d.factors.empty();
}

bool hasBlocks(const CmDesignBlock& d) {
    return d.blocks > 1 || !d.blockGenerators.empty();
}

std::string headLine(const CmDesignBlock& d) {
    switch (d.type) {
    case DESIGN_FF_FULL:
    case DESIGN_FF_FRACTIONAL:
        return "FFDesign " + std::to_string(d.factorCount) + " " + std::to_string(d.baseRuns) + ";\n";
    case DESIGN_PLACKETT_BURMAN:
        return "PBDesign " + std::to_string(d.factorCount) + " " + std::to_string(d.baseRuns) + ";\n";
    case DESIGN_BOX_BEHNKEN:
        return "BBDesign " + std::to_string(d.factorCount) + ";\n";
    case DESIGN_CENTRAL_COMPOSITE:
        return "CCDesign " + std::to_string(d.factorCount) + ";\n";
    default: {
        std::string line = "FDesign";
        for (INT4 i = 0; i < d.factorCount && static_cast<std::size_t>(i) < d.factors.size(); ++i)
            line += " " + std::to_string(d.factors[static_cast<std::size_t>(i)].levelCount);
        return line + ";\n";
    }
    }
}

std::string centreSubcommand(const CmDesignBlock& d) {
    const long c = static_cast<long>(d.centerPoints);
    switch (d.type) {
    case DESIGN_FF_FULL:
    case DESIGN_FF_FRACTIONAL:
        return c > 0 && hasNumericFactor(d) ? designKeywordNumber("  CPBlocks", c) : std::string();
    case DESIGN_PLACKETT_BURMAN:
        return c > 0 ? designKeywordNumber("  Center", c) : std::string();
    case DESIGN_BOX_BEHNKEN:
        return designKeywordNumber("  Center", c);
    case DESIGN_CENTRAL_COMPOSITE:
        if (d.blocks > 1)
            return "  Center " + std::to_string(c) + " " + std::to_string(d.starCenterPoints) + ";\n";
        return designKeywordNumber("  Center", c);
    default:
        return std::string();
    }
}

std::string addSubcommand(const CmDesignBlock& d) {
    std::string text = "  Add ";
    ContinuedList list(text, 6);
    for (INT4 j = 1; j <= d.addedFactorCount; ++j) {
        const std::size_t at = static_cast<std::size_t>(d.factorCount + j - 1);
        const std::string generator = at < d.factors.size() ? d.factors[at].generator : std::string();
        const std::string item = mGetFactorLetter(d.factorCount + j - 1) + " = " + generator + " ";
        list.item(item, item.size());
    }
    return mTrimmedRight(text) + ";\n";
}

std::string blockGeneratorSubcommand(const CmDesignBlock& d) {
    std::string text = "  Blocks ";
    ContinuedList list(text, 9);
    for (const std::string& g : d.blockGenerators)
        list.item(g + " ", g.size());
    return mTrimmedRight(text) + ";\n";
}

std::string xmatrixSubcommand(const CmDesignBlock& d) {
    std::string text = "  XMatrix ";
    if (hasBlocks(d))
        text += "'Blocks' ";
    ContinuedList list(text, text.size());
    const INT4 first = mDesignFirstFactorColumn(d);
    for (std::size_t i = 0; i < d.factors.size(); ++i) {
        const std::string name = mTrimmedRight(d.factors[i].name);
        if (!name.empty())
            list.item("'" + name + "' ", name.size() + 2);
        else {
            const std::string item = "C" + std::to_string(first + static_cast<INT4>(i)) + " ";
            list.item(item, item.size());
        }
    }
    return mTrimmedRight(text) + ";\n";
}

std::string levelsSubcommand(const CmDesignBlock& d) {
    std::string text = "  Levels ";
    std::size_t count = text.size();
    auto put = [&text, &count](const std::string& value, std::size_t width) {
        if (count + width > 80) {
            text = mTrimmedRight(text);
            text += " &\n";
            count = 0;
        }
        text += value + " ";
        count += width + 1;
    };
    for (const CmDesignFactor& f : d.factors) {
        if (f.text) {
            put("\"" + f.lowText + "\"", f.lowText.size() + 3);
            put("\"" + f.highText + "\"", f.highText.size() + 3);
        } else {
            const std::vector<double> pair = {f.low, f.high};
            const std::string low = commonFormatted(f.low, pair), high = commonFormatted(f.high, pair);
            put(low, low.size());
            put(high, high.size());
        }
    }
    return mTrimmedRight(text) + ";\n";
}

std::string generalLevelsSubcommand(const CmDesignBlock& d) {
    std::string text = "  Levels";
    std::size_t count = 0;
    for (INT4 i = 0; i < d.factorCount && static_cast<std::size_t>(i) < d.factors.size(); ++i) {
        const CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        if (!f.text) {
            text += " " + f.levelText;
            continue;
        }
        const std::string levels = mTrimmedRight(f.levelText);
        std::size_t at = 0;
        while (at < levels.size()) {
            while (at < levels.size() && (levels[at] == ' ' || levels[at] == ','))
                ++at;
            if (at >= levels.size())
                break;
            std::string token;
            if (levels[at] == '"') {
                const auto close = levels.find('"', at + 1);
                const std::size_t end = close == std::string::npos ? levels.size() : close + 1;
                token = levels.substr(at, end - at);
                if (close == std::string::npos)
                    token += '"';
                at = end;
            } else {
                std::size_t end = at;
                while (end < levels.size() && levels[end] != ' ' && levels[end] != ',')
                    ++end;
                token = "\"" + levels.substr(at, end - at) + "\"";
                at = end;
            }
            if (count > 70) {
                text += " &\n";
                count = 0;
            }
            text += " " + token;
            count += token.size() + 1;
        }
    }
    return text + ";\n";
}

std::string briefSubcommand(const CmDesignBlock& d) {
    static const INT4 kLevels[] = {-1, 0, 1, 3, 4};
    const INT4 option = std::clamp<INT4>(d.printout, 0, 4);
    const INT4 level = option == 0 && mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE ? 2 : kLevels[option];
    return level < 0 ? std::string() : designKeywordNumber("  Brief", level);
}

std::string aliasSubcommand(const CmDesignBlock& d) {
    if (d.aliasChosen)
        return designKeywordNumber("  Alias", d.aliasOrder);
    if (d.type != DESIGN_FF_FULL && d.type != DESIGN_FF_FRACTIONAL)
        return std::string();
    const INT4 q = d.factorCount;
    return designKeywordNumber("  Alias", q <= 7 ? q : q <= 10 ? 4 : 3);
}

std::string nameCommand(const CmDesignBlock& d) {
    std::string text = "Name";
    ContinuedList list(text, 4);
    auto column = [&list](INT4 number, const std::string& name) {
        const std::string c = " C" + std::to_string(number) + " ";
        list.item(c, c.size());
        list.item("'" + name + "'", name.size() + 2);
    };
    column(kStdOrderColumn, "StdOrder");
    column(kRunOrderColumn, "RunOrder");
    if (mDesignFamily(d.type) == DESIGN_FAMILY_FACTORIAL && d.type != DESIGN_GENERAL_FULL) {
        column(kPointTypeColumn, "CenterPt");
        column(mDesignBlocksColumn(d), "Blocks");
    } else {
        column(mDesignBlocksColumn(d), "Blocks");
    }
    const INT4 first = mDesignFirstFactorColumn(d);
    for (std::size_t i = 0; i < d.factors.size(); ++i)
        column(first + static_cast<INT4>(i), mTrimmedRight(d.factors[i].name));
    return mTrimmedRight(text) + "\n";
}

// ---------------------------------------------------------------------------------------------
// Mixture designs: SCDesign, SLDesign and EVDesign.

std::string oneValue(double value) {
    return commonFormatted(value, {value});
}

bool isMixtureDesign(const CmDesignBlock& d) {
    return mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE;
}

// The columns after a mixture's components: the process variables, or the amount column when
// there are several totals, then the parameter columns (totals, lower, upper, constraints).
INT4 mixtureTotalsColumn(const CmDesignBlock& d) {
    const INT4 afterComponents = mDesignFirstFactorColumn(d) + d.factorCount;
    if (!d.processVariables.empty())
        return afterComponents + static_cast<INT4>(d.processVariables.size());
    return d.mixtureTotals.size() > 1 ? afterComponents + 1 : afterComponents;
}

// The entries of the replicates-by-point-type table that the design uses.
std::vector<std::size_t> repsEntries(const CmDesignBlock& d) {
    std::vector<std::size_t> out;
    const std::size_t q = d.factorCount, deg = d.degree;
    auto range = [&out](std::size_t m) {
        for (std::size_t i = 0; i < m; ++i)
            out.push_back(i);
    };
    if (d.type == DESIGN_SIMPLEX_CENTROID) {
        range(q >= 1 ? q - 1 : 0);
        out.push_back(q - 1);
        if (d.inscribed)
            out.push_back(q);
    } else if (d.type == DESIGN_SIMPLEX_LATTICE) {
        range(std::min(deg, q) - (deg == q ? 1 : 0));
        if (d.mixtureCenter || (q > 0 && deg % q == 0))
            out.push_back(q);
        if (d.inscribed)
            out.push_back(q + 1);
    } else {
        range(deg - (deg == q ? 1 : 0));
        if (d.mixtureCenter || deg == q)
            out.push_back(q - 1);
        if (d.inscribed)
            out.push_back(q);
    }
    return out;
}

std::string repsSubcommand(const CmDesignBlock& d) {
    std::string text = "  Reps";
    const char separator = mGetInputListSeparator();
    for (std::size_t e : repsEntries(d)) {
        const INT4 code = e < d.pointTypes.size() ? d.pointTypes[e] : 0;
        const UINT2 count = e < d.replicateCounts.size() ? d.replicateCounts[e] : 1;
        text += " " + std::to_string(code) + separator + std::to_string(count);
    }
    return text + ";\n";
}

std::string totalLines(const CmDesignBlock& d) {
    std::string text = "  Total";
    for (double t : d.mixtureTotals)
        text += " " + commonFormatted(t, d.mixtureTotals);
    text += ";\n";
    std::string lower = "  Lower", upper = "  Upper";
    std::size_t lowerCount = 7, upperCount = 7;
    auto put = [](std::string& line, std::size_t& count, const std::string& value, bool extraBlank) {
        if (count > 80) {
            line += " &\n       ";
            count = 7;
        } else {
            line += " ";
        }
        if (extraBlank)
            line += " ";
        line += value;
        count += value.size();
    };
    for (INT4 i = 0; i < d.factorCount && static_cast<std::size_t>(i) < d.factors.size(); ++i) {
        const CmDesignFactor& f = d.factors[static_cast<std::size_t>(i)];
        put(lower, lowerCount, oneValue(f.low), false);
        put(upper, upperCount, oneValue(f.high), true);
    }
    return text + lower + ";\n" + upper + ";\n";
}

std::string processLines(const CmDesignBlock& d) {
    std::string text = "  Process " + std::to_string(d.processVariables.size()) + " " +
                       std::to_string(d.processDesign) + " " + std::to_string(d.processFraction) + ";\n";
    text += "  Levels";
    for (std::size_t i = 0; i < d.processVariables.size(); ++i) {
        const CmDesignFactor& p = d.processVariables[i];
        if (i > 0)
            text += " &\n";
        if (p.text)
            text += " \"" + p.lowText + "\" \"" + p.highText + "\"";
        else
            text += " " + oneValue(p.low) + " " + oneValue(p.high);
    }
    return text + ";\n";
}

std::string constraintLines(const CmDesignBlock& d) {
    std::string text;
    for (const CmDesignConstraint& c : d.constraints) {
        text += "  Linear";
        text += c.lower == kMissingValue ? " '*'" : " " + oneValue(c.lower);
        for (INT4 j = 0; j < d.factorCount; ++j) {
            const double v = static_cast<std::size_t>(j) < c.coefficients.size()
                                 ? c.coefficients[static_cast<std::size_t>(j)]
                                 : 0;
            text += v == kMissingValue ? " 0" : " " + oneValue(v);
        }
        text += c.upper == kMissingValue ? " '*'" : " " + oneValue(c.upper);
        text += ";\n";
    }
    return text;
}

std::string mixtureXMatrix(const CmDesignBlock& d) {
    std::string text = "  XMatrix ";
    ContinuedList list(text, text.size());
    INT4 column = mDesignFirstFactorColumn(d);
    auto put = [&list, &column](const std::string& raw) {
        const std::string name = mTrimmedRight(raw);
        if (!name.empty()) {
            list.item("'" + name + "' ", name.size() + 2);
        } else {
            const std::string item = "C" + std::to_string(column) + " ";
            list.item(item, item.size());
        }
        ++column;
    };
    for (INT4 i = 0; i < d.factorCount && static_cast<std::size_t>(i) < d.factors.size(); ++i)
        put(d.factors[static_cast<std::size_t>(i)].name);
    for (const CmDesignFactor& p : d.processVariables)
        put(p.name);
    if (d.mixtureTotals.size() > 1) {
        const std::string name = "'" + d.amountName + "'";
        list.item(name, name.size());
    }
    return mTrimmedRight(text) + ";\n";
}

std::string mixtureLowerLevels(const CmDesignBlock& d) {
    std::string text = "  Lower ";
    std::size_t count = text.size();
    for (INT4 i = 0; i < d.factorCount && static_cast<std::size_t>(i) < d.factors.size(); ++i) {
        const std::string value = oneValue(d.factors[static_cast<std::size_t>(i)].low);
        if (count + value.size() > 80) {
            text = mTrimmedRight(text) + " &\n";
            count = 0;
        }
        text += value + " ";
        count += value.size() + 1;
    }
    return mTrimmedRight(text) + ";\n";
}

std::string mixtureNameCommand(const CmDesignBlock& d) {
    std::string text = "Name";
    ContinuedList list(text, 4);
    auto column = [&list](INT4 number, const std::string& name) {
        const std::string c = " C" + std::to_string(number) + " ";
        list.item(c, c.size());
        list.item("'" + name + "'", name.size() + 2);
    };
    if (d.storeDesign) {
        column(kStdOrderColumn, "StdOrder");
        column(kRunOrderColumn, "RunOrder");
        column(kPointTypeColumn, "PtType");
        column(mDesignBlocksColumn(d), "Blocks");
        const INT4 first = mDesignFirstFactorColumn(d);
        INT4 at = first;
        for (INT4 i = 0; i < d.factorCount && static_cast<std::size_t>(i) < d.factors.size(); ++i)
            column(at++, mTrimmedRight(d.factors[static_cast<std::size_t>(i)].name));
        for (const CmDesignFactor& p : d.processVariables)
            column(at++, mTrimmedRight(p.name));
        if (d.mixtureTotals.size() > 1)
            column(first + d.factorCount, d.amountName);
    }
    if (d.storeParameters) {
        const INT4 totals = mixtureTotalsColumn(d);
        column(totals, "Totals");
        column(totals + 1, "Lower");
        column(totals + 2, "Upper");
        for (std::size_t i = 0; i < d.constraints.size(); ++i)
            column(totals + 3 + static_cast<INT4>(i), "Linear" + std::to_string(i + 1));
    }
    return mTrimmedRight(text) + "\n";
}

std::string mixtureCommand(const CmDesignBlock& d) {
    static const char* const kHeads[] = {"SCDesign", "SLDesign", "EVDesign"};
    const char* head = d.type == DESIGN_SIMPLEX_CENTROID  ? kHeads[0]
                       : d.type == DESIGN_SIMPLEX_LATTICE ? kHeads[1]
                                                          : kHeads[2];
    std::string text = std::string(head) + " " + std::to_string(d.factorCount) + ";\n";
    if (d.randomize)
        text += d.seedGiven ? designKeywordNumber("  Randomize", d.randomSeed) : "  Randomize;\n";
    if (d.storeDesign)
        text += "  SOrder 'StdOrder' 'RunOrder';\n  PtType 'PtType';\n";
    if (d.storeParameters) {
        text += "  STotal 'Totals';\n  SLower 'Lower';\n  SUpper 'Upper';\n";
        if (!d.constraints.empty()) {
            text += "  SLinear";
            for (std::size_t i = 0; i < d.constraints.size(); ++i)
                text += " Linear" + std::to_string(i + 1);
            text += ";\n";
        }
    }
    text += briefSubcommand(d);
    if (d.inscribed)
        text += "  Axial;\n";
    if (d.mixtureCenter)
        text += "  Center;\n";
    if (d.type == DESIGN_SIMPLEX_LATTICE || d.type == DESIGN_EXTREME_VERTICES)
        text += designKeywordNumber("  Degree", d.degree);
    text += d.replicatesByType ? repsSubcommand(d) : designKeywordNumber("  AllRep", d.replicates);
    if (!d.mixtureTotals.empty())
        text += totalLines(d);
    if (!d.processVariables.empty())
        text += processLines(d);
    text += constraintLines(d);
    if (d.storeDesign)
        text += mixtureXMatrix(d);
    if (d.levelsGiven)
        text += mixtureLowerLevels(d);
    return text;
}

} // namespace

INT4 mDesignFamily(INT4 type) {
    switch (type) {
    case DESIGN_BOX_BEHNKEN:
    case DESIGN_CENTRAL_COMPOSITE:
        return DESIGN_FAMILY_SURFACE;
    case DESIGN_SIMPLEX_CENTROID:
    case DESIGN_SIMPLEX_LATTICE:
    case DESIGN_EXTREME_VERTICES:
        return DESIGN_FAMILY_MIXTURE;
    default:
        return DESIGN_FAMILY_FACTORIAL;
    }
}

INT4 mDesignBlocksColumn(const CmDesignBlock& d) {
    const bool twoLevel =
        d.type == DESIGN_FF_FULL || d.type == DESIGN_FF_FRACTIONAL || d.type == DESIGN_PLACKETT_BURMAN;
    if (d.version == "DOE_VERSION_3")
        return twoLevel || mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE ? 4 : 3;
    if (d.version == "DOE_VERSION_2")
        return twoLevel ? 4 : 3;
    return 3;
}

INT4 mDesignFirstFactorColumn(const CmDesignBlock& d) {
    return mDesignBlocksColumn(d) + 1;
}

DesignCommandTexts mBuildDesignCommandTexts(const CmDesignBlock& d) {
    DesignCommandTexts out;
    if (isMixtureDesign(d)) {
        if (d.storeDesign || d.storeParameters)
            out.name = mixtureNameCommand(d);
        const std::string text = mixtureCommand(d);
        out.command = text.substr(0, text.rfind(';')) + ".\n";
        return out;
    }
    if (d.type < DESIGN_FF_FULL || d.type > DESIGN_GENERAL_FULL)
        return out;
    if (d.storeDesign)
        out.name = nameCommand(d);
    const bool twoLevel =
        d.type == DESIGN_FF_FULL || d.type == DESIGN_FF_FRACTIONAL || d.type == DESIGN_PLACKETT_BURMAN;
    std::string text = headLine(d);
    if (d.halfFraction)
        text += "  Half;\n";
    if (d.addedFactorCount > 0)
        text += addSubcommand(d);
    if (!d.blockGenerators.empty())
        text += blockGeneratorSubcommand(d);
    text += centreSubcommand(d);
    if (d.type == DESIGN_CENTRAL_COMPOSITE && d.inscribed)
        text += "  Inscribe;\n";
    if (d.storeDesign && twoLevel)
        text += "  CTPT 'CenterPt';\n";
    if (d.blocks > 1)
        text += d.type == DESIGN_BOX_BEHNKEN || d.type == DESIGN_GENERAL_FULL
                    ? "  Blocks;\n"
                    : designKeywordNumber("  Blocks", d.blocks);
    if (d.type == DESIGN_CENTRAL_COMPOSITE && (d.customAlpha || d.alpha == 1.0))
        text += "  Alpha " + trimmedLeft(mFormatWithCommonFormat(d.alpha)) + ";\n";
    if (d.randomize)
        text += d.seedGiven ? designKeywordNumber("  Randomize", d.randomSeed) : "  Randomize;\n";
    if (d.storeDesign)
        text += "  SOrder 'StdOrder' 'RunOrder';\n";
    if (d.foldOver == 1)
        text += "  Fold;\n";
    else if (d.foldOver == 2)
        text += "  Fold " + mTrimmedRight(mGetFactorLetter(d.foldFactor - 1)) + ";\n";
    if (d.fraction != 0)
        text += designKeywordNumber("  Fraction", d.fraction);
    text += briefSubcommand(d);
    text += aliasSubcommand(d);
    if (d.replicates > 1)
        text += designKeywordNumber("  Replicates", d.replicates);
    if (d.storeDesign)
        text += xmatrixSubcommand(d);
    if (d.levelsGiven)
        text += d.type == DESIGN_GENERAL_FULL ? generalLevelsSubcommand(d) : levelsSubcommand(d);
    const auto last = text.rfind(';');
    text = text.substr(0, last) + ".\n";
    out.command = text;
    return out;
}

bool mQueueDesignCommand(CmDesignBlock& d) {
    const DesignCommandTexts texts = mBuildDesignCommandTexts(d);
    if (texts.command.empty())
        return false;
    if (!texts.name.empty()) {
        mQueueCommandText(2, texts.name);
        mBusyFlag(1);
    }
    // The mixture engines write back the bounds and constraints they used for a dialog's command.
    if (isMixtureDesign(d)) {
        mSetDialogDesignCommand(1);
        d.displayUnits = 2;
    }
    mQueueCommandText(2, texts.command);
    mBusyFlag(1);
    // A stored design of at most one block gets a blocks column of ones from its engine.
    const bool generatorBlocks = d.type == DESIGN_FF_FRACTIONAL && !d.blockGenerators.empty();
    if (d.storeDesign && d.blocks <= 1 && !generatorBlocks)
        mRequestDefaultBlocksColumn(mDesignBlocksColumn(d));
    // The term list of a stored design: a two-level design gets it from its engine's alias
    // structure; a general full factorial its main effects; any other design its default terms.
    if (d.storeDesign && d.type != DESIGN_FF_FULL && d.type != DESIGN_FF_FRACTIONAL)
        d.termCodes =
            (d.type == DESIGN_GENERAL_FULL ? mBuildGeneralFactorialTerms(d) : mBuildDefaultTerms(d)).codes;
    if (d.type == DESIGN_CENTRAL_COMPOSITE && d.inscribed) {
        const double a = d.alpha;
        for (CmDesignFactor& f : d.factors) {
            const double L = f.low, H = f.high;
            f.low = ((a + 1.0) * L + (a - 1.0) * H) / (2.0 * a);
            f.high = ((a - 1.0) * L + (a + 1.0) * H) / (2.0 * a);
        }
        d.inscribed = false;
    }
    return true;
}
