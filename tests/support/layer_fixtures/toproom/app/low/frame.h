#pragma once
#include "app/hub.h"
