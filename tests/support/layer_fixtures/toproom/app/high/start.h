#pragma once
#include "app/hub.h"
#include "app/low/frame.h"
