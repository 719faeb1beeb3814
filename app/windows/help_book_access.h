// The help book as the help window reads it (host::front::HelpBookAccess): the pages of
// host/help/help_book as HTML, the contents (the main menu's dialogs by their menu path, then the
// session commands by subject and the other topics), the index and the search.
#pragma once
#include "host/front/front_end.h"

// The one reader of the book, for the program's life.
host::front::HelpBookAccess& mHelpBookAccess();
// The contents tree (also for tests).
std::vector<host::front::HelpBookAccess::ContentsEntry> mHelpContents();
