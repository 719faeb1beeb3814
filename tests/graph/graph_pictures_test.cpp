// The pictures of the graph kinds as the renderer draws them: each graph drawn by its command is
// rendered at its window's size to a PNG and a PDF (kept among the build's test pictures,
// picturePath, to be looked at). A picture has its size, antialiased edges (more than two grey
// levels), no two texts covering each other, and the PDF holds the labels as text in embedded
// fonts and the lines as vector paths (read back with poppler's pdffonts and pdftotext when
// installed); the SVG and EPS forms are written beside them.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "support/command_session.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <zlib.h>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

// Whether two texts' boxes overlap by more than half a pixel: no axis of either box separates
// them (the boxes are convex, so the edges' normals are the axes to try).
bool overlap(const gfx::TextBox& a, const gfx::TextBox& b) {
    for (const gfx::TextBox* box : {&a, &b})
        for (int k = 0; k < 4; ++k) {
            const double nx = -(box->y[(k + 1) % 4] - box->y[k]), ny = box->x[(k + 1) % 4] - box->x[k];
            const double length = std::hypot(nx, ny);
            if (length < 1e-9)
                continue;
            auto span = [&](const gfx::TextBox& t, double& low, double& high) {
                low = 1e300, high = -1e300;
                for (int i = 0; i < 4; ++i) {
                    const double v = (t.x[i] * nx + t.y[i] * ny) / length;
                    low = std::min(low, v), high = std::max(high, v);
                }
            };
            double a0, a1, b0, b1;
            span(a, a0, a1);
            span(b, b0, b1);
            if (a1 <= b0 + 0.5 || b1 <= a0 + 0.5)
                return false;
        }
    return true;
}

// The output of a shell command, or nullopt when it cannot run.
std::optional<std::string> outputOf(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

// The PDF's compressed streams inflated and joined: the pages' drawing operators.
std::string inflatedStreams(const std::string& pdf) {
    std::string out;
    for (size_t at = pdf.find("/FlateDecode"); at != std::string::npos;
         at = pdf.find("/FlateDecode", at + 1)) {
        size_t begin = pdf.find("stream", at);
        if (begin == std::string::npos)
            break;
        begin += 6;
        if (pdf[begin] == '\r')
            ++begin;
        if (pdf[begin] == '\n')
            ++begin;
        const size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos)
            break;
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + begin));
        z.avail_in = static_cast<uInt>(end - begin);
        char buffer[1 << 15];
        int status = Z_OK;
        while (status == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            status = inflate(&z, Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - z.avail_out);
        }
        inflateEnd(&z);
    }
    return out;
}

class GraphPicturesTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
};

TEST_F(GraphPicturesTest, EveryGraphKindDrawsASharpPictureWithClearTextAndAVectorPdf) {
    // 10^4 points of a line with scatter (a fixed sequence), and a 5 by 8 grid for the surfaces.
    std::vector<double> x, y;
    uint32_t state = 12345;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (int i = 0; i < 10000; ++i) {
        x.push_back(20000 + 60000 * uniform());
        y.push_back(0.3 * x.back() + 6000 * (uniform() - 0.5));
    }
    setColumn(1, x);
    setColumn(2, y);
    std::vector<double> gx, gy, gz, group, value;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 5; ++i) {
            gx.push_back(i + 1);
            gy.push_back(j + 1);
            gz.push_back(std::sin(i + 1.0) + std::cos(j + 1.0));
            group.push_back((i + j) % 4 + 1);
            value.push_back(10 + 4 * std::sin(3.0 * i + j));
        }
    setColumn(3, gx);
    setColumn(4, gy);
    setColumn(5, gz);
    setColumn(6, group);
    setColumn(7, value);
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* label; // a text the PDF holds
    };
    const Case cases[] = {
        {"histogram", {"HISTOGRAM C1"}, "Frequency"},
        {"scatter", {"PLOT C2*C1"}, "C2"},
        {"boxplot", {"BOXPLOT C7*C6"}, "C7"},
        {"time_series", {"TSPLOT C7"}, "Index"},
        {"matrix_plot", {"MATRIXPLOT C3-C5"}, "C4"},
        {"chart", {"CHART C7*C6"}, "C6"},
        {"contour", {"GPRO", "CONTOUR C5*C4*C3"}, "C3"},
    };
    const auto pdfTools = outputOf("pdftotext -v");
    for (const Case& c : cases) {
        const size_t before = mGraphWindows().size();
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(mGraphWindows().size(), before + 1) << c.name << "\n" << text;
        const std::string path = mGraphWindows().back().path;
        const gfx::PixelSize size = gfx::driverWindowSize(path);

        const host::raster::Raster image = gfx::renderToRaster(path, size.width, size.height);
        ASSERT_EQ(image.width(), size.width);
        ASSERT_EQ(image.height(), size.height);
        const std::string png = host::raster::encodePng(image, 24);
        std::ofstream(picturePath(std::string(c.name) + ".png"), std::ios::binary) << png;
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // Antialiased: the edges blend into the ground in many greys.
        std::set<int> greys;
        const auto& d = image.data();
        for (size_t i = 0; i + 2 < d.size(); i += 3)
            if (d[i] == d[i + 1] && d[i + 1] == d[i + 2] && d[i] != 0 && d[i] != 255)
                greys.insert(d[i]);
        EXPECT_GT(greys.size(), 2u) << c.name;

        // No text covers another.
        std::vector<gfx::TextBox> boxes = gfx::renderedTextBoxes(path, size.width, size.height);
        std::erase_if(
            boxes, [](const gfx::TextBox& b) { return b.text.find_first_not_of(' ') == std::string::npos; });
        EXPECT_FALSE(boxes.empty()) << c.name;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i], boxes[j]))
                    << c.name << ": \"" << boxes[i].text << "\" at " << boxes[i].x[0] << "," << boxes[i].y[0]
                    << " " << boxes[i].x[2] << "," << boxes[i].y[2] << " and \"" << boxes[j].text << "\" at "
                    << boxes[j].x[0] << "," << boxes[j].y[0] << " " << boxes[j].x[2] << "," << boxes[j].y[2];

        // The PDF: vector paths, no picture of pixels, the labels as text in embedded fonts.
        const std::string pdf = gfx::renderToPdf(path, size.width, size.height);
        const std::string file = picturePath(std::string(c.name) + ".pdf");
        std::ofstream(file, std::ios::binary) << pdf;
        ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << c.name;
        EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << c.name;
        // The other vector forms: SVG 1.1 and encapsulated PostScript of the same page size.
        const std::string svg = gfx::renderToSvg(path, size.width, size.height);
        const std::string eps = gfx::renderToEps(path, size.width, size.height);
        std::ofstream(picturePath(std::string(c.name) + ".svg"), std::ios::binary) << svg;
        std::ofstream(picturePath(std::string(c.name) + ".eps"), std::ios::binary) << eps;
        EXPECT_NE(svg.find("<svg"), std::string::npos) << c.name;
        EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u) << c.name;
        EXPECT_NE(eps.find("%%BoundingBox: 0 0 512 351"), std::string::npos) << c.name;
        const std::string operators = inflatedStreams(pdf);
        // paths of lines and rectangles
        EXPECT_TRUE(operators.find(" l ") != std::string::npos || operators.find(" re ") != std::string::npos)
            << c.name;
        if (!pdfTools)
            continue;
        const auto fonts = outputOf("pdffonts " + file);
        ASSERT_TRUE(fonts) << c.name;
        // The font table's rows after its two heading lines: each font embedded ("yes" in the
        // "emb" column).
        const std::string rows =
            fonts->substr(std::min(fonts->size(), fonts->find('\n', fonts->find('\n') + 1) + 1));
        EXPECT_NE(rows.find("Liberation"), std::string::npos) << c.name << "\n" << *fonts;
        EXPECT_EQ(rows.find(" no "), std::string::npos) << c.name << "\n" << *fonts;
        const auto words = outputOf("pdftotext " + file + " -");
        ASSERT_TRUE(words) << c.name;
        EXPECT_NE(words->find(c.label), std::string::npos) << c.name << "\n" << *words;
    }
}

} // namespace
} // namespace ksxtest
