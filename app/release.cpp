#include "app/release.h"
