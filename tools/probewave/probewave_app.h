#pragma once

#include <QString>

#include <memory>

class CProbewaveFrame;
class CProbewaveDoc;
class IScanSource;
class QObject;

// What the command line asks for: `probewave [--replay CAPTURE] [SURVEY]`.
struct ProbewaveArguments
{
    QString replayFile;   // scans come from this capture, not from nl80211
    QString surveyFile;   // opened at start
    QString problem;      // set when the arguments cannot be used
};

ProbewaveArguments ParseProbewaveArguments(const QStringList &arguments);

// The scan source the arguments choose; null with `problem` set when the
// capture cannot be read.
std::unique_ptr<IScanSource> MakeScanSource(const ProbewaveArguments &arguments, QString *problem);
