#include "services/session_control.h"

SessionControl g_SessionControl;
