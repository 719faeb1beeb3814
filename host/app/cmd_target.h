// Command targets: objects that handle command ids (menu items, toolbar buttons, accelerators)
// and answer the update query of a command (enabled, checked, radio mark, text). Handlers are
// entries for one id or a range of ids; a target routes what it does not handle to the next
// target in the chain (view, child frame, main frame, application).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::app {

// The state an update handler gives a command; `handled` says whether one answered.
struct CommandUI {
    uint32_t id = 0;
    bool enabled = true;
    int check = 0; // 0 none, 1 checked
    bool radio = false;
    std::optional<std::string> text;
    bool handled = false;
    bool passOn = false; // the handler leaves the command to the next target

    void continueRouting() { passOn = true; }
    void enable(bool on = true) {
        enabled = on;
        handled = true;
    }
    void setCheck(int value) {
        check = value;
        radio = false;
        handled = true;
    }
    void setRadio(bool on) {
        check = on ? 1 : 0;
        radio = true;
        handled = true;
    }
    void setText(const std::string& value) {
        text = value;
        handled = true;
    }
};

enum class CmdCode { Command, Update, Probe };

class CmdTarget {
public:
    virtual ~CmdTarget() = default;
    // Command: runs the handler of `id`. Update: runs its update handler on `ui`. Probe: asks
    // whether a command handler exists. True when this target (or one it routes to) answered.
    virtual bool onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui);

protected:
    using Action = std::function<void(uint32_t id)>;
    using Update = std::function<void(CommandUI& ui)>;
    void onCommand(uint32_t id, Action action) { onCommandRange(id, id, std::move(action)); }
    void onCommandRange(uint32_t first, uint32_t last, Action action);
    void onUpdate(uint32_t id, Update update) { onUpdateRange(id, id, std::move(update)); }
    void onUpdateRange(uint32_t first, uint32_t last, Update update);
    // This target's own entries, without routing.
    bool handleOwn(uint32_t id, CmdCode code, CommandUI* ui);

private:
    struct CommandEntry {
        uint32_t first, last;
        Action action;
    };
    struct UpdateEntry {
        uint32_t first, last;
        Update update;
    };
    std::vector<CommandEntry> commands_;
    std::vector<UpdateEntry> updates_;
};

} // namespace host::app
