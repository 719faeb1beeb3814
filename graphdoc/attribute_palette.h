// The attribute palette: a small floating window of twelve buttons through which the user sets
// the font, colour and size of text, the type, colour, size and arrow heads of lines and edges,
// the pattern and colour of fills, and the symbol, colour and size of markers of the current
// graph's selected objects. Each button opens a pop-up of choices, whose commands reach the
// current graph's view. One palette serves all graph windows. Also here: the colour swatch menu
// with its sixteen custom colours, and the custom colour choice.
#pragma once
#include "base/types.h"
#include "graphdoc/owner_draw.h"
#include "host/win/menu.h"
#include "host/win/window.h"

#include <cstdint>

enum : uint32_t {
    IDD_ATT_PALETTE = 23008,
    IDC_ATT_TEXT_FONT = 23013,
    IDC_ATT_TEXT_COLOR = 23014,
    IDC_ATT_TEXT_SIZE = 23015,
    IDC_ATT_LINE_TYPE = 23016,
    IDC_ATT_LINE_COLOR = 23017,
    IDC_ATT_LINE_SIZE = 23018,
    IDC_ATT_LINE_ARROW = 23019,
    IDC_ATT_FILL_TYPE = 23020,
    IDC_ATT_FILL_COLOR = 23021,
    IDC_ATT_MARK_TYPE = 23022,
    IDC_ATT_MARK_COLOR = 23023,
    IDC_ATT_MARK_SIZE = 23024,
    // The colour swatches: colour index = id - 51020; "Custom:" last.
    ID_COLOR_FIRST = 51020,
    ID_COLOR_LAST = 51051,
    ID_COLOR_CUSTOM = 51055,
    // A menu item that starts a new column (the value the system uses), and owner-drawn items.
    MF_MENUBREAK = 0x0040,
    MF_OWNERDRAW = 0x0100,
    STR_CUSTOM_COLOR = 23009, // "Custom:"
};

// The attribute palette's sections.
enum AttSection : uint32_t {
    ATT_SECTION_TEXT = 1,
    ATT_SECTION_LINE = 2,
    ATT_SECTION_FILL = 4,
    ATT_SECTION_MARKER = 8,
    ATT_SECTION_EDGE = 16
};

// The attribute target the view's colour, size and "Other..." handlers read: 0 text, 1 marker,
// 2 line and edge, 3 fill. Pressing a palette button sets it.
INT4 mGetAttributeTarget();
void mSetAttributeTarget(INT4 target);

class CmAttPalette {
public:
    // Makes the palette's window (hidden) owned by `parent`: twelve buttons titled from the table
    // and the window moved to the preferences "XAttributePalette" and "YAttributePalette".
    explicit CmAttPalette(host::WindowId parent);
    ~CmAttPalette();
    CmAttPalette(const CmAttPalette&) = delete;
    CmAttPalette& operator=(const CmAttPalette&) = delete;

    // The palette's window while it exists (0 once it is gone).
    host::WindowId mGetWindow() const;
    // Enables or disables the buttons of a section.
    void mEnableSection(AttSection section, bool enable);

    // A press of button `id`: sets the attribute target and tracks the button's menu as a pop-up
    // at the top-right corner of the button (of the text colour button for every colour menu).
    // The command chosen (0 for none).
    uint32_t mPressButton(uint32_t id);

private:
    host::LRESULT mProc(const host::Message& m);

    host::WindowId m_window = 0;
    uint64_t m_generation = 0;
};

// The palette's window, or the main window while there is none (the owner of the Font and Size
// dialogs).
host::WindowId mAttributePaletteWindow();

// The pop-up menus of the buttons, built anew for each press (destroy them after use): by the
// button's id. The picture menus' items are marked MF_BITMAP and carry their picture's name as
// text; their pictures come from mAttributeMenuPicture (palette_pictures.h).
host::MenuHandle mBuildAttributeMenu(uint32_t buttonId);
// The colour swatch menu: 33 owner-drawn items in four columns.
host::MenuHandle mBuildColorMenu();
// How a window system without owner-drawn menu items shows an item of the colour menu: a swatch
// of its colour (RGB, red in the low byte; true), or for "Custom:" its text (false); false with
// an empty text for any other id.
bool mColorItemLook(uint32_t id, uint32_t& rgb, std::string& text);

// Measuring and drawing a colour swatch item (ids 51020 to 51051 and 51055). An id outside
// that range is reported.
void mMeasureColorItem(ged::MeasureItemRequest& item);
void mDrawColorItem(const ged::DrawItemRequest& item);

// "Custom:" (command 51055): the colour dialog, owned by the palette, opens on the sixteen
// custom colours; Cancel keeps them as they were; OK takes the edited custom colours into the
// colour table and gives the colour index (16 + position, the last one when the chosen colour
// occurs twice) of the chosen colour among them, or -1 when it is none of them.
INT4 mGEDefineCustomColor();
