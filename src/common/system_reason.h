#pragma once
#include <string>

namespace kelvara {

// The operating system's reason for an errno value, in UTF-8: German when the user's
// messages are German, otherwise what the C library says. Our own table, so that a
// German desktop reads German reasons even where the C library's translations are not
// installed (a fresh machine, Windows).
std::string SystemReason(int errnum);
std::string SystemReason(int errnum, bool german);

// Whether the user reads German messages: LC_ALL, LC_MESSAGES, LANG (the first one set,
// as the C library takes them) naming German; on Windows the user's display language.
bool GermanMessages();

} // namespace kelvara
