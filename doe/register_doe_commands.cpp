#include "doe/register_doe_commands.h"

#include "command/dispatcher.h"
#include "doe/factorial/fdesign.h"
#include "doe/factorial/ffactorial.h"
#include "doe/factorial/ffdesign.h"
#include "doe/factorial/pbdesign.h"
#include "doe/mixture/mixregress_command.h"
#include "doe/mixture/mixture_design.h"
#include "doe/mixture/mixture_regression.h"
#include "doe/oadesign/oadesign_command.h"
#include "doe/optimal/optdes_command.h"
#include "doe/optimizer/mroptimize_command.h"
#include "doe/surface/bbdesign.h"
#include "doe/surface/ccdesign.h"
#include "doe/surface/rsregress_command.h"
#include "doe/taguchi/taguchi_robust.h"
#include "host/exports/exports.h"

namespace {
constexpr INT4 kDesignGroup = 8;
constexpr INT4 kSpecialGroup = 7;
enum : INT4 {
    DESIGN_FFDESIGN = 1,
    DESIGN_PBDESIGN = 2,
    DESIGN_FFACTORIAL = 3,
    DESIGN_BBDESIGN = 4,
    DESIGN_CCDESIGN = 5
};
enum : INT4 { SPC_FDESIGN = 70 };
enum : INT4 { SPC_SCDESIGN = 16, SPC_SLDESIGN = 17, SPC_EVDESIGN = 73 };
} // namespace

void mRegisterDesignCommands() {
    // The name under which the command table finds the executor of MIXREG.
    host::registerExport("mExecMixRegress", reinterpret_cast<host::ExportedFunction>(&mExecMixRegress));
    // The term values of a fitted mixture model at one point, for the mixture plots.
    host::registerExport("mMixPointTermValues",
                         reinterpret_cast<host::ExportedFunction>(&mMixPointTermValuesExport));
    mRegisterCommand(kDesignGroup, DESIGN_FFDESIGN, {mParseFFDesign, mExecFFDesign});
    mRegisterCommand(kDesignGroup, DESIGN_PBDESIGN, {mParsePBDesign, mExecPBDesign});
    mRegisterCommand(kDesignGroup, DESIGN_FFACTORIAL, {mParseFFactorial, mExecFFactorial});
    mRegisterCommand(kDesignGroup, DESIGN_BBDESIGN, {mParseBBDesign, mExecBBDesign});
    mRegisterCommand(kDesignGroup, DESIGN_CCDESIGN, {mParseCCDesign, mExecCCDesign});
    mRegisterCommand(kSpecialGroup, SPC_FDESIGN, {mParseFDesign, mExecFDesign});
    mRegisterCommand(kSpecialGroup, SPC_SCDESIGN, {mParseSCDesign, mExecSCDesign});
    mRegisterCommand(kSpecialGroup, SPC_SLDESIGN, {mParseSLDesign, mExecSLDesign});
    mRegisterCommand(kSpecialGroup, SPC_EVDESIGN, {mParseEVDesign, mExecEVDesign});
    // The names under which the command table finds the executors of RSRE and OPTD.
    host::registerExport("mExecRSRegress", reinterpret_cast<host::ExportedFunction>(&mExecRSRegress));
    host::registerExport("mExecOptDesign", reinterpret_cast<host::ExportedFunction>(&mExecOptDesign));
    mRegisterOADesignCommand();
    mRegisterOptimizerCommands();
    mRegisterTaguchiMacros();
}
