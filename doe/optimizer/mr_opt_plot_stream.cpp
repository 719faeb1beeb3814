// The saved form of an optimization plot: the optimizer's problem (responses, goals, factors,
// models, the global solution), the plot's names and line positions and its saved-settings
// list. Little-endian: 32-bit integers, 8-byte doubles, one byte for a flag; texts and vectors
// are counted by a 32-bit integer.
#include "doe/optimizer/mr_opt_plot.h"

#include "doe/optimizer/fact_mr_optimizer.h"
#include "doe/optimizer/mix_mr_opt_plot.h"
#include "doe/optimizer/mr_optimizer.h"
#include "graph/files/opti_plot_streams.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/gfx/gfx.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

class Writer {
public:
    void i32(INT4 v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            out_ += static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    void f64(double v) {
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            out_ += static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    void u8(bool v) { out_ += static_cast<char>(v ? 1 : 0); }
    void text(const std::string& s) {
        i32(static_cast<INT4>(s.size()));
        out_ += s;
    }
    void f64s(const std::vector<double>& v) {
        i32(static_cast<INT4>(v.size()));
        for (double d : v)
            f64(d);
    }
    void i32s(const std::vector<INT4>& v) {
        i32(static_cast<INT4>(v.size()));
        for (INT4 d : v)
            i32(d);
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool atEnd() const { return at_ >= in_.size(); }
    INT4 i32() {
        need(4);
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<uint32_t>(static_cast<unsigned char>(in_[at_ + k])) << (8 * k);
        at_ += 4;
        return static_cast<INT4>(u);
    }
    double f64() {
        need(8);
        uint64_t u = 0;
        for (int k = 0; k < 8; ++k)
            u |= static_cast<uint64_t>(static_cast<unsigned char>(in_[at_ + k])) << (8 * k);
        at_ += 8;
        double v = 0;
        std::memcpy(&v, &u, 8);
        return v;
    }
    bool u8() {
        need(1);
        return in_[at_++] != 0;
    }
    INT4 count(std::size_t unit) {
        const INT4 n = i32();
        if (n < 0 || static_cast<std::size_t>(n) * unit > in_.size() - at_)
            throw std::range_error("bad count");
        return n;
    }
    std::string text() {
        const INT4 n = count(1);
        std::string s = in_.substr(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return s;
    }
    std::vector<double> f64s() {
        std::vector<double> v(static_cast<std::size_t>(count(8)));
        for (double& d : v)
            d = f64();
        return v;
    }
    std::vector<INT4> i32s() {
        std::vector<INT4> v(static_cast<std::size_t>(count(4)));
        for (INT4& d : v)
            d = i32();
        return v;
    }

private:
    void need(std::size_t n) const {
        if (in_.size() - at_ < n || at_ > in_.size())
            throw std::range_error("short plot stream");
    }
    const std::string& in_;
    std::size_t at_ = 0;
};

// A factor record: its size, the type, then the range of a numeric factor or the level texts of
// a text factor.
void writeFactor(Writer& w, const CmFactorLevels& f) {
    if (f.mGetFactorType() == CmFactorLevels::NUMERIC) {
        w.i32(24);
        w.i32(f.mGetFactorType());
        w.f64(f.mGetLow());
        w.f64(f.mGetHigh());
    } else {
        const std::string low = f.mGetLowLabel().str(), high = f.mGetHighLabel().str();
        w.i32(static_cast<INT4>(8 + 4 + low.size() + 4 + high.size()));
        w.i32(f.mGetFactorType());
        w.text(low);
        w.text(high);
    }
}

// A factor record as writeFactor writes it; records written without a size begin with the
// type (0 or 1). Null for a numeric range that is empty.
bool readFactor(Reader& r, std::vector<CmFactorLevels>& out) {
    INT4 type = r.i32();
    if (type != CmFactorLevels::NUMERIC && type != CmFactorLevels::TEXT)
        type = r.i32();
    if (type == CmFactorLevels::TEXT) {
        const std::string low = r.text(), high = r.text();
        out.emplace_back(type, -1.0, 1.0, CmString(low), CmString(high));
        return true;
    }
    const double low = r.f64();
    const double high = r.f64();
    if (type != CmFactorLevels::NUMERIC || !(low < high))
        return false;
    out.emplace_back(type, low, high);
    return true;
}

// A list of names: its count, then each text.
std::vector<std::string> readNames(Reader& r) {
    std::vector<std::string> names;
    for (INT4 i = 0, c = r.count(4); i < c; ++i)
        names.push_back(r.text());
    return names;
}

// The goals of the responses: lower, upper and target values, kinds, weights and importances.
CmMROptimizer::Goals readGoals(Reader& r) {
    CmMROptimizer::Goals goals;
    goals.lower = r.f64s();
    goals.upper = r.f64s();
    goals.target = r.f64s();
    goals.goal = r.i32s();
    goals.weight = r.f64s();
    goals.importance = r.f64s();
    return goals;
}

// True when each of the goals' lists holds the n responses and each kind is 1 to 3.
bool goalsFit(const CmMROptimizer::Goals& goals, INT4 n) {
    const auto sized = [n](std::size_t s) { return s == static_cast<std::size_t>(n); };
    if (!sized(goals.lower.size()) || !sized(goals.upper.size()) || !sized(goals.target.size()) ||
        !sized(goals.goal.size()) || !sized(goals.weight.size()) || !sized(goals.importance.size()))
        return false;
    for (INT4 g : goals.goal)
        if (g < 1 || g > 3)
            return false;
    return true;
}

} // namespace

std::string CmMROptPlot::mWriteState() const {
    const CmMROptimizer& o = *m_pOptimizer;
    // The response-surface and factorial optimizers' problems are kept whole by this form.
    const INT4 kind = o.mGetOptimizerKind();
    if (kind < 0 || kind > 2 || o.m_vvdCoefficients.size() != static_cast<std::size_t>(o.m_i4Responses))
        return {};
    Writer w;
    w.i32(o.m_i4Responses);
    w.i32(o.mGetFactorCount(2));
    w.i32(o.m_i4Coefficients);
    w.f64(o.m_dImportanceSum);
    w.i32(static_cast<INT4>(m_vsFactorLabels.size()));
    for (const std::string& name : m_vsFactorLabels)
        w.text(name);
    w.i32(static_cast<INT4>(m_vsResponseNames.size()));
    for (const std::string& name : m_vsResponseNames)
        w.text(name);
    w.f64s(o.m_vdLower);
    w.f64s(o.m_vdUpper);
    w.f64s(o.m_vdTarget);
    w.i32s(o.m_viGoal);
    w.f64s(o.m_vdWeight);
    w.f64s(o.m_vdImportance);
    w.i32s(o.m_viFactorColumns);
    w.f64s(o.m_vdOptimum);
    w.f64s(m_vdPosition);
    w.i32(o.m_i4Responses);
    for (const auto& c : o.m_vvdCoefficients)
        w.f64s(c);
    w.i32(static_cast<INT4>(o.m_vcmFactorLevels.size()));
    for (const CmFactorLevels& f : o.m_vcmFactorLevels)
        writeFactor(w, f);
    w.u8(m_bSavedSetting);
    w.i32(m_pSettingsList ? m_pSettingsList->mGetCurrentIndex() : 1);
    const auto& entries =
        m_pSettingsList ? m_pSettingsList->mGetEntries() : std::vector<std::vector<double>>{};
    w.i32(static_cast<INT4>(entries.size()));
    for (const auto& e : entries)
        w.f64s(e);
    w.i32(m_i4SessionLine);
    // The options and the best composite seen, so that a reopened plot goes on as it was.
    w.u8(m_bSavePreviousOptimum);
    w.u8(m_bPromptNewOptimum);
    w.f64(m_dBestD);
    // The current setting itself: the line positions give it back only to rounding.
    w.f64s(m_vdX);
    // The optimizer's kind, and what a factorial optimizer adds to the problem: the units shown,
    // the centre-point term, the text factors, the highest order and the covariates held.
    w.i32(kind);
    if (kind == 1) {
        const auto& f = static_cast<const CmFactMROptimizer&>(o);
        w.u8(f.m_bCodedUnits);
        w.u8(f.m_bCenterPoint);
        w.i32(f.m_i4TextFactors);
        w.i32(f.m_i4MaxOrder);
        w.i32(f.m_i4Covariates);
        for (double v : f.m_vdCovariateValues)
            w.f64(v);
        for (std::size_t i = 0; i < static_cast<std::size_t>(f.m_i4Covariates); ++i)
            w.text(i < f.m_vsCovariateNames.size() ? f.m_vsCovariateNames[i] : std::string());
    }
    if (kind == 2) {
        // The mixture optimizer's blend, process variables or amount, terms and constraint rows,
        // the plot's locks and ranges, and the ranges and locks kept with each saved setting.
        const CmMixMROptimizer::PlotState m = static_cast<const CmMixMROptimizer&>(o).mGetPlotState();
        w.u8(m.processVars);
        w.u8(m.amount);
        w.u8(m.pseudo);
        w.u8(m.codedLevels);
        w.i32(m.amountColumn);
        w.i32(m.textProcVars);
        w.i32(0);
        w.f64(m.total);
        w.f64(m.lowerSum);
        w.f64(m.meanAmount);
        w.i32(static_cast<INT4>(m.procVarLevels.size()));
        for (const CmFactorLevels& f : m.procVarLevels)
            writeFactor(w, f);
        w.i32(static_cast<INT4>(m.terms.size()));
        for (const CmIndices& term : m.terms)
            w.i32s(term);
        w.i32s(m.procVarColumns);
        for (const CmDoubles* v : {&m.rhs, &m.lockedValues, &m.currentLow, &m.currentHigh, &m.amounts,
                                   &m.reference, &m.lowerBound})
            w.f64s(*v);
        w.i32(static_cast<INT4>(m.locks.size()));
        for (char c : m.locks)
            w.u8(c != 0);
        w.i32(m.constraintRows);
        w.i32(m.constraintColumns);
        for (double v : m.constraints)
            w.f64(v);
        const auto* list = dynamic_cast<const CmMixOptiSettingsList*>(m_pSettingsList.get());
        const std::vector<std::vector<double>> none;
        const std::vector<std::vector<char>> noLocks;
        for (const auto* records : {list ? &list->mHighs() : &none, list ? &list->mLows() : &none}) {
            w.i32(static_cast<INT4>(records->size()));
            for (const auto& r : *records)
                w.f64s(r);
        }
        const auto& locks = list ? list->mLocks() : noLocks;
        w.i32(static_cast<INT4>(locks.size()));
        for (const auto& r : locks) {
            w.i32(static_cast<INT4>(r.size()));
            for (char c : r)
                w.u8(c != 0);
        }
    }
    return w.take();
}

CmMROptPlot* CmMROptPlot::mReadState(const std::string& bytes) {
    try {
        Reader r(bytes);
        const INT4 n = r.i32();
        const INT4 k = r.i32();
        const INT4 coefficients = r.i32();
        r.f64();
        if (n <= 0 || k <= 0 || coefficients <= 0 || n > 1000 || k > 1000)
            return nullptr;
        Restored state;
        state.factorNames = readNames(r);
        state.responseNames = readNames(r);
        const CmMROptimizer::Goals goals = readGoals(r);
        const std::vector<INT4> columns = r.i32s();
        const std::vector<double> optimum = r.f64s();
        state.positions = r.f64s();
        std::vector<std::vector<double>> models;
        for (INT4 i = 0, c = r.count(4); i < c; ++i)
            models.push_back(r.f64s());
        std::vector<CmFactorLevels> factors;
        for (INT4 i = 0, c = r.count(12); i < c; ++i)
            if (!readFactor(r, factors))
                return nullptr;
        if (!goalsFit(goals, n) || models.size() != static_cast<std::size_t>(n) ||
            factors.size() != static_cast<std::size_t>(k) || optimum.size() < static_cast<std::size_t>(k))
            return nullptr;
        for (const auto& m : models)
            if (m.size() != static_cast<std::size_t>(coefficients))
                return nullptr;
        bool saved = false;
        INT4 line = -1;
        if (!r.atEnd()) {
            saved = r.u8();
            state.currentIndex = r.i32();
            // A setting holds a value per factor (a mixture's also its process variables or
            // amount): as many as the solution.
            for (INT4 i = 0, c = r.count(4); i < c; ++i) {
                state.entries.push_back(r.f64s());
                if (state.entries.back().size() != optimum.size())
                    return nullptr;
            }
            if (!r.atEnd())
                line = r.i32();
            if (!r.atEnd()) {
                state.savePrevious = r.u8();
                state.prompt = r.u8();
                state.bestD = r.f64();
            }
            if (!r.atEnd()) {
                state.setting = r.f64s();
                if (state.setting.size() != optimum.size())
                    state.setting.clear();
            }
        }
        // A factorial optimizer's members follow its kind.
        INT4 kind = 0;
        bool coded = false, centre = false;
        INT4 order = 0;
        std::vector<double> covariates;
        std::vector<std::string> covariateNames;
        if (!r.atEnd())
            kind = r.i32();
        if (kind < 0 || kind > 2 || (kind != 2 && optimum.size() != static_cast<std::size_t>(k)))
            return nullptr;
        CmMixMROptimizer::PlotState mixture;
        std::vector<std::vector<double>> recordHighs, recordLows;
        std::vector<std::vector<char>> recordLocks;
        if (kind == 2) {
            mixture.processVars = r.u8();
            mixture.amount = r.u8();
            mixture.pseudo = r.u8();
            mixture.codedLevels = r.u8();
            mixture.amountColumn = r.i32();
            mixture.textProcVars = r.i32();
            r.i32(); // the active rows: found again by the next search
            mixture.total = r.f64();
            mixture.lowerSum = r.f64();
            mixture.meanAmount = r.f64();
            for (INT4 i = 0, c = r.count(12); i < c; ++i)
                if (!readFactor(r, mixture.procVarLevels))
                    return nullptr;
            for (INT4 i = 0, c = r.count(4); i < c; ++i)
                mixture.terms.push_back(r.i32s());
            mixture.procVarColumns = r.i32s();
            for (CmDoubles* v :
                 {&mixture.rhs, &mixture.lockedValues, &mixture.currentLow, &mixture.currentHigh,
                  &mixture.amounts, &mixture.reference, &mixture.lowerBound})
                *v = r.f64s();
            for (INT4 i = 0, c = r.count(1); i < c; ++i)
                mixture.locks.push_back(r.u8() ? 1 : 0);
            mixture.constraintRows = r.i32();
            mixture.constraintColumns = r.i32();
            if (mixture.constraintRows < 0 || mixture.constraintColumns != k ||
                mixture.constraintRows > 100000)
                return nullptr;
            for (INT4 i = 0; i < mixture.constraintRows * mixture.constraintColumns; ++i)
                mixture.constraints.push_back(r.f64());
            for (auto* records : {&recordHighs, &recordLows})
                for (INT4 i = 0, c = r.count(4); i < c; ++i)
                    records->push_back(r.f64s());
            for (INT4 i = 0, c = r.count(4); i < c; ++i) {
                std::vector<char> locks;
                for (INT4 j = 0, n = r.count(1); j < n; ++j)
                    locks.push_back(r.u8() ? 1 : 0);
                recordLocks.push_back(locks);
            }
            // Every vector the plot reads per component must have one value per component.
            const auto perComponent = [k](std::size_t n) { return n == static_cast<std::size_t>(k); };
            if (!perComponent(mixture.lockedValues.size()) || !perComponent(mixture.currentLow.size()) ||
                !perComponent(mixture.currentHigh.size()) || !perComponent(mixture.locks.size()) ||
                mixture.rhs.size() != static_cast<std::size_t>(mixture.constraintRows) ||
                static_cast<INT4>(mixture.terms.size()) != coefficients)
                return nullptr;
            for (const CmIndices& term : mixture.terms)
                if (term.size() != 5)
                    return nullptr;
        }
        if (kind == 1) {
            coded = r.u8();
            centre = r.u8();
            r.i32(); // the text factors: counted again from the factor records
            order = r.i32();
            const INT4 count = r.count(8);
            for (INT4 i = 0; i < count; ++i)
                covariates.push_back(r.f64());
            for (INT4 i = 0; i < count; ++i)
                covariateNames.push_back(r.text());
            if (order < 1 || order > k)
                return nullptr;
        } else {
            for (const CmFactorLevels& f : factors)
                if (f.mGetFactorType() != CmFactorLevels::NUMERIC)
                    return nullptr;
        }
        (void)saved;
        if (state.entries.empty())
            state.entries.assign(2, optimum);
        std::unique_ptr<CmMROptimizer> made;
        if (kind == 2) {
            auto blend = std::make_unique<CmMixMROptimizer>();
            blend->mSetProblem(goals, factors, models);
            blend->mSetPlotState(mixture);
            made = std::move(blend);
        } else if (kind == 1) {
            auto factorial = std::make_unique<CmFactMROptimizer>();
            factorial->mSetFactorialProblem(goals, factors, order, centre, covariates, models);
            factorial->mSetShown(coded, covariateNames);
            made = std::move(factorial);
        } else {
            made = std::make_unique<CmMROptimizer>();
            made->mSetProblem(goals, factors, models);
        }
        made->mInitialize();
        // The models must have the length the problem gives them.
        if (made->mGetCoefficientCount() != coefficients)
            return nullptr;
        CmMROptimizer* optimizer = made.release();
        optimizer->m_vdOptimum = optimum;
        optimizer->m_viFactorColumns = columns;
        CmMROptPlot* plot = nullptr;
        if (auto* blend = dynamic_cast<CmMixMROptimizer*>(optimizer)) {
            auto* mixturePlot = new CmMixMROptPlot(blend);
            mixturePlot->mCreateSettingsList();
            // The list's reset of the locks and ranges is undone by the state read back.
            blend->mSetPlotState(mixture);
            mixturePlot->mLocksRestored();
            if (auto* list = dynamic_cast<CmMixOptiSettingsList*>(mixturePlot->mGetSettingsList()))
                list->mRestoreRecords(recordLows, recordHighs, recordLocks);
            plot = mixturePlot;
        } else {
            plot = new CmMROptPlot(optimizer);
            plot->mCreateSettingsList();
        }
        plot->mRestore(state);
        plot->m_i4SessionLine = line;
        return plot;
    } catch (const std::exception&) {
        return nullptr;
    }
}

CmMROptPlot* CmMROptPlot::mReadOldState(const std::string& bytes) {
    try {
        Reader r(bytes);
        const INT4 n = r.i32();
        const INT4 k = r.i32();
        const INT4 coefficients = r.i32();
        const INT4 best = r.i32();
        r.f64();
        if (n <= 0 || k <= 0 || coefficients <= 0 || n > 1000 || k > 1000 || best < 0)
            return nullptr;
        Restored state;
        state.factorNames = readNames(r);
        state.responseNames = readNames(r);
        const CmMROptimizer::Goals goals = readGoals(r);
        r.f64s();
        const std::vector<INT4> columns = r.i32s();
        r.f64s();
        const std::vector<double> lows = r.f64s();
        const std::vector<double> highs = r.f64s();
        state.positions = r.f64s();
        // The local solutions: one row per factor, one column per solution.
        const auto matrix = [&r]() {
            const INT4 rows = r.i32();
            const INT4 cols = r.i32();
            if (rows < 0 || cols < 0 || (rows > 0 && cols > (1 << 24) / rows))
                throw std::range_error("bad matrix");
            std::vector<std::vector<double>> m(static_cast<std::size_t>(rows));
            for (auto& row : m)
                for (INT4 j = 0; j < cols; ++j)
                    row.push_back(r.f64());
            return m;
        };
        const std::vector<std::vector<double>> locals = matrix();
        matrix();
        matrix();
        const std::vector<std::vector<double>> stored = matrix();
        if (!goalsFit(goals, n) || lows.size() != static_cast<std::size_t>(k) ||
            highs.size() != lows.size() || locals.size() != static_cast<std::size_t>(k) ||
            stored.size() > static_cast<std::size_t>(n))
            return nullptr;
        std::vector<double> optimum;
        for (const auto& row : locals) {
            if (static_cast<std::size_t>(best) >= row.size())
                return nullptr;
            optimum.push_back(row[static_cast<std::size_t>(best)]);
        }
        std::vector<CmFactorLevels> factors;
        for (std::size_t j = 0; j < lows.size(); ++j)
            factors.emplace_back(CmFactorLevels::NUMERIC, lows[j], highs[j]);
        std::vector<std::vector<double>> models(
            static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(coefficients), 0.0));
        for (std::size_t i = 0; i < stored.size(); ++i)
            for (std::size_t j = 0; j < stored[i].size() && j < models[i].size(); ++j)
                models[i][j] = stored[i][j];
        auto made = std::make_unique<CmMROptimizer>();
        made->mSetProblem(goals, factors, models);
        made->mInitialize();
        if (made->mGetCoefficientCount() != coefficients)
            return nullptr;
        CmMROptimizer* optimizer = made.release();
        optimizer->m_vdOptimum = optimum;
        optimizer->m_viFactorColumns = columns;
        state.entries.assign(2, optimum);
        state.currentIndex = 1;
        state.setting = optimum;
        auto* plot = new CmMROptPlot(optimizer);
        plot->mCreateSettingsList();
        plot->mRestore(state);
        return plot;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void CmMROptPlot::mAttachWindow(INT4 number) {
    const GraphWindowRecord* window = nullptr;
    for (const GraphWindowRecord& r : mGraphWindows())
        if (r.number == number)
            window = &r;
    if (window == nullptr)
        return;
    m_i4Window = number;
    if (window->doc != nullptr)
        window->doc->mSetOptiPlot(1);
    // The picture read from the graph holds the plot as it was saved; the plot redraws it.
    m_i4Segment = host::gfx::segmentKey(window->path + "/Figure1/optiplot");
    if (m_i4Segment == 0)
        m_i4Segment = host::gfx::createSegment(window->path + "/optiplot");
    mSetUp(false);
    m_bDrawing = false;
    mRedrawWindow();
}

namespace {

std::string writePlot(INT4 window) {
    const CmMROptPlot* plot = mFindOptiPlot(window);
    return plot != nullptr ? plot->mWriteState() : std::string();
}

void rebuildPlot(INT4 window, const std::string& bytes) {
    // A stream that does not read in the current form may be one of the older form.
    CmMROptPlot* plot = CmMROptPlot::mReadState(bytes);
    if (plot == nullptr)
        plot = CmMROptPlot::mReadOldState(bytes);
    if (plot == nullptr)
        return;
    mKeepOptiPlot(plot);
    plot->mAttachWindow(window);
}

} // namespace

void mRegisterOptiPlotStreams() {
    OptiPlotStreamHooks hooks;
    hooks.write = &writePlot;
    hooks.rebuild = &rebuildPlot;
    mSetOptiPlotStreamHooks(hooks);
}
