#include "graph/requests/graph_command_steps.h"

GraphCommandSteps g_GraphCommandSteps;
