// A table control in a parent window, driven by messages as a host dialog drives it: the parent
// records the WM_COMMAND notifications it is sent or posted, a recording surface takes the
// paints, and a box recorder takes the assertion boxes.
#pragma once
#include "base/system_fonts.h"
#include "host/gdi/recording_surface.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "tablewidget/table_control.h"
#include "tablewidget/table_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ksxtest {

// A recording surface that also keeps the colour of each fill.
class ColourSurface : public host::gdi::RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    struct Fill {
        host::gdi::Rect r;
        uint32_t colour;
    };
    void fillRect(const host::gdi::Rect& r, host::gdi::Colour colour) override {
        fills.push_back({r, colour});
        RecordingSurface::fillRect(r, colour);
    }
    // The colour of the last fill that covers the point (the cell's background when a cell is
    // painted last), or -1.
    int64_t colourAt(int32_t x, int32_t y) const {
        for (auto it = fills.rbegin(); it != fills.rend(); ++it)
            if (it->r.right - it->r.left > 2 && it->r.bottom - it->r.top > 2 && x >= it->r.left &&
                x < it->r.right && y >= it->r.top && y < it->r.bottom)
                return it->colour;
        return -1;
    }
    std::vector<Fill> fills;
};

class TableControlFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kControlId = 7222;

    void SetUp() override {
        host::resetWindowModel();
        host::resetMessageQueue();
        host::resetKeyboard();
        mResetTableControlClass();
        mCreateDialogFont();
        boxes.reset();
        boxes = std::make_unique<BoxRecorder>();
        host::WindowSpec spec;
        spec.rect = {0, 0, 600, 400};
        spec.proc = [this](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_COMMAND)
                sent.push_back(m);
            return host::defWindowProc(m);
        };
        parent = host::createWindow(spec);
        ASSERT_NE(mTableControlRegister(&instance), 0);
        control = mCreateTableControl(parent, kControlId, {0, 0, 404, 204});
        ASSERT_NE(control, 0u);
        mTableControlSetSurface(control, &surface);
    }
    void TearDown() override {
        host::resetWindowModel();
        host::resetMessageQueue();
        host::resetKeyboard();
        mResetTableControlClass();
        boxes.reset();
    }

    // A layout of `columns` columns, all shown, of `rows` rows with `visible` rows shown (the
    // label row included), the sizes computed by the control.
    TABLELAYOUT layout(int32_t columns, int32_t rows, int32_t visible, int32_t notifyId = 0) const {
        return TABLELAYOUT{36, columns, columns, rows, visible, 0, 0, 0, notifyId};
    }
    void init(TABLELAYOUT l) { EXPECT_EQ(mTableControlInit(control, &l), 0); }
    CmTableWidget& table() const { return *mTableControlObject(control); }
    CmTableEditColumn& column(int32_t i) const { return *table().mColumn(i); }

    std::string cellText(int32_t c, int32_t r) const {
        char buffer[200];
        mTableControlGetColumnString(control, c, r, buffer, sizeof buffer);
        return buffer;
    }
    TABLEPOINT activeCell() const {
        TABLEPOINT p{-9, -9};
        mTableControlGetActiveCell(control, &p);
        return p;
    }
    // The posted messages, taken from the queue.
    std::vector<host::Message> posted() {
        std::vector<host::Message> out;
        host::Message m;
        while (host::peekMessage(m, true))
            out.push_back(m);
        return out;
    }
    // A key pressed in `window`; `ctrl` held while it is.
    void key(host::WindowId window, uint16_t vk, bool ctrl = false, bool alt = false) {
        host::setKeyDown(host::VK_CONTROL, ctrl);
        host::sendMessage(window, alt ? host::WM_SYSKEYDOWN : host::WM_KEYDOWN, vk, alt ? (1 << 29) : 0);
        host::setKeyDown(host::VK_CONTROL, false);
    }
    void typeChars(host::WindowId window, const std::string& text) {
        for (unsigned char ch : text)
            host::sendMessage(window, host::WM_CHAR, ch, 0);
    }
    // The cell editor of the active column (the edit box or the drop list).
    host::WindowId editBox() const {
        return table().mActiveColumn() ? table().mActiveColumn()->mEditBox() : 0;
    }
    host::WindowId dropList() const {
        return table().mActiveColumn() ? table().mActiveColumn()->mDropList() : 0;
    }
    void click(int32_t x, int32_t y, bool twice = false) {
        host::sendMessage(control, twice ? 0x0203u : static_cast<uint32_t>(host::WM_LBUTTONDOWN), 0,
                          (y << 16) | x);
    }

    int instance = 0;
    host::WindowId parent = 0, control = 0;
    std::vector<host::Message> sent;
    ColourSurface surface{404, 204};
    std::unique_ptr<BoxRecorder> boxes;
};

} // namespace ksxtest
