#include <vector>

#include "common/clock.h"
#include "hardware/device.h"
#include "interpreter_fixture.h"
#include "program/runner.h"
// #include "recorders/diagram.h" in a comment is no include
