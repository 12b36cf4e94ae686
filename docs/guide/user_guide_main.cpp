// Makes the user guide at build time:
//   aw_user_guide OUTPUT_FOLDER FRONT_PAGE.md PAGE.md...
#include "user_guide.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The build's output shows only what went wrong: the platform's notes on the
// machine it runs on (no runtime folder, no display) are dropped.
void QuietNotes(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "aw_user_guide: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(QuietNotes);
    // The Markdown reader needs the font machinery, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: aw_user_guide OUTPUT_FOLDER FRONT_PAGE.md [PAGE.md...]\n");
        return 2;
    }
    QString error;
    if (!UserGuide::Write(arguments[1], arguments.mid(2), arguments[0], &error)) {
        std::fprintf(stderr, "aw_user_guide: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
