// Plots of many filled round markers drawn on a raster stamp each marker from a mask of one
// marker instead of tracing it: the picture is the same as with traced markers but for the
// blending of a few edge pixels, and a plot clipped by its data region stays clipped.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "host/gfx/gfx_render.h"
#include "support/command_session.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class StampedMarkersTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        // 3000 points spread unevenly over the plane, many of them overlapping
        std::vector<double> x, y;
        unsigned state = 12345;
        const auto next = [&] {
            state = state * 1103515245u + 12345u;
            return static_cast<double>((state >> 8) % 100000) / 1000.0;
        };
        for (int i = 0; i < 3000; ++i) {
            const double u = next(), v = next();
            x.push_back(u);
            y.push_back(i % 3 == 0 ? v : u * 0.6 + v * 0.4);
        }
        setColumn(1, x);
        setColumn(2, y);
    }
    void TearDown() override {
        gfx::setStampedCirclesFrom(from);
        CommandSessionTest::TearDown();
    }
    std::vector<uint8_t> picture(size_t stampedFrom, const std::vector<std::string>& command) {
        gfx::setStampedCirclesFrom(stampedFrom);
        run(command);
        return gfx::renderToRaster(mGraphWindows().back().path, 682, 468).data();
    }
    size_t from = gfx::setStampedCirclesFrom(4096);
};

TEST_F(StampedMarkersTest, StampedMarkersDrawTheTracedPicture) {
    const std::vector<std::vector<std::string>> commands = {
        {"PLOT C2*C1"},
        {"PLOT C2*C1;", "SYMBOL;", "TYPE 6;", "COLOR 2;", "SIZE 2."},
        // a data region that cuts markers at its edges
        {"PLOT C2*C1;", "MINIMUM 1 20;", "MAXIMUM 1 70;", "MINIMUM 2 10;", "MAXIMUM 2 60."},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.size() > 1 ? command[0] + " " + command[1] : command[0]);
        const std::vector<uint8_t> traced = picture(1000000, command);
        const std::vector<uint8_t> stamped = picture(1, command);
        ASSERT_EQ(stamped.size(), traced.size());
        // bytes of the traced markers and lines; those of the stamped picture that differ, and
        // by how much
        size_t marked = 0, differ = 0, far = 0;
        long total = 0;
        for (size_t k = 0; k < traced.size(); ++k) {
            marked += traced[k] != 255 ? 1 : 0;
            const int d = std::abs(int{stamped[k]} - int{traced[k]});
            differ += d > 0 ? 1 : 0;
            far += d > 16 ? 1 : 0;
            total += d;
        }
        EXPECT_GT(differ, 0u); // the markers were stamped
        // the differences are the blending of edge pixels where markers overlap and a centre
        // placed within 1/32 pixel: a shade or two on average, few of more than 16 levels
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(marked), 2.5);
        EXPECT_LT(far, marked / 20);
    }
}

} // namespace
} // namespace ksxtest
