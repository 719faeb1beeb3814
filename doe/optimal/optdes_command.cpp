#include "doe/optimal/optdes_command.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_optdes_callbacks.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "command/command_feed.h"
#include "command/command_help.h"
#include "command/session_loop.h"
#include "doe/core/design_matrix.h"
#include "doe/mixture/mixture_regression.h"
#include "doe/optimal/optdes_engine.h"
#include "doe/optimal/optimal_design_store.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/random.h"
#include "session/output_functions.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/output_variables.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

INT4 numberOf(const CmVariable* v) {
    return v ? v->cmVarId.mGetNumber() : 0;
}

bool sameColumn(const CmVariable* a, const CmVariable* b) {
    return a && b && numberOf(a) == numberOf(b);
}

void line(const std::string& text) {
    mPutCString(text);
    mPutLine();
}

// A cell as the engine sees it: the missing value for a blank text cell or a missing number.
bool missingAt(const CmVariable* v, INT4 row) {
    if (!v || row > v->cmVarData.mGetRowCt())
        return true;
    if (v->cmVarData.mHasText()) {
        CmString text;
        v->cmVarData.mGetTextString(row, 1, text);
        return text.str().find_first_not_of(' ') == std::string::npos;
    }
    return v->cmVarData.mIsMissing(row, 1);
}

double valueAt(const CmVariable* v, INT4 row) {
    return v && row <= v->cmVarData.mGetRowCt() ? v->cmVarData.mGetNumeric(row, 1) : kMissingValue;
}

std::string textAt(const CmVariable* v, INT4 row) {
    CmString text;
    if (v)
        v->cmVarData.mGetTextString(row, 1, text);
    return text.str();
}

// The distinct values of a column over the usable rows, in ascending order (texts by their
// order as text).
struct Levels {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool text = false;
    INT4 position(const CmVariable* v, INT4 row) const {
        if (text) {
            const auto it = std::find(texts.begin(), texts.end(), textAt(v, row));
            return it == texts.end() ? 0 : static_cast<INT4>(it - texts.begin()) + 1;
        }
        const auto it = std::find(numbers.begin(), numbers.end(), valueAt(v, row));
        return it == numbers.end() ? 0 : static_cast<INT4>(it - numbers.begin()) + 1;
    }
    INT4 count() const { return static_cast<INT4>(text ? texts.size() : numbers.size()); }
};

Levels levelsOf(const CmVariable* v, const std::vector<char>& usable) {
    Levels l;
    l.text = v && v->cmVarData.mHasText();
    for (INT4 r = 1; r <= static_cast<INT4>(usable.size()); ++r) {
        if (!usable[mSizeIndex(r - 1)])
            continue;
        if (l.text) {
            const std::string t = textAt(v, r);
            if (std::find(l.texts.begin(), l.texts.end(), t) == l.texts.end())
                l.texts.push_back(t);
        } else {
            const double x = valueAt(v, r);
            if (std::find(l.numbers.begin(), l.numbers.end(), x) == l.numbers.end())
                l.numbers.push_back(x);
        }
    }
    std::sort(l.numbers.begin(), l.numbers.end());
    std::sort(l.texts.begin(), l.texts.end());
    return l;
}

char letter(INT4 i) {
    return i == 20 ? 'U' : static_cast<char>(64 + i);
}

// The factors of a model: its fixed factors, else the crossed columns of its terms in order.
std::vector<CmVariable*> factorsOf(const CDLModel& model) {
    if (!model.m_vpcmFixedFactorCols.empty())
        return model.m_vpcmFixedFactorCols;
    std::vector<CmVariable*> factors;
    for (const CmModelTerm* term : model.m_vpModelTerms)
        for (CmVariable* c : term->m_vpCrossed)
            if (std::none_of(factors.begin(), factors.end(),
                             [c](const CmVariable* f) { return sameColumn(f, c); }))
                factors.push_back(c);
    return factors;
}

// The components of a mixture model (the columns of its linear terms, in order) and its terms in
// the engine's codes (components numbered from 1, process variables as a digit mask, the amount
// as its power).
bool mixtureModel(const CDLModel& model, const std::vector<CmVariable*>& process,
                  std::vector<CmVariable*>& components, std::vector<MixTerm>& terms) {
    std::vector<INT4> processColumns;
    for (const CmVariable* v : process)
        processColumns.push_back(numberOf(v));
    INT4 termCount = 0, componentCount = 0, componentArea = 0;
    std::vector<INT4> areas;
    if (!model.mExportTermTable(processColumns, termCount, areas, componentCount, componentArea) ||
        areas.size() != 5)
        return false;
    components.clear();
    terms.clear();
    for (INT4 i = 0; i < componentCount; ++i) {
        const INT4 number = g_CellStore.integer(componentArea + i);
        CmVariable* column = nullptr;
        for (const CmModelTerm* term : model.m_vpModelTerms)
            for (CmVariable* v : term->m_vpCrossed)
                if (!column && numberOf(v) == number)
                    column = v;
        if (!column)
            return false;
        components.push_back(column);
    }
    for (INT4 t = 0; t < termCount; ++t) {
        MixTerm term{};
        for (std::size_t k = 0; k < 5; ++k)
            term[k] = g_CellStore.integer(areas[k] + t);
        terms.push_back(term);
    }
    return true;
}

void putFixed(double x, INT4 w, INT4 d) {
    mFPutData(x, w, d);
}

// A design statistic with 5 significant digits in 12 columns. The general form shows at most 9
// decimals, so a tiny nonzero determinant would print as 0.000000000 and read as a singular
// design: a nonzero value whose digits the fixed form cannot show gets the exponent form.
void putDecimal(double x) {
    if (x != 0.0 && x != kMissingValue && std::isfinite(x)) {
        INT4 integerDigits = 1, decimals = 0;
        mFormatNumber(x, 5, &integerDigits, &decimals);
        if (decimals > 9) {
            mEPutData(x, 12, 5);
            return;
        }
    }
    mGPutData(x, 12, 5);
}

// Copies the chosen rows of each source column into its target column.
void storeColumns(const std::vector<CmVariable*>& sources, const std::vector<CmVariable*>& targets,
                  const std::vector<INT4>& list) {
    const INT4 n = static_cast<INT4>(list.size());
    for (std::size_t k = 0; k < sources.size() && k < targets.size(); ++k) {
        const CmVariable* source = sources[k];
        CmVariable* target = targets[k];
        if (!source || !target) {
            mPutInternalError("OPTDES", "327000");
            return;
        }
        if (source->cmVarData.mHasText()) {
            std::vector<CmString> values;
            for (INT4 row : list) {
                CmString t;
                source->cmVarData.mGetTextString(row + 1, 1, t);
                values.push_back(t);
            }
            const INT4 width = source->cmVarData.mGetTextWidth();
            target->cmVarData.mAllocate(TEXT_DATA, n, 1, width, false);
            target->cmVarData.mSetTextValues(n, 1, values.data(), width, false);
        } else {
            std::vector<double> values;
            for (INT4 row : list)
                values.push_back(valueAt(source, row + 1));
            target->cmVarData.mAllocate(NUMERIC_DATA, n, 1, 0, false);
            target->cmVarData.mSetNumericVector(n, 1, values, false);
        }
    }
}

// The state of one run.
struct Run {
    const CmOptimalDesign& c;
    bool candidateForm = false;
    INT4 modelKind = 0; // 1 mixture, 2 response surface
    std::vector<CmVariable*> variables;
    std::vector<CmVariable*> process;
    INT4 rows = 0, excluded = 0, initialSize = 0, evaluateSize = 0;
    INT4 points = 0;
    std::vector<char> usable;
    std::vector<double> augment, evaluate;
    Levels blocks;
    std::vector<Levels> processLevels;
    double amountMean = 0.0;
    std::vector<MixTerm> mixTerms; // a mixture model's terms, components numbered from 1

    explicit Run(const CmOptimalDesign& command) : c(command) {}

    bool error(const std::string& text) {
        mPutErrorLine(text);
        return false;
    }

    bool checkRows() {
        rows = variables.empty() || !variables.front() ? 0 : variables.front()->cmVarData.mGetRowCt();
        usable.assign(mSizeIndex(rows), 1);
        const auto indicator = [&](INT4 given, CmVariable* column) {
            std::vector<double> v;
            if (given == -1)
                v.assign(mSizeIndex(rows), 1.0);
            else if (given > 0)
                for (INT4 r = 1; r <= rows; ++r)
                    v.push_back(valueAt(column, r));
            return v;
        };
        augment = indicator(c.i4Augment, c.pAugment);
        evaluate = indicator(c.i4Evaluate, c.pEvaluate);
        for (INT4 r = 1; r <= rows; ++r) {
            bool out = false;
            for (const CmVariable* v : variables)
                out = out || missingAt(v, r);
            for (const CmVariable* v : process)
                out = out || missingAt(v, r);
            if (c.pAmount)
                out = out || missingAt(c.pAmount, r);
            if (c.pBlock)
                out = out || missingAt(c.pBlock, r);
            const std::vector<double>& ind = !augment.empty() ? augment : evaluate;
            if (!ind.empty())
                out = out || ind[mSizeIndex(r - 1)] == kMissingValue;
            if (out) {
                usable[mSizeIndex(r - 1)] = 0;
                ++excluded;
                continue;
            }
            if (!augment.empty())
                initialSize += std::abs(static_cast<INT4>(std::lround(augment[mSizeIndex(r - 1)])));
            else if (!evaluate.empty())
                evaluateSize += static_cast<INT4>(std::lround(evaluate[mSizeIndex(r - 1)]));
        }
        if (rows - excluded < 2)
            return error("Less than 2 rows without missing values.");
        const INT4 terms =
            c.pSurfaceModel ? c.pSurfaceModel->mGetNumTerms() : static_cast<INT4>(mixTerms.size());
        if (augment.empty() && !evaluate.empty()) {
            if (points >= 1 && points != evaluateSize)
                return error("Number of optimal points does not match evaluate column.");
            if (evaluateSize == 0)
                return error("No rows specified in evaluate column.");
            if (evaluateSize < terms)
                return error("Number of optimal points is smaller than number of terms.");
            points = evaluateSize;
        }
        if (!augment.empty()) {
            if (initialSize == 0)
                return error("No rows specified in augment column.");
            if (points == 0) {
                if (initialSize < terms)
                    return error("Number of optimal points is smaller than number of terms.");
                points = initialSize;
            } else if (points < initialSize) {
                return error("Cannot decrease number of points in a specified design.");
            } else if (candidateForm && points == initialSize) {
                return error("Number of optimal runs must be larger than number of runs in initial design.");
            }
        }
        if (modelKind == 0) {
            bool first = true;
            double reference = 0;
            modelKind = 1;
            for (INT4 r = 1; r <= rows; ++r) {
                if (!usable[mSizeIndex(r - 1)])
                    continue;
                double sum = 0;
                for (const CmVariable* v : variables)
                    sum += valueAt(v, r);
                if (first) {
                    reference = sum;
                    first = false;
                } else if (std::fabs(sum - reference) > std::fabs(sum) * 1e-12) {
                    modelKind = 2;
                }
            }
        }
        return true;
    }

    // Coordinates of the candidate rows for the distance selection.
    std::vector<double> coordinates(INT4 q) {
        std::vector<double> out(mSizeIndex(rows) * mSizeIndex(q), 0.0);
        double total = 0;
        std::vector<double> lower(variables.size(), 1.001e18);
        if (modelKind == 1) {
            bool first = true;
            for (INT4 r = 1; r <= rows && first; ++r)
                if (usable[mSizeIndex(r - 1)]) {
                    for (const CmVariable* v : variables)
                        total += valueAt(v, r);
                    first = false;
                }
            for (INT4 r = 1; r <= rows; ++r) {
                if (!usable[mSizeIndex(r - 1)])
                    continue;
                const double T = c.pAmount ? valueAt(c.pAmount, r) : total;
                for (std::size_t k = 0; k < variables.size(); ++k)
                    lower[k] = std::min(lower[k], valueAt(variables[k], r) / T);
            }
        }
        double lowerSum = 0;
        for (double l : lower)
            lowerSum += modelKind == 1 ? l : 0.0;
        for (INT4 r = 1; r <= rows; ++r) {
            if (!usable[mSizeIndex(r - 1)])
                continue;
            double* x = out.data() + mSizeIndex(r - 1) * mSizeIndex(q);
            INT4 k = 0;
            for (std::size_t v = 0; v < variables.size(); ++v, ++k) {
                double value = valueAt(variables[v], r);
                if (modelKind == 1) {
                    const double T = c.pAmount ? valueAt(c.pAmount, r) : total;
                    value /= T;
                    if (c.bPseudo)
                        value = (value - lower[v]) / (1.0 - lowerSum);
                }
                x[k] = value;
            }
            if (c.pAmount) {
                x[k++] = valueAt(c.pAmount, r) - amountMean;
            } else {
                for (std::size_t i = 0; i < process.size(); ++i) {
                    const INT4 position = processLevels[i].position(process[i], r);
                    if (position != 1 && position != 2)
                        mPutInternalError("OPTDES", "105900");
                    x[k++] = position == 1 ? -1.0 : 1.0;
                }
            }
        }
        return out;
    }

    void printSelectedRows(const std::vector<INT4>& list) {
        line("Row number of selected design points:");
        // Fields of five characters, fifteen to a line; wider ones when the rows run to five
        // digits or more, so that a blank always parts two numbers, as many as fit the line.
        INT4 largest = 0;
        for (INT4 row : list)
            largest = std::max(largest, row + 1);
        const INT4 width = std::max<INT4>(5, static_cast<INT4>(std::to_string(largest).size()) + 1);
        const INT4 perLine = std::max<INT4>(1, 75 / width);
        INT4 onLine = 0;
        for (INT4 row : list) {
            mPutInteger(row + 1, width);
            if (++onLine == perLine) {
                mPutLine();
                onLine = 0;
            }
        }
        if (onLine > 0)
            mPutLine();
        mPutLine();
    }

    void printCounts() { line("Number of candidate design points: " + std::to_string(rows - excluded)); }

    void printDistanceSummary(const DistanceResult& d) {
        if (modelKind == 1) {
            line(augment.empty() ? "Mixture design selected using distance-based optimality"
                                 : "Mixture design augmented using distance-based optimality");
            line(c.bPseudo ? "(parameters calculated for pseudocomponents)"
                           : "(parameters calculated for component proportions)");
        } else {
            line(augment.empty() ? "Response surface design selected using distance-based optimality"
                                 : "Response surface design augmented using distance-based optimality");
        }
        mPutLine();
        printCounts();
        if (!augment.empty())
            line("Number of design points to augment: " + std::to_string(initialSize));
        line("Number of design points in optimal design: " + std::to_string(points));
        if (modelKind == 2) {
            line("Number of factors: " + std::to_string(variables.size()));
        } else {
            line("Number of components: " + std::to_string(variables.size()));
            if (!process.empty())
                line("Number of process variables: " + std::to_string(process.size()));
            else if (c.pAmount)
                line("Number of mixture amount variable: 1");
        }
        mPutLine();
        printSelectedRows(d.list);
        INT4 i1 = 0, d1 = 0, i2 = 0, d2 = 0;
        mFormatNumber(d.smallest, 5, &i1, &d1);
        mFormatNumber(d.largest, 5, &i2, &d2);
        const INT4 dec = std::max(d1, d2), w = std::max(i1, i2) + dec + 1;
        mPutCString("Smallest distance between optimal points: ");
        putFixed(d.smallest, w, dec);
        mPutLine();
        mPutCString("Largest distance between optimal points:  ");
        putFixed(d.largest, w, dec);
        mPutLine();
        mPutLine();
    }

    // A mixture term as its letters: 1/A inverse, A(-)B and A(-)2B differences, "*" and the
    // process variables X1.. or the amount T, TT.
    std::string mixTermCode(const MixTerm& t) const {
        std::string code;
        if (t[0] > 0)
            code += letter(t[0]);
        else if (t[0] < 0)
            code += std::string("1/") + letter(-t[0]);
        if (t[1] > 0)
            code += letter(t[1]);
        if (t[2] > 0)
            code += letter(t[2]);
        if (t[3] > 0)
            code += letter(t[3]);
        else if (t[3] == -1)
            code += "(-)";
        else if (t[3] == -2)
            code += "(-)2";
        if (t[4] > 0) {
            if (t[0] != 0)
                code += "*";
            if (!c.pAmount) {
                INT4 mask = t[4];
                for (INT4 d = 1; d <= 7 && mask > 0; ++d, mask /= 10)
                    if (mask % 10 == 1)
                        code += "X" + std::to_string(d);
            } else {
                code += t[4] == 2 ? "TT" : "T";
            }
        }
        return code;
    }

    void printModelTerms() {
        line("Model terms");
        mPutLine();
        INT4 width = 0;
        if (c.pBlock) {
            mPutCString("Block  ");
            width += 7;
        }
        std::vector<std::string> codes;
        if (modelKind == 1) {
            for (const MixTerm& t : mixTerms)
                codes.push_back(mixTermCode(t));
        } else {
            for (const CmModelTerm* term : c.pSurfaceModel->m_vpModelTerms) {
                std::string code;
                for (const CmVariable* col : term->m_vpCrossed) {
                    const auto it = std::find_if(variables.begin(), variables.end(),
                                                 [col](const CmVariable* v) { return sameColumn(v, col); });
                    code += letter(static_cast<INT4>(it - variables.begin()) + 1);
                }
                codes.push_back(code);
            }
        }
        for (const std::string& code : codes) {
            mPutCString(code + "  ");
            width += static_cast<INT4>(code.size()) + 2;
            if (width > 69) {
                mPutLine();
                width = 0;
            }
        }
        if (width > 0)
            mPutLine();
        mPutLine();
    }

    void printDOptimalSummary(const DOptSettings& s, const DOptResult& result) {
        const bool eval = augment.empty() && !evaluate.empty();
        const std::string what = modelKind == 1 ? "Mixture" : "Response surface";
        if (eval)
            line(modelKind == 1 ? "Evaluation of Specified Mixture Design"
                                : "Evaluation of Specified Response Surface Design");
        else if (!augment.empty())
            line(what + " design augmented according to D-optimality");
        else
            line(what + " design selected according to D-optimality");
        if (modelKind == 1)
            line(c.bPseudo ? "(parameters calculated for pseudocomponents)"
                           : "(parameters calculated for component proportions)");
        mPutLine();
        if (!eval)
            printCounts();
        if (!augment.empty())
            line("Number of design points to augment/improve: " + std::to_string(initialSize));
        line("Number of design points in optimal design: " + std::to_string(points));
        mPutLine();
        printModelTerms();
        if (s.randomPercent > 0) {
            mPutInteger(s.randomPercent, 3);
            line("% of the points in initial design are generated randomly");
            if (s.randomPercent < 100)
                line("Remaining points added to initial design by Sequential method");
            mPutLine();
        } else if (s.sequential) {
            line(augment.empty() ? "Initial design generated by Sequential method"
                                 : "Initial design augmented by Sequential method");
            mPutLine();
        }
        if (s.fedorov) {
            line("Initial design improved by Fedorov method");
            mPutLine();
        } else if (s.exchange > 0) {
            line("Initial design improved by Exchange method");
            line("Number of design points exchanged is " + std::to_string(s.exchange));
            mPutLine();
        } else if (!eval) {
            line("Did not request improvement of initial design");
            mPutLine();
        }
        const INT4 trials = static_cast<INT4>(result.trials.size());
        for (INT4 t = 0; t < trials; ++t) {
            if (c.i4Brief == 1 && t != result.best)
                continue;
            const DOptTrial& trial = result.trials[mSizeIndex(t)];
            if (eval)
                line("Specified Design");
            else if (c.i4Brief == 1 || trials == 1)
                line("Optimal Design");
            else
                line("Trial " + std::to_string(t + 1) + (t == result.best ? "  =  Optimal Design" : ""));
            mPutLine();
            printSelectedRows(trial.list);
            mPutCString("   Condition number:                        ");
            putDecimal(trial.condition);
            mPutLine();
            mPutCString("   D-optimality (determinant of XTX):       ");
            putDecimal(trial.logDet < 700 ? std::exp(trial.logDet) : kMissingValue);
            mPutLine();
            mPutCString("   A-optimality (trace of inv(XTX)):        ");
            putDecimal(trial.trace);
            mPutLine();
            mPutCString("   G-optimality (avg leverage/max leverage):");
            putFixed(trial.maxLeverage > 0 ? trial.avgLeverage / trial.maxLeverage : kMissingValue, 12, 4);
            mPutLine();
            mPutCString("   V-optimality (average leverage):         ");
            putFixed(trial.avgLeverage, 12, 4);
            mPutLine();
            mPutCString("   Maximum leverage:                        ");
            putFixed(trial.maxLeverage, 12, 4);
            mPutLine();
            mPutLine();
        }
        mPutLine();
    }

    void printDataMatrix(const std::vector<INT4>& list) {
        line("Data Matrix");
        mPutLine();
        struct Col {
            INT4 kind; // 0 block, 1 variable, 2 process, 3 amount
            INT4 index;
        };
        std::vector<Col> cols;
        if (c.pBlock)
            cols.push_back({0, 0});
        for (INT4 i = 0; i < static_cast<INT4>(variables.size()); ++i)
            cols.push_back({1, i});
        for (INT4 i = 0; i < static_cast<INT4>(process.size()); ++i)
            cols.push_back({2, i});
        if (c.pAmount)
            cols.push_back({3, 0});
        const auto decimalsOver = [&](const std::vector<const CmVariable*>& columns) {
            double lo = 1e300, hi = -1e300;
            for (const CmVariable* v : columns)
                for (INT4 r = 1; r <= rows; ++r) {
                    const double x = valueAt(v, r);
                    if (x == kMissingValue)
                        continue;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            if (lo > hi)
                return 0;
            INT4 i1 = 0, d1 = 0, i2 = 0, d2 = 0;
            mFormatNumber(hi, 6, &i1, &d1);
            mFormatNumber(lo, 4, &i2, &d2);
            return std::min({d1, d2, 4});
        };
        const INT4 varDecimals =
            decimalsOver(std::vector<const CmVariable*>(variables.begin(), variables.end()));
        const INT4 amountDecimals = c.pAmount ? decimalsOver({c.pAmount}) : 0;
        for (std::size_t g = 0; g < cols.size(); g += 7) {
            const std::size_t end = std::min(cols.size(), g + 7);
            mPutCString("   Run");
            for (std::size_t k = g; k < end; ++k) {
                const Col& col = cols[k];
                if (col.kind == 0)
                    mPutCString("       Block");
                else if (col.kind == 1)
                    mPutCString(std::string(11, ' ') + letter(col.index + 1));
                else if (col.kind == 2)
                    mPutCString("          X" + std::to_string(col.index + 1));
                else
                    mPutCString("      Amount");
            }
            mPutLine();
            for (INT4 row : list) {
                mPutInteger(row + 1, 6);
                for (std::size_t k = g; k < end; ++k) {
                    const Col& col = cols[k];
                    if (col.kind == 0) {
                        mPutInteger(blocks.position(c.pBlock, row + 1), 12);
                    } else if (col.kind == 1) {
                        mPutCString(" ");
                        putFixed(valueAt(variables[mSizeIndex(col.index)], row + 1), 11, varDecimals);
                    } else if (col.kind == 2) {
                        const INT4 position = processLevels[mSizeIndex(col.index)].position(
                            process[mSizeIndex(col.index)], row + 1);
                        if (position != 1 && position != 2)
                            mPutInternalError("OPTDES", "318900");
                        mPutInteger(position == 1 ? -1 : 1, 12);
                    } else {
                        mPutCString(" ");
                        putFixed(valueAt(c.pAmount, row + 1), 11, amountDecimals);
                    }
                }
                mPutLine();
            }
            mPutLine();
        }
    }
};

// The model rows of a mixture model's usable candidate rows: the effect-coded blocks, then the
// terms in proportions or pseudocomponents with their process-variable or amount factors.
bool mixtureRows(const Run& run, MixRegFit& fit, DOptCandidates& cand) {
    const CmOptimalDesign& c = run.c;
    MixRegData d;
    for (const CmVariable* v : run.variables) {
        std::vector<double> values;
        for (INT4 r = 1; r <= run.rows; ++r)
            values.push_back(valueAt(v, r));
        d.components.push_back(values);
    }
    if (c.pAmount) {
        for (INT4 r = 1; r <= run.rows; ++r)
            d.amount.push_back(valueAt(c.pAmount, r));
    } else {
        for (std::size_t i = 0; i < run.process.size(); ++i) {
            std::vector<double> coded;
            for (INT4 r = 1; r <= run.rows; ++r) {
                const INT4 position = run.processLevels[i].position(run.process[i], r);
                coded.push_back(position == 1 ? -1.0 : position == 2 ? 1.0 : kMissingValue);
            }
            d.processCoded.push_back(coded);
        }
    }
    if (c.pBlock) {
        d.blockCount = run.blocks.count();
        for (INT4 r = 1; r <= run.rows; ++r)
            d.blockLevel.push_back(run.blocks.position(c.pBlock, r));
    }
    fit.meanAmount = run.amountMean;
    const INT4 units = c.bPseudo ? 2 : 1;
    std::vector<double> row;
    for (INT4 r = 0; r < run.rows; ++r) {
        if (!run.usable[mSizeIndex(r)])
            continue;
        if (!mMixDesignRow(d, fit, r, units, run.mixTerms, row))
            return false;
        if (static_cast<INT4>(row.size()) != cand.p) {
            mPutInternalError("OPTDES", "024500");
            return false;
        }
        std::copy(row.begin(), row.end(),
                  cand.F.begin() + static_cast<std::ptrdiff_t>(mSizeIndex(r) * mSizeIndex(cand.p)));
    }
    return true;
}

} // namespace

bool CmOptimalDesign::mReadSubcommands(CDLKSXCommand& command) {
    std::vector<BriefRequest> briefs;
    for (const auto& sub : command.mGetSubcommands()) {
        const auto* k = dynamic_cast<const CDLKSXCommand*>(sub.get());
        if (k && sub->mGetName().str() == "BRIEF")
            briefs.push_back({"BRIEF", k->mGetInputArgInt(0)});
    }
    CmBriefSubcommand brief;
    if (!brief.mProcess(briefs))
        return false;
    i4Brief = brief.mGetLevel();
    i4Points = command.mGetInputArgInt(0);
    if (command.m_vInputArgs.size() > 1)
        command.mGetInputColumnsFrom(1, vpCandidates);
    for (const auto& sub : command.mGetSubcommands()) {
        const std::string name = sub->mGetName().str();
        const auto* k = dynamic_cast<const CDLKSXCommand*>(sub.get());
        if (name == "MIXMODEL") {
            pMixModel = dynamic_cast<CDLModel*>(sub.get());
            i4Kind = 2;
        } else if (name == "RESMODEL") {
            pSurfaceModel = dynamic_cast<CDLModel*>(sub.get());
            i4Kind = 3;
        } else if (name == "CARRY") {
            const auto* carry = dynamic_cast<const CDLStackUnstack*>(sub.get());
            if (carry && !carry->m_vpSrcGroups.empty() && !carry->m_vpDstGroups.empty()) {
                const CDLParenGroup& src = *carry->m_vpSrcGroups.front();
                const CDLParenGroup& dst = *carry->m_vpDstGroups.front();
                for (INT4 i = 0; i < src.mGetSize(); ++i)
                    vpCarrySources.push_back(src.mGetVariable(i));
                for (INT4 i = 0; i < dst.mGetSize(); ++i)
                    vpCarryTargets.push_back(dst.mGetVariable(i));
            }
        } else if (!k) {
            continue;
        } else if (name == "BLOCK") {
            pBlock = k->mGetInputColumn(0);
        } else if (name == "AUGMENT" || name == "EVALUATE") {
            CmVariable* column = k->m_vInputArgs.empty() ? nullptr : k->mGetInputColumn(0);
            (name == "AUGMENT" ? i4Augment : i4Evaluate) = column ? numberOf(column) : -1;
            (name == "AUGMENT" ? pAugment : pEvaluate) = column;
        } else if (name == "PROCESS") {
            k->mGetInputColumnsFrom(0, vpProcess);
        } else if (name == "AMOUNT") {
            pAmount = k->mGetInputColumn(0);
        } else if (name == "XMATRIX") {
            k->mGetOutputColumnsFrom(0, vpDesignOutput);
        } else if (name == "PSEUDO") {
            bPseudo = true;
        } else if (name == "GENERATE") {
            std::vector<double> values;
            k->mGetInputArgValuesFrom(0, values);
            if (!values.empty())
                i4GeneratePercent = static_cast<INT4>(values[0]);
            if (values.size() >= 2)
                i4GenerateTrials = static_cast<INT4>(values[1]);
            if (values.size() == 3)
                dGenerateSeed = values[2];
        } else if (name == "SEQUENTIAL") {
            bSequential = true;
        } else if (name == "EXCHANGE") {
            i4Exchange = k->mGetInputArgInt(0);
        } else if (name == "FEDOROV") {
            bFedorov = true;
        } else if (name == "INDICATOR") {
            pIndicator = k->mGetOutputColumn(0);
        }
    }
    const CDLModel* model = pSurfaceModel ? pSurfaceModel : pMixModel;
    if (!vpDesignOutput.empty()) {
        INT4 expected = static_cast<INT4>(vpCandidates.size());
        if (i4Kind != 1) {
            std::vector<CmVariable*> components;
            std::vector<MixTerm> terms;
            if (pMixModel)
                mixtureModel(*pMixModel, vpProcess, components, terms);
            const std::size_t factors = pMixModel ? components.size() : model ? factorsOf(*model).size() : 0;
            expected = static_cast<INT4>(factors) + (pBlock ? 1 : 0) + (pAmount ? 1 : 0) +
                       static_cast<INT4>(vpProcess.size());
        }
        if (static_cast<INT4>(vpDesignOutput.size()) != expected) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_OPTDES_XMATRIX_COUNT, MSG_TO_SESSION, ERROR_MSG,
                                    {int64_t{expected}});
            return false;
        }
    }
    if (!vpCarrySources.empty()) {
        const CmVariable* first = !vpCandidates.empty()                 ? vpCandidates.front()
                                  : model && !factorsOf(*model).empty() ? factorsOf(*model).front()
                                                                        : nullptr;
        const INT4 length = first ? first->cmVarData.mGetRowCt() : 0;
        if (vpCarrySources.front() && vpCarrySources.front()->cmVarData.mGetRowCt() != length) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_OPTDES_CARRY_ROWS, MSG_TO_SESSION, ERROR_MSG,
                                    {int64_t{length}});
            return false;
        }
        for (const CmVariable* source : vpCarrySources) {
            bool inDesign = std::any_of(vpCandidates.begin(), vpCandidates.end(),
                                        [source](const CmVariable* v) { return sameColumn(v, source); });
            if (model)
                for (const CmModelTerm* term : model->m_vpModelTerms)
                    for (const CmVariable* v : term->m_vpCrossed)
                        inDesign = inDesign || sameColumn(v, source);
            if (inDesign) {
                mQueueMessageArgsUnique(g_MessageCollector, MSG_OPTDES_CARRY_IN_DESIGN, MSG_TO_SESSION,
                                        ERROR_MSG, {});
                return false;
            }
        }
    }
    return true;
}

namespace {

// The run's model kind and the design's variables from the command's form; false after an
// internal error.
bool chooseDesignVariables(const CmOptimalDesign& c, Run& run) {
    run.points = c.i4Points;
    run.candidateForm = c.i4Kind == 1;
    run.process = c.vpProcess;
    if (run.candidateForm) {
        if (c.bPseudo || c.pAmount || !c.vpProcess.empty())
            run.modelKind = 1;
        for (CmVariable* v : c.vpCandidates) {
            if (c.pAmount ? sameColumn(v, c.pAmount)
                          : std::any_of(c.vpProcess.begin(), c.vpProcess.end(),
                                        [v](const CmVariable* p) { return sameColumn(v, p); }))
                continue;
            run.variables.push_back(v);
        }
    } else if (c.i4Kind == 2) {
        run.modelKind = 1;
        if (!mixtureModel(*c.pMixModel, c.vpProcess, run.variables, run.mixTerms)) {
            mPutInternalError("OPTDES", "020700");
            return false;
        }
    } else {
        run.modelKind = 2;
        run.variables = factorsOf(*c.pSurfaceModel);
    }
    return true;
}

// A mixture's total and lower bounds over the usable rows (the components must add up to it),
// and the levels of the blocks, the amounts and the process variables; false after an error.
bool readDesignLevels(const CmOptimalDesign& c, Run& run, MixRegFit& mixFit) {
    if (run.modelKind == 1) {
        std::vector<std::vector<double>> components;
        for (const CmVariable* v : run.variables) {
            std::vector<double> values;
            for (INT4 r = 1; r <= run.rows; ++r)
                values.push_back(valueAt(v, r));
            components.push_back(values);
        }
        std::vector<double> amount;
        if (c.pAmount)
            for (INT4 r = 1; r <= run.rows; ++r)
                amount.push_back(valueAt(c.pAmount, r));
        const std::vector<bool> inFit(run.usable.begin(), run.usable.end());
        if (!mMixTotalsAndLowerBounds(components, amount, inFit, mixFit.total, mixFit.lower, mixFit.sumLower))
            return false;
    }
    if (c.pBlock) {
        run.blocks = levelsOf(c.pBlock, run.usable);
        if (run.blocks.count() < 2 || run.blocks.count() > 64)
            return run.error(mStringText(MSG_BLOCKING_COLUMN_MUST_HAVE_2_64_LEVELS));
    }
    if (c.pAmount) {
        const Levels amounts = levelsOf(c.pAmount, run.usable);
        if (amounts.numbers.size() < 2 || amounts.numbers.size() > 5) {
            mQueueMessage(MSG_AMOUNT_LEVELS, ERROR_MSG);
            return false;
        }
        double sum = 0;
        for (double x : amounts.numbers) {
            if (x <= 0.0)
                return run.error(mStringText(MSG_MIXTURE_AMOUNT_VALUES_MUST_BE_POSITIVE));
            sum += x;
        }
        run.amountMean = sum / static_cast<double>(amounts.numbers.size());
    }
    for (const CmVariable* v : c.vpProcess) {
        run.processLevels.push_back(levelsOf(v, run.usable));
        if (run.processLevels.back().count() != 2) {
            mQueueMessage(MSG_PROCESS_LEVELS, ERROR_MSG);
            return false;
        }
    }
    return true;
}

// The rows of a response surface's candidates: the constant, the blocks' indicators and the
// model's terms.
void surfaceCandidateRows(const CmOptimalDesign& c, const Run& run, INT4 b, DOptCandidates& cand) {
    const INT4 p = cand.p;
    for (INT4 r = 1; r <= run.rows; ++r) {
        if (!run.usable[mSizeIndex(r - 1)])
            continue;
        double* f = cand.F.data() + mSizeIndex(r - 1) * mSizeIndex(p);
        INT4 k = 0;
        f[k++] = 1.0;
        if (b > 0) {
            const INT4 j0 = run.blocks.position(c.pBlock, r);
            for (INT4 j = 1; j <= b - 1; ++j)
                f[k++] = j == j0 ? 1.0 : j0 == b ? -1.0 : 0.0;
        }
        for (const CmModelTerm* term : c.pSurfaceModel->m_vpModelTerms) {
            double v = 1.0;
            for (const CmVariable* col : term->m_vpCrossed)
                v *= valueAt(col, r);
            f[k++] = v;
        }
    }
}

// The D-optimal selection of a mixture or response surface model, with its summary; false after
// an error or the user's break.
bool selectDOptimal(const CmOptimalDesign& c, Run& run, MixRegFit& mixFit, std::vector<INT4>& chosen,
                    std::vector<INT4>& counts) {
    const bool mixture = run.modelKind == 1;
    const INT4 b = c.pBlock ? run.blocks.count() : 0;
    const INT4 p = mixture ? static_cast<INT4>(run.mixTerms.size()) + (b > 0 ? b - 1 : 0)
                           : c.pSurfaceModel->mGetNumTerms() + 1 + (b > 0 ? b - 1 : 0);
    if (run.points < p)
        return run.error(mStringText(MSG_NUMBER_OF_OPTIMAL_POINTS_IS_SMALLER_THAN));
    if (run.rows - run.excluded < p)
        return run.error(mStringText(MSG_NUMBER_OF_CANDIDATE_POINTS_IS_SMALLER));
    DOptCandidates cand;
    cand.rows = run.rows;
    cand.p = p;
    cand.usable = run.usable;
    cand.F.assign(mSizeIndex(run.rows) * mSizeIndex(p), 0.0);
    if (mixture && !mixtureRows(run, mixFit, cand))
        return false;
    if (!mixture)
        surfaceCandidateRows(c, run, b, cand);
    DOptSettings s;
    s.points = run.points;
    s.randomPercent = c.i4GeneratePercent;
    s.trials = c.i4GenerateTrials;
    s.sequential = c.bSequential;
    s.exchange = c.i4Exchange;
    s.fedorov = c.bFedorov;
    s.augment = run.augment;
    s.evaluate = run.evaluate;
    s.mixture = mixture;
    s.components = mixture ? static_cast<INT4>(run.variables.size()) : 0;
    if (c.dGenerateSeed > 0)
        mSetRandomBase(c.dGenerateSeed);
    // The improvement of a large design may take long: the user's break stops it (the
    // session then says that the command was cancelled).
    s.stopRequested = [] {
        mYieldAndCheckBreak();
        return g_bBreakLatched != 0;
    };
    DOptResult result;
    if (!mRunDOptimal(cand, s, result))
        return result.stopped ? false : run.error(result.error);
    mEchoPendingCommand();
    if (c.i4Brief >= 1) {
        if (result.sequentialUsed)
            s.sequential = true;
        run.printDOptimalSummary(s, result);
    }
    chosen = result.trials[mSizeIndex(result.best)].list;
    counts = result.bestCounts;
    return true;
}

// A typed command, or one the Select Optimal Design dialog queued, keeps the design: the
// selected rows go to a new worksheet, which takes the design with them.
void storeDesignInNewWorksheet(const CmOptimalDesign& c, const Run& run, const std::vector<INT4>& chosen,
                               const std::vector<INT4>& counts) {
    std::vector<CmVariable*> sources;
    if (!c.vpDesignOutput.empty()) {
        if (c.pBlock)
            sources.push_back(c.pBlock);
        sources.insert(sources.end(), run.variables.begin(), run.variables.end());
        sources.insert(sources.end(), run.process.begin(), run.process.end());
        if (c.pAmount)
            sources.push_back(c.pAmount);
    }
    sources.insert(sources.end(), c.vpCarrySources.begin(), c.vpCarrySources.end());
    std::vector<INT4> columns;
    for (const CmVariable* v : sources)
        if (v != nullptr &&
            std::find(columns.begin(), columns.end(), v->cmVarId.mGetNumber()) == columns.end())
            columns.push_back(v->cmVarId.mGetNumber());
    std::vector<INT4> rows;
    for (INT4 r : chosen)
        rows.push_back(r + 1);
    // The XMATRIX and CARRY columns of this worksheet stay as they are (their output objects
    // are left uncommitted): only the indicator is written here.
    const INT4 indicator = c.pIndicator ? c.pIndicator->cmVarId.mGetNumber() : 0;
    if (indicator > 0)
        mStoreDesignColumn(indicator, std::vector<double>(counts.begin(), counts.end()));
    INT4 rowCount = static_cast<INT4>(rows.size());
    INT4 columnCount = static_cast<INT4>(columns.size());
    // With an amount column the new design's totals are the distinct amounts selected.
    std::vector<double> totals = {0.0};
    if (c.pAmount)
        for (INT4 r : rows)
            if (const double v = valueAt(c.pAmount, r);
                std::find(totals.begin() + 1, totals.end(), v) == totals.end())
                totals.push_back(v);
    if (totals.size() > 1)
        std::sort(totals.begin() + 1, totals.end());
    totals[0] = static_cast<double>(totals.size() - 1);
    INT4 totalsFlag = totals.size() > 1 ? 1 : 0;
    mStoreOptimalDesign(rowCount, rows.data(), columnCount, columns.data(), totalsFlag, totals.data());
}

// The selection stored: the indicator, and the design (XMATRIX) and CARRY columns, in a new
// worksheet for a typed command, else in this one.
void storeSelectedDesign(const CmOptimalDesign& c, const Run& run, const std::vector<INT4>& chosen,
                         const std::vector<INT4>& counts) {
    if (c.pIndicator) {
        std::vector<double> values(counts.begin(), counts.end());
        const INT4 n = static_cast<INT4>(values.size());
        c.pIndicator->cmVarData.mAllocate(NUMERIC_DATA, n, 1, 0, false);
        c.pIndicator->cmVarData.mSetNumericVector(n, 1, values, false);
    }
    // A command of an exec or macro file writes its XMATRIX and CARRY columns in this worksheet.
    if ((!c.vpDesignOutput.empty() || !c.vpCarrySources.empty()) && mIsInputFromFile() == 0) {
        storeDesignInNewWorksheet(c, run, chosen, counts);
        return;
    }
    if (!c.vpDesignOutput.empty()) {
        std::vector<CmVariable*> sources;
        if (c.pBlock)
            sources.push_back(c.pBlock);
        sources.insert(sources.end(), run.variables.begin(), run.variables.end());
        if (!run.process.empty())
            sources.insert(sources.end(), run.process.begin(), run.process.end());
        else if (c.pAmount)
            sources.push_back(c.pAmount);
        storeColumns(sources, c.vpDesignOutput, chosen);
    }
    if (!c.vpCarrySources.empty())
        storeColumns(c.vpCarrySources, c.vpCarryTargets, chosen);
    // The command layer leaves the outputs of this command uncommitted: the design goes into the
    // columns of the current worksheet here.
    if (c.pIndicator || !c.vpDesignOutput.empty() || !c.vpCarrySources.empty())
        mCommitAllOutputs();
}

} // namespace

bool CmOptimalDesign::mRun(CDLKSXCommand&) {
    if (i4Kind < 1 || i4Kind > 3 || (i4Kind == 2 && !pMixModel) || (i4Kind == 3 && !pSurfaceModel)) {
        mAssert("false", "OptimalDesign", __LINE__);
        return false;
    }
    Run run(*this);
    if (!chooseDesignVariables(*this, run))
        return false;
    if (i4Brief >= 1)
        mImportantOutput();
    if (run.variables.empty()) {
        mPutInternalError("OPTDES", "020700");
        return false;
    }
    if (i4Evaluate == 0 && i4Points == 0 && i4Augment == 0) {
        mPutInternalError("OPTDES", "020900");
        return false;
    }
    if (!run.checkRows())
        return false;
    MixRegFit mixFit;
    if (!readDesignLevels(*this, run, mixFit))
        return false;
    std::vector<INT4> chosen;
    std::vector<INT4> counts;
    if (run.candidateForm) {
        const INT4 q =
            static_cast<INT4>(run.variables.size()) + (pAmount ? 1 : static_cast<INT4>(run.process.size()));
        DistanceResult d;
        if (!mSelectByDistance(run.coordinates(q), q, run.usable, run.augment, run.points, d))
            return run.error(d.error);
        mEchoPendingCommand();
        if (i4Brief >= 1)
            run.printDistanceSummary(d);
        chosen = d.list;
        counts = d.counts;
    } else if (!selectDOptimal(*this, run, mixFit, chosen, counts)) {
        return false;
    }
    if (i4Brief == 3)
        run.printDataMatrix(chosen);
    storeSelectedDesign(*this, run, chosen, counts);
    return true;
}

bool mExecOptDesign(CDLCommandBase* command) {
    auto* k = dynamic_cast<CDLKSXCommand*>(command);
    if (!k)
        return false;
    CmOptimalDesign object;
    if (!object.mReadSubcommands(*k))
        return false;
    object.mRun(*k);
    return true;
}
