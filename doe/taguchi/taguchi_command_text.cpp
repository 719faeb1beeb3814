#include "doe/taguchi/taguchi_command_text.h"

#include "doe/design_utilities.h"

#include <cstdio>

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
