// The preference pages of the value orders, the custom lists and the recent-file list.
#pragma once
#include "app/preferences/preference_pages.h"

bool mValueOrderPrefCallback(PREFMSG message, ZHANDLE store, void* request);
bool mCustomListsPrefCallback(PREFMSG message, ZHANDLE store, void* request);
bool mRecentFilesPrefCallback(PREFMSG message, ZHANDLE store, void* request);
