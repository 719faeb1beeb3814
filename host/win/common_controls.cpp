#include "host/win/common_controls.h"

#include "host/win/drop_list.h"
#include "host/win/message_queue.h"

#include <map>

namespace host {
namespace {

struct ImageList {
    int width = 0, height = 0, count = 0;
    uint32_t mask = 0;
};

struct ImageLists {
    std::map<ImageListHandle, ImageList> lists;
    ImageListHandle next = 1;
};

ImageLists& imageLists() {
    static ImageLists l;
    return l;
}

} // namespace

ImageListHandle createImageList(int width, int height, int count, uint32_t maskColour) {
    if (width <= 0 || height <= 0 || count < 0)
        return 0;
    const ImageListHandle h = imageLists().next++;
    imageLists().lists[h] = {width, height, count, maskColour};
    return h;
}

bool destroyImageList(ImageListHandle list) {
    return imageLists().lists.erase(list) > 0;
}

bool isImageList(ImageListHandle list) {
    return imageLists().lists.count(list) > 0;
}

int imageListCount(ImageListHandle list) {
    auto it = imageLists().lists.find(list);
    return it == imageLists().lists.end() ? 0 : it->second.count;
}

void clientToScreen(WindowId window, int32_t& x, int32_t& y) {
    for (WindowId w = window; w != 0; w = parentWindow(w)) {
        x += windowRect(w).left;
        y += windowRect(w).top;
    }
}

void screenToClient(WindowId window, int32_t& x, int32_t& y) {
    int32_t dx = 0, dy = 0;
    clientToScreen(window, dx, dy);
    x -= dx;
    y -= dy;
}

LRESULT sendNotify(WindowId control, NotifyHeader& header) {
    header.from = control;
    header.idFrom = controlId(control);
    const WindowId parent = parentWindow(control);
    if (parent == 0)
        return 0;
    return sendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void resetCommonControls() {
    detail::resetTreeControls();
    detail::resetListControls();
    detail::resetSplitters();
    detail::resetEditControls();
    detail::resetPlacements();
    detail::resetPopupMenus();
    detail::resetDropLists();
    imageLists() = ImageLists{};
}

} // namespace host
