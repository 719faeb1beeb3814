#include "files/projman/design_summary.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "messages/message_ids.h"
#include "session/output_tables.h"

#include <cstdio>
#include <memory>

namespace {

constexpr const char* kCrLf = "\r\n";
// Column names are shown with at most this many characters.
constexpr std::size_t kNameWidth = 31;

template <typename... Args> std::string fmt(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string name31(const std::string& name) {
    return name.substr(0, kNameWidth);
}

std::string number(double value) {
    return fmt("%g", value);
}

// A table of text cells; `cells[c][r]`, an empty title for none.
std::string table(const std::string& title, const std::vector<std::string>& headings,
                  const std::vector<std::vector<std::string>>& cells) {
    CmOutputTable t;
    if (!title.empty())
        t.mAddTitle(CmString(title));
    t.i4ColCt = static_cast<INT4>(cells.size());
    t.i4RowCt = cells.empty() ? 0 : static_cast<INT4>(cells[0].size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        auto column = std::make_unique<CmOutputTextColumn>();
        if (c < headings.size())
            column->sHeading = CmString(headings[c]);
        t.mSetColumn(static_cast<INT4>(c), std::move(column));
        for (std::size_t r = 0; r < cells[c].size(); ++r)
            t.mGetColumn(static_cast<INT4>(c))->mSetText(static_cast<INT4>(r), CmString(cells[c][r]));
    }
    t.mComputeSizes();
    std::string out;
    t.mBuildText(out, false);
    return out;
}

std::string displayLines(const CmDesignBlock& d) {
    static const char* const kUnits[] = {"Uncoded", "Coded", "Amounts", "Proportions", "Pseudo Components"};
    std::string out = kCrLf;
    out += std::string("Display Order: ") + (d.runOrder ? "Run Order" : "Standard Order") + kCrLf;
    out += "Display Units: ";
    if (d.displayUnits >= 0 && d.displayUnits <= 4)
        out += kUnits[d.displayUnits];
    else
        mAssert("false", "ProjManDesign", __LINE__);
    out += kCrLf;
    if (!d.processVariables.empty())
        out += std::string("Display Units for Process Variables: ") +
               (d.processUnits == 1 ? "Coded" : "Uncoded") + kCrLf;
    return out;
}

std::string factorTable(const CmDesignBlock& d) {
    const INT4 f = d.mFactorTotal();
    std::vector<std::vector<std::string>> cells(2);
    std::vector<std::string> headings = {"Factor", "Name"};
    const bool general = d.type == DESIGN_GENERAL_FULL;
    bool anyGenerator = false;
    for (INT4 i = 0; i < f && i < static_cast<INT4>(d.factors.size()); ++i)
        anyGenerator = anyGenerator || !d.factors[static_cast<std::size_t>(i)].generator.empty();
    const std::size_t extra = general ? 1 : (anyGenerator ? 3 : 2);
    cells.resize(2 + extra);
    if (general)
        headings.push_back("Levels");
    else {
        headings.push_back("Low");
        headings.push_back("High");
        if (anyGenerator)
            headings.push_back("Generator");
    }
    for (INT4 i = 0; i < f; ++i) {
        const CmDesignFactor factor = i < static_cast<INT4>(d.factors.size())
                                          ? d.factors[static_cast<std::size_t>(i)]
                                          : CmDesignFactor{};
        cells[0].push_back(mGetFactorLetter(i));
        cells[1].push_back(name31(factor.name));
        if (general) {
            cells[2].push_back(factor.levelText);
            continue;
        }
        cells[2].push_back(factor.text ? factor.lowText : number(factor.low));
        cells[3].push_back(factor.text ? factor.highText : number(factor.high));
        if (anyGenerator)
            cells[4].push_back(factor.generator);
    }
    return table("Factors and Their Uncoded Levels", headings, cells);
}

std::string modelLines(const CmDesignBlock& d, const std::vector<CmDesignModel>& models) {
    if (models.empty())
        return std::string();
    std::string out = std::string(kCrLf) + kCrLf + "Responses and Models" + kCrLf;
    for (const CmDesignModel& m : models) {
        out += std::string(kCrLf) + "Response:  " + name31(m.response) + kCrLf;
        out += "Terms:     " + m.terms + kCrLf;
        if (!m.covariates.empty())
            out += "Covariates: " + m.covariates + kCrLf;
        if (d.blocks > 1 && m.blocks)
            out += std::string("Blocks included in model") + kCrLf;
        if (d.centerPoints > 0 && m.centerTerm)
            out += std::string("Center point column included as a term in the model") + kCrLf;
    }
    return out;
}

std::string twoLevel(const CmDesignBlock& d, char sep) {
    const INT4 f = d.mFactorTotal();
    const std::vector<std::vector<std::string>> cells = {
        {"Factors:", "Runs:", "Blocks:"},
        {fmt("%d", f), fmt("%u", unsigned{d.runs}), d.blocks > 1 ? fmt("%u", unsigned{d.blocks}) : "none"},
        {d.custom ? "" : "Base Design:", d.custom ? "" : "Replicates:", "Center pts (total):"},
        {d.custom ? "" : fmt("%d%c %u", f, sep, unsigned{d.baseRuns}),
         d.custom ? "" : fmt("%u", unsigned{d.replicates}), fmt("%u", d.centerPoints)},
    };
    std::string out = table(std::string(), {}, cells);
    if (!d.blockGenerators.empty()) {
        out += std::string(kCrLf) + "Block Generators: " + d.blockGenerators[0];
        for (std::size_t i = 1; i < d.blockGenerators.size(); ++i)
            out += std::string(1, sep) + " " + d.blockGenerators[i];
        out += kCrLf;
    }
    return out;
}

std::string plackettBurman(const CmDesignBlock& d) {
    const std::vector<std::vector<std::string>> cells = {
        {"Factors:", "Runs:"},
        {fmt("%d", d.mFactorTotal()), fmt("%u", unsigned{d.runs})},
        {"Replicates:", "Center pts (total):"},
        {fmt("%u", unsigned{d.replicates}), fmt("%u", d.centerPoints)},
        {"Design:", ""},
        {fmt("%u", unsigned{d.baseRuns}), ""},
    };
    return table(std::string(), {}, cells);
}

std::string generalFactorial(const CmDesignBlock& d, char sep) {
    const INT4 f = d.mFactorTotal();
    std::string out = fmt("Factors:%4d", f) + "     Factor Levels: ";
    for (INT4 i = 0; i < f; ++i) {
        if (i > 0)
            out += std::string(1, sep) + " ";
        const INT4 levels =
            i < static_cast<INT4>(d.factors.size()) ? d.factors[static_cast<std::size_t>(i)].levelCount : 0;
        out += fmt("%ld", static_cast<long>(levels));
    }
    out += kCrLf;
    out += fmt("Runs:%7u", unsigned{d.runs});
    if (!d.custom)
        out += fmt("     Replicates:%5u", unsigned{d.replicates});
    return out + kCrLf;
}

std::string boxBehnken(const CmDesignBlock& d) {
    std::string out = fmt("Factors:%4d", d.mFactorTotal());
    out +=
        d.blocks > 1 ? fmt("      Blocks:%11u", unsigned{d.blocks}) : std::string("      Blocks:       none");
    out += kCrLf;
    out += fmt("Runs:%7u", unsigned{d.runs});
    if (!d.custom)
        out += fmt("      Center points:%4u", d.centerPoints);
    return out + kCrLf;
}

std::string centralComposite(const CmDesignBlock& d) {
    std::string out = fmt("Factors:%6d", d.mFactorTotal());
    out += d.blocks > 1 ? fmt("    Blocks: %7u", unsigned{d.blocks}) : std::string("    Blocks:    none");
    out += fmt("    Center points in cube:%5u", d.centerPoints);
    out += kCrLf;
    CmString alpha(fmt("%9g", d.alpha));
    alpha.mFormat(8, 36, false);
    out += fmt("Runs:   %6u", unsigned{d.runs}) + "    Alpha:" + alpha.str() +
           fmt("    Center points in star:%5u", d.starCenterPoints);
    return out + kCrLf;
}

std::string mixture(const CmDesignBlock& d, const std::vector<CmMixtureModel>& models) {
    const INT4 f = d.mFactorTotal();
    std::string out = fmt("Components:%9d", f) + fmt("     Design points:%6u", unsigned{d.runs}) + kCrLf;
    out += fmt("Process variables:%2u", static_cast<unsigned>(d.processVariables.size()));
    if (d.type == DESIGN_SIMPLEX_LATTICE)
        out += fmt("     Lattice degree:%5u", unsigned{d.degree});
    else if (d.type == DESIGN_SIMPLEX_CENTROID)
        out += fmt("     Design degree:%6ld", static_cast<long>(d.centroidDegree));
    else
        out += fmt("     Design degree:%6u", unsigned{d.degree});
    out += std::string(kCrLf) + kCrLf;
    out += d.mixtureTotals.size() == 1 ? "Mixture total:" : "Mixture totals:";
    for (double total : d.mixtureTotals)
        out += fmt(" %g", total);
    out += kCrLf;
    out += displayLines(d);

    std::vector<std::vector<std::string>> bounds(3);
    for (INT4 i = 0; i < f; ++i) {
        const CmDesignFactor c = i < static_cast<INT4>(d.factors.size())
                                     ? d.factors[static_cast<std::size_t>(i)]
                                     : CmDesignFactor{};
        bounds[0].push_back(name31(c.name));
        bounds[1].push_back(number(c.low));
        bounds[2].push_back(number(c.high));
    }
    out += table("Bounds of Mixture Components (In Amount Units)", {"Component", "Lower", "Upper"}, bounds);

    if (!d.constraints.empty()) {
        std::vector<std::string> headings = {"Constraint"};
        std::vector<std::vector<std::string>> cells(1);
        cells[0].push_back("Lower");
        for (INT4 i = 0; i < f; ++i)
            cells[0].push_back(i < static_cast<INT4>(d.factors.size())
                                   ? name31(d.factors[static_cast<std::size_t>(i)].name)
                                   : std::string());
        cells[0].push_back("Upper");
        for (std::size_t k = 0; k < d.constraints.size(); ++k) {
            const CmDesignConstraint& c = d.constraints[k];
            headings.push_back(std::to_string(k + 1));
            std::vector<std::string> column = {number(c.lower)};
            for (INT4 i = 0; i < f; ++i)
                column.push_back(number(i < static_cast<INT4>(c.coefficients.size())
                                            ? c.coefficients[static_cast<std::size_t>(i)]
                                            : 0.0));
            column.push_back(number(c.upper));
            cells.push_back(std::move(column));
        }
        out += table("Linear Constraints of Mixture Components", headings, cells);
    }

    if (!d.processVariables.empty()) {
        std::vector<std::vector<std::string>> cells(3);
        for (const CmDesignFactor& p : d.processVariables) {
            cells[0].push_back(name31(p.name));
            cells[1].push_back(p.text ? p.lowText : number(p.low));
            cells[2].push_back(p.text ? p.highText : number(p.high));
        }
        out += table("Process Variables and Their Uncoded Levels", {"Variable", "Low", "High"}, cells);
    }

    if (!models.empty()) {
        out += std::string(kCrLf) + kCrLf + "Responses and Models" + kCrLf;
        for (const CmMixtureModel& m : models) {
            out += std::string(kCrLf) + "Response: " + m.response + kCrLf + "Terms:  ";
            for (const std::string& term : m.terms)
                out += " " + term;
            out += kCrLf;
            if (d.blocks > 1 && m.blocks)
                out += std::string("Blocks included in model") + kCrLf;
        }
    }
    return out;
}

} // namespace

std::string mDesignSummaryText(const CmDesignBlock& d, const std::vector<CmDesignModel>& models,
                               const std::vector<CmMixtureModel>& mixtureModels, char separator) {
    std::string head;
    switch (d.type) {
    case DESIGN_FF_FULL:
    case DESIGN_FF_FRACTIONAL:
        head = twoLevel(d, separator);
        break;
    case DESIGN_PLACKETT_BURMAN:
        head = plackettBurman(d);
        break;
    case DESIGN_GENERAL_FULL:
        head = generalFactorial(d, separator);
        break;
    case DESIGN_BOX_BEHNKEN:
        head = boxBehnken(d);
        break;
    case DESIGN_CENTRAL_COMPOSITE:
        head = centralComposite(d);
        break;
    default:
        return mixture(d, mixtureModels);
    }
    return head + displayLines(d) + factorTable(d) + modelLines(d, models);
}

std::string mTaguchiSummaryText(const CmTaguchiBlock& t) {
    std::string out;
    const auto array = [&t](INT4 count1, INT4 count2) {
        std::string s = fmt("L%ld (%ld**%ld", static_cast<long>(t.runs), static_cast<long>(t.levels1),
                            static_cast<long>(count1));
        if (t.levels2 > 0)
            s += fmt(" %ld**%ld", static_cast<long>(t.levels2), static_cast<long>(count2));
        return s + ")";
    };
    if (!t.custom)
        out += array(t.columns1, t.columns2) + kCrLf + kCrLf;
    out += fmt("Factors:%3ld", static_cast<long>(t.factors.size())) + kCrLf;
    out += fmt("Runs:%6ld", static_cast<long>(t.runs)) + kCrLf;
    if (!t.custom) {
        out += std::string(kCrLf) + kCrLf;
        std::string line;
        if (!t.interactions.empty()) {
            CmString title;
            if (!title.mLoadString(STR_TAGUCHI_INTERACTIONS))
                title = CmString("Interactions");
            out += title.str() + kCrLf + kCrLf;
            for (const auto& [a, b] : t.interactions)
                line += a + b + " ";
        } else {
            out += "Columns of " + array(t.used1, t.used2) + kCrLf + kCrLf;
            for (const CmTaguchiFactor& f : t.factors)
                line += std::to_string(f.column) + " ";
        }
        CmString trimmed(line);
        trimmed.mTrimLeadingAndTrailingBlanks();
        out += trimmed.str() + kCrLf;
    }
    out += std::string(kCrLf) + kCrLf + "Display Units: " + (t.coded ? "Coded" : "Uncoded") + kCrLf;
    std::vector<std::vector<std::string>> cells(3);
    for (const CmTaguchiFactor& f : t.factors) {
        cells[0].push_back(f.letter);
        cells[1].push_back(name31(f.name));
        cells[2].push_back(f.levelText);
    }
    if (t.hasSignal) {
        cells[0].push_back("Signal");
        cells[1].push_back(name31(t.signal.name));
        cells[2].push_back(t.signal.levelText);
    }
    out += table("Factors and Their Uncoded Levels", {"Factor", "Name", "Levels"}, cells);
    if (t.hasAnalysis) {
        out += std::string(kCrLf) + kCrLf + "Responses:  " + t.responses + kCrLf + kCrLf +
               "Signal to Noise Ratio:  ";
        switch (t.signalToNoise) {
        case 0:
            out += std::string("Larger is better") + kCrLf + "Formula:  -10*Log(sum(1/Y**2)/n)";
            break;
        case 1:
            out += std::string("Nominal is best") + kCrLf + "Formula:  -10*Log(s**2)";
            break;
        case 2:
            out += std::string("Nominal is best") + kCrLf + "Formula:  10*Log((YBar**2)/s**2)";
            break;
        case 3:
            out += std::string("Smaller is better") + kCrLf + "Formula:  -10*Log(sum(Y**2)/n)";
            break;
        default:
            mAssert("false", "ProjManDesign", __LINE__);
        }
        out += kCrLf;
        if (t.lnOfS)
            out += std::string(kCrLf) + "Use ln(s) in graphs and tables for standard deviations" + kCrLf;
    }
    return out;
}
