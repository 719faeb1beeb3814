#pragma once
#include "app/high/start.h"
#include "app/low/frame.h"
