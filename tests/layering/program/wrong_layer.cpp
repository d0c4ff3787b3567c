#include "program/runner.h"

static const char kOpen[] = "[;\\"; // what a CMake list would read as syntax
#include "recorders/diagram.h"
