#pragma once

// The user's runtime folder (the single-instance lock lives there) when the session names none.
// Qt then falls back on "<temporary folder>/runtime-<user>" itself, but says so on the error
// output each time the folder is asked for; the program names that folder before anything asks.

#include <QString>

namespace kub::skpr::etc {

// "<temporary folder>/runtime-<user name>" (the user id where the system knows no name).
QString fallbackRuntimeFolder();

// Whether path is a folder only this user can use, created (mode 0700) when missing: a real
// folder, not a link, owned by the effective user, with mode 0700, the rules Qt holds a runtime
// folder to. A folder that breaks them is left as it is.
bool makePrivateRuntimeFolder(const QString &path);

// When XDG_RUNTIME_DIR is not set, sets it to fallbackRuntimeFolder() if that folder is private
// (made so when missing); otherwise leaves it unset, and Qt says why when it is first asked.
// Called before the application object is built.
void useFallbackRuntimeFolder();

} // namespace kub::skpr::etc
