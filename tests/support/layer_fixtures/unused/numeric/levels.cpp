#include "services/messages.h"
