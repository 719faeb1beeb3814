#include "doe/design_command_text.h"

#include "command/common_format.h"
#include "command/dialog/dialog_commands.h"
#include "doe/design_command_flags.h"
#include "doe/design_terms.h"
#include "services/run_state.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string trimmedLeft(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// "%s %d;\n"
std::string keywordNumber(const std::string& keyword, long number) {
    return keyword + " " + std::to_string(number) + ";\n";
}

// A list whose lines are kept within 80 characters by the count the list keeps.
class ContinuedList {
public:
    ContinuedList(std::string& text, std::size_t count) : text_(text), count_(count) {}
    // An item of `width` characters: a break first when it would pass 80.
    void item(const std::string& written, std::size_t width) {
        if (count_ + width > 80) {
            text_ = trimmedRight(text_);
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
        return c > 0 && hasNumericFactor(d) ? keywordNumber("  CPBlocks", c) : std::string();
    case DESIGN_PLACKETT_BURMAN:
        return c > 0 ? keywordNumber("  Center", c) : std::string();
    case DESIGN_BOX_BEHNKEN:
        return keywordNumber("  Center", c);
    case DESIGN_CENTRAL_COMPOSITE:
        if (d.blocks > 1)
            return "  Center " + std::to_string(c) + " " + std::to_string(d.starCenterPoints) + ";\n";
        return keywordNumber("  Center", c);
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
    return trimmedRight(text) + ";\n";
}

std::string blockGeneratorSubcommand(const CmDesignBlock& d) {
    std::string text = "  Blocks ";
    ContinuedList list(text, 9);
    for (const std::string& g : d.blockGenerators)
        list.item(g + " ", g.size());
    return trimmedRight(text) + ";\n";
}

std::string xmatrixSubcommand(const CmDesignBlock& d) {
    std::string text = "  XMatrix ";
    if (hasBlocks(d))
        text += "'Blocks' ";
    ContinuedList list(text, text.size());
    const INT4 first = mDesignFirstFactorColumn(d);
    for (std::size_t i = 0; i < d.factors.size(); ++i) {
        const std::string name = trimmedRight(d.factors[i].name);
        if (!name.empty())
            list.item("'" + name + "' ", name.size() + 2);
        else {
            const std::string item = "C" + std::to_string(first + static_cast<INT4>(i)) + " ";
            list.item(item, item.size());
        }
    }
    return trimmedRight(text) + ";\n";
}

std::string levelsSubcommand(const CmDesignBlock& d) {
    std::string text = "  Levels ";
    std::size_t count = text.size();
    auto put = [&text, &count](const std::string& value, std::size_t width) {
        if (count + width > 80) {
            text = trimmedRight(text);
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
    return trimmedRight(text) + ";\n";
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
        const std::string levels = trimmedRight(f.levelText);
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
    return level < 0 ? std::string() : keywordNumber("  Brief", level);
}

std::string aliasSubcommand(const CmDesignBlock& d) {
    if (d.aliasChosen)
        return keywordNumber("  Alias", d.aliasOrder);
    if (d.type != DESIGN_FF_FULL && d.type != DESIGN_FF_FRACTIONAL)
        return std::string();
    const INT4 q = d.factorCount;
    return keywordNumber("  Alias", q <= 7 ? q : q <= 10 ? 4 : 3);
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
        column(first + static_cast<INT4>(i), trimmedRight(d.factors[i].name));
    return trimmedRight(text) + "\n";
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
    if (d.type < DESIGN_FF_FULL || d.type > DESIGN_GENERAL_FULL ||
        mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE)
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
                    : keywordNumber("  Blocks", d.blocks);
    if (d.type == DESIGN_CENTRAL_COMPOSITE && (d.customAlpha || d.alpha == 1.0))
        text += "  Alpha " + trimmedLeft(mFormatWithCommonFormat(d.alpha)) + ";\n";
    if (d.randomize)
        text += d.seedGiven ? keywordNumber("  Randomize", d.randomSeed) : "  Randomize;\n";
    if (d.storeDesign)
        text += "  SOrder 'StdOrder' 'RunOrder';\n";
    if (d.foldOver == 1)
        text += "  Fold;\n";
    else if (d.foldOver == 2)
        text += "  Fold " + trimmedRight(mGetFactorLetter(d.foldFactor - 1)) + ";\n";
    if (d.fraction != 0)
        text += keywordNumber("  Fraction", d.fraction);
    text += briefSubcommand(d);
    text += aliasSubcommand(d);
    if (d.replicates > 1)
        text += keywordNumber("  Replicates", d.replicates);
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
