// The shipped definitions: every key of the command table has a definition, and every callback a
// definition names is one the program registers; the callback list and the registration agree;
// the compiler refuses faulty sources.
#include "command/cdl/cdl_callback_names.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_registry.h"
#include "command/cdl/cdl_source.h"
#include "commands/command_ids.h"
#include "host/exports/exports.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The keys of the command table's defined commands (resources/commands/commands.table).
std::vector<const char*> tableKeys() {
    std::vector<const char*> keys;
    for (const command_table::DefinedCommand& entry : command_table::kDefinedCommands)
        keys.push_back(entry.key);
    return keys;
}

void collectCallbacks(const CDLCmnd& c, std::vector<std::string>& names) {
    for (const CmString* name : {&c.sPreProcess, &c.sPostProcess, &c.sFinish, &c.sValidation})
        if (!name->IsEmpty())
            names.push_back(name->str());
}

void collectSub(const CDLSubcommandDef& s, std::vector<std::string>& names) {
    collectCallbacks(s, names);
    for (const auto& [n, nested] : s.nested)
        collectSub(*nested, names);
}

TEST(CdlDefinitions, EveryTableKeyHasADefinitionWithRegisteredCallbacks) {
    CDLCmndDef::mReset();
    mRegisterCDLCallbacks();
    const std::vector<const char*> kTableKeys = tableKeys();
    for (const char* key : kTableKeys) {
        const CDLCommandDef* def = nullptr;
        ASSERT_TRUE(CDLCmndDef::mFindCommand(key, def)) << key << " has no definition";
        std::vector<std::string> names;
        collectCallbacks(*def, names);
        for (const auto& [n, s] : def->subcommands)
            collectSub(s, names);
        for (const std::string& name : names)
            EXPECT_NE(host::findExport(name), nullptr) << key << " names the unregistered callback " << name;
    }
    EXPECT_EQ(CDLCmndDef::mGetCommandCount(), static_cast<INT4>(std::size(kTableKeys)));
    CDLCmndDef::mReset();
}

TEST(CdlDefinitions, CallbackListAndRegistrationAgree) {
    mRegisterCDLCallbacks();
    for (const CDLCallbackName& entry : kCDLCallbackNames)
        EXPECT_NE(host::findExport(entry.name), nullptr) << entry.name;
    // Nothing is registered twice under the list's names, and no list name is repeated.
    std::set<std::string_view> seen;
    for (const CDLCallbackName& entry : kCDLCallbackNames)
        EXPECT_TRUE(seen.insert(entry.name).second) << entry.name;
}

TEST(CdlDefinitions, UnregisteredCallbackFailsTheCheckAtRunTime) {
    mResetMessageCollector();
    EXPECT_TRUE(mCallFinish(CmString(), nullptr)); // no callback named
    EXPECT_FALSE(mCallFinish(CmString("mNoSuchCheck"), nullptr));
    EXPECT_NE(g_MessageCollector.find(48172), nullptr);
    EXPECT_FALSE(mCallPostProcess(CmString("mNoSuchCheck"), nullptr, nullptr));
    mResetMessageCollector();
}

struct BadSource {
    const char* source;
    const char* error;
};

TEST(CdlDefinitions, CompilerRefusesFaultySources) {
    const BadSource cases[] = {
        {"command A\n  finish mNoSuchCheck\nend\n", "unknown callback mNoSuchCheck"},
        {"command A\n  finish mLoadModel\nend\n", "cannot serve as finish"},
        {"command STACK\nend\ncommand STACKS\nend\n", "share the key"},
        {"command A\n  subcommand FITS\n  end\n  subcommand FITSALL\n  end\nend\n",
         "share their first four letters"},
        {"command A\n  subcommand B\n    subcommand FITS\n    end\n  end\n  subcommand FITSX\n  end\nend\n",
         "share their first four letters"},
        {"command A\n  class 3\nend\n", "has no command object"},
        {"command A\n  class 2\nend\n", "model settings"},
        {"command A\n  model MAX_ORDER=2\nend\n", "model settings"},
        {"command A\n  pattern P\n    input NUM_ARGS=1\nend\n", "without TYPE"},
        {"command A\n  pattern P\n    input TYPE=CON COL_TYPE=TEXT\nend\n", "without TYPE=COL"},
        {"command A\n  pattern P\n    input TYPE=CON CELL_CHECKING=TEXT TEXTS=yes\nend\n", "upper case"},
        {"command A\n  pattern P\n    input TYPE=CON NUM_ARGS=3-1\nend\n", "bad NUM_ARGS"},
        {"command A\n  one-of X\nend\n", "is not a subcommand"},
        {"command A\n  subcommand B\n  end\n  subcommand B\n  end\nend\n", "given twice"},
        {"command A\n", "has no \"end\""},
        {"input TYPE=CON\n", "outside a command"},
        {"command A\n  input TYPE=CON\nend\n", "before any \"pattern\""},
        {"command A\n  colour red\nend\n", "unknown setting"},
    };
    for (const BadSource& c : cases) {
        std::vector<CDLCommandDef> commands;
        std::vector<CDLSourceError> errors;
        bool ok = mCompileCDLSource(c.source, "bad.def", commands, errors);
        ok = mCheckCDLCommandSet(commands, errors) && ok;
        EXPECT_FALSE(ok) << c.source;
        bool found = false;
        for (const auto& e : errors)
            found = found || e.text.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.source << " should report: " << c.error;
    }
}

TEST(CdlDefinitions, ArgumentAttributesCompileToTheirFields) {
    std::vector<CDLCommandDef> commands;
    std::vector<CDLSourceError> errors;
    ASSERT_TRUE(
        mCompileCDLSource("command A\n  pattern P\n"
                          "    input TYPE=COL,CON NUM_ARGS=0-* COL_TYPE=NUMERIC,DATETIME SAME_COL_TYPE "
                          "EQUAL_LENGTH_COLUMNS_OR_EMPTY NOT_ALL_MISSING NO_MISSINGS NO_REPEATED_ARGS "
                          "CELL_CHECKING=INTEGER MIN=1 MIN_EXCLUDED MAX=5 VALUES=1,2 DEFAULT_VALUE=\"a b\"\n"
                          "    output TYPE=MAT WILL_BE_MODIFIED ERASE_LABEL DEFAULT_VALUE=* TYPE=CON\n"
                          "end\n",
                          "ok.def", commands, errors));
    const CDLArgDef& in = *commands[0].mGetArgDef("P", true, 1);
    EXPECT_EQ(in.u2MinCount, 0);
    EXPECT_EQ(in.u2MaxCount, 65535);
    ASSERT_TRUE(in.colPart && in.conPart && !in.matPart && in.cellPart);
    EXPECT_EQ(in.colPart->vi4Types, (std::vector<INT4>{1, 2}));
    EXPECT_EQ(in.colPart->i4SameType, 1);
    EXPECT_EQ(in.colPart->bEqualLengthOrEmpty, 1);
    EXPECT_EQ(in.colPart->bAllMissingAllowed, 0);
    EXPECT_EQ(in.bMissingAllowed, 0);
    EXPECT_EQ(in.bRepeatsAllowed, 0);
    EXPECT_EQ(in.cellPart->i4CellType, CDL_CELL_INTEGER);
    EXPECT_EQ(in.cellPart->dMin, 1.0);
    EXPECT_EQ(in.cellPart->bMinExcluded, 1);
    EXPECT_EQ(in.cellPart->vdAllowed, (std::vector<double>{1, 2}));
    EXPECT_EQ(in.i4DefaultKind, CDL_DEFAULT_TEXT);
    EXPECT_EQ(in.sDefault.str(), "a b");
    const CDLArgDef& out = *commands[0].mGetArgDef("P", false, 1);
    EXPECT_EQ(out.bWrite, 1);
    EXPECT_EQ(out.bKeepNoName, 1);
    EXPECT_EQ(out.i4DefaultKind, CDL_DEFAULT_NUMBER);
    EXPECT_EQ(out.dDefault, 1.23456e30);
}

} // namespace
