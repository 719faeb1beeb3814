#include "app/shell.h"
#include "support/box_recorder.h"

#include <unistd.h>
