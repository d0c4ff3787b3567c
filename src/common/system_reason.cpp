/*
 * Turns an errno value into a readable reason, in German from a fixed table or else in the C
 * library's words. The one-argument form asks GermanMessages for the language on each call and
 * hands it to the two-argument form, where a caller can also choose the language itself.
 */
#include "common/system_reason.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvara {

namespace {

struct Reason {
    int errnum;
    const char* german;
};

// The wording of the C library's German translation where it is plain German; the
// reasons a user meets when files, pipes, terminals and ports fail.
const Reason kGerman[] = {
    {EPERM, "Die Operation ist nicht erlaubt"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
    {EINTR, "Unterbrochener Systemaufruf"},
    {EIO, "Eingabe-/Ausgabefehler"},
    {ENXIO, "Kein solches Gerät oder keine solche Adresse"},
    {EBADF, "Ungültiger Dateideskriptor"},
    {EAGAIN, "Die Ressource ist zur Zeit nicht verfügbar"},
    {ENOMEM, "Nicht genügend Hauptspeicher verfügbar"},
    {EACCES, "Keine Berechtigung"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt"},
    {EEXIST, "Die Datei existiert bereits"},
    {EXDEV, "Ungültige Verknüpfung über Gerätegrenzen hinweg"},
    {ENODEV, "Kein passendes Gerät gefunden"},
    {ENOTDIR, "Ist kein Verzeichnis"},
    {EISDIR, "Ist ein Verzeichnis"},
    {EINVAL, "Das Argument ist ungültig"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {EMFILE, "Zu viele offene Dateien"},
    {ENOTTY, "Unpassende Steuerung (ioctl) für das Gerät"},
    {EFBIG, "Datei zu groß"},
    {ENOSPC, "Kein Platz auf dem Gerät"},
    {ESPIPE, "Nicht erlaubter Suchvorgang"},
    {EROFS, "Das Dateisystem ist nur lesbar"},
    {EMLINK, "Zu viele Verknüpfungen"},
    {EPIPE, "Der Empfänger hat die Verbindung geschlossen"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ENOTEMPTY, "Das Verzeichnis ist nicht leer"},
    {EILSEQ, "Ungültiges oder unvollständiges Multibyte- oder Wide-Zeichen"},
#ifdef ETXTBSY
    {ETXTBSY, "Die Programmdatei ist in Benutzung"},
#endif
#ifdef ELOOP
    {ELOOP, "Zu viele Ebenen von symbolischen Verknüpfungen"},
#endif
#ifdef EDQUOT
    {EDQUOT, "Der zugewiesene Plattenplatz (Quota) ist überschritten"},
#endif
#ifdef ETIMEDOUT
    {ETIMEDOUT, "Die Zeit für die Verbindung ist abgelaufen"},
#endif
#ifdef ECONNREFUSED
    {ECONNREFUSED, "Verbindungsaufbau abgelehnt"},
#endif
#ifdef ECONNRESET
    {ECONNRESET, "Die Verbindung wurde von der Gegenseite zurückgesetzt"},
#endif
#ifdef ENOTSUP
    {ENOTSUP, "Die Operation wird nicht unterstützt"},
#endif
};

// A prefix test: "de", "de_DE.UTF-8" and "de_AT" count as German, null does not.
bool NamesGerman(const char* locale) { return locale && std::strncmp(locale, "de", 2) == 0; }

} // namespace

bool GermanMessages() {
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=de_DE.UTF-8
    // gives false, while an empty LC_ALL is passed over.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return NamesGerman(value);
    }
#ifdef _WIN32
    // Reached only when none of the three variables holds a value, so a set variable outranks the
    // display language.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN;
#else
    return false;
#endif
}

std::string SystemReason(int errnum, bool german) {
    // The first match wins, so two errno names with the same number do no harm. A number that is
    // not in the table falls through to the C library even for a German reader.
    if (german)
        for (const Reason& r : kGerman)
            if (r.errnum == errnum) return r.german;
    const char* text = std::strerror(errnum);
    // Building a std::string from a null pointer is undefined, so a missing text becomes the bare
    // number, such as "Fehler 9999".
    return text ? text : "Fehler " + std::to_string(errnum);
}

std::string SystemReason(int errnum) { return SystemReason(errnum, GermanMessages()); }

} // namespace kelvara
