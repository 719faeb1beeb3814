#include "files/dialogs/project_worksheets.h"

bool mOpenProjectWorksheet(const std::string&) {
    return false;
}

bool mMergeProjectWorksheet(const std::string&) {
    return false;
}
