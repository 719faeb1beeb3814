#include "graphdoc/attribute_palette.h"

#include "base/assert.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/graph_prefs.h"
#include "host/gdi/color_dialog.h"
#include "host/resource/strings.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"
#include "host/win/window_place.h"

#include <cmath>
#include <string>

using namespace host;

namespace {

enum class MenuKind {
    TextFont,
    Colors,
    TextSize,
    LineTypes,
    LineSizes,
    Arrows,
    FillPatterns,
    MarkerSymbols,
    MarkerSize
};

struct AttButton {
    uint32_t id;
    const char* name;
    const char* text;
    uint32_t sections;
    INT4 target;
    MenuKind menu;
};

constexpr AttButton kButtons[12] = {
    {IDC_ATT_TEXT_FONT, "TEXT_FONT", "Attribute Text Font", ATT_SECTION_TEXT, 0, MenuKind::TextFont},
    {IDC_ATT_TEXT_COLOR, "TEXT_COLOR", "Attribute Text Color", ATT_SECTION_TEXT, 0, MenuKind::Colors},
    {IDC_ATT_TEXT_SIZE, "TEXT_SIZE", "Attribute Text Size", ATT_SECTION_TEXT, 0, MenuKind::TextSize},
    {IDC_ATT_LINE_TYPE, "LINE_TYPE", "Attribute Line Type", ATT_SECTION_LINE | ATT_SECTION_EDGE, 2,
     MenuKind::LineTypes},
    {IDC_ATT_LINE_COLOR, "LINE_COLOR", "Attribute Line Color", ATT_SECTION_LINE | ATT_SECTION_EDGE, 2,
     MenuKind::Colors},
    {IDC_ATT_LINE_SIZE, "LINE_SIZE", "Attribute Line Size", ATT_SECTION_LINE | ATT_SECTION_EDGE, 2,
     MenuKind::LineSizes},
    {IDC_ATT_LINE_ARROW, "LINE_ARROW", "Attribute Line Arrow", ATT_SECTION_LINE, 2, MenuKind::Arrows},
    {IDC_ATT_FILL_TYPE, "FILL_TYPE", "Attribute Fill Type", ATT_SECTION_FILL, 3, MenuKind::FillPatterns},
    {IDC_ATT_FILL_COLOR, "FILL_COLOR", "Attribute Fill Color", ATT_SECTION_FILL, 3, MenuKind::Colors},
    {IDC_ATT_MARK_TYPE, "MARK_TYPE", "Attribute Marker Type", ATT_SECTION_MARKER, 1, MenuKind::MarkerSymbols},
    {IDC_ATT_MARK_COLOR, "MARK_COLOR", "Attribute Marker Color", ATT_SECTION_MARKER, 1, MenuKind::Colors},
    {IDC_ATT_MARK_SIZE, "MARK_SIZE", "Attribute Marker Size", ATT_SECTION_MARKER, 1, MenuKind::MarkerSize},
};

const AttButton* buttonOf(uint32_t id) {
    for (const AttButton& b : kButtons)
        if (b.id == id)
            return &b;
    return nullptr;
}

constexpr INT4 kAttributeButtonSize = 28;

INT4 g_attributeTarget = 0;

MenuItem item(uint32_t id, const std::string& text, uint32_t flags = 0) {
    MenuItem i;
    i.id = id;
    i.text = text;
    i.flags = flags;
    return i;
}

MenuItem separator() {
    return item(0, "", MF_SEPARATOR);
}

// A menu of pictures named prefix0, prefix1, ... with ids from `firstId`; a new column every
// `perColumn` items (0: one column).
MenuHandle pictureMenu(const char* prefix, uint32_t firstId, int count, int perColumn) {
    const MenuHandle menu = createMenu();
    for (int i = 0; i < count; ++i) {
        const uint32_t flags = MF_BITMAP | (perColumn > 0 && i > 0 && i % perColumn == 0 ? MF_MENUBREAK : 0u);
        appendMenuItem(menu, item(firstId + static_cast<uint32_t>(i), prefix + std::to_string(i), flags));
    }
    return menu;
}

MenuHandle textMenu(const std::vector<std::pair<uint32_t, const char*>>& items) {
    const MenuHandle menu = createMenu();
    for (const auto& entry : items)
        appendMenuItem(menu, item(entry.first, entry.second));
    return menu;
}

// The window the colour and resource menus' commands go to: the current graph's view, else its
// frame, else the main window.
WindowId graphCommandWindow() {
    if (const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph()) {
        if (doc->mGetViewWindow() != 0 && isWindow(doc->mGetViewWindow()))
            return doc->mGetViewWindow();
        if (doc->mGetFrameWindow() != 0 && isWindow(doc->mGetFrameWindow()))
            return doc->mGetFrameWindow();
    }
    return mainWindow();
}

gdi::Colour colourOfIndex(INT4 index) {
    INT4 r = 0, g = 0, b = 0;
    ged::mGEGetColorRGB(index, r, g, b);
    return ged::kRgb(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
}

// A custom colour of the table as a 32-bit RGB value (rounded, so that a value read back from the
// preferences is the one written).
gdi::Colour customColour(std::size_t j) {
    const ged::GraphRgb& c = ged::mGraphColorTable()[ged::kFirstCustomColor + j];
    auto channel = [](float v) {
        return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    return ged::kRgb(channel(c.r), channel(c.g), channel(c.b));
}

bool isColumnStartOfCustom(INT4 index) {
    return index == 16 || index == 20 || index == 24 || index == 28;
}

} // namespace

INT4 mGetAttributeTarget() {
    return g_attributeTarget;
}

void mSetAttributeTarget(INT4 target) {
    g_attributeTarget = target;
}

CmAttPalette::CmAttPalette(WindowId parent) {
    m_window =
        createDialog(parent, "AttPalette", "Attributes", [this](const Message& m) { return mProc(m); });
    if (m_window == 0)
        return;
    m_generation = windowGeneration(m_window);
    showWindow(m_window, false);
    const ged::GraphPrefs& prefs = ged::mGraphPrefs();
    // Three columns of four rows; a place saved off the screen falls back to one on it.
    const Rect place = keptOnScreen({prefs.xAttributePalette, prefs.yAttributePalette,
                                     prefs.xAttributePalette + 3 * kAttributeButtonSize,
                                     prefs.yAttributePalette + 4 * kAttributeButtonSize});
    const INT4 x = place.left, y = place.top;
    moveWindow(m_window, place);
    // The windows open the palette at this place and tell where the user moves it.
    setDialogKeepsPlace(m_window, true);
    for (std::size_t i = 0; i < 12; ++i) {
        const WindowId button = addControl(m_window, ControlKind::Button, kButtons[i].id, kButtons[i].text);
        const INT4 left = x + static_cast<INT4>(i % 3) * kAttributeButtonSize,
                   top = y + static_cast<INT4>(i / 3) * kAttributeButtonSize;
        moveWindow(button, {left, top, left + kAttributeButtonSize, top + kAttributeButtonSize});
    }
}

CmAttPalette::~CmAttPalette() {
    if (const WindowId w = mGetWindow())
        destroyWindow(w);
}

WindowId CmAttPalette::mGetWindow() const {
    return m_window != 0 && windowGeneration(m_window) == m_generation ? m_window : 0;
}

void CmAttPalette::mEnableSection(AttSection section, bool enable) {
    const WindowId w = mGetWindow();
    if (w == 0)
        return;
    for (const AttButton& b : kButtons)
        if (b.sections & section)
            enableWindow(childById(w, b.id), enable);
}

uint32_t CmAttPalette::mPressButton(uint32_t id) {
    const WindowId w = mGetWindow();
    const AttButton* button = buttonOf(id);
    if (w == 0 || button == nullptr)
        return 0;
    g_attributeTarget = button->target;
    const bool colours = button->menu == MenuKind::Colors;
    // Every colour menu opens beside the text colour button.
    const Rect at = windowRect(childById(w, colours ? IDC_ATT_TEXT_COLOR : id));
    MenuHandle menu = colours ? mBuildColorMenu() : mBuildAttributeMenu(id);
    if (menu == 0)
        return 0;
    const bool resourceMenu = button->menu == MenuKind::TextFont || button->menu == MenuKind::TextSize ||
                              button->menu == MenuKind::MarkerSize;
    // The picture menus' commands go through the palette to the main window's routing; the colour
    // and resource menus belong to the current graph's view.
    const WindowId owner = colours || resourceMenu ? graphCommandWindow() : w;
    const uint32_t flags = resourceMenu ? TPM_RIGHTBUTTON : TPM_LEFTALIGN;
    const uint32_t chosen = trackPopupMenu(menu, flags, at.right, at.top, owner);
    destroyMenu(menu);
    return chosen;
}

LRESULT CmAttPalette::mProc(const Message& m) {
    switch (m.message) {
    case WM_COMMAND: {
        const uint32_t id = m.wParam & 0xFFFF;
        if (buttonOf(id) != nullptr) {
            mPressButton(id);
        } else if (const WindowId main = mainWindow(); main != 0 && id != 0) {
            sendMessage(main, WM_COMMAND, id, 0); // a picture menu's choice for the active graph
        }
        return 0;
    }
    case WM_CLOSE:
        if (CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph())
            doc->mSetAttPaletteWanted(false);
        CmGraphDoc::mHideAttributePalette();
        return 0;
    default:
        return 0;
    }
}

WindowId mAttributePaletteWindow() {
    if (const CmAttPalette* palette = CmGraphDoc::mGetAttPalette())
        if (const WindowId w = palette->mGetWindow())
            return w;
    return mainWindow();
}

MenuHandle mBuildAttributeMenu(uint32_t buttonId) {
    const AttButton* button = buttonOf(buttonId);
    if (button == nullptr)
        return 0;
    switch (button->menu) {
    case MenuKind::TextFont:
        return textMenu({{49308, "&Times New Roman"},
                         {49309, "&Arial"},
                         {49310, "&Courier New"},
                         {49311, "&Symbol"},
                         {49312, "&Wingdings"},
                         {49313, "&Other..."}});
    case MenuKind::TextSize:
        return textMenu({{49314, "0.5"},
                         {49315, "0.6"},
                         {49316, "0.7"},
                         {49317, "0.8"},
                         {49318, "0.9"},
                         {49319, "1.0"},
                         {49320, "1.25"},
                         {49321, "1.5"},
                         {49322, "Other..."}});
    case MenuKind::MarkerSize:
        return textMenu({{49323, "0.3"},
                         {49324, "0.4"},
                         {49325, "0.5"},
                         {49326, "0.6"},
                         {49327, "0.8"},
                         {49328, "1.0"},
                         {49329, "1.2"},
                         {49330, "1.4"},
                         {49331, "Other..."}});
    case MenuKind::Colors:
        return mBuildColorMenu();
    case MenuKind::LineTypes:
        return pictureMenu("LINE_TYPE", 51080, 8, 0);
    case MenuKind::LineSizes: {
        const MenuHandle menu = pictureMenu("LINE_SIZE", 51060, 5, 0);
        appendMenuItem(menu, item(51065, "Other..."));
        return menu;
    }
    case MenuKind::Arrows: {
        const MenuHandle menu = createMenu();
        appendMenuItem(menu, item(51076, "ARROW_TYPENONE", MF_BITMAP));
        for (uint32_t i = 0; i < 6; ++i) {
            if (i == 3)
                appendMenuItem(menu, separator());
            appendMenuItem(menu, item(51070 + i, "ARROW_TYPE" + std::to_string(i), MF_BITMAP));
        }
        return menu;
    }
    case MenuKind::FillPatterns:
        return pictureMenu("FILL_TYPE", 51090, 10, 5);
    case MenuKind::MarkerSymbols:
        return pictureMenu("MARKER_TYPE", 51200, 30, 5);
    }
    return 0;
}

MenuHandle mBuildColorMenu() {
    const MenuHandle menu = createMenu();
    for (uint32_t k = 0; k < 4; ++k) {
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t flags = MF_OWNERDRAW | (k > 0 && j == 0 ? MF_MENUBREAK : 0u);
            appendMenuItem(menu, item(ID_COLOR_FIRST + 4 * k + j, "", flags));
        }
        for (uint32_t j = 0; j < 4; ++j)
            appendMenuItem(menu, item(ID_COLOR_FIRST + 16 + 4 * k + j, "", MF_OWNERDRAW));
    }
    appendMenuItem(menu, item(ID_COLOR_CUSTOM, "", MF_OWNERDRAW));
    return menu;
}

bool mColorItemLook(uint32_t id, uint32_t& rgb, std::string& text) {
    text.clear();
    if (id >= ID_COLOR_FIRST && id <= ID_COLOR_LAST) {
        rgb = colourOfIndex(static_cast<INT4>(id - ID_COLOR_FIRST));
        return true;
    }
    if (id == ID_COLOR_CUSTOM && !loadString(STR_CUSTOM_COLOR, text))
        text = "Custom:";
    return false;
}

void mMeasureColorItem(ged::MeasureItemRequest& request) {
    const uint32_t id = request.itemId;
    if (!(id >= ID_COLOR_FIRST && id <= ID_COLOR_CUSTOM)) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    request.width = 9;
    request.height = id == 51036 || id == 51040 || id == 51044 || id == 51048 ? 24 : 23;
}

void mDrawColorItem(const ged::DrawItemRequest& request) {
    if (request.surface == nullptr)
        return;
    gdi::Surface& s = *request.surface;
    const gdi::Rect& r = request.rect;
    if (request.itemId == ID_COLOR_CUSTOM) {
        s.fillRect({1, r.top, r.right, r.bottom}, ged::kLightGrey);
        ged::mHorizontalLine(s, r.left, r.right, r.top, ged::kBlack);
        if (request.action & (ged::ODA_DRAWENTIRE | ged::ODA_SELECT)) {
            std::string label;
            if (!loadString(STR_CUSTOM_COLOR, label))
                label = "Custom:";
            s.drawText(14, r.top + 2, label, 0, ged::kBlack, ged::kLightGrey);
            // The small picture beside the text, sunk while the item is highlighted.
            const bool down = (request.action & ged::ODA_SELECT) && (request.state & ged::ODS_SELECTED);
            const gdi::Rect picture{r.left, r.top + 1, r.left + 12, r.top + 13};
            ged::mFilledRect(s, picture, down ? ged::kWhite : ged::kBlack, down ? ged::kBlack : ged::kWhite);
        }
        return;
    }
    if (request.itemId < ID_COLOR_FIRST || request.itemId > ID_COLOR_LAST)
        return;
    const INT4 i = static_cast<INT4>(request.itemId - ID_COLOR_FIRST);
    const bool firstColumn = (i >= 0 && i <= 3) || (i >= 16 && i <= 19);
    if (request.action & ged::ODA_DRAWENTIRE) {
        s.fillRect({firstColumn ? r.left : r.left - 1, r.top, r.right, r.bottom}, ged::kLightGrey);
        const INT4 t = isColumnStartOfCustom(i) ? 5 : 4;
        ged::mFilledRect(s, {r.left + 4, r.top + t, r.right - 4, r.bottom - 4}, ged::kBlack,
                         colourOfIndex(i));
        // The line between the standard colours and the custom ones.
        if (i == 16)
            ged::mHorizontalLine(s, r.left, r.right, r.top, ged::kBlack);
        else if (i == 20 || i == 24 || i == 28)
            ged::mHorizontalLine(s, r.left - 1, r.right, r.top, ged::kBlack);
    }
    if (request.action & ged::ODA_SELECT) {
        ged::DrawItemRequest frame = request;
        if (isColumnStartOfCustom(i))
            frame.rect.top += 1;
        ged::mGEPaletteCellFrame(frame, (request.state & ged::ODS_SELECTED) != 0);
    }
}

INT4 mGEDefineCustomColor() {
    std::array<gdi::Colour, 16> custom{};
    for (std::size_t j = 0; j < custom.size(); ++j)
        custom[j] = customColour(j);
    const std::array<gdi::Colour, 16> kept = custom;
    gdi::ColorDialogRequest request;
    request.owner = mAttributePaletteWindow();
    request.initial = ged::kBlack;
    request.fullOpen = true;
    request.custom = &custom;
    const std::optional<gdi::Colour> chosen = gdi::showColorDialog(request);
    if (!chosen) {
        custom = kept; // the user's edits of a cancelled dialog are dropped
        return -1;
    }
    std::array<ged::GraphRgb, 16> rgb{};
    for (std::size_t j = 0; j < custom.size(); ++j)
        rgb[j] = {static_cast<float>(custom[j] & 0xFF) / 255.0f,
                  static_cast<float>((custom[j] >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((custom[j] >> 16) & 0xFF) / 255.0f};
    ged::mGEUpdateCustomColors(rgb, true);
    INT4 found = -1;
    for (std::size_t j = 0; j < custom.size(); ++j)
        if ((custom[j] & 0xFFFFFF) == (*chosen & 0xFFFFFF))
            found = static_cast<INT4>(j); // the last one counts
    return found < 0 ? -1 : ged::kFirstCustomColor + found;
}
