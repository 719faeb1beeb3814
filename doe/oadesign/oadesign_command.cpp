#include "doe/oadesign/oadesign_command.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_command.h"
#include "doe/core/design_block.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/file_path.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "worksheet/variable.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool oaCommandFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

std::string loaded(UINT4 id) {
    CmString text;
    text.mLoadString(static_cast<int>(id));
    return text.str();
}

bool isText(const CmVariable* v) {
    return v != nullptr && v->cmVarData.mGeteDataType() == TEXT_DATA;
}

std::vector<const CDLKSXCommand*> subcommandsOf(const CDLKSXCommand& command) {
    std::vector<const CDLKSXCommand*> out;
    for (const auto& sub : command.mGetSubcommands())
        if (auto* s = dynamic_cast<const CDLKSXCommand*>(sub.get()))
            out.push_back(s);
    return out;
}

std::vector<CmVariable*> inputsOf(const CDLKSXCommand& sub) {
    std::vector<CmVariable*> out;
    for (const CDLCommandArg& arg : sub.m_vInputArgs)
        out.push_back(arg.m_pcmWorksheetVar);
    return out;
}

} // namespace

bool CmOADesignCommand::mReadMainArgs(const CDLKSXCommand& command) {
    const std::size_t n = command.m_vInputArgs.size();
    if (n != 3 && n != 5)
        return false;
    std::vector<INT4> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(mCDLRoundToInt(command.mGetInputArgValue(static_cast<INT4>(i))));
    m_request = oacat::OARequest{};
    m_request.runs = v[0];
    m_request.levels1 = v[1];
    m_request.factors1 = v[2];
    if (n == 5) {
        m_request.levels2 = v[3];
        m_request.factors2 = v[4];
        if (m_request.levels1 == 0 && m_request.factors1 == 0) {
            m_request.levels1 = m_request.levels2;
            m_request.factors1 = m_request.factors2;
            m_request.levels2 = 0;
            m_request.factors2 = 0;
        }
    }
    m_i4TotalFactors = m_request.mFactors();
    return true;
}

bool CmOADesignCommand::mReadSubcommands(const CDLKSXCommand& command) {
    if (!mReadMainArgs(command))
        return false;
    bool ok = true;
    for (const CDLKSXCommand* sub : subcommandsOf(command)) {
        CmString upper = sub->mGetName();
        upper.MakeUpper();
        const std::string name = upper.str();
        if (name == "XMATRIX") {
            sub->mGetOutputColumnsFrom(0, m_vXMatrix);
            if (static_cast<INT4>(m_vXMatrix.size()) != m_i4TotalFactors)
                ok = false;
            m_bXMatrixGiven = true;
        } else if (name == "LEVELS") {
            m_vLevels = inputsOf(*sub);
            m_bLevelsGiven = true;
        } else if (name == "COLUMNS") {
            m_vColumns = inputsOf(*sub);
            m_bColumnsGiven = true;
        } else if (name == "SIGNAL") {
            m_vSignal = inputsOf(*sub);
            m_pSignalColumn =
                sub->m_vOutputArgs.empty() ? nullptr : sub->m_vOutputArgs.front().m_pcmWorksheetVar;
        } else if (name == "INTERACTIONS") {
            const std::vector<CmVariable*> columns = inputsOf(*sub);
            const INT4 pairs = static_cast<INT4>(columns.size()) / 2;
            m_requested.mResize(pairs, 5);
            for (INT4 i = 0; i < 2 * pairs; ++i) {
                INT4 factor = 0;
                for (std::size_t j = 0; j < m_vXMatrix.size(); ++j)
                    if (m_vXMatrix[j] != nullptr && columns[static_cast<std::size_t>(i)] != nullptr &&
                        m_vXMatrix[j]->cmVarId.mGetNumber() ==
                            columns[static_cast<std::size_t>(i)]->cmVarId.mGetNumber()) {
                        factor = static_cast<INT4>(j) + 1;
                        break;
                    }
                if (factor == 0)
                    ok = oaCommandFail(MSG_OA_NO_INTERACTIONS_FACTORS);
                m_requested(i / 2, i % 2) = factor;
            }
            m_bInteractionsGiven = true;
            if (!mFindArray(m_header))
                return false;
            mFillInitialAssignment();
        } else {
            mAssert("false", __FILE__, __LINE__);
        }
    }
    if (!m_vSignal.empty() && !m_bXMatrixGiven)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_OA_SIGNAL_NOT_STORED, MSG_TO_SESSION, NOTE_MSG, {});
    return ok;
}

void CmOADesignCommand::mFillInitialAssignment() {
    const INT4 f1 = m_request.factors1, f2 = m_request.factors2;
    m_vi4Assignment.assign(static_cast<std::size_t>(f1 + f2), 0);
    for (INT4 i = 0; i < f1; ++i)
        m_vi4Assignment[static_cast<std::size_t>(i)] = m_header.swap ? m_header.factors1 + 1 + i : 1 + i;
    for (INT4 i = 0; i < f2; ++i)
        m_vi4Assignment[static_cast<std::size_t>(f1 + i)] = m_header.swap ? 1 + i : m_header.factors1 + 1 + i;
}

bool CmOADesignCommand::mOpenCatalogue(std::ifstream& in) {
    const std::string path =
        (std::filesystem::path(host::runtimeFilesDir()) / oacat::kCatalogueFileName).string();
    CmFilePath file;
    if (!file.mSetAndCheck(path, true))
        return false;
    in.open(host::diskPath(path), std::ios::binary);
    std::string line;
    bool tooLong = false;
    if (!in || !oacat::mGetLine(in, line, tooLong) || line.find(oacat::kTitle) == std::string::npos) {
        in.close();
        return oaCommandFail(MSG_OA_CORRUPT_ARRAY_FILE);
    }
    return true;
}

bool CmOADesignCommand::mFindArray(oacat::CmOAArrayHeader& header) {
    std::ifstream in;
    if (!mOpenCatalogue(in))
        return false;
    oacat::CmOAArrayHeader h;
    while (oacat::mReadNextHeader(in, h)) {
        INT4 type = 0;
        if (oacat::mMatchHeader(m_request, h, type)) {
            header = h;
            m_eDesignType = type;
            m_bSwap = h.swap;
            return true;
        }
    }
    return oaCommandFail(MSG_OA_INVALID_DESIGN);
}

bool CmOADesignCommand::mLoadArray() {
    std::ifstream in;
    if (!mOpenCatalogue(in))
        return false;
    oacat::CmOAArrayHeader h;
    bool found = false;
    while (!found && oacat::mReadNextHeader(in, h)) {
        INT4 type = 0;
        if (oacat::mMatchHeader(m_request, h, type)) {
            found = true;
            m_header = h;
            m_eDesignType = type;
            m_bSwap = h.swap;
        }
    }
    if (!found)
        return oaCommandFail(MSG_OA_INVALID_DESIGN);
    if (!oacat::mReadArrayRows(in, m_header, m_array))
        return oaCommandFail(MSG_OA_CORRUPT_ARRAY_FILE);
    if (m_bInteractionsGiven) {
        if (!oacat::mReadInteractionHeader(in, m_t1) || m_t1.mEmpty() ||
            !oacat::mReadInteractionRows(in, m_t1))
            return oaCommandFail(MSG_OA_CORRUPT_ARRAY_FILE);
        if (m_request.factors2 > 0) {
            if (!oacat::mReadInteractionHeader(in, m_t2))
                return oaCommandFail(MSG_OA_CORRUPT_ARRAY_FILE);
            if (!m_t2.mEmpty() && !oacat::mReadInteractionRows(in, m_t2))
                return oaCommandFail(MSG_OA_CORRUPT_ARRAY_FILE);
        }
    }
    if (!m_bXMatrixGiven)
        return true;
    if (m_bInteractionsGiven) {
        if (m_vi4Assignment.size() != static_cast<std::size_t>(m_i4TotalFactors))
            mFillInitialAssignment();
        if (!mAssignColumns())
            return false;
    }
    return buildDesignMatrix();
}

bool CmOADesignCommand::buildDesignMatrix() {
    const INT4 runs = m_request.runs, factors = m_i4TotalFactors;
    const INT4 width = m_header.mColumns();
    m_design.assign(static_cast<std::size_t>(runs),
                    std::vector<double>(static_cast<std::size_t>(factors), 0.0));
    for (INT4 s = 0; s < factors; ++s) {
        INT4 column = 0; // from 0
        if (m_bColumnsGiven && s < static_cast<INT4>(m_vColumns.size()) &&
            m_vColumns[static_cast<std::size_t>(s)])
            column = static_cast<INT4>(
                         std::trunc(m_vColumns[static_cast<std::size_t>(s)]->cmVarData.mGetNumeric(1, 1))) -
                     1;
        else if (m_bInteractionsGiven)
            column = m_vi4Assignment[static_cast<std::size_t>(s)] - 1;
        else if (s < m_request.factors1)
            column = m_bSwap ? m_header.factors1 + s : s;
        else
            column = m_bSwap ? s - m_request.factors1 : m_header.factors1 + s - m_request.factors1;
        if (column < 0 || column >= width)
            return oaCommandFail(MSG_OA_CORRUPT_ARRAY_FILE);
        for (INT4 r = 0; r < runs; ++r)
            m_design[static_cast<std::size_t>(r)][static_cast<std::size_t>(s)] =
                m_array[static_cast<std::size_t>(r)][static_cast<std::size_t>(column)];
    }
    return true;
}

bool CmOADesignCommand::storeDesign() {
    const INT4 runs = m_request.runs;
    const INT4 signals = m_pSignalColumn != nullptr ? static_cast<INT4>(m_vSignal.size()) : 1;
    const INT4 rows = runs * signals;
    for (INT4 i = 0; i < m_i4TotalFactors; ++i) {
        CmVariable* out = m_vXMatrix[static_cast<std::size_t>(i)];
        if (out == nullptr)
            return false;
        const INT4 start = i < m_request.factors1 ? i * m_request.levels1
                                                  : m_request.factors1 * m_request.levels1 +
                                                        (i - m_request.factors1) * m_request.levels2;
        bool text = false;
        if (m_bLevelsGiven && start < static_cast<INT4>(m_vLevels.size()))
            text = isText(m_vLevels[static_cast<std::size_t>(start)]);
        std::vector<double> numbers;
        std::vector<CmString> texts;
        for (INT4 j = 0; j < runs; ++j) {
            const INT4 v =
                static_cast<INT4>(m_design[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]);
            for (INT4 k = 0; k < signals; ++k) {
                if (!m_bLevelsGiven) {
                    numbers.push_back(v);
                    continue;
                }
                const INT4 at = start + v - 1;
                CmVariable* value = at >= 0 && at < static_cast<INT4>(m_vLevels.size())
                                        ? m_vLevels[static_cast<std::size_t>(at)]
                                        : nullptr;
                if (text) {
                    CmString t;
                    if (value != nullptr)
                        value->cmVarData.mGetTextString(1, 1, t);
                    texts.push_back(t);
                } else {
                    numbers.push_back(value != nullptr ? value->cmVarData.mGetNumeric(1, 1) : kMissingValue);
                }
            }
        }
        out->mClearData(false);
        const bool stored = text ? out->cmVarData.mSetTextValues(rows, 1, texts.data(), 1, true)
                                 : out->cmVarData.mSetNumericVector(rows, 1, numbers, true);
        if (!stored)
            return false;
    }
    if (m_pSignalColumn != nullptr) {
        const bool text = isText(m_vSignal.front());
        std::vector<double> numbers;
        std::vector<CmString> texts;
        for (INT4 j = 0; j < runs; ++j)
            for (CmVariable* value : m_vSignal) {
                if (text) {
                    CmString t;
                    value->cmVarData.mGetTextString(1, 1, t);
                    texts.push_back(t);
                } else {
                    numbers.push_back(value->cmVarData.mGetNumeric(1, 1));
                }
            }
        m_pSignalColumn->mClearData(false);
        const bool stored = text ? m_pSignalColumn->cmVarData.mSetTextValues(rows, 1, texts.data(), 1, true)
                                 : m_pSignalColumn->cmVarData.mSetNumericVector(rows, 1, numbers, true);
        if (!stored)
            return false;
    }
    return true;
}

void CmOADesignCommand::setTextLevelOrders() {
    if (!m_bLevelsGiven || !m_bXMatrixGiven)
        return;
    for (INT4 i = 0; i < m_i4TotalFactors; ++i) {
        CmVariable* out = m_vXMatrix[static_cast<std::size_t>(i)];
        if (out == nullptr || out->cmVarData.mGeteDataType() != TEXT_DATA)
            continue;
        const bool first = i < m_request.factors1;
        const INT4 levels = first ? m_request.levels1 : m_request.levels2;
        const INT4 start =
            first ? i * m_request.levels1
                  : m_request.factors1 * m_request.levels1 + (i - m_request.factors1) * m_request.levels2;
        std::vector<CmString> order;
        for (INT4 l = 0; l < levels && start + l < static_cast<INT4>(m_vLevels.size()); ++l) {
            CmString t;
            m_vLevels[static_cast<std::size_t>(start + l)]->cmVarData.mGetTextString(1, 1, t);
            order.push_back(t);
        }
        out->cmVarData.mSetTextOrder(order.data(), static_cast<INT4>(order.size()), true);
        out->cmVarData.mSetValueOrder(ORDER_USER);
    }
}

void CmOADesignCommand::printReport() {
    mSetOutputTitle(loaded(STR_TAGUCHI_TITLE).c_str());
    mPutImportant();
    mReadyOutput();
    auto line = [](const std::string& text) {
        mPutCString(text);
        mPutLine();
    };
    line("");
    line(loaded(STR_TAGUCHI_HEADING));
    line("");
    const oacat::OARequest& r = m_request;
    line(oacat::mArrayName(r.runs, r.levels1, r.factors1, r.levels2, r.factors2));
    line("");
    char number[32];
    std::snprintf(number, sizeof number, m_i4TotalFactors < 10 ? " %d" : "%d", m_i4TotalFactors);
    line(loaded(STR_TAGUCHI_FACTORS).append(number));
    std::snprintf(number, sizeof number, r.runs < 10 ? " %d" : "%d", r.runs);
    line(loaded(STR_TAGUCHI_RUNS).append(number));
    if (m_bXMatrixGiven && m_pSignalColumn != nullptr) {
        const CmString columnName = m_pSignalColumn->mGetName(false);
        std::string shown;
        if (m_pSignalColumn->mGetName(true).GetLength() == 0)
            shown = std::string("C").append(std::to_string(m_pSignalColumn->cmVarId.mGetNumber()));
        else
            shown = columnName.str();
        mPutCString(loaded(STR_TAGUCHI_SIGNAL_LINE).append(shown));
    }
    mPutLine();
    mPutLine();
    if (m_bColumnsGiven) {
        const oacat::CmOAArrayHeader& h = m_header;
        std::string text = loaded(STR_TAGUCHI_COLUMNS_OF);
        text.append(" ").append(oacat::mArrayName(h.runs, h.levels1, h.factors1, h.levels2, h.factors2));
        text.append(" ").append(loaded(STR_TAGUCHI_ARRAY));
        line(text);
        line("");
        std::string values;
        for (CmVariable* v : m_vColumns)
            values
                .append(std::to_string(
                    v != nullptr ? static_cast<INT4>(std::trunc(v->cmVarData.mGetNumeric(1, 1))) : 0))
                .append(" ");
        line(values);
    } else if (m_bXMatrixGiven && m_bInteractionsGiven) {
        line(loaded(STR_TAGUCHI_INTERACTIONS));
        line("");
        for (INT4 k = 0; k < m_requested.mRows(); ++k)
            line(mGetFactorLetter(m_requested(k, 0) - 1).append(mGetFactorLetter(m_requested(k, 1) - 1)));
    }
    mPutLine();
    mPutLine();
}

bool CmOADesignCommand::mExecute() {
    if (!mLoadArray())
        return false;
    if (m_bXMatrixGiven && !storeDesign())
        return false;
    setTextLevelOrders();
    printReport();
    return true;
}

bool mExecOADesign(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmOADesignCommand work;
    return work.mReadSubcommands(*standard) && work.mExecute();
}

bool mOADEInteractionsPossible(const oacat::OARequest& r) {
    // the two groups as (levels, factors), the empty second group as (0, 0)
    const INT4 l1 = r.levels1, f1 = r.factors1, l2 = r.levels2, f2 = r.factors2;
    const bool alone = l2 == 0 && f2 == 0;
    // true when one group is (la, fa test) and the other (lb, fb test), in either order
    auto with = [&](INT4 la, auto fa, INT4 lb, auto fb) {
        return (l1 == la && fa(f1) && l2 == lb && fb(f2)) || (l2 == la && fa(f2) && l1 == lb && fb(f1));
    };
    auto eq = [](INT4 n) { return [n](INT4 f) { return f == n; }; };
    auto atLeast = [](INT4 n) { return [n](INT4 f) { return f >= n; }; };
    auto any = [](INT4) { return true; };
    switch (r.runs) {
    case 4:
        return !(alone && l1 == 2 && f1 == 3);
    case 8:
        return !((alone && l1 == 2 && f1 == 7) || with(2, atLeast(2), 4, eq(1)));
    case 9:
        return !(alone && l1 == 3 && f1 >= 3);
    case 12:
        return !((l1 == 2 && (alone || l2 == 2)) || (l2 == 2 && l1 == 2));
    case 16:
        return !((alone && l1 == 2 && f1 == 15) || (alone && l1 == 4 && f1 >= 3) ||
                 with(2, eq(12), 4, eq(1)) ||
                 with(
                     2, [](INT4 f) { return f == 1 || f == 9; }, 4, eq(2)) ||
                 with(
                     2, [](INT4 f) { return f == 1 || f == 6; }, 4, eq(3)) ||
                 with(
                     2, [](INT4 f) { return f == 1 || f == 3; }, 4, eq(4)) ||
                 with(8, eq(1), 2, atLeast(2)));
    case 18:
        return !with(6, eq(1), 3, any);
    case 25:
        return !(alone && l1 == 5 && f1 >= 3);
    case 27:
        return !(alone && l1 == 3 && f1 >= 12);
    case 32:
        return !(alone && l1 == 2 && f1 == 31);
    case 36:
        return !with(2, any, 3, [](INT4 f) { return f <= 12; });
    default:
        return true;
    }
}
