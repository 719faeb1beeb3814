// The graph document lives in the graph document library; the engine's code includes it here.
#pragma once
#include "graphdoc/graph_doc.h"
