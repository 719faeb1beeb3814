#include "command/cdl/cdl_definitions.h"

const CDLArgPat* CDLCmnd::mFindPattern(const std::string& name) const {
    auto it = patterns.find(name);
    return it == patterns.end() ? nullptr : &it->second;
}

const CDLArgDef* CDLCmnd::mGetArgDef(const std::string& pattern, bool inputPhase, INT4 position) const {
    const CDLArgPat* pat = mFindPattern(pattern);
    if (!pat)
        return nullptr;
    const std::vector<CDLArgDef>& defs = inputPhase ? pat->vInputs : pat->vOutputs;
    if (position < 1 || static_cast<size_t>(position) > defs.size())
        return nullptr;
    return &defs[static_cast<size_t>(position) - 1];
}

bool CDLCmnd::mNextArgDef(const std::string& pattern, bool& inputPhase, INT4& position) const {
    if (mGetArgDef(pattern, inputPhase, position + 1)) {
        ++position;
        return true;
    }
    if (inputPhase && mGetArgDef(pattern, false, 1)) {
        inputPhase = false;
        position = 1;
        return true;
    }
    return false;
}

CDLSubcommandDef::CDLSubcommandDef(const CDLSubcommandDef& other)
    : CDLCmnd(other), vsExclusions(other.vsExclusions), bRequired(other.bRequired),
      bRepeatable(other.bRepeatable) {
    for (const auto& [name, def] : other.nested)
        nested.emplace(name, std::make_unique<CDLSubcommandDef>(*def));
}

CDLSubcommandDef& CDLSubcommandDef::operator=(const CDLSubcommandDef& other) {
    if (this != &other) {
        CDLSubcommandDef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const CDLSubcommandDef* CDLSubcommandDef::mFindNested(const std::string& name) const {
    auto it = nested.find(name);
    return it == nested.end() ? nullptr : it->second.get();
}

const CDLSubcommandDef* CDLCommandDef::mFindTopSubcommand(const std::string& name) const {
    auto it = subcommands.find(name);
    return it == subcommands.end() ? nullptr : &it->second;
}

const CDLSubcommandDef* CDLCommandDef::mFindSubcommandPath(const std::string& first,
                                                           const std::string& second,
                                                           const std::string& third) const {
    const CDLSubcommandDef* def = mFindTopSubcommand(first);
    if (def && !second.empty())
        def = def->mFindNested(second);
    if (def && !second.empty() && !third.empty())
        def = def->mFindNested(third);
    return def;
}

std::string mCDLCommandKey(const std::string& name) {
    std::string key = name.substr(0, 4);
    key.resize(4, ' ');
    return key;
}
