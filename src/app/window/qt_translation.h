#pragma once

namespace kelvara::gui {

// Qt's own texts (file and print dialogs, message box buttons) in German whatever the
// user's locale, as the rest of the program speaks. Looks in Qt's translations folder,
// then in "translations" beside the executable, where an installation may ship it;
// false when neither holds it, and Qt's texts stay English.
bool InstallQtGermanTranslation();

} // namespace kelvara::gui
