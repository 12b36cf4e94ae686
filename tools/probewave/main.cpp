/*
 * Starts the program in steps that each may end it: bad arguments give exit code 2 with the usage
 * on stderr, a capture that cannot be read or a survey that cannot be opened gives 1 before the
 * main window shows.
 */
#include "common/controls/modal_seam.h"
#include "tools/probewave/engine/scan_source.h"
#include "tools/probewave/probewave_frame.h"
#include "tools/probewave/probewave_app.h"
#include "tools/probewave/probewave_doc.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The recent-file list lives under the profile key the companion
    // programs share.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Probewave"));

    const ProbewaveArguments arguments = ParseProbewaveArguments(QCoreApplication::arguments());
    if (!arguments.problem.isEmpty()) {
        std::fprintf(stderr, "%s\nUsage: probewave [--replay CAPTURE.pcap] [SURVEY.stp]\n",
                     qPrintable(arguments.problem));
        return 2;
    }
    QString problem;
    const std::unique_ptr<IScanSource> source = MakeScanSource(arguments, &problem);
    if (!source) {
        ModalSeam::Error(nullptr, problem);
        return 1;
    }
    CProbewaveDoc document;
    // Declared last, so it is destroyed before the document and the source it points to.
    CProbewaveFrame frame(&document, source.get());
    if (!arguments.surveyFile.isEmpty() && !frame.OpenFile(arguments.surveyFile))
        return 1;
    frame.show();
    return app.exec();
}
