#pragma once

#include "platform/binary_archive.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// One sample of a site survey, its fields in the order of the survey file.
// What the fields beyond the location mean is the scanner's business; the
// program keeps them as read.
struct SurveySample
{
    QString location;   // the location the sample belongs to
    QString text1;
    QString text2;
    qint32 value1 = 0;
    qint32 value2 = 0;
    qint32 value3 = 0;
    QString text3;
    qint32 value4 = 0;

    bool operator==(const SurveySample &) const = default;
};

// A survey loaded from a survey file (".stp").
struct LoadedSurvey
{
    QString name;
    QString description;
    OleDateTime date;
    qint32 valueA = 0;
    QList<SurveySample> samples;
    QStringList locations;
};

// The head of the survey file read last.
struct SurveyHeader
{
    QString name;
    QString description;
    qint32 valueA = 0;
    OleDateTime date;
    qint32 valueB = 0;   // read, not kept in the survey
};

// The program's one document. It holds the site surveys that the survey view
// loads from survey files, until the view removes them or the frame closes;
// and it is the program's automation object: on the user's session bus, as
// service "com.norvale.Airwarden", object "/Airwarden", interface
// "com.norvale.Airwarden.Automation", its Apply and Refresh ask the current
// view (through the main frame) to apply or refresh what it shows.
class CAirwardenDoc : public QObject
{
    Q_OBJECT
public:
    static constexpr char kAutomationService[] = "com.norvale.Airwarden";
    static constexpr char kAutomationPath[] = "/Airwarden";
    static constexpr char kAutomationInterface[] = "com.norvale.Airwarden.Automation";

    explicit CAirwardenDoc(QObject *parent = nullptr);
    // Revokes the automation object.
    ~CAirwardenDoc() override;

    // --- automation

    // Publishes the automation object on the user's session bus
    // (DBUS_SESSION_BUS_ADDRESS, else the bus socket in XDG_RUNTIME_DIR).
    // When another program holds the name, this one waits in the bus's queue
    // for it and takes it over when that program ends. False, with the reason
    // in `problem`, when there is no session bus or it refuses.
    bool RegisterActiveObject(QString *problem);
    void RevokeActiveObject();
    bool IsActiveObjectRegistered() const { return !m_connectionName.isEmpty(); }
    // Registered, but another program holds the name for now.
    bool IsWaitingForName() const { return m_waitingForName; }

    // The automation methods: the main frame's current view gets
    // WM_CONFIG_COMMAND with kConfigApply and the value (sign-extended), or
    // with kConfigRefresh and 0. Apply always answers 0.
    int Apply(qint16 value);
    void Refresh();

    // --- surveys

    enum class SurveyRead { Loaded, AlreadyLoaded };
    // Reads one survey file from `archive`. A survey whose name is already
    // loaded is not read further and changes nothing. A truncated or
    // malformed file throws CArchiveException and changes nothing either.
    SurveyRead Serialize(BinaryArchiveReader &archive);

    enum class SurveyLoad { Loaded, AlreadyLoaded, Failed };
    // Opens and reads the survey file at `path`; a file that cannot be opened
    // or read is reported in a message box (owner `parent`) and nothing of it
    // is loaded.
    SurveyLoad LoadSurveyFile(const QString &path, QWidget *parent = nullptr);

    // The loaded surveys in load order.
    const QList<LoadedSurvey> &Surveys() const { return m_surveys; }
    const LoadedSurvey *FindSurvey(const QString &name) const;
    const SurveyHeader &LastHeader() const { return m_header; }

    // Removes the first loaded survey of that name; false when there is none.
    bool RemoveSitePlan(const QString &name);
    // In the first loaded survey of that name, removes the location from its
    // location list and the first sample of that location (later samples of
    // the location stay); false when neither was there.
    bool RemoveSitePlanLocation(const QString &name, const QString &location);

    // The frame is closing: the loaded surveys are freed. The document
    // stores nothing, so there is nothing to ask; always true.
    bool CanCloseFrame();

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

private:
    void SendToCurrentView(quintptr wParam, qintptr lParam);

    SurveyHeader m_header;
    QList<LoadedSurvey> m_surveys;
    bool m_modified = false;
    QString m_connectionName;   // of our own bus connection while registered
    bool m_waitingForName = false;
};
