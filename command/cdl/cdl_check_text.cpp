// Checks of command text that a dialog built: the main line or one subcommand line at a time,
// with the messages sent where the dialog shows them.
#include "base/assert.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_scanner.h"
#include "services/ksx_message.h"

namespace {
// Sends the shared collector's messages to `mode` while it lives; then clears the collector.
class CollectorMode {
public:
    explicit CollectorMode(INT4 mode) { g_MessageCollector.destinationOverride = static_cast<UINT4>(mode); }
    ~CollectorMode() {
        KsxMessage& c = g_MessageCollector;
        c.destinationOverride = MSG_NO_OVERRIDE;
        c.errorCount = c.severeCount = 0;
        c.queue.clear();
        c.queued = false;
    }
    CollectorMode(const CollectorMode&) = delete;
    CollectorMode& operator=(const CollectorMode&) = delete;
};
} // namespace

bool CDLCommandDef::mCheckMainText(CDLCommandBase& command, CDLScanner& scanner, INT4 mode) const {
    CollectorMode collector(mode);
    KsxMessage own;
    CmString pattern;
    bool ok = mCallPreProcess(sPreProcess, &command, sName);
    ok = ok && mValidate(scanner, &command, command, pattern, own);
    ok = ok && mCallPostProcess(sPostProcess, &command, &command);
    if (ok)
        command.mSetNames(sName, pattern);
    return ok;
}

bool CDLCommandDef::mCheckCommandText(CDLCommandBase& command, CDLScanner& scanner, const std::string& first,
                                      const std::string& second, const std::string& third, INT4 mode,
                                      bool attach) const {
    const CDLSubcommandDef* definition = mFindSubcommandPath(first, second, third);
    if (!definition)
        return mAssert("pcmSubCmndCDL != 0", "CDLCmnd", 0);
    std::shared_ptr<CDLCommandBase> object = mCreateCommandObject(scanner.mGetKind());
    if (!object)
        return false;
    CollectorMode collector(mode);
    KsxMessage own;
    CmString pattern;
    bool ok = mCallPreProcess(definition->sPreProcess, &command, definition->sName);
    ok = ok && definition->mValidate(scanner, object.get(), command, pattern, own);
    ok = ok && mCallPostProcess(definition->sPostProcess, object.get(), &command);
    object->mSetNames(scanner.mGetLineName(), pattern);
    if (!ok) {
        object->mReleaseArguments();
        return false;
    }
    if (!attach) {
        object->mReleaseArguments();
        return true;
    }
    const CmString parent = !third.empty() ? CmString(second) : second.empty() ? sName : CmString(first);
    return command.mAddSubcommand(object, parent, definition->bRepeatable != 0);
}
