#include "doe/register_doe_commands.h"

#include "command/dispatcher.h"
#include "doe/factorial/fdesign.h"
#include "doe/factorial/ffdesign.h"
#include "doe/factorial/pbdesign.h"
#include "doe/oadesign/oadesign_command.h"
#include "doe/surface/bbdesign.h"
#include "doe/surface/ccdesign.h"
#include "doe/taguchi/taguchi_robust.h"

namespace {
constexpr INT4 kDesignGroup = 8;
constexpr INT4 kSpecialGroup = 7;
enum : INT4 { DESIGN_FFDESIGN = 1, DESIGN_PBDESIGN = 2, DESIGN_BBDESIGN = 4, DESIGN_CCDESIGN = 5 };
enum : INT4 { SPC_FDESIGN = 70 };
} // namespace

void mRegisterDesignCommands() {
    mRegisterCommand(kDesignGroup, DESIGN_FFDESIGN, {mParseFFDesign, mExecFFDesign});
    mRegisterCommand(kDesignGroup, DESIGN_PBDESIGN, {mParsePBDesign, mExecPBDesign});
    mRegisterCommand(kDesignGroup, DESIGN_BBDESIGN, {mParseBBDesign, mExecBBDesign});
    mRegisterCommand(kDesignGroup, DESIGN_CCDESIGN, {mParseCCDesign, mExecCCDesign});
    mRegisterCommand(kSpecialGroup, SPC_FDESIGN, {mParseFDesign, mExecFDesign});
    mRegisterOADesignCommand();
    mRegisterTaguchiMacros();
}
