// Feeds arbitrary text to the graphics kit's metafile reader (what GVIEW and the graph library
// read from graph files). A text that is refused must leave the target segment uncreated; a
// text that is read must write back to a text that reads again to the same text.
#include "host/gfx/gfx.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// The leak checker's suppression of fontconfig's process-lifetime font sets comes with the kit's
// text measure (host/gfx/gfx_measure.cpp), which loads the drawing module.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace gfx = host::gfx;
    gfx::resetKit();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!gfx::readMetafileText(text, "/in")) {
        if (gfx::segmentKey("/in") != 0)
            std::abort();
        return 0;
    }
    // Written again, the tree reads back to the same text (after its top segment's own name).
    const std::string written = gfx::metafileText("/in", "follow cross-references");
    if (gfx::segmentKey("/again") != 0) // a library of the text made it: reading would merge
        return 0;
    if (!gfx::readMetafileText(written, "/again"))
        std::abort();
    const std::string again = gfx::metafileText("/again", "follow cross-references");
    auto body = [](const std::string& t) { return t.substr(t.find('\n', t.find('\n') + 1)); };
    if (body(written) != body(again))
        std::abort();
    // Picking and measuring in what was read never fail.
    gfx::computeSelectionByPoint("/in", 0, 0);
    float w = 0, h = 0;
    gfx::computeTextExtent("/in", "X", w, h);
    return 0;
}
