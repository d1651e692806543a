#pragma once

// A private home for a test process, set before anything asks for a configuration, data or
// runtime folder, so no settings or locks leak in or out.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

inline bool usePrivateHome(const QTemporaryDir &home)
{
    if (!home.isValid() || !QDir(home.path()).mkpath("runtime"))
        return false;
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toLocal8Bit());
    return true;
}

// The same private home for a child process of the program, unattended and offscreen.
inline QProcessEnvironment privateProgramEnvironment(const QTemporaryDir &home)
{
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    environment.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TONALIS_UNATTENDED", "1");
    return environment;
}
