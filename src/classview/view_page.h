#pragma once

namespace kelvara {

// The one page of the class view, its script and style inside (UTF-8).
const char* ViewPageHtml();

} // namespace kelvara
