#include "app/worksheet_window.h"

void* mCreateDeditWindow() {
    return nullptr;
}
