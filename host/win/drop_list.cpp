#include "host/win/drop_list.h"

namespace host {
namespace {

DropListOpener& opener() {
    static DropListOpener installed;
    return installed;
}

} // namespace

void setDropListOpener(DropListOpener installed) {
    opener() = std::move(installed);
}

bool hasDropListOpener() {
    return static_cast<bool>(opener());
}

bool openDropList(const DropListRequest& request) {
    return opener() && !request.items.empty() && opener()(request);
}

namespace detail {
void resetDropLists() {
    opener() = nullptr;
}
} // namespace detail

} // namespace host
