#pragma once

// The program's private folder of this user, beside its settings file: it holds the single-instance
// lock, and it is the runtime folder Qt asks for at start when the session names none.
//
// Qt's own fallback, "<temporary folder>/runtime-<user>", serves for neither: any local account can
// take that name first (a folder of its own, one open to all, a file or a link), and Qt then warns
// on every start, while a lock there could not be taken at all.

#include <QString>

#include <memory>

namespace kub::skpr::etc {

// "VORAN/LBQ/TonalisQN4T": the folder path, below the configuration and Documents folders, that
// holds the program's settings, its private folder and its default data folder.
QString organisationName();

// "<configuration folder>/VORAN/LBQ/TonalisQN4T/run", below the user's home unless
// XDG_CONFIG_HOME puts the settings elsewhere.
QString privateProgramFolder();

// Whether path is a folder only this user can use: made (mode 0700, with any missing folder above
// it) when missing, a real folder of the user's own given mode 0700 when it has other rights.
// Anything else there (another account's folder, a file, a symbolic link) answers false and is
// left as it is, nothing made in it. On false, *failure (when given) says what stands in the way:
// "<path>: <what failed>", with the system's own text where a call failed.
bool makePrivateFolder(const QString &path, QString *failure = nullptr);

// A private folder of this run alone, "<temporary folder>/tonalis-runtime-XXXXXX", under a name
// nobody can have taken first, made mode 0700 whatever the process's umask. It is never given
// anything, and it goes with its owner by a plain removal of its path: where the temporary folder
// lets other accounts rename entries, what stands there then may be another account's link to a
// folder of the user's, which such a removal fails on and leaves as it is, with all it leads to.
class PrivateRunFolder
{
public:
    // path() is empty where the folder could not be made.
    PrivateRunFolder();
    ~PrivateRunFolder();
    PrivateRunFolder(const PrivateRunFolder &) = delete;
    PrivateRunFolder &operator=(const PrivateRunFolder &) = delete;

    QString path() const { return path_; }

private:
    QString path_;
};

// When XDG_RUNTIME_DIR is not set, sets it to privateProgramFolder(), made private. Where that
// cannot be (the start is refused then, the lock being there too), to a PrivateRunFolder, returned,
// so that the refusal leaves nothing behind. Null otherwise. Called before the application object
// is built, whose toolkit asks for a runtime folder at once; held until main returns.
std::unique_ptr<PrivateRunFolder> useRuntimeFolder();

} // namespace kub::skpr::etc
