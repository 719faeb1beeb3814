#include "app/startup/release.h"
