// The project manager's pop-up menus: 5222 holds one pop-up per kind of tree node, 5220 the
// pop-ups of the list rows at the same positions (plain entries where a kind has none).
#include "files/projman/projman_list_functions.h"

namespace {

using T = host::MenuTemplate;

T separator() {
    return T("", 0);
}

// Entries of the design pop-ups (positions 10 to 13 of 5222).
T designMenu(const char* name, std::vector<T> own) {
    std::vector<T> items{T("&Display Design...", 40656), T("&Modify Design...", 40657), separator()};
    for (T& t : own)
        items.push_back(std::move(t));
    return T(name, 0, std::move(items));
}

const T& treeMenus() {
    static const T menu(
        "", 5222,
        {T("Project", 0, {T("Collapse All", 40721), T("Expand All", 40722)}),
         T("Session", 0,
           {T("Bring to Front", 40575), T("Clear Window", 40576), separator(),
            T("Print Session Window...", 40571), T("Save Session Window As...", 40586), separator(),
            T("By Worksheet", 40617), T("By Order in Session Window", 40618), T("By Title", 40632)}),
         T("History", 0,
           {T("Clear Window", 40576), separator(), T("Print History...", 40571),
            T("Save History As...", 40586)}),
         T("Graphs", 0,
           {T("Open Graph...", 40140), T("Close All Graphs", 45055), T("By Worksheet", 40617),
            T("By Order of Creation", 40618), T("By Name", 40632)}),
         T("Related Docs", 0, {T("Add Document...", 40573), T("Add Internet Address...", 40677)}),
         T("Worksheet", 0,
           {T("Bring to Front", 40569), T("Save As...", 40586), T("Close", 40570), T("Duplicate", 40649),
            T("Rename", 40568)}),
         T("Columns", 0,
           {T("Show Hidden Columns", 40572), separator(), T("By Id", 40631), T("By Name", 40632)}),
         T("Constants", 0, {T("By Id", 40631), T("By Name", 40632)}),
         T("Matrices", 0, {T("By Id", 40631), T("By Name", 40632)}),
         T("Manage WS", 0,
           {T("Save All Worksheets As...", 40586), T("Close All Worksheets", 40570), separator(),
            T("Collapse All", 40721), T("Expand All", 40722)}),
         designMenu("Factorial Design",
                    {T("Analyze Factorial Design...", 40741), T("Factorial Plots...", 40652),
                     T("Contour/Surface (Wireframe) Plots...", 40742), T("Overlaid Contour Plot...", 40744),
                     T("Response Optimizer...", 40743)}),
         designMenu("RS Design", {T("Analyze RS Design...", 40745), T("Select Optimal Design...", 40658),
                                  T("Contour/Surface (Wireframe) Plots...", 40746),
                                  T("Overlaid Contour Plot...", 40748), T("Response Optimizer...", 40747)}),
         designMenu("Mixture Design",
                    {T("Analyze Mixture Design...", 40749), T("Select Optimal Design...", 40659),
                     T("Simplex Design Plot...", 40661), T("Factorial Plots...", 40679),
                     T("Contour/Surface (Wireframe) Plots...", 40653), T("Overlaid Contour Plot...", 40655),
                     T("Response Optimizer...", 40654), T("Response Trace Plot...", 40660)}),
         designMenu("Taguchi Design",
                    {T("Analyze Taguchi Design...", 40651), T("Predict Taguchi Results...", 40686)}),
         T("Report", 0,
           {T("Save Report As...", 40586), T("Print Report...", 40571), T("Move to Word Processor", 40676),
            T("Copy to Word Processor", 40675)})});
    return menu;
}

const T& listMenus() {
    static const T menu(
        "", 5220,
        {T("Project", 40582),
         T("Session", 0,
           {T("Go To Title", 40663), T("Copy", 40562), T("Append to Report", 40665), separator(),
            T("Print...", 40753), T("Delete", 40593)}),
         T("History", 0,
           {T("Copy", 40562), T("Command Line Editor", 40578), T("Append to Report", 40665), separator(),
            T("Print...", 40561), T("Save As...", 40560)}),
         T("Graphs", 0,
           {T("Bring Graph to Front", 40558), T("Edit Title", 40551), T("Copy", 40758),
            T("Append to Report", 40760), separator(), T("Minimize", 40564), T("Maximize", 40565),
            T("Restore", 40563), T("Tile", 40566), T("Tile With Worksheet", 40633), separator(),
            T("Print...", 40755), T("Save As...", 40761), T("Close", 40567)}),
         T("Related Docs", 0,
           {T("Open", 40553), T("Set Description...", 40552), T("Remove Document", 40593),
            T("Edit Path or Address", 40551)}),
         T("Worksheet", 40569),
         T("Columns", 0,
           {T("Go To Column", 40663), T("Rename", 40551), T("Set Description...", 40552),
            T("Set Value Order...", 40554), T("Set Width...", 40594), separator(), T("Numeric...", 40555),
            T("Date/Time...", 40557), T("Text", 40556), T("Lucidora", 40638), separator(), T("Copy", 40562),
            T("Delete", 40593)}),
         T("Constants", 0, {T("Rename", 40551), T("Set Description...", 40552), T("Delete", 40593)}),
         T("Matrices", 0, {T("Rename", 40551), T("Set Description...", 40552), T("Delete", 40593)}),
         T("Manage WS", 0,
           {T("Bring to Front", 40559), T("Rename", 40551), separator(), T("Print...", 40756),
            T("Save As...", 40762), T("Close", 40567)}),
         T("Factorial Design", 40656), T("RS Design", 40656), T("Mixture Design", 40656),
         T("Taguchi Design", 40656),
         T("Report", 0,
           {T("Undo", 40685), separator(), T("Cut", 57635), T("Copy", 57634), T("Paste", 57637),
            T("Delete", 40683), separator(), T("Bold", 40667), T("Italic", 40668), T("Underline", 40670),
            separator(), T("Align Left", 40671), T("Center", 40672), T("Align Right", 40673), separator(),
            T("Font...", 40674)})});
    return menu;
}

} // namespace

host::MenuHandle mLoadProjManMenu(UINT4 id) {
    if (id == 5222)
        return host::buildMenu(treeMenus());
    if (id == 5220)
        return host::buildMenu(listMenus());
    return 0;
}
