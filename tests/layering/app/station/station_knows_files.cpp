#include "app/files/program_files.h"
#include "app/seams/qt_key_state.h"
#include "app/station/station.h"
#include "hardware/device.h"
