// Mapwright, the stand-alone topology editor: "mapwright [file.top]".

#include "tools/mapwright/mapwright_frame.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mapwright"));
    CMainFrame frame;
    const QString file = MapwrightCommandLineFile(QApplication::arguments());
    // Without a file name the window opens with no file loaded here. A named file that fails to
    // open ends the program with exit code 1.
    if (!file.isEmpty() && !frame.OpenDocument(file))
        return 1;
    frame.show();
    return app.exec();
}
