#include "doe/optimizer/model_merge.h"

#include "base/size_index.h"
#include "command/cdl/cdl_command.h"
#include "doe/optimizer/model_cells.h"
#include "doe/optimizer/model_lists.h"
#include "doe/optimizer/start_points.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

INT4 positionIn(const std::vector<INT4>& list, INT4 value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<INT4>(it - list.begin());
}

struct MergeArgs {
    std::vector<const CmVariable*> inputs;
    std::vector<CmVariable*> outputs;
};

bool readArgs(CDLCommandBase* command, MergeArgs& args) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    for (const CDLCommandArg& arg : standard->m_vInputArgs)
        args.inputs.push_back(arg.m_pcmWorksheetVar);
    for (const auto& sub : standard->mGetSubcommands())
        if (sub->mGetName().str() == "STORE")
            if (auto* store = dynamic_cast<CDLKSXCommand*>(sub.get()))
                for (const CDLCommandArg& arg : store->m_vOutputArgs)
                    args.outputs.push_back(arg.m_pcmWorksheetVar);
    return args.outputs.size() >= args.inputs.size();
}

void writeColumn(CmVariable* column, const std::vector<double>& values) {
    if (column == nullptr)
        return;
    column->mClearData(false);
    column->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, true);
}
} // namespace

bool mExecQMerge(CDLCommandBase* command) {
    MergeArgs args;
    if (!readArgs(command, args))
        return false;
    std::vector<INT4> factors;
    for (const CmVariable* input : args.inputs) {
        const INT4 n = mModelCellWhole(input, 1);
        for (INT4 j = 0; j < n; ++j)
            if (positionIn(factors, mModelCellWhole(input, 4 + j)) < 0)
                factors.push_back(mModelCellWhole(input, 4 + j));
    }
    std::sort(factors.begin(), factors.end());
    const INT4 d = static_cast<INT4>(factors.size());
    const INT4 size = d * (d - 1) / 2 + 2 * d + 1;
    std::vector<std::vector<double>> merged;
    for (const CmVariable* input : args.inputs) {
        std::vector<double> coef(mSizeIndex(size), 0.0);
        const INT4 n = mModelCellWhole(input, 1), b = mModelCellWhole(input, 2);
        std::vector<INT4> pos;
        for (INT4 j = 0; j < n; ++j)
            pos.push_back(positionIn(factors, mModelCellWhole(input, 4 + j)));
        INT4 row = n + 4;
        coef[0] = mModelCell(input, row++);
        row += std::max(b, 1) - 1;
        for (INT4 j = 0; j < n; ++j)
            coef[mSizeIndex(1 + pos[mSizeIndex(j)])] = mModelCell(input, row++);
        for (INT4 j = 0; j < n; ++j)
            coef[mSizeIndex(1 + d + pos[mSizeIndex(j)])] = mModelCell(input, row++);
        for (INT4 i = 0; i < n; ++i)
            for (INT4 j = i + 1; j < n; ++j) {
                const INT4 a = std::min(pos[mSizeIndex(i)], pos[mSizeIndex(j)]),
                           c = std::max(pos[mSizeIndex(i)], pos[mSizeIndex(j)]);
                coef[mSizeIndex(1 + 2 * d + a * d - a * (a + 1) / 2 + (c - a - 1))] =
                    mModelCell(input, row++);
            }
        merged.push_back(coef);
    }
    for (std::size_t i = 0; i < args.inputs.size(); ++i) {
        std::vector<double> values = {static_cast<double>(d), 0.0, 0.0};
        for (INT4 f : factors)
            values.push_back(f);
        values.insert(values.end(), merged[i].begin(), merged[i].end());
        writeColumn(args.outputs[i], values);
    }
    return true;
}

bool mExecFMerge(CDLCommandBase* command) {
    MergeArgs args;
    if (!readArgs(command, args))
        return false;
    const std::vector<INT4>& F = g_vi4FactorColumns;
    const std::vector<INT4>& V = g_vi4CovariateColumns;
    const INT4 f = static_cast<INT4>(F.size()), v = static_cast<INT4>(V.size()), R = g_i4MaxOrder;
    const INT4 vp = std::max(v, 1);
    const INT4 length = vp + 7 + f + v + mTermCount(f, R);
    std::vector<std::vector<double>> outputs;
    for (const CmVariable* input : args.inputs) {
        std::vector<double> out(mSizeIndex(length), 0.0);
        out[0] = f;
        out[1] = R;
        out[2] = v;
        for (INT4 k = 0; k < v; ++k)
            out[mSizeIndex(3 + k)] = V[mSizeIndex(k)];
        for (INT4 k = 0; k < f; ++k)
            out[mSizeIndex(vp + 6 + k)] = F[mSizeIndex(k)];
        const INT4 K = vp + 7 + f; // the constant's row (1-based)
        const INT4 n = mModelCellWhole(input, 1), r = mModelCellWhole(input, 2),
                   c = mModelCellWhole(input, 3);
        const INT4 cp = std::max(c, 1), b = mModelCellWhole(input, cp + 4);
        std::vector<INT4> columns;
        for (INT4 j = 0; j < n; ++j)
            columns.push_back(mModelCellWhole(input, cp + 7 + j));
        INT4 row = cp + 7 + n;
        out[mSizeIndex(K - 1)] = mModelCell(input, row++);
        for (INT4 j = 0; j < c; ++j) {
            const INT4 p = positionIn(V, mModelCellWhole(input, 4 + j));
            if (p < 0)
                throw std::range_error("invalid covariate column");
            out[mSizeIndex(K + p)] = mModelCell(input, row++);
        }
        if (b >= 2)
            row += b - 1;
        const CmTermRange range(n, r);
        for (std::vector<INT4> term = range.mBegin(); term != range.mEnd(); mNextTerm(n, term)) {
            std::vector<INT4> places;
            for (INT4 position : term) {
                const INT4 p = positionIn(F, columns[mSizeIndex(position - 1)]);
                if (p < 0)
                    throw std::range_error("invalid factor column");
                places.push_back(p + 1);
            }
            std::sort(places.begin(), places.end());
            out[mSizeIndex(K + v + mTermPosition(f, places))] = mModelCell(input, row++);
        }
        outputs.push_back(out);
    }
    for (std::size_t i = 0; i < args.inputs.size(); ++i)
        writeColumn(args.outputs[i], outputs[i]);
    return true;
}

std::vector<INT4> mTranslateMixtureTerm(const CmVariable* model, INT4 j, const std::vector<INT4>& components,
                                        const std::vector<INT4>& processVariables) {
    const INT4 q = mModelCellWhole(model, 1), p = mModelCellWhole(model, 2), T = mModelCellWhole(model, 3);
    std::vector<INT4> codes(5, 0);
    for (INT4 k = 0; k < 5; ++k)
        codes[mSizeIndex(k)] = mModelCellWhole(model, q + p + 8 + k * T + j);
    for (INT4 k = 0; k < 4; ++k) {
        const INT4 c = codes[mSizeIndex(k)];
        if (c > 0)
            codes[mSizeIndex(k)] = 1 + positionIn(components, mModelCellWhole(model, 7 + c));
        else if (c < 0 && k == 0)
            codes[mSizeIndex(k)] = -(1 + positionIn(components, mModelCellWhole(model, 7 - c)));
    }
    if (p > 0 && codes[4] > 0) {
        INT4 mask = 0, digits = codes[4];
        for (INT4 i = 0; i < p; ++i, digits /= 10)
            if (digits % 10 != 0)
                mask += static_cast<INT4>(std::lround(
                    std::pow(10.0, positionIn(processVariables, mModelCellWhole(model, q + 8 + i)))));
        codes[4] = mask;
    }
    return codes;
}

void mCollectMixtureTerms(const std::vector<const CmVariable*>& models, const std::vector<INT4>& components,
                          const std::vector<INT4>& processVariables, std::vector<std::vector<INT4>>& terms) {
    for (const CmVariable* model : models) {
        const INT4 T = mModelCellWhole(model, 3);
        for (INT4 j = 0; j < T; ++j) {
            std::vector<INT4> codes = mTranslateMixtureTerm(model, j, components, processVariables);
            if (std::find(terms.begin(), terms.end(), codes) == terms.end())
                terms.push_back(codes);
        }
    }
}

bool mExecMMerge(CDLCommandBase* command) {
    MergeArgs args;
    if (!readArgs(command, args) || args.inputs.empty())
        return false;
    const std::vector<INT4>& C = g_vi4FactorColumns;
    const std::vector<INT4>& P = g_vi4CovariateColumns;
    std::vector<std::vector<INT4>> terms;
    mCollectMixtureTerms(args.inputs, C, P, terms);
    const INT4 q = static_cast<INT4>(C.size()), p = static_cast<INT4>(P.size()),
               U = static_cast<INT4>(terms.size());
    const INT4 length = q + p + 6 * U + 7;
    std::vector<std::vector<double>> outputs;
    for (const CmVariable* input : args.inputs) {
        std::vector<double> out(mSizeIndex(length), 0.0);
        out[0] = q;
        out[1] = p;
        out[2] = U;
        out[5] = mModelCell(args.inputs.front(), 6);
        out[6] = mModelCell(args.inputs.front(), 7);
        for (INT4 k = 0; k < q; ++k)
            out[mSizeIndex(7 + k)] = C[mSizeIndex(k)];
        for (INT4 k = 0; k < p; ++k)
            out[mSizeIndex(7 + q + k)] = P[mSizeIndex(k)];
        for (INT4 k = 0; k < 5; ++k)
            for (INT4 u = 0; u < U; ++u)
                out[mSizeIndex(q + p + 7 + k * U + u)] = terms[mSizeIndex(u)][mSizeIndex(k)];
        const INT4 qi = mModelCellWhole(input, 1), pi = mModelCellWhole(input, 2),
                   T = mModelCellWhole(input, 3), B = mModelCellWhole(input, 4);
        for (INT4 j = 0; j < T; ++j) {
            const std::vector<INT4> codes = mTranslateMixtureTerm(input, j, C, P);
            const INT4 u = static_cast<INT4>(std::find(terms.begin(), terms.end(), codes) - terms.begin());
            out[mSizeIndex(q + p + 7 + 5 * U + u)] =
                mModelCell(input, qi + pi + 5 * T + j + 7 + std::max(B, 1));
        }
        outputs.push_back(out);
    }
    for (std::size_t i = 0; i < args.inputs.size(); ++i)
        writeColumn(args.outputs[i], outputs[i]);
    return true;
}
