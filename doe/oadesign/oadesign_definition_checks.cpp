#include "doe/oadesign/oadesign_definition_checks.h"

#include "command/cdl/cdl_command.h"
#include "doe/oadesign/oadesign_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"

#include <cmath>

namespace {

bool oaDefinitionFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

CDLKSXCommand* standard(CDLCommandBase* object) {
    return dynamic_cast<CDLKSXCommand*>(object);
}

bool oaDefinitionIsText(const CmVariable* v) {
    return v != nullptr && v->cmVarData.mGeteDataType() == TEXT_DATA;
}

// The request of the main arguments; false with other than 3 or 5 of them.
bool readRequest(CDLCommandBase* command, CmOADesignCommand& work, bool& five) {
    CDLKSXCommand* main = standard(command);
    if (main == nullptr || !work.mReadMainArgs(*main))
        return false;
    five = main->m_vInputArgs.size() == 5;
    return true;
}

// The subcommand already attached to the command whose name begins with `prefix`.
const CDLKSXCommand* findSubcommand(CDLCommandBase* command, const char* prefix) {
    if (command == nullptr)
        return nullptr;
    for (const auto& sub : command->mGetSubcommands()) {
        CmString name = sub->mGetName();
        name.MakeUpper();
        if (name.str().rfind(prefix, 0) == 0)
            return dynamic_cast<const CDLKSXCommand*>(sub.get());
    }
    return nullptr;
}

} // namespace

bool mOADEIsValidTDesign(CDLCommandBase*, CDLCommandBase* command) {
    CmOADesignCommand work;
    bool five = false;
    if (!readRequest(command, work, five))
        return false;
    oacat::CmOAArrayHeader header;
    return work.mFindArray(header);
}

bool mOADEPostProcXMatrix(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CmOADesignCommand work;
    bool five = false;
    CDLKSXCommand* sub = standard(subcommand);
    if (sub == nullptr || !readRequest(command, work, five))
        return false;
    if (static_cast<INT4>(sub->m_vOutputArgs.size()) != work.mRequest().mFactors())
        return oaDefinitionFail(MSG_OA_COLUMNS_NOT_FACTORS);
    return true;
}

bool mOADEPostProcLevels(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CmOADesignCommand work;
    bool five = false;
    CDLKSXCommand* sub = standard(subcommand);
    if (sub == nullptr || !readRequest(command, work, five))
        return false;
    const oacat::OARequest& r = work.mRequest();
    const INT4 wanted = r.levels1 * r.factors1 + r.levels2 * r.factors2;
    if (static_cast<INT4>(sub->m_vInputArgs.size()) != wanted)
        return oaDefinitionFail(MSG_OA_LEVEL_COUNT);
    INT4 at = 0;
    for (INT4 f = 0; f < r.mFactors(); ++f) {
        const INT4 levels = f < r.factors1 ? r.levels1 : r.levels2;
        const bool text =
            oaDefinitionIsText(sub->m_vInputArgs[static_cast<std::size_t>(at)].m_pcmWorksheetVar);
        for (INT4 l = 0; l < levels; ++l, ++at)
            if (oaDefinitionIsText(sub->m_vInputArgs[static_cast<std::size_t>(at)].m_pcmWorksheetVar) != text)
                return oaDefinitionFail(MSG_LEVELS_SAME_TYPE);
    }
    return true;
}

bool mOADEPostProcColumns(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CmOADesignCommand work;
    bool five = false;
    CDLKSXCommand* sub = standard(subcommand);
    if (sub == nullptr || !readRequest(command, work, five))
        return false;
    const oacat::OARequest& r = work.mRequest();
    if (static_cast<INT4>(sub->m_vInputArgs.size()) != r.mFactors())
        return oaDefinitionFail(MSG_OA_COLUMNS_NOT_FACTORS);
    oacat::CmOAArrayHeader h;
    if (!work.mFindArray(h))
        return false;
    for (INT4 k = 1; k <= r.mFactors(); ++k) {
        const CmVariable* v = sub->m_vInputArgs[static_cast<std::size_t>(k - 1)].m_pcmWorksheetVar;
        const double value = v != nullptr ? v->cmVarData.mGetNumeric(1, 1) : 0.0;
        const INT4 column = static_cast<INT4>(std::trunc(value));
        if (column <= 0)
            return oaDefinitionFail(MSG_OA_COLUMN_NOT_POSITIVE);
        if (column > h.mColumns())
            return oaDefinitionFail(MSG_OA_COLUMN_TOO_LARGE);
        if (!five)
            continue;
        const INT4 levels = k <= r.factors1 ? r.levels1 : r.levels2;
        const INT4 columnLevels = column <= h.factors1 ? h.levels1 : h.levels2;
        if (columnLevels == levels)
            continue;
        const bool firstGroup = h.levels1 == levels;
        const INT4 first = firstGroup ? 1 : h.factors1 + 1;
        const INT4 last = firstGroup ? h.factors1 : h.mColumns();
        if (first == last)
            return oaDefinitionFail(MSG_OA_COLUMN_GROUP_ONE, {k, levels, first});
        return oaDefinitionFail(MSG_OA_COLUMN_GROUP_RANGE, {k, levels, first, last});
    }
    return true;
}

bool mOADEPostProcSignal(CDLCommandBase* subcommand, CDLCommandBase*) {
    CDLKSXCommand* sub = standard(subcommand);
    if (sub == nullptr)
        return false;
    const auto& values = sub->m_vInputArgs;
    if (values.size() < 2)
        return oaDefinitionFail(MSG_OA_SIGNAL_LEVELS);
    const bool text = oaDefinitionIsText(values.front().m_pcmWorksheetVar);
    bool allEqual = true;
    CmString firstText;
    double firstNumber = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CmVariable* v = values[i].m_pcmWorksheetVar;
        if (v == nullptr || oaDefinitionIsText(v) != text)
            return oaDefinitionFail(MSG_OA_SIGNAL_LEVELS);
        if (text) {
            CmString t;
            v->cmVarData.mGetTextString(1, 1, t);
            if (i == 0)
                firstText = t;
            else if (t.str() != firstText.str())
                allEqual = false;
        } else {
            const double d = v->cmVarData.mGetNumeric(1, 1);
            if (i == 0)
                firstNumber = d;
            else if (d != firstNumber)
                allEqual = false;
        }
    }
    if (allEqual)
        return oaDefinitionFail(MSG_OA_SIGNAL_LEVELS);
    return true;
}

bool mOADEPostProcInteract(CDLCommandBase* subcommand, CDLCommandBase* command) {
    CDLKSXCommand* sub = standard(subcommand);
    const CDLKSXCommand* xmatrix = findSubcommand(command, "XMAT");
    if (xmatrix == nullptr)
        return oaDefinitionFail(MSG_OA_XMATRIX_FIRST);
    if (sub == nullptr)
        return false;
    const auto& args = sub->m_vInputArgs;
    if (args.size() % 2 != 0)
        return oaDefinitionFail(MSG_OA_INTERACTIONS_ODD);
    auto numberOf = [](const CmVariable* v) { return v != nullptr ? v->cmVarId.mGetNumber() : 0; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const INT4 n = numberOf(args[i].m_pcmWorksheetVar);
        bool found = false;
        for (const CDLCommandArg& out : xmatrix->m_vOutputArgs)
            found = found || numberOf(out.m_pcmWorksheetVar) == n;
        if (!found)
            return oaDefinitionFail(MSG_OA_NO_INTERACTIONS_FACTORS);
        if (i % 2 == 1 && n == numberOf(args[i - 1].m_pcmWorksheetVar))
            return oaDefinitionFail(MSG_OA_INTERACTIONS_SAME);
    }
    CmOADesignCommand work;
    bool five = false;
    if (!readRequest(command, work, five))
        return false;
    const oacat::OARequest& r = work.mRequest();
    INT4 df = (r.levels1 - 1) * r.factors1 + (five ? (r.levels2 - 1) * r.factors2 : 0);
    bool ok = true;
    if (df >= r.runs)
        ok = oaDefinitionFail(MSG_OA_INTERACTIONS_DF);
    auto factorOf = [&](const CmVariable* v) {
        for (std::size_t j = 0; j < xmatrix->m_vOutputArgs.size(); ++j)
            if (numberOf(xmatrix->m_vOutputArgs[j].m_pcmWorksheetVar) == numberOf(v))
                return static_cast<INT4>(j) + 1;
        return 0;
    };
    auto dfOf = [&r](INT4 factor) { return factor <= r.factors1 ? r.levels1 - 1 : r.levels2 - 1; };
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        df += dfOf(factorOf(args[i].m_pcmWorksheetVar)) * dfOf(factorOf(args[i + 1].m_pcmWorksheetVar));
        if (df >= r.runs)
            ok = oaDefinitionFail(MSG_OA_INTERACTIONS_DF);
    }
    if (!ok)
        return false;
    if (!mOADEInteractionsPossible(r))
        return oaDefinitionFail(MSG_OA_NO_INTERACTIONS_ARRAY);
    return true;
}

void mRegisterOADesignDefinitionChecks() {
    mRegisterCDLCallback("mOADEIsValidTDesign", &mOADEIsValidTDesign);
    mRegisterCDLCallback("mOADEPostProcXMatrix", &mOADEPostProcXMatrix);
    mRegisterCDLCallback("mOADEPostProcLevels", &mOADEPostProcLevels);
    mRegisterCDLCallback("mOADEPostProcColumns", &mOADEPostProcColumns);
    mRegisterCDLCallback("mOADEPostProcSignal", &mOADEPostProcSignal);
    mRegisterCDLCallback("mOADEPostProcInteract", &mOADEPostProcInteract);
}
