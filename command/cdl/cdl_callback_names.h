// The one list of callback names that command definitions may name: the program registers a
// function under each of them (mRegisterCDLCallbacks, checked by a unit test), and the
// definition compiler refuses a definition that names anything else or names a callback in the
// wrong slot.
#pragma once
#include <string_view>

enum class CDLCallbackKind { preProcess, validation, postProcess, finish };

struct CDLCallbackName {
    std::string_view name;
    CDLCallbackKind kind;
};

inline constexpr CDLCallbackName kCDLCallbackNames[] = {
    // Built-in checks of the command core.
    {"mDoArgsEqualNumRespVars", CDLCallbackKind::postProcess},
    {"mIsTransposeSubAllowed", CDLCallbackKind::preProcess},
    // Model checks.
    {"mLoadModel", CDLCallbackKind::validation},
    {"mMixRegValidateModelSubset", CDLCallbackKind::validation},
    {"mFinishModelChecking", CDLCallbackKind::finish},
    {"mDoColsEqualModelRespCols", CDLCallbackKind::postProcess},
    {"mDoInputColsEqualModelRowLength", CDLCallbackKind::postProcess},
    {"mDoMixturesPseudoChecking", CDLCallbackKind::postProcess},
    {"mDoBlockChecks", CDLCallbackKind::postProcess},
    {"mDoAmountChecking", CDLCallbackKind::postProcess},
    {"mDoProcessVariableChecking", CDLCallbackKind::postProcess},
    {"mMixRegDoARemoveChecking", CDLCallbackKind::finish},
    {"mMixRegNonConstResponses", CDLCallbackKind::postProcess},
    {"mMixRegOnlyOneResponse", CDLCallbackKind::postProcess},
    // Optimal-design checks.
    {"mOptDesSetCommandType", CDLCallbackKind::postProcess},
    {"mOptDesIsPermittedSub", CDLCallbackKind::preProcess},
    {"mOptDesValidateCarry", CDLCallbackKind::validation},
    {"mOptDesDoInputColsEqualDesignRows", CDLCallbackKind::postProcess},
    {"mOptDesDoBlockChecks", CDLCallbackKind::postProcess},
    {"mOptDesDoProcessVariableChecking", CDLCallbackKind::postProcess},
    {"mOptDesDoAmountChecking", CDLCallbackKind::postProcess},
    {"mOptDesDoGenerateChecking", CDLCallbackKind::postProcess},
    {"mOptDesFinishChecking", CDLCallbackKind::finish},
    // The merge command's switch to the worksheet of each WORKSHEET subcommand.
    {"mMergeWrkshtSwap", CDLCallbackKind::postProcess},
    // Stack and unstack loaders.
    {"mLoadStacking", CDLCallbackKind::validation},
    {"mLoadUnstacking", CDLCallbackKind::validation},
    {"mFinishLoadStacking", CDLCallbackKind::finish},
    {"mFinishLoadUnstacking", CDLCallbackKind::finish},
    {"mIsStackSubsColValid", CDLCallbackKind::postProcess},
    {"mIsUnstackSubsColValid", CDLCallbackKind::postProcess},
    // Response optimizer and model merging.
    {"mCheckLayout", CDLCallbackKind::preProcess},
    {"mAreTargetValuesValid", CDLCallbackKind::finish},
    {"mAreCoeffColsValid", CDLCallbackKind::postProcess},
    {"mFactorialOrModelPostProcLevel", CDLCallbackKind::finish},
    {"mCheckFLevelCt", CDLCallbackKind::postProcess},
    {"mCheckCovariateCt", CDLCallbackKind::postProcess},
    {"mCheckLinearCt", CDLCallbackKind::postProcess},
    {"mCheckTotalCt", CDLCallbackKind::postProcess},
    {"mQMergeCheck", CDLCallbackKind::finish},
    {"mFMergeCheck", CDLCallbackKind::finish},
    {"mMMergeCheck", CDLCallbackKind::finish},
    // Orthogonal-array design.
    {"mOADEIsValidTDesign", CDLCallbackKind::postProcess},
    {"mOADEPostProcXMatrix", CDLCallbackKind::postProcess},
    {"mOADEPostProcLevels", CDLCallbackKind::postProcess},
    {"mOADEPostProcColumns", CDLCallbackKind::postProcess},
    {"mOADEPostProcSignal", CDLCallbackKind::postProcess},
    {"mOADEPostProcInteract", CDLCallbackKind::postProcess},
    // Response-surface regression.
    {"mCheckFactorLevel", CDLCallbackKind::postProcess},
    // Power and sample size.
    {"mPOWEPostProcSSqMeans", CDLCallbackKind::postProcess},
};

// The entry of that name, or null.
constexpr const CDLCallbackName* mFindCDLCallbackName(std::string_view name) {
    for (const CDLCallbackName& entry : kCDLCallbackNames)
        if (entry.name == name)
            return &entry;
    return nullptr;
}
