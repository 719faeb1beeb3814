// A window of the model made of controls (the project manager): its panes side by side in a
// splitter, each pane replaced when the model puts another control in its place; the pane the
// model makes active (Tab from pane to pane) takes the keyboard focus while the window has it.
#pragma once
#include "host/front/front_end.h"
#include "host/qt/qt_control_panes.h"

#include <QSplitter>

#include <vector>

namespace host::qt {

class ControlWindow : public QSplitter {
public:
    ControlWindow(front::ControlModelAccess& model, uint32_t window);
    uint32_t window() const { return window_; }
    // Shows the window's panes as the model now has them.
    void refresh(const front::ControlWindowSpec& spec);
    // The panes from left to right.
    const std::vector<ControlPane*>& panes() const { return panes_; }
    template <class Pane> Pane* pane() const {
        for (ControlPane* pane : panes_)
            if (auto* found = dynamic_cast<Pane*>(pane))
                return found;
        return nullptr;
    }

private:
    ControlPane* makePane(const front::PaneSpec& spec);
    void followActivePane(const front::ControlWindowSpec& spec);

    front::ControlModelAccess& model_;
    uint32_t window_;
    std::vector<ControlPane*> panes_;
    std::vector<int32_t> widths_;
    int active_ = -1; // the pane the model last had active
};

} // namespace host::qt
