#include "host/app/cmd_target.h"

namespace host::app {

bool CmdTarget::onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) {
    return handleOwn(id, code, ui);
}

void CmdTarget::onCommandRange(uint32_t first, uint32_t last, Action action) {
    commands_.push_back({first, last, std::move(action)});
}

void CmdTarget::onUpdateRange(uint32_t first, uint32_t last, Update update) {
    updates_.push_back({first, last, std::move(update)});
}

bool CmdTarget::handleOwn(uint32_t id, CmdCode code, CommandUI* ui) {
    if (code == CmdCode::Update) {
        // The entry of a single id wins over a range that contains it.
        const UpdateEntry* best = nullptr;
        for (const UpdateEntry& e : updates_)
            if (id >= e.first && id <= e.last && (!best || e.last - e.first < best->last - best->first))
                best = &e;
        if (!best)
            return false;
        ui->passOn = false;
        Update update = best->update;
        update(*ui);
        if (ui->passOn) {
            ui->passOn = false;
            return false;
        }
        ui->handled = true;
        return true;
    }
    const CommandEntry* best = nullptr;
    for (const CommandEntry& e : commands_)
        if (id >= e.first && id <= e.last && (!best || e.last - e.first < best->last - best->first))
            best = &e;
    if (!best)
        return false;
    if (code == CmdCode::Command) {
        Action action = best->action; // the handler may change the table
        action(id);
    }
    return true;
}

} // namespace host::app
