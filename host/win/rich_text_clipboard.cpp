// The rich-text control and the clipboard: a copy carries the selection as "Rich Text Format"
// and as plain text (paragraph marks as line ends, pictures left out); a paste takes rich text
// first, then a picture in the registered format "PNG", then plain text.
#include "host/clipboard/clipboard.h"
#include "host/win/rich_text.h"

namespace host {

namespace {

clipboard::Format rtfFormat() {
    return clipboard::registerFormat("Rich Text Format");
}

clipboard::Format pngFormat() {
    return clipboard::registerFormat("PNG");
}

// The width and height of a PNG picture from its header; false when the bytes are not PNG.
bool pngSize(const std::string& png, int32_t& width, int32_t& height) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.compare(0, 8, signature, 8) != 0 || png.compare(12, 4, "IHDR") != 0)
        return false;
    auto word = [&png](std::size_t at) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
                                    static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
                                    static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
                                    static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3])));
    };
    width = word(16);
    height = word(20);
    return width > 0 && height > 0;
}

} // namespace

bool RichTextControl::copy() const {
    if (!hasSelection())
        return false;
    const RichDocument fragment = selectedDocument();
    std::string plain;
    for (std::size_t i = 0; i < fragment.paragraphs.size(); ++i) {
        if (i > 0)
            plain += "\r\n";
        for (const RichRun& r : fragment.paragraphs[i].runs)
            plain += r.text;
    }
    clipboard::empty();
    clipboard::setData(clipboard::CF_TEXT, plain);
    clipboard::setData(rtfFormat(), writeRichTextRtf(fragment));
    return true;
}

bool RichTextControl::cut() {
    if (!copy())
        return false;
    replaceSelection(std::string());
    return true;
}

bool RichTextControl::canPaste() {
    return clipboard::hasData(rtfFormat()) || clipboard::hasData(pngFormat()) ||
           clipboard::hasData(clipboard::CF_TEXT);
}

bool RichTextControl::paste() {
    std::string data;
    RichDocument fragment;
    if (clipboard::getData(rtfFormat(), data) && readRichTextRtf(data, fragment)) {
        insertDocument(fragment);
        return true;
    }
    RichPicture picture;
    if (clipboard::getData(pngFormat(), data) && pngSize(data, picture.width, picture.height)) {
        picture.kind = RichPicture::Png;
        // Shown at 96 pixels to the inch.
        picture.goalWidth = picture.width * 15;
        picture.goalHeight = picture.height * 15;
        picture.bytes = std::move(data);
        insertPicture(picture);
        return true;
    }
    if (clipboard::getData(clipboard::CF_TEXT, data)) {
        replaceSelection(data);
        return true;
    }
    return false;
}

} // namespace host
