#include "app/windows/menu_resources.h"

#include "app/windows/menu_source.h"

#include <optional>
#include <string>

using host::Accel;
using host::FALT;
using host::FCONTROL;
using host::FSHIFT;
using host::MenuTemplate;

namespace {

const MenuTemplate kSeparator{};

// The designed-experiment popup of the Stat menu, included by the menu source as "DOE".
MenuTemplate doeMenu() {
    return {"&DOE",
            0,
            {{"&Create Factorial Design...", 40102},
             {"&Define Custom Factorial Design...", 48021},
             {"&Analyze Factorial Design...", 40728},
             {"&Factorial Plots...", 40104},
             {"Co&ntour/Surface (Wireframe) Plots...", 40729},
             {"&Overlaid Contour Plot...", 40730},
             {"&Response Optimizer...", 40731},
             {"Response &Surface",
              0,
              {{"&Create Response Surface Design...", 40179},
               {"&Define Custom Response Surface Design...", 48022},
               {"&Analyze Response Surface Design...", 40732},
               {"Co&ntour/Surface (Wireframe) Plots...", 40733},
               {"&Overlaid Contour Plot...", 40734},
               {"&Response Optimizer...", 40735},
               {"&Select Optimal Design...", 40643}}},
             {"Mi&xture",
              0,
              {{"&Create Mixture Design...", 40240},
               {"&Define Custom Mixture Design...", 48023},
               {"&Analyze Mixture Design...", 40736},
               {"&Factorial Plots...", 40678},
               {"Sim&plex Design Plot...", 40644},
               {"Response &Trace Plot...", 40645},
               {"Co&ntour/Surface (Wireframe) Plots...", 40737},
               {"&Overlaid Contour Plot...", 40738},
               {"&Response Optimizer...", 40739},
               {"&Select Optimal Design...", 40579}}},
             kSeparator,
             {"Create &Taguchi Design...", 40549},
             {"Define Custom Ta&guchi Design...", 40740},
             {"Analyze Tag&uchi Design...", 40635},
             {"&Predict Taguchi Results...", 40634},
             kSeparator,
             {"&Modify Design...", 40239},
             {"&Display Design...", 40245}}};
}

// The main menu bar, read from its source (resources/menus/main.menu). The Window popup ends with
// the first window-list item, which the frame replaces by the list of open windows each time the
// popup opens. The source is checked by the tests, so a fault here leaves an empty bar.
MenuTemplate mainMenu() {
    MenuTemplate menu;
    std::string error;
    const MenuIncludes includes = [](const std::string& name) -> std::optional<MenuTemplate> {
        if (name == "DOE")
            return doeMenu();
        return std::nullopt;
    };
    if (!mReadMenuSource(mMainMenuSource(), includes, menu, error))
        return {};
    return menu;
}

} // namespace

host::MenuTemplate mMainMenuTemplate() {
    return mainMenu();
}

namespace {

MenuTemplate editorMenu(UINT4 id) {
    switch (id) {
    case 5209:
        return {"",
                0,
                {{"&Next Command\tF2", 46100},
                 {"&Previous Command\tAlt+F2", 46105},
                 {"En&able Commands", 46110},
                 {"&Output Editable", 46115},
                 kSeparator,
                 {"&Find...\tCtrl+F", 46120},
                 {"&Replace...\tCtrl+H", 46125},
                 kSeparator,
                 {"Select &I/O Font...", 46130},
                 {"Select &Title Font...", 46135},
                 {"Select &Comment Font...", 46140},
                 {"Apply &I/O Font\tAlt+1", 46145},
                 {"Apply &Title Font\tAlt+2", 46150},
                 {"Apply &Comment Font\tAlt+3", 46155}}};
    case 5205:
        return {"",
                0,
                {{"&Find...\tCtrl+F", 46120},
                 {"&Replace...\tCtrl+H", 46125},
                 {"&Go To...\tCtrl+G", 42010},
                 kSeparator,
                 {"Insert &Cells", 42060},
                 {"Insert Ro&ws", 42065},
                 {"Insert C&olumns", 42070},
                 {"&Move Columns...", 42075},
                 {"Cl&ear Cells", 57632},
                 kSeparator,
                 {"Next &Brushed Row\tF4", 42020},
                 {"&Previous Brushed Row\tShift+F4", 42025}}};
    case 5206:
        return {"",
                0,
                {{"Vie&w", 48002},
                 {"&Edit", 48003},
                 {"Br&ush", 48004},
                 kSeparator,
                 {"&Duplicate\tF3", 48020},
                 {"&Bring to Front", 48025},
                 {"Send to Ba&ck", 48030},
                 {"Alig&n...", 48095},
                 {"Flip Hori&zontal", 48100},
                 {"Flip &Vertical", 48105},
                 kSeparator,
                 {"Show &Tool Palette", 48110},
                 {"Show &Attribute Palette", 48115},
                 {"Select Object A&fter Drawing", 48120},
                 {"Unloc&k Data Display", 48130},
                 {"Show Brushing &Palette", 48135},
                 {"&Set ID Variables...", 48140},
                 {"Set Brus&hing Color...", 48145},
                 {"Create &Indicator Variable...", 48150}}};
    case 5242:
        return {"", 0, {{"Bold", 44201}, {"Italic", 44202}, {"Underline", 44203}, {"Font...", 44210}}};
    default:
        return {"", 0, {{"No Editing Capabilities", 44056}}};
    }
}

// The session window's context menu (5211) and the popup of its frame's icon (5230); the first
// popup of each is the one shown.
MenuTemplate sessionPopup(UINT4 id) {
    if (id == 5230)
        return {"",
                0,
                {{"Session Object",
                  0,
                  {{"Save Session Window As...", 41015}, {"Print Session Window...", 41020}}}}};
    return {"",
            0,
            {{"Session",
              0,
              {{"&Undo\tCtrl+Z", 57643},
               {"Append Section to Report", 40665},
               kSeparator,
               {"&Delete\tDel", 48702},
               {"&Copy\tCtrl+C", 57634},
               {"Cu&t\tCtrl+X", 57635},
               {"&Paste\tCtrl+V", 57637},
               kSeparator,
               {"&Next Command\tF2", 46100},
               {"&Previous Command\tAlt+F2", 46105},
               {"Bring Graph to Front", 40558},
               kSeparator,
               {"&Find...\tCtrl+F", 46120},
               {"&Replace...\tCtrl+H", 46125},
               kSeparator,
               {"Apply &I/O Font\tAlt+1", 46145},
               {"Apply &Title Font\tAlt+2", 46150},
               {"Apply &Comment Font\tAlt+3", 46155},
               kSeparator,
               {"&Lucidora\tShift+F1", 57669}}}}};
}

} // namespace

host::MenuHandle mLoadMenuResource(UINT4 id) {
    switch (id) {
    case 14000:
        return host::buildMenu(mainMenu());
    case 5205:
    case 5206:
    case 5208:
    case 5209:
    case 5242:
        return host::buildMenu(editorMenu(id));
    case 5211:
    case 5230:
        return host::buildMenu(sessionPopup(id));
    default:
        return 0;
    }
}

const std::vector<Accel>& mMainAcceleratorEntries() {
    static const std::vector<Accel> entries = {
        {FALT, '1', 46145},
        {FALT, '2', 46150},
        {FALT, '3', 46155},
        {FCONTROL, 'A', 57642},
        {FCONTROL, 'C', 57634},
        {FCONTROL | FSHIFT, 'C', 57634},
        {FCONTROL, host::VK_INSERT, 57634},
        {FCONTROL, 'D', 40584},
        {FCONTROL, 'E', 40153},
        {FCONTROL, 'F', 46120},
        {FCONTROL | FSHIFT, 'F', 40684},
        {FCONTROL, 'G', 42010},
        {FCONTROL, 'H', 46125},
        {FCONTROL, 'I', 40582},
        {FCONTROL, 'K', 42050},
        {FCONTROL, 'L', 44045},
        {FCONTROL, 'M', 40581},
        {FCONTROL | FSHIFT, 'M', 40680},
        {FCONTROL, 'Y', 42030},
        {FCONTROL, 'N', 41068},
        {FCONTROL, 'O', 41069},
        {FCONTROL, 'P', 41020},
        {FCONTROL, 'S', 41070},
        {FCONTROL, 'V', 57637},
        {FSHIFT, host::VK_INSERT, 57637},
        {FALT, host::VK_BACK, 57643},
        {FCONTROL, 'Z', 57643},
        {FCONTROL, host::VK_CANCEL, 40602},
        {FSHIFT, host::VK_DELETE, 57635},
        {FCONTROL, 'X', 57635},
        {0, host::VK_F1, 57670},
        {FSHIFT, host::VK_F1, 40638},
        {0, host::VK_F3, 48020},
        {0, host::VK_F4, 42020},
        {FSHIFT, host::VK_F4, 42025},
        {FCONTROL, host::VK_F4, 45005},
        {FCONTROL, 'W', 45005},
        {0, host::VK_F6, 57680},
        {FSHIFT, host::VK_F6, 57681},
    };
    return entries;
}

const std::vector<UINT4>& mToolbarResource(UINT4 id) {
    static const std::vector<UINT4> mainBar = {
        41069, 41070, 0,     41020, 0,     57635, 57634, 57637, 0,     57643, 0,     40153, 0,
        40581, 40584, 40582, 0,     45055, 0,     46105, 46100, 46120, 46073, 0,     42060, 42065,
        42070, 42075, 57632, 42025, 42020, 0,     48002, 48003, 48004, 0,     40602, 43005, 40638};
    static const std::vector<UINT4> projMan = {40710, 40690, 40689, 40704, 40703, 40693, 40694, 40723};
    static const std::vector<UINT4> none;
    return id == 14000 ? mainBar : id == 5239 ? projMan : none;
}
