/*
 * Reads the command line and picks the scan source it asks for: the replay of a capture when one
 * is named, the kernel's interface otherwise.
 */
#include "tools/probewave/probewave_app.h"

#include "tools/probewave/engine/nl80211_source.h"
#include "tools/probewave/engine/replay_source.h"

#include <QStringList>

ProbewaveArguments ParseProbewaveArguments(const QStringList &arguments)
{
    ProbewaveArguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--replay")) {
            if (i + 1 >= arguments.size()) {
                parsed.problem = QStringLiteral("--replay needs a capture file");
                return parsed;
            }
            // The next argument is taken as it stands, even with a leading dash, and the index
            // steps past it.
            parsed.replayFile = arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-')) || !parsed.surveyFile.isEmpty()) {
            // A second survey file ends up here too: only one can be opened.
            parsed.problem = QStringLiteral("Unknown argument \"%1\"").arg(argument);
            return parsed;
        } else {
            parsed.surveyFile = argument;
        }
    }
    return parsed;
}

std::unique_ptr<IScanSource> MakeScanSource(const ProbewaveArguments &arguments, QString *problem)
{
    if (arguments.replayFile.isEmpty())
        return std::make_unique<CNl80211Source>();
    QList<BssList> scans;
    QStringList notes;
    if (!ReplayFile::Read(arguments.replayFile, &scans, problem, &notes))
        return nullptr;
    return std::make_unique<CReplaySource>(arguments.replayFile, scans, notes);
}
