#include "doe/surface/rsregress_command.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/size_index.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model.h"
#include "command/command_help.h"
#include "doe/core/coefficient_field.h"
#include "doe/surface/rsregress_results.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr INT4 kTitleTemplate = 29043;

INT4 numberOf(const CmVariable* v) {
    return v ? v->cmVarId.mGetNumber() : 0;
}

std::string name8(const CmVariable* v) {
    return mTrimmedRight(mFormatVarNameText(COLUMN_VARIABLE, numberOf(v), 0));
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

void put(const std::string& s) {
    mPutCString(s);
}

// The factors of a model: its fixed factors, else the crossed columns of its terms in order.
std::vector<CmVariable*> factorsOf(const CDLModel& model) {
    if (!model.m_vpcmFixedFactorCols.empty())
        return model.m_vpcmFixedFactorCols;
    std::vector<CmVariable*> factors;
    for (const CmModelTerm* term : model.m_vpModelTerms)
        for (CmVariable* c : term->m_vpCrossed)
            if (std::none_of(factors.begin(), factors.end(),
                             [c](const CmVariable* f) { return numberOf(f) == numberOf(c); }))
                factors.push_back(c);
    return factors;
}

// All values of a column, missing values as they are.
std::vector<double> valuesOf(const CmVariable* v) {
    std::vector<double> out;
    if (!v)
        return out;
    const INT4 n = v->cmVarData.mGetRowCt();
    for (INT4 r = 1; r <= n; ++r)
        out.push_back(v->cmVarData.mGetNumeric(r, 1));
    return out;
}

// Reads a numeric column's cells as mGetNumeric(row, 1) does, from its one block of cells when
// it has one (rows past the held ones are missing), else through mGetNumeric.
class CellReader {
public:
    explicit CellReader(const CmVariable* column) : m_column(column) {
        if (column != nullptr)
            m_cells = column->cmVarData.mGetColumnCells(1, m_held);
    }
    // a missing column reads as zero, as the model's design rows have it
    double at(INT4 row) const {
        if (m_column == nullptr)
            return 0.0;
        if (m_cells == nullptr)
            return m_column->cmVarData.mGetNumeric(row, 1);
        return row >= 1 && row <= m_held ? m_cells[row - 1] : kMissingValue;
    }

private:
    const CmVariable* m_column;
    const double* m_cells = nullptr;
    INT4 m_held = 0;
};

std::string termText(const CmModelTerm* term) {
    CmString text;
    term->mGetText(text, true, true, 0, false);
    return text.str();
}

} // namespace

CmRSRegress::CmRSRegress() = default;
CmRSRegress::~CmRSRegress() = default;

bool CmRSRegress::mReadSubcommands(CDLCommandBase* command) {
    m_pModel = dynamic_cast<CDLRSModelCommand*>(command);
    if (!m_pModel)
        return false;
    m_pSink = mMakeRsResultSink();
    if (m_pSink && !m_pSink->mBind(*m_pModel, m_pModel->mGetNumRespCols()))
        return false;
    std::vector<BriefRequest> briefs;
    for (const auto& sub : m_pModel->mGetSubcommands()) {
        const auto* k = dynamic_cast<const CDLKSXCommand*>(sub.get());
        if (k && sub->mGetName().str() == "BRIEF")
            briefs.push_back({"BRIEF", k->mGetInputArgInt(0)});
    }
    CmBriefSubcommand brief;
    if (!brief.mProcess(briefs))
        return false;
    m_i4Brief = brief.mGetLevel();
    for (const auto& sub : m_pModel->mGetSubcommands()) {
        const auto* k = dynamic_cast<const CDLKSXCommand*>(sub.get());
        if (!k)
            continue;
        const std::string name = sub->mGetName().str();
        if (name == "BLOCK" || name == "BLOCKS") {
            m_pcmBlocks = k->mGetInputColumn(0);
        } else if (name == "XMATRIX") {
            m_pcmXMatrix = k->mGetOutputMatrix(0);
        } else if (name == "QUADRATIC") {
            m_bQuadraticGiven = true;
            m_vpcmQuadratic.clear();
            k->mGetOutputColumnsFrom(0, m_vpcmQuadratic);
            if (m_vpcmQuadratic.empty())
                return false;
        } else if (name == "TOLERANCE") {
            std::vector<double> values;
            k->mGetInputArgValuesFrom(0, values);
            if (!values.empty())
                m_dCollinearityTol = values[0];
            if (values.size() == 2)
                m_dConstantTol = values[1];
        } else if (name == "INUNIT") {
            m_i4DataUnits = k->mGetInputArgInt(0);
            m_i4AnalysisUnits = k->mGetInputArgInt(1);
            m_bUnitsGiven = true;
        } else if (name == "LEVELS") {
            for (std::size_t i = 0; i < k->m_vInputArgs.size(); ++i) {
                const CDLCommandArg& arg = k->m_vInputArgs[i];
                if (arg.mGetKind() == CDL_ARG_COLUMN) {
                    for (double v : valuesOf(arg.m_pcmWorksheetVar))
                        m_vdLevels.push_back(v);
                } else {
                    m_vdLevels.push_back(k->mGetInputArgValue(static_cast<INT4>(i)));
                }
            }
        }
    }
    if (m_bUnitsGiven && m_vdLevels.empty()) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_RS_LEVELS_REQUIRED, MSG_TO_SESSION, ERROR_MSG, {});
        mLineEnd();
        return false;
    }
    if (m_bQuadraticGiven && static_cast<INT4>(m_vpcmQuadratic.size()) != m_pModel->mGetNumRespCols()) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_RS_QUADRATIC_COLUMNS, MSG_TO_SESSION, ERROR_MSG,
                                {int64_t{m_pModel->mGetNumRespCols()}});
        return false;
    }
    if (m_pcmBlocks)
        m_pModel->mSetBlocksColumn(m_pcmBlocks);
    return true;
}

void CmRSRegress::mConvertFactors(bool forward) {
    const bool toCoded = m_i4DataUnits == 1 && m_i4AnalysisUnits == 0;
    for (std::size_t j = 0; j < m_vpcmFactors.size(); ++j) {
        CmVariable* column = m_vpcmFactors[j];
        if (!column || 2 * j + 1 >= m_vdLevels.size())
            continue;
        const double L = m_vdLevels[2 * j], H = m_vdLevels[2 * j + 1];
        const double M = (L + H) / 2, D = H - L;
        std::vector<double> values = valuesOf(column);
        for (double& x : values) {
            if (x == kMissingValue)
                continue;
            if (toCoded == forward)
                x = 2 * (x - M) / D;
            else
                x = M + x * D / 2;
        }
        column->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, false);
    }
}

bool CmRSRegress::mRun() {
    m_vpcmFactors = factorsOf(*m_pModel);
    std::vector<INT4> responses, predictors;
    for (const CmVariable* v : m_pModel->m_vpcmRespCols)
        responses.push_back(numberOf(v));
    for (const CmVariable* v : m_vpcmFactors)
        predictors.push_back(numberOf(v));
    if (m_pcmBlocks)
        predictors.push_back(numberOf(m_pcmBlocks));
    mSetTitleTwoLists(kTitleTemplate, responses.data(), static_cast<INT4>(responses.size()),
                      predictors.data(), static_cast<INT4>(predictors.size()));
    mReadyOutput();
    mPutImportant();
    // The user's break may stop the regression until it stores a result; the factors go back to
    // their own units however it ends.
    const CmBreakableWork breakable;
    struct Units {
        CmRSRegress& command;
        ~Units() {
            if (command.m_bConverted)
                command.mConvertFactors(false);
            command.m_bConverted = false;
        }
    } units{*this};
    if (m_bUnitsGiven && m_i4DataUnits != m_i4AnalysisUnits) {
        mConvertFactors(true);
        m_bConverted = true;
    }
    return mFitAndReport();
}

void CmRSRegress::mBuildInput(RsFitInput& in) {
    CDLRSModelCommand& model = *m_pModel;
    model.mOrderTerms();
    const INT4 blockColumns = model.mSetNumColsInDesignMatrix();
    model.mSetPredictorTypes();
    m_i4Blocks = m_pcmBlocks ? blockColumns + 1 : 0;
    in = RsFitInput();
    in.p = model.m_i4ColsInDesignMatrix;
    in.types.assign(model.m_vePredictorTypes.begin(), model.m_vePredictorTypes.end());
    in.types.resize(mSizeIndex(in.p), RS_LEAD);
    in.monomials.assign(mSizeIndex(in.p), {});
    for (INT4 b = 1; b <= blockColumns; ++b)
        in.monomials[mSizeIndex(b)] = {-b};
    const INT4 lead = 1 + blockColumns;
    for (INT4 t = 0; t < model.mGetNumTerms(); ++t) {
        std::vector<INT4> mono;
        for (CmVariable* c : model.m_vpModelTerms[mSizeIndex(t)]->m_vpCrossed) {
            auto it = std::find_if(m_vpcmFactors.begin(), m_vpcmFactors.end(),
                                   [c](const CmVariable* f) { return numberOf(f) == numberOf(c); });
            if (it == m_vpcmFactors.end()) {
                m_vpcmFactors.push_back(c);
                it = m_vpcmFactors.end() - 1;
            }
            mono.push_back(static_cast<INT4>(it - m_vpcmFactors.begin()));
        }
        in.monomials[mSizeIndex(lead + t)] = mono;
    }
    if (m_dCollinearityTol > 0)
        in.collinearityTolerance = m_dCollinearityTol;
    if (m_dConstantTol > 0)
        in.constantTolerance = m_dConstantTol;
    // the factor and block columns' cells read straight from their blocks when they are one
    std::vector<const CmVariable*> keyColumns(m_vpcmFactors.begin(), m_vpcmFactors.end());
    if (m_pcmBlocks)
        keyColumns.push_back(m_pcmBlocks);
    std::vector<CellReader> keyReaders;
    for (const CmVariable* c : keyColumns)
        keyReaders.emplace_back(c);
    std::vector<double> y, x, key;
    m_vi4FitRows.clear();
    m_vi4FitRows.reserve(m_vi4Rows.size());
    // Without blocks every design row is the products of the row's settings, made again when the
    // fit needs it rather than kept (RsFitInput::x).
    const bool keepRows = m_pcmBlocks != nullptr;
    if (keepRows)
        in.x.reserve(m_vi4Rows.size(), mSizeIndex(in.p));
    in.y.reserve(m_vi4Rows.size(), mSizeIndex(model.mGetNumRespCols()));
    in.keys.reserve(m_vi4Rows.size(), m_vpcmFactors.size() + (m_pcmBlocks ? 1 : 0));
    // the responses read straight from their blocks too when the design row is not kept
    std::vector<CellReader> responseReaders;
    if (!keepRows)
        for (const CmVariable* c : model.m_vpcmRespCols)
            responseReaders.emplace_back(c);
    const CmRowSet& mask = model.m_cmRowMask;
    if (!keepRows) {
        // the rows the model's design rows leave out, then the responses and settings a column
        // at a time into the rows' places
        for (INT4 r : m_vi4Rows)
            if (!(r <= mask.mGetLength() && !mask.mContains(r)))
                m_vi4FitRows.push_back(r);
        const std::size_t rows = m_vi4FitRows.size();
        const auto fill = [&](RsRows& table, const std::vector<CellReader>& readers) {
            if (rows == 0)
                return;
            const std::size_t width = readers.size();
            double* values = table.resize(rows, width);
            for (std::size_t c = 0; c < width; ++c) {
                const CellReader& reader = readers[c];
                for (std::size_t first = 0; first < rows; first += 4096) {
                    const std::size_t last = std::min(rows, first + 4096);
                    mBreakPoint(static_cast<int64_t>(last - first));
                    for (std::size_t t = first; t < last; ++t)
                        values[t * width + c] = reader.at(m_vi4FitRows[t]);
                }
            }
        };
        fill(in.y, responseReaders);
        fill(in.keys, keyReaders);
    }
    // the kept design rows (of blocked designs) row by row
    if (keepRows)
        for (INT4 r : m_vi4Rows) {
            mBreakPoint(in.p + static_cast<int64_t>(keyReaders.size()));
            if (!model.mGetDesignRow(0, r, y, x))
                continue;
            m_vi4FitRows.push_back(r);
            x.resize(mSizeIndex(in.p), 0.0);
            in.x.push_back(x);
            in.y.push_back(y);
            key.clear();
            for (const CellReader& reader : keyReaders)
                key.push_back(reader.at(r));
            in.keys.push_back(key);
        }
    const double N = static_cast<double>(in.y.size());
    in.factorMeans.assign(m_vpcmFactors.size(), 0.0);
    in.factorSds.assign(m_vpcmFactors.size(), 1.0);
    for (std::size_t f = 0; f < m_vpcmFactors.size(); ++f) {
        mBreakPoint(2 * static_cast<int64_t>(in.keys.size()));
        double sum = 0, ss = 0;
        for (const auto& key : in.keys)
            sum += key[f];
        const double mean = N > 0 ? sum / N : 0.0;
        for (const auto& key : in.keys)
            ss += (key[f] - mean) * (key[f] - mean);
        const double sd = N > 1 ? std::sqrt(ss / (N - 1)) : 0.0;
        in.factorMeans[f] = mean;
        in.factorSds[f] = sd > 1e-12 ? sd : 1.0;
    }
}

bool CmRSRegress::mFitAndReport() {
    CDLRSModelCommand& model = *m_pModel;
    m_vpWrittenTerms = model.m_vpModelTerms;
    bool differentPatterns = false;
    INT4 excluded = 0;
    if (!model.mFindRowsInUse(1, 0, true, differentPatterns, m_vi4Rows, excluded))
        return false;
    if (!model.mLoadBlocks(MSG_TO_SESSION))
        return false;
    RsFitInput in;
    // the factor of the last scan, which the fit takes over when every column can be estimated
    std::unique_ptr<RsDesignFactor> factored;
    for (;;) {
        mBuildInput(in);
        bool dropped = false;
        for (;;) {
            factored.reset();
            factored = std::make_unique<RsDesignFactor>(in);
            const RsEstimability e = factored->mEstimability();
            if (e.column < 0)
                break;
            const INT4 type = in.types[mSizeIndex(e.column)];
            if (type == RS_SQUARE || type == RS_INTERACTION) {
                in.types[mSizeIndex(e.column)] = RS_DROPPED;
                dropped = true;
                continue;
            }
            if (type == RS_LEAD) {
                const UINT4 id = e.kind == 3   ? MSG_BLOCKS_CORRELATED
                                 : e.kind == 2 ? MSG_BLOCKS_CONSTANT
                                               : MSG_BLOCKS_ALL_ZERO;
                mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, {});
                return false;
            }
            const std::vector<INT4>& mono = in.monomials[mSizeIndex(e.column)];
            const CmVariable* factor = mono.empty() ? nullptr : m_vpcmFactors[mSizeIndex(mono[0])];
            const std::string name = name8(factor);
            mQueueMessageArgsUnique(g_MessageCollector,
                                    e.kind == 3 ? MSG_RS_FACTOR_CORRELATED : MSG_RS_FACTOR_CONSTANT,
                                    MSG_TO_SESSION, ERROR_MSG, {name.c_str()});
            return false;
        }
        if (!dropped)
            break;
        mLineEnd();
        mPutResourceString(STR_RS_TERMS_REMOVED);
        mPutLine();
        const INT4 lead = in.p - model.mGetNumTerms();
        for (INT4 c = lead; c < in.p; ++c)
            if (in.types[mSizeIndex(c)] == RS_DROPPED) {
                put(termText(model.m_vpModelTerms[mSizeIndex(c - lead)]));
                mPutLine();
            }
        model.m_vePredictorTypes = in.types;
        model.mRemoveDroppedTerms();
    }
    m_vi4Types = in.types;
    m_vvMonomials = in.monomials;

    const bool deletion = m_pSink && m_pSink->mWantsDeletionStatistics();
    RsFitResult fit;
    if (!factored->mFit(deletion, fit, false)) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_CANNOT_SOLVE, MSG_TO_SESSION, ERROR_MSG, {});
        return false;
    }
    if (differentPatterns)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_RESPONSE_MISSING_PATTERNS, MSG_TO_SESSION,
                                WARNING_MSG, {});
    const INT4 responses = model.mGetNumRespCols();
    for (INT4 r = 0; r < responses; ++r) {
        if (m_i4Brief > 0) {
            if (responses > 1) {
                const INT4 response = numberOf(model.m_vpcmRespCols[mSizeIndex(r)]);
                std::vector<INT4> predictors;
                for (const CmVariable* v : m_vpcmFactors)
                    predictors.push_back(numberOf(v));
                if (m_pcmBlocks)
                    predictors.push_back(numberOf(m_pcmBlocks));
                mSetTitleTwoLists(kTitleTemplate, &response, 1, predictors.data(),
                                  static_cast<INT4>(predictors.size()));
                mReadyOutput();
            }
            if (r > 0)
                mPutLine();
            if (m_bUnitsGiven) {
                mQueueMessageArgsUnique(g_MessageCollector,
                                        m_i4AnalysisUnits == 0 ? MSG_RS_CODED_UNITS : MSG_RS_UNCODED_UNITS,
                                        MSG_TO_SESSION, PLAIN_MSG, {});
                mLineEnd();
            }
            mPrintCoefficients(r, fit, fit.coef[mSizeIndex(r)], false);
            mPrintModelSummary(r, fit);
            mPrintAnalysisOfVariance(r, fit);
        }
        mProcessObservations(r, fit, *factored, deletion);
        if (m_i4Brief > 0 && m_bUnitsGiven && m_i4AnalysisUnits == 0 && !m_vdLevels.empty())
            mPrintCoefficients(
                r, fit, mUncodedCoefficients(m_vi4Types, m_vvMonomials, m_vdLevels, fit.coef[mSizeIndex(r)]),
                true);
    }
    if (m_pSink) {
        std::vector<double> values;
        for (INT4 r = 0; r < responses; ++r)
            values.insert(values.end(), fit.coef[mSizeIndex(r)].begin(), fit.coef[mSizeIndex(r)].end());
        model.m_vePredictorTypes = m_vi4Types;
        m_pSink->mStoreCoefficients(values, model, in.p);
    }
    if (m_pcmXMatrix)
        mStoreDesignMatrix();
    if (m_bQuadraticGiven)
        mStoreQuadraticModels(fit);
    if (m_i4Brief > 0)
        mPutLine();
    if (m_pSink) {
        std::vector<double> ms;
        for (INT4 r = 0; r < responses; ++r)
            ms.push_back(fit.adjMS[mSizeIndex(fit.rows)][mSizeIndex(r)]);
        return m_pSink->mDrawPlots(model, ms);
    }
    return true;
}

// ---- output ----

void CmRSRegress::mPrintCoefficients(INT4 response, const RsFitResult& fit, const std::vector<double>& coef,
                                     bool uncoded) {
    const CDLRSModelCommand& model = *m_pModel;
    const INT4 p = static_cast<INT4>(m_vi4Types.size());
    const INT4 lead = p - model.mGetNumTerms();
    const INT4 d = fit.residualDf;
    // labels in design order, and the order of the rows: lead columns, then the written terms
    std::vector<std::string> labels(mSizeIndex(p));
    labels[0] = "Constant";
    for (INT4 i = 1; i < lead; ++i) {
        if (m_i4Blocks == 2) {
            labels[mSizeIndex(i)] = "Block";
        } else {
            std::string number = std::to_string(i);
            const std::size_t w = i <= 8 ? 2 : 3;
            labels[mSizeIndex(i)] =
                "Block" + std::string(w > number.size() ? w - number.size() : 0, ' ') + number;
        }
    }
    std::size_t width = 8;
    std::vector<INT4> order;
    for (INT4 i = 0; i < lead; ++i)
        order.push_back(i);
    for (const CmModelTerm* term : m_vpWrittenTerms) {
        const auto it = std::find(model.m_vpModelTerms.begin(), model.m_vpModelTerms.end(), term);
        if (it == model.m_vpModelTerms.end())
            continue;
        const INT4 c = lead + static_cast<INT4>(it - model.m_vpModelTerms.begin());
        labels[mSizeIndex(c)] = termText(term);
        width = std::max(width, labels[mSizeIndex(c)].size());
        order.push_back(c);
    }
    const std::size_t labelWidth = width + 1;
    const std::vector<double>& se = fit.se[mSizeIndex(response)];
    mPutPages(p);
    put("Estimated Regression Coefficients for " + name8(model.m_vpcmRespCols[mSizeIndex(response)]) +
        (uncoded ? " using data in uncoded units" : ""));
    mPutLine();
    mPutLine();
    put(padded("Term", labelWidth) + "        Coef    " +
        (!uncoded && d > 0 ? " SE Coef          T      P" : ""));
    mPutLine();
    std::vector<double> shown, shownSe;
    for (INT4 c : order)
        if (m_vi4Types[mSizeIndex(c)] != RS_DROPPED) {
            shown.push_back(coef[mSizeIndex(c)]);
            shownSe.push_back(se[mSizeIndex(c)]);
        }
    const INT4 coefDecimals = mDecimalsForRange(shown, 4, 6, 6, 0, 0);
    double scale = 0.0;
    for (double v : shown)
        if (v != kMissingValue)
            scale = std::max(scale, std::fabs(v));
    const INT4 seDecimals = mDecimalsForRange(shownSe, 4, 6, 6, 0, 0);
    for (INT4 c : order) {
        if (m_vi4Types[mSizeIndex(c)] == RS_DROPPED)
            continue;
        put(padded(labels[mSizeIndex(c)], labelWidth) + " ");
        if (uncoded) {
            INT4 integerDigits = 0, decimals = 0;
            mFormatNumber(coef[mSizeIndex(c)], 6, &integerDigits, &decimals);
            mFPutData(coef[mSizeIndex(c)], 12, decimals);
            mPutLine();
            continue;
        }
        mPutDesignCoefficient(coef[mSizeIndex(c)], d > 0 ? se[mSizeIndex(c)] : kMissingValue, scale, 11,
                              coefDecimals);
        if (d > 0) {
            put(" ");
            mFPutData(se[mSizeIndex(c)], 11, seDecimals);
            put(" ");
            if (se[mSizeIndex(c)] > 0 && se[mSizeIndex(c)] != kMissingValue) {
                const double t = coef[mSizeIndex(c)] / se[mSizeIndex(c)];
                mPutDesignStatistic(t, 10, 3);
                put(" ");
                mFPutData(mFUpperTail(1, d, t * t), 6, 3);
            } else {
                mFPutData(kMissingValue, 10, 3);
                put(" ");
                mFPutData(kMissingValue, 6, 3);
            }
        }
        mPutLine();
    }
    mPutLine();
}

void CmRSRegress::mPrintModelSummary(INT4 response, const RsFitResult& fit) {
    put("S = ");
    mGPutData(fit.S[mSizeIndex(response)], 0, 4);
    if (fit.S[mSizeIndex(response)] != kMissingValue) {
        mSetPutBufferPointer(17);
        put("R-Sq = ");
        mFPutData(fit.rSq[mSizeIndex(response)], 0, 1);
        put("%");
        mSetPutBufferPointer(34);
        put("R-Sq(adj) = ");
        mFPutData(fit.rSqAdj[mSizeIndex(response)], 0, 1);
        put("%");
    }
    mPutLine();
}

void CmRSRegress::mPrintAnalysisOfVariance(INT4 response, const RsFitResult& fit) {
    const INT4 n = fit.rows;
    const INT4 b = fit.blocked ? 1 : 0;
    const INT4 r = response;
    mPutPages(n + 9);
    mPutLine();
    put("Analysis of Variance for " + name8(m_pModel->m_vpcmRespCols[mSizeIndex(r)]));
    mPutLine();
    mPutLine();
    // The degrees of freedom take 4 places, and more for more rows (the total has the most): the
    // heading and the other columns move with them.
    const INT4 dfWidth = std::max<INT4>(
        4, static_cast<INT4>(std::to_string(std::max<INT4>(fit.df[mSizeIndex(n + 3)], 0)).size()));
    put("Source" + std::string(static_cast<std::size_t>(13 + dfWidth), ' ') +
        "DF     Seq SS      Adj SS      Adj MS      F      P");
    mPutLine();
    std::vector<double> seq, adj, ms;
    for (INT4 i = 0; i < n + 4; ++i)
        seq.push_back(fit.seqSS[mSizeIndex(i)][mSizeIndex(r)]);
    for (INT4 i = 0; i < n + 3; ++i) {
        adj.push_back(fit.adjSS[mSizeIndex(i)][mSizeIndex(r)]);
        ms.push_back(fit.adjMS[mSizeIndex(i)][mSizeIndex(r)]);
    }
    const INT4 seqDec = mDecimalsForRange(seq, 4, 6, 6, 0, 0);
    const INT4 adjDec = mDecimalsForRange(adj, 4, 6, 6, 0, 0);
    const INT4 msDec = mDecimalsForRange(ms, 4, 6, 6, 0, 0);
    INT4 dfReg = 0;
    double ssReg = 0;
    for (INT4 i = b; i < n; ++i) {
        dfReg += fit.df[mSizeIndex(i)];
        ssReg += fit.seqSS[mSizeIndex(i)][mSizeIndex(r)];
    }
    const INT4 dfRes = fit.df[mSizeIndex(n)];
    const double msRes = fit.adjMS[mSizeIndex(n)][mSizeIndex(r)];
    const auto fAndP = [&](double msRow, INT4 df1, INT4 df2, double msDen) {
        put(" ");
        if (msDen > 0 && msRow >= 0 && df2 > 0) {
            const double F = msRow / msDen;
            mPutDesignStatistic(F, 6, 2);
            put(" ");
            mFPutData(mFUpperTail(df1, df2, F), 6, 3);
        } else {
            mFPutData(kMissingValue, 6, 2);
            put(" ");
            mFPutData(kMissingValue, 6, 3);
        }
    };
    const auto label = [&](INT4 i) -> std::string {
        if (i == 0 && b == 1)
            return "Blocks               ";
        if (i == b)
            return "  Linear             ";
        if (i == b + 1 && (fit.modelKind == 1 || fit.modelKind == 3))
            return "  Square             ";
        if ((i == b + 1 && fit.modelKind == 2) || (i == b + 2 && fit.modelKind == 3))
            return "  Interaction        ";
        if (i == n)
            return "Residual Error       ";
        if (i == n + 1)
            return "  Lack-of-Fit        ";
        if (i == n + 2)
            return "  Pure Error         ";
        return "Total                ";
    };
    for (INT4 i = 0; i < n + 4; ++i) {
        if (i == b) {
            put("Regression           ");
            mLinePutCount(dfReg, dfWidth);
            put(" ");
            mFPutData(ssReg, 10, seqDec);
            put(" ");
            mFPutData(ssReg, 11, adjDec);
            put(" ");
            const double msReg = dfReg > 0 ? ssReg / dfReg : kMissingValue;
            mFPutData(msReg, 11, msDec);
            if (msRes > 0 && msReg >= 0 && msReg != kMissingValue)
                fAndP(msReg, dfReg, dfRes, msRes);
            mPutLine();
        }
        const INT4 df = fit.df[mSizeIndex(i)];
        if (df == 0 && i != n)
            continue;
        if (i == n + 1 && df == dfRes)
            continue;
        if (i == n + 2 && fit.df[mSizeIndex(n + 1)] == dfRes)
            continue;
        put(label(i));
        mLinePutCount(df, dfWidth);
        put(" ");
        if (df < 1)
            put("         *");
        else
            mFPutData(fit.seqSS[mSizeIndex(i)][mSizeIndex(r)], 10, seqDec);
        if (i == n + 3) {
            mPutLine();
            continue;
        }
        put(" ");
        if (df < 1) {
            put("          * ");
            put("          *");
        } else {
            mFPutData(fit.adjSS[mSizeIndex(i)][mSizeIndex(r)], 11, adjDec);
            put(" ");
            mFPutData(fit.adjMS[mSizeIndex(i)][mSizeIndex(r)], 11, msDec);
        }
        if (i < n) {
            fAndP(fit.adjMS[mSizeIndex(i)][mSizeIndex(r)], df, dfRes, msRes);
        } else if (i == n + 1) {
            const double pure = fit.adjMS[mSizeIndex(n + 2)][mSizeIndex(r)];
            const double lack = fit.adjMS[mSizeIndex(i)][mSizeIndex(r)];
            put(" ");
            if (lack > 0 && pure > 0) {
                const double F = lack / pure;
                mPutDesignStatistic(F, 6, 2);
                put(" ");
                mFPutData(mFUpperTail(df, fit.df[mSizeIndex(n + 2)], F), 6, 3);
            } else {
                mFPutData(kMissingValue, 6, 2);
                put(" ");
                mFPutData(kMissingValue, 6, 3);
            }
        }
        mPutLine();
    }
    mPutLine();
}

void CmRSRegress::mProcessObservations(INT4 response, const RsFitResult& fit, const RsDesignFactor& factored,
                                       bool deletion) {
    const CDLRSModelCommand& model = *m_pModel;
    const CmVariable* y = model.m_vpcmRespCols[mSizeIndex(response)];
    const INT4 R = y ? y->cmVarData.mGetRowCt() : 0;
    const INT4 p = static_cast<INT4>(
        std::count_if(m_vi4Types.begin(), m_vi4Types.end(), [](INT4 t) { return t != RS_DROPPED; }));
    const INT4 N = fit.N;
    const double limit = N <= p ? 0.0 : std::min(3.0 * p / N, 0.99);
    const bool store = m_pSink && m_pSink->mStoresRows();
    if (!store && m_i4Brief < 2)
        return; // nothing to print or store row by row
    bool anyR = false, anyX = false, headed = false;
    // the used rows' statistics made a block at a time as the rows come to them
    constexpr INT4 kBlock = 512;
    std::vector<RsFitResult::Observation> block(mSizeIndex(kBlock));
    const std::size_t fitted = std::min(m_vi4FitRows.size(), mSizeIndex(N));
    std::size_t used = 0, blockFirst = 0, blockEnd = 0;
    for (INT4 row = 1; row <= R; ++row) {
        const bool inUse = used < fitted && m_vi4FitRows[used] == row;
        RsFitResult::Observation o{kMissingValue, kMissingValue, kMissingValue, kMissingValue,
                                   kMissingValue, kMissingValue, kMissingValue, kMissingValue};
        if (inUse) {
            if (used >= blockEnd) {
                blockFirst = used;
                blockEnd = std::min(fitted, used + mSizeIndex(kBlock));
                factored.mObservations(fit, deletion, response, static_cast<INT4>(blockFirst),
                                       static_cast<INT4>(blockEnd - blockFirst), block.data());
            }
            o = block[used - blockFirst];
            ++used;
            if (m_i4Brief >= 2) {
                const char r = o.sResidual != kMissingValue && std::fabs(o.sResidual) > 2 ? 'R' : ' ';
                const char x = o.leverage != kMissingValue && o.leverage > limit ? 'X' : ' ';
                anyR = anyR || r == 'R';
                anyX = anyX || x == 'X';
                if (m_i4Brief == 3 || r != ' ' || x != ' ') {
                    if (!headed) {
                        headed = true;
                        mPutPages(5);
                        if (m_i4Brief != 3) {
                            put("Unusual Observations for " + name8(y));
                            mPutLine();
                            mPutLine();
                        }
                        const std::string yName = name8(y);
                        put("Observation   " + std::string(yName.size() < 8 ? 8 - yName.size() : 0, ' ') +
                            yName + "         Fit        SE Fit   Residual    St Resid");
                        mPutLine();
                    }
                    mPutInteger(row, 11);
                    put(" ");
                    mFPutData(y->cmVarData.mGetNumeric(row, 1), 10, 3);
                    put(" ");
                    mFPutData(o.fit, 11, 3);
                    put(" ");
                    mFPutData(o.seFit, 13, 3);
                    put(" ");
                    mFPutData(o.residual, 10, 3);
                    put(" ");
                    mFPutData(o.sResidual, 11, 2);
                    put(std::string(1, r) + std::string(1, x));
                    mPutLine();
                }
            }
        }
        if (store)
            m_pSink->mStoreRow(response, row, o.fit, o.residual, o.sResidual, o.tResidual, o.cookd, o.dfits,
                               o.leverage);
    }
    if (m_i4Brief > 0) {
        if (anyR) {
            mPutLine();
            put("R denotes an observation with a large standardized residual.");
            mPutLine();
        }
        if (anyX) {
            mPutLine();
            put("X denotes an observation whose X value gives it large influence.");
            mPutLine();
        }
    }
}

// ---- coefficient conversions and stored models ----

std::vector<double> CmRSRegress::mUncodedCoefficients(const std::vector<INT4>& types,
                                                      const std::vector<std::vector<INT4>>& monomials,
                                                      const std::vector<double>& levels,
                                                      const std::vector<double>& c) {
    const std::size_t p = types.size();
    std::vector<double> u(p, 0.0);
    const auto M = [&](INT4 k) {
        return 2 * mSizeIndex(k) + 1 < levels.size()
                   ? (levels[2 * mSizeIndex(k)] + levels[2 * mSizeIndex(k) + 1]) / 2
                   : 0.0;
    };
    const auto D = [&](INT4 k) {
        return 2 * mSizeIndex(k) + 1 < levels.size()
                   ? (levels[2 * mSizeIndex(k) + 1] - levels[2 * mSizeIndex(k)]) / 2
                   : 1.0;
    };
    // the square column of factor k, -1 when none
    const auto squareOf = [&](INT4 k) {
        for (std::size_t j = 0; j < p; ++j)
            if (types[j] == RS_SQUARE && monomials[j][0] == k)
                return static_cast<INT4>(j);
        return static_cast<INT4>(-1);
    };
    for (std::size_t j = 0; j < p; ++j) {
        const INT4 t = types[j];
        if (t == RS_DROPPED)
            continue;
        const std::vector<INT4>& m = monomials[j];
        if (t == RS_LEAD) {
            u[j] += c[j];
            if (j != 0)
                continue;
            for (std::size_t i = 0; i < p; ++i) {
                const std::vector<INT4>& mi = monomials[i];
                if (types[i] == RS_LINEAR)
                    u[0] -= c[i] * M(mi[0]) / D(mi[0]);
                else if (types[i] == RS_SQUARE)
                    u[0] += c[i] * (M(mi[0]) / D(mi[0])) * (M(mi[0]) / D(mi[0]));
                else if (types[i] == RS_INTERACTION && mi.size() >= 2)
                    u[0] += c[i] * M(mi[0]) * M(mi[1]) / (D(mi[0]) * D(mi[1]));
            }
        } else if (t == RS_LINEAR) {
            const INT4 k = m[0];
            u[j] = c[j] / D(k);
            const INT4 sq = squareOf(k);
            if (sq >= 0)
                u[j] -= 2 * c[mSizeIndex(sq)] * M(k) / (D(k) * D(k));
            for (std::size_t i = 0; i < p; ++i) {
                const std::vector<INT4>& mi = monomials[i];
                if (types[i] != RS_INTERACTION || mi.size() < 2)
                    continue;
                if (mi[0] == k)
                    u[j] -= c[i] * M(mi[1]) / (D(k) * D(mi[1]));
                else if (mi[1] == k)
                    u[j] -= c[i] * M(mi[0]) / (D(k) * D(mi[0]));
            }
        } else if (t == RS_SQUARE) {
            u[j] = c[j] / (D(m[0]) * D(m[0]));
        } else if (m.size() >= 2) {
            u[j] = c[j] / (D(m[0]) * D(m[1]));
        }
    }
    return u;
}

std::vector<double> CmRSRegress::mQuadraticColumn(const std::vector<INT4>& factorColumns, INT4 blocks,
                                                  INT4 blockColumn, const std::vector<INT4>& types,
                                                  const std::vector<std::vector<INT4>>& monomials,
                                                  const std::vector<double>& coefficients) {
    const INT4 k = static_cast<INT4>(factorColumns.size());
    const INT4 f = blocks > 0 ? blocks : 1;
    const INT4 rows = k + 3 + f + 2 * k + k * (k - 1) / 2;
    std::vector<double> out(mSizeIndex(rows), 0.0);
    out[0] = k;
    out[1] = blocks;
    out[2] = blocks > 0 ? blockColumn : 0;
    for (INT4 i = 0; i < k; ++i)
        out[mSizeIndex(3 + i)] = factorColumns[mSizeIndex(i)];
    const auto set = [&](INT4 row, double v) {
        if (row >= 1 && row <= rows)
            out[mSizeIndex(row - 1)] = v;
    };
    for (std::size_t c = 0; c < types.size(); ++c) {
        const INT4 t = types[c];
        const std::vector<INT4>& m = monomials[c];
        const double v = coefficients[c];
        if (t == RS_LEAD)
            set(k + 4 + static_cast<INT4>(c), v);
        else if (t == RS_LINEAR)
            set(k + 4 + f + m[0], v);
        else if (t == RS_SQUARE)
            set(2 * k + 4 + f + m[0], v);
        else if (t == RS_INTERACTION && m.size() >= 2) {
            const INT4 i = std::min(m[0], m[1]), j = std::max(m[0], m[1]);
            const INT4 q = (k - 1) * i + j - i * (i + 1) / 2;
            set(3 * k + 3 + f + q, v);
        }
    }
    return out;
}

void CmRSRegress::mStoreQuadraticModels(const RsFitResult& fit) {
    std::vector<INT4> factors;
    for (const CmVariable* v : m_vpcmFactors)
        factors.push_back(numberOf(v));
    for (std::size_t r = 0; r < m_vpcmQuadratic.size() && r < fit.coef.size(); ++r) {
        CmVariable* column = m_vpcmQuadratic[r];
        if (!column)
            continue;
        const std::vector<double> values = mQuadraticColumn(factors, m_i4Blocks, numberOf(m_pcmBlocks),
                                                            m_vi4Types, m_vvMonomials, fit.coef[r]);
        const INT4 n = static_cast<INT4>(values.size());
        column->cmVarData.mAllocate(NUMERIC_DATA, n, 1, 0, false);
        column->cmVarData.mSetNumericVector(n, 1, values, false);
    }
}

void CmRSRegress::mStoreDesignMatrix() {
    CDLRSModelCommand& model = *m_pModel;
    const INT4 n = model.mGetFitRowCount();
    std::vector<INT4> kept;
    for (std::size_t c = 0; c < m_vi4Types.size(); ++c)
        if (m_vi4Types[c] != RS_DROPPED)
            kept.push_back(static_cast<INT4>(c));
    const INT4 columns = static_cast<INT4>(kept.size());
    std::vector<double> cells(mSizeIndex(n) * mSizeIndex(columns), kMissingValue);
    std::vector<double> y, x;
    for (INT4 r = 1; r <= n; ++r) {
        if (!model.mGetDesignRow(0, r, y, x))
            continue;
        for (INT4 k = 0; k < columns; ++k)
            if (mSizeIndex(kept[mSizeIndex(k)]) < x.size())
                cells[mSizeIndex(k) * mSizeIndex(n) + mSizeIndex(r - 1)] = x[mSizeIndex(kept[mSizeIndex(k)])];
    }
    m_pcmXMatrix->cmVarData.mAllocate(NUMERIC_DATA, n, columns, 0, false);
    m_pcmXMatrix->cmVarData.mSetNumericVector(n, columns, cells, false);
}

// ---- entries ----

bool mExecRSRegress(CDLCommandBase* command) {
    CmRSRegress object;
    const bool read = object.mReadSubcommands(command);
    if (!read)
        return read;
    return object.mRun();
}

bool mCheckFactorLevel(CDLCommandBase* subcommand, CDLCommandBase* command) {
    const auto* levels = dynamic_cast<const CDLKSXCommand*>(subcommand);
    const auto* model = dynamic_cast<const CDLModel*>(command);
    if (!levels || !model)
        return true;
    std::vector<double> values;
    for (std::size_t i = 0; i < levels->m_vInputArgs.size(); ++i) {
        const CDLCommandArg& arg = levels->m_vInputArgs[i];
        if (arg.mGetKind() == CDL_ARG_COLUMN) {
            for (double v : valuesOf(arg.m_pcmWorksheetVar))
                values.push_back(v);
        } else {
            values.push_back(levels->mGetInputArgValue(static_cast<INT4>(i)));
        }
    }
    const std::size_t f = factorsOf(*model).size();
    if (values.size() != 2 * f) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_RS_LEVELS_COUNT, MSG_TO_SESSION, ERROR_MSG, {});
        return false;
    }
    for (std::size_t i = 0; i < f; ++i)
        if (!(values[2 * i] < values[2 * i + 1])) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_RS_LOW_NOT_BELOW_HIGH, MSG_TO_SESSION, ERROR_MSG,
                                    {});
            return false;
        }
    return true;
}

void mRegisterRSRegressDefinitionChecks() {
    mRegisterCDLCallback("mCheckFactorLevel", &mCheckFactorLevel);
}

namespace {
RsResultSinkMaker g_rsSinkMaker = nullptr;
}

void mSetRsResultSinkMaker(RsResultSinkMaker maker) {
    g_rsSinkMaker = maker;
}

std::unique_ptr<RsResultSink> mMakeRsResultSink() {
    return g_rsSinkMaker ? g_rsSinkMaker() : nullptr;
}
