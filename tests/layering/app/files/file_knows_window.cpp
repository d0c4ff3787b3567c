#include "app/charts/diagram_widget.h"
#include "app/files/file_names.h"
#include "app/window/main_window.h"
#include "recorders/measurement_file.h"
