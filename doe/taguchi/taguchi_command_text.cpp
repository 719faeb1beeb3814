#include "doe/taguchi/taguchi_command_text.h"

#include "doe/core/design_utilities.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string column(INT4 number) {
    return std::string("C").append(std::to_string(number));
}

std::string quoted(const std::string& name) {
    return std::string("'").append(name).append("'");
}

} // namespace

std::string mWrapTaguchiCommandText(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        std::string line = text.substr(start, last ? std::string::npos : end - start);
        while (line.size() > width) {
            std::size_t cut = line.rfind(' ', width - 2);
            if (cut == std::string::npos || cut == 0)
                cut = line.find(' ', width - 2);
            if (cut == std::string::npos)
                break;
            out.append(line.substr(0, cut)).append(" &\n");
            line = std::string("  ").append(line.substr(cut + 1));
        }
        out.append(line);
        if (last)
            break;
        out.append("\n");
        start = end + 1;
    }
    return out;
}

std::string mBuildOADesignCommandText(const CmTaguchiDesign& d) {
    const INT4 n = d.m_i4FactorCount;
    std::string names;
    if (!d.m_vcmFactors.empty()) {
        names = std::string("\nName C1 ").append(quoted(d.m_vcmFactors[0].m_strName));
        for (INT4 i = 2; i <= n && i <= static_cast<INT4>(d.m_vcmFactors.size()); ++i)
            names.append(" ").append(column(i)).append(" ").append(
                quoted(d.m_vcmFactors[static_cast<std::size_t>(i - 1)].m_strName));
        if (d.m_bDynamic)
            names.append(" ").append(column(n + 1)).append(" ").append(quoted(d.m_cmSignal.m_strName));
        names.append(".");
        names = mWrapTaguchiCommandText(names);
    }
    char line[96];
    if (d.m_eLevelType == 4)
        std::snprintf(line, sizeof line, "\nOADesign %d %d %d %d %d", d.m_i4Runs, d.m_i4Levels1,
                      d.m_i4Factors1, d.m_i4Levels2, d.m_i4Factors2);
    else
        std::snprintf(line, sizeof line, "\nOADesign %d %d %d", d.m_i4Runs, d.m_i4Levels1, d.m_i4Factors1);
    const std::string storage = std::string(";\n  XMatrix C1-").append(column(n));
    std::string levels, columns;
    if (d.m_bLevelsAndColumns) {
        levels = ";\n  Levels";
        columns = ";\n  Columns";
        for (const CmTaguchiFactorRec& f : d.m_vcmFactors) {
            levels.append(" ").append(f.m_strLevelValues);
            columns.append(" ").append(f.m_strArrayColumn);
        }
        levels = mWrapTaguchiCommandText(levels);
        columns = mWrapTaguchiCommandText(columns);
    }
    std::string signal;
    if (d.m_bDynamic) {
        const std::string& name = d.m_cmSignal.m_strName;
        signal = std::string(";\n  Signal ")
                     .append(d.m_cmSignal.m_strLevelValues)
                     .append(" ")
                     .append(mNeedsQuotes(name) ? quoted(name) : name);
        signal = mWrapTaguchiCommandText(signal);
    }
    std::string interactions;
    if (d.m_bByInteractions) {
        interactions = ";\n  Interactions";
        for (const CmTaguchiTermRec& t : d.m_vipSelectedInteractions)
            interactions.append(" ")
                .append(column(t.m_i4First + 1))
                .append(" ")
                .append(column(t.m_i4Second + 1));
        interactions = mWrapTaguchiCommandText(interactions);
    }
    std::string text = d.m_bStoreDesign ? names + line + storage : std::string(line);
    text += levels;
    if (d.m_bStoreDesign && d.m_bDynamic)
        text += signal;
    if (!d.m_bByInteractions)
        text += columns;
    else if (d.m_bStoreDesign)
        text += interactions;
    text += ".\n";
    return text;
}

std::string mBuildRobustCommandText(const CmTaguchiDesign& design, const CmTaguchiAnalysis& s,
                                    const std::function<INT4(INT4)>& nextFree) {
    const bool dynamic = s.m_bDynamic;
    const bool storage = s.mWantsStorage();
    const bool graphs =
        s.m_bGraphSN || s.m_bGraphStdevs || (dynamic ? (s.m_bGraphSlopes || s.m_bScatter) : s.m_bGraphMeans);
    const bool tables = s.m_bTableSN || s.m_bTableStdevs || (dynamic ? s.m_bTableSlopes : s.m_bTableMeans);
    std::string head = std::string("\n%ROBUST;\n  Inner ")
                           .append(design.m_strFactorColumns)
                           .append(";\n  Response ")
                           .append(s.m_strResponsesQuoted);
    std::string kind;
    if (dynamic) {
        if (!design.m_cmSignal.m_strName.empty())
            kind = std::string(";\n  Dynamic '").append(design.m_cmSignal.m_strName).append("'");
        else
            kind = std::string(";\n  Dynamic ").append(column(design.m_cmSignal.m_i4Column));
        if (s.m_bUseReference)
            kind.append(";\n  Yref ").append(s.m_strYRef).append(";\n  Sref ").append(s.m_strSRef);
        else
            kind.append(";\n  NoRef");
    } else {
        switch (s.m_i4SNKind) {
        case 0:
            kind = ";\n  Higher";
            break;
        case 2:
            kind = ";\n  Nom2";
            break;
        case 3:
            kind = ";\n  Lower";
            break;
        default:
            kind = ";\n  Nom1";
            break;
        }
    }
    if (s.m_bLogStd)
        kind.append(";\n  Logstd");
    std::string nameCommand, stored;
    if (storage) {
        INT4 target = nextFree(s.m_i4ResponseCount + design.m_i4FactorCount + 1);
        nameCommand = "NAME";
        auto item = [&](bool wanted, const char* subcommand, const char* stem) {
            if (!wanted)
                return;
            const std::string name = std::string(stem).append(std::to_string(s.m_i4StoreCount));
            nameCommand.append(" ").append(column(target)).append(" ").append(quoted(name));
            stored.append(";\n  ").append(subcommand).append(" ").append(quoted(name));
            target = nextFree(target);
        };
        item(s.m_bStoreSN, "Snratio", "SNRA");
        item(s.m_bStoreLnStdevs, "Lstdevs", "LSTD");
        item(s.m_bStoreStdevs || s.m_bStoreStdevsDyn, "Stdevs", "STDE");
        if (!dynamic) {
            item(s.m_bStoreMeans, "Means", "MEAN");
            item(s.m_bStoreCv, "Cv", "CV");
        } else {
            item(s.m_bStoreSlopes, "Slopes", "SLOPE");
            item(s.m_bStoreIntercepts, "Intercepts", "INT");
        }
        nameCommand = mWrapTaguchiCommandText(nameCommand);
    }
    std::string graphText;
    if (graphs) {
        if (s.m_bGraphSN)
            graphText.append(";\n  GSN");
        if (!dynamic && s.m_bGraphMeans)
            graphText.append(";\n  Gmeans");
        if (s.m_bGraphStdevs)
            graphText.append(";\n  Gstds");
        if (dynamic && s.m_bGraphSlopes)
            graphText.append(";\n  Gslopes");
        if (dynamic && s.m_bScatter)
            graphText.append(";\n  Scatter");
        const bool plotted =
            s.m_bGraphSN || s.m_bGraphStdevs || (dynamic ? s.m_bGraphSlopes : s.m_bGraphMeans);
        if (plotted && !s.m_vcmTerms.empty()) {
            std::string inter = s.m_i4InteractionLayout == 1 ? ";\n  Intsep" : ";\n  Intmat";
            for (const CmTaguchiTermRec& t : s.m_vcmTerms)
                inter.append(" ")
                    .append(column(t.m_i4First + 1))
                    .append(" ")
                    .append(column(t.m_i4Second + 1));
            graphText.append(mWrapTaguchiCommandText(inter));
        }
    }
    std::string tableText;
    if (tables) {
        if (s.m_bTableSN)
            tableText.append(";\n  TSN");
        if (!dynamic && s.m_bTableMeans)
            tableText.append(";\n  Tmeans");
        if (dynamic && s.m_bTableSlopes)
            tableText.append(";\n  Tslopes");
        if (s.m_bTableStdevs)
            tableText.append(";\n  Tstds");
    }
    return nameCommand + head + kind + stored + graphText + tableText + ".";
}

std::string mBuildPredictCommandText(const CmTaguchiDesign& design, const CmTaguchiAnalysis& analysis,
                                     CmTaguchiPredict& p, const TaguchiPredictContext& context) {
    const bool dynamic = design.m_bDynamic;
    INT4 fit = context.nextFree(context.lastColumnInUse + 6 > 4000 ? 0 : context.lastColumnInUse);
    INT4 scratch = context.prevFree(4001);
    struct Item {
        bool wanted;
        const char *label, *keyword, *stem;
    };
    const Item items[] = {
        {p.m_bPredictSN, "S/N Ratio", "Snratio", "PSNRA"},
        {dynamic ? p.m_bPredictSlope : p.m_bPredictMean, dynamic ? "Slope" : "Mean",
         dynamic ? "Slopes" : "Means", dynamic ? "PSLOPE" : "PMEAN"},
        {p.m_bPredictStdev, "StDev", "StDev", "PSTDE"},
        {p.m_bPredictLnStdev, "Log(StDev)", "LstDevs", "PLSTD"},
    };
    std::string names, recompute, characteristics, labels, fits;
    bool any = false;
    for (const Item& item : items) {
        if (!item.wanted)
            continue;
        any = true;
        INT4 n = p.m_i4RunCount;
        while (context.isNameTaken(std::string(item.stem).append(std::to_string(n))))
            ++n;
        p.m_i4RunCount = n;
        names.append(" ")
            .append(column(fit))
            .append(" ")
            .append(quoted(std::string(item.stem).append(std::to_string(n))));
        recompute.append(";\n  ").append(item.keyword).append(" ").append(column(scratch));
        characteristics.append(" ").append(column(scratch));
        labels.append(" ").append(quoted(item.label));
        fits.append(" ").append(column(fit));
        fit = context.nextFree(fit);
        scratch = context.prevFree(scratch);
    }
    std::string text = std::string("%ROBUST;\n  Inner ")
                           .append(design.m_strFactorColumns)
                           .append(";\n  Response ")
                           .append(analysis.m_strResponsesQuoted);
    if (any)
        text.append(recompute);
    if (dynamic) {
        if (!design.m_cmSignal.m_strName.empty())
            text.append(";\n  Dynamic '").append(design.m_cmSignal.m_strName).append("'");
        else
            text.append(";\n  Dynamic ").append(column(design.m_cmSignal.m_i4Column));
        text.append(";\n  Yref ").append(analysis.m_strYRef).append(";\n  Sref ").append(analysis.m_strSRef);
    } else {
        switch (analysis.m_i4SNKind) {
        case 0:
            text.append(";\n  Higher");
            break;
        case 2:
            text.append(";\n  Nom2");
            break;
        case 3:
            text.append(";\n  Lower");
            break;
        default:
            text.append(";\n  Nom1");
            break;
        }
    }
    text.append(".");
    if (p.m_bStorePredictions && any)
        text.append("\nName").append(names).append(".");
    auto factorOf = [&design](INT4 index) -> const CmTaguchiFactorRec* {
        return index >= 0 && index < static_cast<INT4>(design.m_vcmFactors.size())
                   ? &design.m_vcmFactors[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    std::string inner, interactions, counts, values;
    for (const CmTaguchiTermRec& t : p.m_vcmTerms) {
        const CmTaguchiFactorRec* a = factorOf(t.m_i4First);
        const CmTaguchiFactorRec* b = factorOf(t.m_i4Second);
        if (a == nullptr || b == nullptr)
            continue;
        if (t.m_i4First == t.m_i4Second) {
            inner.append(" ").append(column(a->m_i4Column));
            counts.append(" ").append(a->m_strLevelCount);
            values.append(" ").append(a->m_strLevelValues);
        } else {
            interactions.append(" ").append(column(a->m_i4Column)).append(" ").append(column(b->m_i4Column));
        }
    }
    std::string levels;
    if (p.m_bUseVariables) {
        for (const CmTaguchiFactorRec& f : p.m_vcmVariableLevels)
            levels.append(context.isNameTaken(f.m_strArrayColumn)
                              ? std::string(" '") + f.m_strArrayColumn + "'"
                              : std::string(" ") + f.m_strArrayColumn);
    } else {
        for (const CmTaguchiFactorRec& f : p.m_vcmListLevels) {
            if (p.m_bCodedLevels) {
                levels.append(" ").append(std::to_string(f.mFindLevelByText(f.m_strArrayColumn)));
                continue;
            }
            char* end = nullptr;
            const std::string& t = f.m_strArrayColumn;
            const bool number = !t.empty() && (std::strtod(t.c_str(), &end), *end == '\0');
            const bool textLevels = f.m_strLevelValues.find('"') != std::string::npos;
            levels.append(textLevels || !number ? std::string(" '") + t + "'" : std::string(" ") + t);
        }
    }
    text.append("\n%PREDICT;\n  Inner")
        .append(inner)
        .append(";\n  Characteristics")
        .append(characteristics)
        .append(";\n  Labels")
        .append(labels)
        .append(";\n  Levels")
        .append(levels);
    if (!interactions.empty())
        text.append(";\n  Interactions").append(interactions);
    if (p.m_bStorePredictions)
        text.append(";\n  PFits").append(fits);
    const char* designUnits = design.m_bCoded ? " 0" : " 1";
    const char* levelUnits = p.m_bCodedLevels ? " 0" : " 1";
    text.append(";\n  Units").append(designUnits).append(levelUnits);
    if (std::string(designUnits) != levelUnits)
        text.append(";\n  NLevels").append(counts).append(";\n  FLevels").append(values);
    text.append(";\n  Cleanup.");
    return mWrapTaguchiCommandText(text);
}
