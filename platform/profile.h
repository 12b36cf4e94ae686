#pragma once

#include "platform/platform_export.h"

#include <QString>
#include <QStringList>

// The application's registry profile, kept in an INI file. Sections stand for
// the registry keys (System, Option, Database, AdvanceSystem, ...); value
// names and section names match without regard to letter case, as registry
// names do. The file is $AIRWARDEN_HOME/Airwarden.conf when AIRWARDEN_HOME is
// set, else $XDG_CONFIG_HOME/Norvale/Airwarden.conf.
//
// Every call reads or writes the file through its own short-lived QSettings,
// so the profile may be used from any thread and sees changes made by the
// other programs of the suite.
class AWPLATFORM_EXPORT Profile
{
public:
    // The profile of the suite (the main program, plug-ins and tools share it).
    static Profile &Application();
    // A profile over any INI file (tests, "options.ini"-like files); an empty
    // path stands for the suite's profile.
    explicit Profile(const QString &filePath);

    QString FilePath() const;
    // Makes the file, empty, when it is not there: readable by its owner
    // only, in a folder that is the owner's only (the main program's first
    // start does, as an installation would, for the suite's tools look for
    // it). True when the file exists afterwards.
    bool EnsureFile();
    // Why the file cannot be read as a profile ("is a folder", "cannot be
    // read", "is not an INI file"); empty when it can, or when it does not
    // exist yet (a missing profile is a fresh one).
    QString ReadProblem() const;

    int GetProfileInt(const QString &section, const QString &name, int defaultValue) const;
    QString GetProfileString(const QString &section, const QString &name,
                             const QString &defaultValue = QString()) const;
    bool HasValue(const QString &section, const QString &name) const;
    // Both return false when the file cannot be written.
    bool WriteProfileInt(const QString &section, const QString &name, int value);
    bool WriteProfileString(const QString &section, const QString &name, const QString &value);
    bool RemoveValue(const QString &section, const QString &name);

    QStringList Sections() const;
    QStringList ValueNames(const QString &section) const;

    // Where the suite's profile lives, from the environment.
    static QString DefaultFilePath();

private:
    QString m_path;
};
