#pragma once
#include "app/charts/recorder_adapters.h"
#include "app/pages/yt_page.h"
#include "app/seams/user_number_format.h"
#include "app/window/help_window.h"
#include "recorders/chart_tools.h"
