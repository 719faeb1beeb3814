// Printing a graph and its renderings: the page rectangles of both print routes, the subscreen,
// the embedding extent and the temporary window's size, the print colour locks, the vector
// rendering (SVG) and printing to a PDF file by each route.
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_printing.h"
#include "graphdoc/graphdoc_fixture.h"
#include "host/gdi/pdf_printer.h"
#include "host/gfx/gfx_render.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

using namespace ksxtest;
namespace gfx = host::gfx;

namespace {

TEST(GraphPrintGeometry, EmbeddingExtent) {
    struct Case {
        double aspect;
        long width, height;
    };
    const Case cases[] = {
        {0.68621701, 13970, 9586}, {1.2, 12700, 15240}, {1.0, 13970, 13970}, {0, 13970, 15240}};
    for (const Case& c : cases) {
        long w = 0, h = 0;
        ged::mGraphGetExtent(c.aspect, w, h);
        EXPECT_EQ(w, c.width) << c.aspect;
        EXPECT_EQ(h, c.height) << c.aspect;
    }
}

TEST(GraphPrintGeometry, TemporaryWindowSize) {
    struct Case {
        double aspect;
        float height, width;
    };
    // A 1024 by 768 screen.
    const Case cases[] = {
        {1.0, 768, 769}, {0.85, 768, 769}, {1.1, 768, 769}, {2.0, 921.6f, 414.72f}, {0.5, 512, 1024}};
    for (const Case& c : cases) {
        float h = 0, w = 0;
        ged::mGetTempWindowHeightWidth(c.aspect, 1024, 768, h, w);
        EXPECT_FLOAT_EQ(h, c.height) << c.aspect;
        EXPECT_FLOAT_EQ(w, c.width) << c.aspect;
    }
}

TEST(GraphPrintGeometry, MetafileRouteDestination) {
    struct Case {
        INT4 pw, ph, ox, oy;
        bool landscape;
        host::gdi::Rect r;
    };
    const Case cases[] = {
        // Portrait letter at 300 units an inch: the printable width, 0.684 of it high, centred.
        {2550, 3300, 75, 75, false, {0, 754, 2400, 2395}},
        // Landscape where it fits below the offset.
        {3300, 2550, 75, 75, true, {0, 123, 3150, 2277}},
        // Landscape where it does not: the page height less three offsets, centred across.
        {3300, 2550, 150, 150, true, {-35, 150, 3035, 2250}},
    };
    for (const Case& c : cases) {
        const host::gdi::Rect r = ged::mMetafileDestination(c.pw, c.ph, c.ox, c.oy, c.landscape);
        EXPECT_EQ(r.left, c.r.left) << c.pw << c.ox;
        EXPECT_EQ(r.top, c.r.top) << c.pw << c.ox;
        EXPECT_EQ(r.right, c.r.right) << c.pw << c.ox;
        EXPECT_EQ(r.bottom, c.r.bottom) << c.pw << c.ox;
    }
}

TEST(GraphPrintGeometry, SubscreenFitsTheAspectAndCentres) {
    struct Case {
        double aspect;
        double left, right, bottom, top;
    };
    const Case cases[] = {{0.5, -1, 1, -0.5, 0.5}, {2.0, -0.5, 0.5, -1, 1}, {1.0, -1, 1, -1, 1}};
    for (const Case& c : cases) {
        double l = 0, r = 0, b = 0, t = 0;
        ged::mFitGraphSubscreen(0, 0, 1000, 1000, 1000, 1000, c.aspect, 1, 1, l, r, b, t);
        EXPECT_DOUBLE_EQ(l, c.left) << c.aspect;
        EXPECT_DOUBLE_EQ(r, c.right) << c.aspect;
        EXPECT_DOUBLE_EQ(b, c.bottom) << c.aspect;
        EXPECT_DOUBLE_EQ(t, c.top) << c.aspect;
    }
}

class GraphPrinting : public GraphLibraryTest {
protected:
    void TearDown() override {
        while (!CmGraphDoc::vcmGraphs.empty())
            delete CmGraphDoc::vcmGraphs.back();
        CmGraphDoc::mResetGraphDocuments();
        GraphLibraryTest::TearDown();
    }
    // A graph with red text, a blue line, a green marker and a yellow face with magenta edges.
    CmGraphDoc* drawGraph() {
        auto* doc = new CmGraphDoc();
        doc->mSetSegmentNumber(0);
        const std::string path = doc->mGetHoopsSegmentName().str();
        gfx::openSegment(path);
        gfx::setWindow(-1, 1, -1, 1);
        gfx::setColor("text=red,lines=blue,markers=green,faces=yellow,edges=magenta");
        gfx::insertText({0, 0.5f, 0}, "Title & <Scale>");
        gfx::insertLine({-0.8f, -0.8f, 0}, {0.8f, 0.8f, 0});
        gfx::insertMarker({0.2f, -0.2f, 0});
        gfx::insertPolygon({{-0.5f, -0.5f, 0}, {-0.2f, -0.5f, 0}, {-0.2f, -0.2f, 0}, {-0.5f, -0.2f, 0}});
        gfx::closeSegment();
        return doc;
    }
    // Pixels of the colour's hue (antialiased edges blend it with the white ground): red, green or
    // blue well above the other two channels, or yellow's red and green above its blue.
    static int count(const host::raster::Raster& image, host::raster::Rgb colour) {
        int n = 0;
        const auto& d = image.data();
        for (size_t i = 0; i + 2 < d.size(); i += 3) {
            const int r = d[i], g = d[i + 1], b = d[i + 2];
            if (colour.r && colour.g)
                n += std::min(r, g) - b > 60;
            else if (colour.r)
                n += r - std::max(g, b) > 60;
            else if (colour.g)
                n += g - std::max(r, b) > 60;
            else
                n += b - std::max(r, g) > 60;
        }
        return n;
    }
    // The PDF of printing the graph, its page count and the rectangles its pictures were placed
    // on (device units of 300 an inch).
    std::string pdfOf(CmGraphDoc* doc, INT4 copies, int& pages, std::vector<host::gdi::Rect>& placed) {
        const std::string file = dir + "/g.pdf";
        host::gdi::PdfPrinter printer(file);
        EXPECT_TRUE(ged::mCopyGraphToPrinter(doc, printer, copies));
        pages = printer.pageCount();
        placed.clear();
        for (const auto& page : printer.pagePictures())
            placed.insert(placed.end(), page.begin(), page.end());
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(GraphPrinting, ColourLocksPrintBlack) {
    CmGraphDoc* doc = drawGraph();
    const std::string path = doc->mGetHoopsSegmentName().str();
    const host::raster::Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0};
    const host::raster::Raster plain = gfx::renderToRaster(path, 400, 300);
    for (const auto c : {red, blue, green, yellow})
        EXPECT_GT(count(plain, c), 0);
    struct Case {
        gfx::RenderOptions options;
        bool red, blue, green, yellow;
    };
    const Case cases[] = {
        {{true, false, false, false}, false, true, true, true},
        {{false, false, true, false}, true, false, true, true},
        {{false, false, false, true}, true, true, false, true},
        // Fills black on white: faces white, edges black; the blue line stays.
        {{false, true, false, false}, true, true, true, false},
    };
    for (const Case& c : cases) {
        const host::raster::Raster image = gfx::renderToRaster(path, 400, 300, c.options);
        EXPECT_EQ(count(image, red) > 0, c.red);
        EXPECT_EQ(count(image, blue) > 0, c.blue);
        EXPECT_EQ(count(image, green) > 0, c.green);
        EXPECT_EQ(count(image, yellow) > 0, c.yellow);
    }
    // The preferences choose the locks.
    startLibrary("[Graphics]\nPrintTextBlack=True\nPrintMarkersBlack=True\n");
    const gfx::RenderOptions locks = ged::mPrintColourLocks();
    EXPECT_TRUE(locks.textBlack);
    EXPECT_FALSE(locks.linesBlack);
    EXPECT_FALSE(locks.fillsBlackOnWhite);
    EXPECT_TRUE(locks.markersBlack);
}

TEST_F(GraphPrinting, VectorRenderingIsAnSvgDocument) {
    CmGraphDoc* doc = drawGraph();
    const std::string svg = ged::mGraphWriteToMetafile(doc, 400, 300);
    EXPECT_EQ(
        svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0),
        0u);
    // 400 by 300 pixels at 96 an inch.
    EXPECT_NE(svg.find("width=\"300pt\" height=\"225pt\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_NE(svg.find("rgb(100%,0%,0%)"), std::string::npos);   // the text
    EXPECT_NE(svg.find("rgb(0%,0%,100%)"), std::string::npos);   // the line
    EXPECT_NE(svg.find("rgb(100%,100%,0%)"), std::string::npos); // the polygon
    // Every element opened is closed: as many groups closed as opened.
    const auto occurrences = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(occurrences("<g ") + occurrences("<g>"), occurrences("</g>"));
    // Print colours apply to the vector rendering too.
    gfx::RenderOptions black;
    black.textBlack = true;
    EXPECT_EQ(ged::mGraphWriteToMetafile(doc, 400, 300, black).find("rgb(100%,0%,0%)"), std::string::npos);

    // Written to a file; no picture, no file.
    ASSERT_TRUE(ged::mGraphSaveToMetafile(doc, dir + "/g.svg"));
    std::ifstream in(dir + "/g.svg");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    auto* empty = new CmGraphDoc();
    empty->mSetSegmentNumber(9);
    EXPECT_EQ(ged::mGraphWriteToMetafile(empty, 10, 10), "");
    EXPECT_FALSE(ged::mGraphSaveToMetafile(empty, dir + "/none.svg"));
}

TEST_F(GraphPrinting, EachRoutePlacesThePictureOnItsRectangle) {
    CmGraphDoc* doc = drawGraph();
    int pages = 0;
    std::vector<host::gdi::Rect> placed;
    auto same = [](const host::gdi::Rect& a, const host::gdi::Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The kit route: the printable area inside 12.7 mm margins, fitted to the graph's aspect; the
    // picture goes on as a vector drawing (no image) with its font embedded.
    startLibrary();
    std::string pdf = pdfOf(doc, 2, pages, placed);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(same(placed[0], {150, 878, 2400, 2422}))
        << placed[0].left << " " << placed[0].top << " " << placed[0].right << " " << placed[0].bottom;
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos);
    // The metafile route: the printable width at 0.684 of it in height.
    mPREF_Terminate(store);
    store = nullptr;
    ged::mResetGraphLibrary();
    startLibrary("[Graphics]\nPrintUsingMetafiles=True\n");
    pdf = pdfOf(doc, 1, pages, placed);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(same(placed[0], {75, 829, 2475, 2470}))
        << placed[0].left << " " << placed[0].top << " " << placed[0].right << " " << placed[0].bottom;
    // No copies: a document without pages.
    host::gdi::PdfPrinter printer(dir + "/none.pdf");
    ged::mCopyGraphToPrinter(doc, printer, 0);
    EXPECT_EQ(printer.pageCount(), 0);
}

} // namespace
