/*
 * Puts the viewer count into German text; \xE2\x80\x93 is the en dash.
 */
#include "classview/status_text.h"

namespace kelvara {

std::string ClassViewStatusSuffix(int viewers) {
    return " \xE2\x80\x93 Klassenansicht: " + std::to_string(viewers) + " verbunden";
}

} // namespace kelvara
