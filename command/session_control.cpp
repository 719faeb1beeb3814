#include "command/session_control.h"

SessionControl g_SessionControl;
