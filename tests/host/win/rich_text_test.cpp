#include "host/clipboard/clipboard.h"
#include "host/win/rich_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace host;

namespace {

RichCharFormat face(const std::string& name, int points, uint8_t family = 0x20) {
    RichCharFormat f;
    f.face = name;
    f.height = points * 20;
    f.pitchFamily = family;
    return f;
}

class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override { clipboard::reset(); }
    void TearDown() override { clipboard::reset(); }

    // Written, read back and written again: the document and its RTF stay the same.
    static void expectRoundTrip(const RichDocument& doc) {
        const std::string rtf = writeRichTextRtf(doc);
        RichDocument back;
        ASSERT_TRUE(readRichTextRtf(rtf, back)) << rtf;
        EXPECT_EQ(back, doc) << rtf;
        EXPECT_EQ(writeRichTextRtf(back), rtf);
    }

    // The text unrtf makes of the RTF; empty when unrtf is not there.
    static std::string unrtf(const std::string& rtf, const char* mode) {
        const std::string path = "/tmp/ksx_richtext_" + std::to_string(getpid()) + ".rtf";
        std::ofstream(path, std::ios::binary) << rtf;
        const std::string command = std::string("unrtf --nopict ") + mode + " " + path + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
                out.append(buffer, n);
            pclose(p);
        }
        std::remove(path.c_str());
        return out;
    }
};

TEST_F(RichTextTest, TypingSplitsParagraphsAndCountsMarks) {
    RichTextControl c;
    c.replaceSelection("ab\r\ncd\nef\rg");
    EXPECT_EQ(c.document().paragraphs.size(), 4u);
    EXPECT_EQ(c.length(), 10u);
    EXPECT_EQ(c.text(), "ab\rcd\ref\rg");
    EXPECT_EQ(c.selectionStart(), 10u);
    c.setSelection(1, 4); // "b\rc"
    c.replaceSelection("X");
    EXPECT_EQ(c.text(), "aXd\ref\rg");
    c.setSelection(100, 2); // swapped and cut to the length
    EXPECT_EQ(c.selectionStart(), 2u);
    EXPECT_EQ(c.selectionEnd(), c.length());
}

TEST_F(RichTextTest, FormatsApplyToTheSelectionOrTheInsertionPoint) {
    RichTextControl c;
    c.setDefaultCharFormat(face("Courier New", 10, 0x31));
    c.clear();
    c.replaceSelection("plain bold");
    c.setSelection(6, 10);
    c.toggleSelectionEffect(RCF_BOLD);
    uint32_t same = 0;
    EXPECT_TRUE(c.selectionCharFormat(&same).bold);
    EXPECT_TRUE(same & RCF_BOLD);
    c.setSelection(4, 8); // half bold
    c.selectionCharFormat(&same);
    EXPECT_FALSE(same & RCF_BOLD);
    c.toggleSelectionEffect(RCF_BOLD); // not all bold: all becomes bold
    const auto& runs = c.document().paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "plai");
    EXPECT_EQ(runs[1].text, "n bold");
    EXPECT_TRUE(runs[1].format.bold);
    // Without a selection the change is the insertion format of what is typed next.
    c.moveToEnd();
    c.toggleSelectionEffect(RCF_BOLD);
    c.toggleSelectionEffect(RCF_ITALIC);
    c.replaceSelection("!");
    EXPECT_FALSE(c.document().paragraphs[0].runs.back().format.bold);
    EXPECT_TRUE(c.document().paragraphs[0].runs.back().format.italic);
    EXPECT_EQ(c.document().paragraphs[0].runs.back().format.face, "Courier New");
}

TEST_F(RichTextTest, AlignmentBelongsToTheParagraphsOfTheSelection) {
    RichTextControl c;
    c.replaceSelection("one\r\ntwo\r\nthree");
    c.setSelection(5, 9); // "wo\rt"
    c.setSelectionAlignment(RichAlign::Centre);
    RichAlign a;
    EXPECT_TRUE(c.selectionAlignment(a));
    EXPECT_EQ(a, RichAlign::Centre);
    EXPECT_EQ(c.document().paragraphs[0].format.align, RichAlign::Left);
    EXPECT_EQ(c.document().paragraphs[2].format.align, RichAlign::Centre);
    c.setSelection(0, 5);
    EXPECT_FALSE(c.selectionAlignment(a));
}

TEST_F(RichTextTest, UndoStepsBackAndTypingIsOneStep) {
    RichTextControl c;
    EXPECT_FALSE(c.canUndo());
    c.replaceSelection("base");
    for (const char ch : std::string("xyz"))
        c.replaceSelection(std::string(1, ch), true, true);
    EXPECT_EQ(c.text(), "basexyz");
    c.selectAll();
    c.setSelectionAlignment(RichAlign::Right);
    ASSERT_TRUE(c.undo());
    EXPECT_EQ(c.document().paragraphs[0].format.align, RichAlign::Left);
    ASSERT_TRUE(c.undo()); // the three typed characters at once
    EXPECT_EQ(c.text(), "base");
    ASSERT_TRUE(c.undo());
    EXPECT_EQ(c.text(), "");
    EXPECT_FALSE(c.undo());
    // A load empties undo.
    c.replaceSelection("x");
    c.setDocument(RichDocument{});
    EXPECT_FALSE(c.canUndo());
}

TEST_F(RichTextTest, PasteOfRichTextKeepsFormatsAndParagraphMarks) {
    RichTextControl source;
    source.replaceSelection("Title\r\nbody");
    source.setSelection(0, 5);
    source.setSelectionCharFormat(face("Arial", 14), RCF_FACE | RCF_SIZE);
    source.setSelectionAlignment(RichAlign::Centre);
    source.selectAll();
    ASSERT_TRUE(source.copy());
    std::string plain;
    ASSERT_TRUE(clipboard::getData(clipboard::CF_TEXT, plain));
    EXPECT_EQ(plain, "Title\r\nbody");

    RichTextControl target;
    target.replaceSelection("before after");
    target.setSelection(7, 7);
    ASSERT_TRUE(RichTextControl::canPaste());
    ASSERT_TRUE(target.paste());
    EXPECT_EQ(target.text(), "before Title\rbodyafter");
    const RichDocument& d = target.document();
    ASSERT_EQ(d.paragraphs.size(), 2u);
    EXPECT_EQ(d.paragraphs[0].format.align, RichAlign::Centre); // ends with the pasted mark
    EXPECT_EQ(d.paragraphs[0].runs.back().format.face, "Arial");
    EXPECT_EQ(d.paragraphs[0].runs.back().format.height, 280);
    EXPECT_EQ(d.paragraphs[1].format.align, RichAlign::Left);
    EXPECT_EQ(target.selectionStart(), 17u);
    ASSERT_TRUE(target.undo());
    EXPECT_EQ(target.text(), "before after");
}

TEST_F(RichTextTest, PastePrefersRichTextThenPictureThenPlainText) {
    RichTextControl c;
    EXPECT_FALSE(RichTextControl::canPaste());
    EXPECT_FALSE(c.paste());
    // A 2 by 3 PNG header is enough for a picture.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x03", 24);
    clipboard::empty();
    clipboard::setData(clipboard::CF_TEXT, "text");
    clipboard::setData(clipboard::registerFormat("PNG"), png);
    ASSERT_TRUE(c.paste());
    ASSERT_EQ(c.document().paragraphs[0].runs.size(), 1u);
    const auto& pic = c.document().paragraphs[0].runs[0].picture;
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 2);
    EXPECT_EQ(pic->height, 3);
    EXPECT_EQ(c.length(), 1u);
    clipboard::empty();
    clipboard::setData(clipboard::CF_TEXT, "a\r\nb");
    ASSERT_TRUE(c.paste());
    EXPECT_EQ(c.text(), "\x01"
                        "a\rb");
    RichTextControl cutter;
    cutter.replaceSelection("keep cut");
    cutter.setSelection(4, 8);
    ASSERT_TRUE(cutter.cut());
    EXPECT_EQ(cutter.text(), "keep");
    std::string cut;
    clipboard::getData(clipboard::CF_TEXT, cut);
    EXPECT_EQ(cut, " cut");
}

TEST_F(RichTextTest, WrittenRtfReadsBackTheSameDocument) {
    RichDocument doc;
    doc.paragraphs.clear();
    RichParagraph title;
    title.format.align = RichAlign::Centre;
    RichCharFormat t = face("Times New Roman", 14, 0x12);
    t.bold = true;
    title.runs.push_back({"Report {1}\\ \xE9t\xE9", t, nullptr});
    title.endFormat = t;
    doc.paragraphs.push_back(title);
    RichParagraph body;
    RichCharFormat red = face("Courier New", 10, 0x31);
    red.colour = 0x0000FF;
    red.italic = true;
    red.underline = true;
    RichCharFormat black = face("Courier New", 10, 0x31);
    black.colour = 0;
    body.runs.push_back({"tab\there", red, nullptr});
    RichPicture pic;
    pic.kind = RichPicture::Png;
    pic.width = 4;
    pic.height = 2;
    pic.goalWidth = 60;
    pic.goalHeight = 30;
    pic.bytes = std::string("\x00\x01\xFEzz", 5);
    body.runs.push_back({"", black, std::make_shared<const RichPicture>(pic)});
    body.runs.push_back({std::string(300, 'x'), black, nullptr});
    body.format.align = RichAlign::Right;
    body.endFormat = black;
    doc.paragraphs.push_back(body);
    RichParagraph empty;
    empty.endFormat = face("Courier New", 10, 0x31);
    doc.paragraphs.push_back(empty);
    expectRoundTrip(doc);
    expectRoundTrip(RichDocument{});
}

TEST_F(RichTextTest, ReaderTakesWhatOtherWritersMake) {
    // Fonts without groups, \deff, styles, an info block, a field, unicode with fallbacks,
    // symbols, \line, a shape picture with its fallback, and binary data.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss\\fprq2 Arial;}"
        "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
        "{\\*\\generator X;}\\pard\\qc\\plain\\fs28 A\\cf1 red\\cf0 {\\b bold}\\par\r\n"
        "\\pard{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\u233?\\u8364 ?\\uc2\\u20013 "
        "xy\\emdash\\~\\line z"
        "{\\*\\shppict{\\pict\\pngblip\\picw1\\pich1 0a0B}}{\\nonshppict{\\pict\\wmetafile8 00}}"
        "\\bin3 {}}Q\\par}trailing";
    RichDocument doc;
    ASSERT_TRUE(readRichTextRtf(rtf, doc));
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    const RichParagraph& p0 = doc.paragraphs[0];
    EXPECT_EQ(p0.format.align, RichAlign::Centre);
    ASSERT_EQ(p0.runs.size(), 3u);
    EXPECT_EQ(p0.runs[0].text, "A");
    EXPECT_EQ(p0.runs[0].format.face, "Arial");
    EXPECT_EQ(p0.runs[0].format.pitchFamily, 0x22);
    EXPECT_EQ(p0.runs[0].format.height, 280);
    EXPECT_EQ(p0.runs[1].format.colour, 0x0000FFu);
    EXPECT_TRUE(p0.runs[2].format.bold);
    const RichParagraph& p1 = doc.paragraphs[1];
    EXPECT_EQ(p1.format.align, RichAlign::Left);
    std::string text;
    int pictures = 0;
    for (const RichRun& r : p1.runs) {
        text += r.text;
        if (r.picture) {
            ++pictures;
            EXPECT_EQ(r.picture->kind, RichPicture::Png);
            EXPECT_EQ(r.picture->bytes, "\x0a\x0b");
        }
    }
    EXPECT_EQ(text, "link\xE9\x80xy\x97\xA0\vzQ");
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(doc.paragraphs[2].runs.empty());

    RichDocument none;
    EXPECT_FALSE(readRichTextRtf("plain text", none));
    EXPECT_TRUE(readRichTextRtf("  \r\n{\\rtf1 unclosed {\\b group", none));
    EXPECT_EQ(none.paragraphs[0].runs.size(), 2u);
}

TEST_F(RichTextTest, HostileRtfIsReadWithinBounds) {
    // Deep nesting (the document's own group left open), huge numbers and a \bin that reaches
    // past the end.
    std::string deep =
        "{\\rtf1 " + std::string(5000, '{') + "x" + std::string(5000, '}') + " y\\fs99999999999\\bin999999";
    RichDocument doc;
    ASSERT_TRUE(readRichTextRtf(deep, doc));
    ASSERT_FALSE(doc.paragraphs[0].runs.empty());
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, "x y");
    EXPECT_TRUE(readRichTextRtf("{\\rtf1\\'", doc));
    EXPECT_TRUE(readRichTextRtf("{\\rtf1\\cf99\\f-5\\u-1 a}", doc));
}

TEST_F(RichTextTest, UnrtfReadsTheWrittenText) {
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unrtf is not installed";
    RichTextControl c;
    c.setDefaultCharFormat(face("Arial", 10));
    c.clear();
    c.replaceSelection("Kestrix Project Report\r\nMean of C1 = 4.5 {x}\r\n");
    c.setSelection(0, 7);
    c.toggleSelectionEffect(RCF_BOLD);
    const std::string rtf = writeRichTextRtf(c.document());
    const std::string text = unrtf(rtf, "--text");
    EXPECT_NE(text.find("Kestrix Project Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Mean of C1 = 4.5 {x}"), std::string::npos) << text;
    const std::string html = unrtf(rtf, "--html");
    EXPECT_NE(html.find("<b>Kestrix</b>"), std::string::npos) << html;
}

} // namespace
