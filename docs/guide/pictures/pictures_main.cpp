// Makes the user guide's pictures of the real windows at build time:
//   aw_guide_pictures OUTPUT_FOLDER PROGRAM_FOLDER
// The main program (from PROGRAM_FOLDER: its plug-ins, Taskline, the
// template library) over simulated access points on loopback, then
// Probewave and Tablehand. It listens on the program's own ports (traps,
// FTP, system log), so the build runs it in a network namespace of its own
// (scripts/in-own-netns).
#include "companion_tour.h"
#include "picture_environment.h"
#include "picture_kit.h"
#include "program_tour.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: aw_guide_pictures OUTPUT_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString programFolder = QString::fromLocal8Bit(argv[2]);
    GuidePictures::PictureEnvironment environment;
    if (!environment.IsReady())
        return 1;
    // The program reads its own command line: it gets none of ours.
    int programArgc = 1;
    QApplication application(programArgc, argv);
    GuidePictures::Album album(output);
    GuidePictures::TakeProgramPictures(application, programFolder, album);
    GuidePictures::TakeProbewavePictures(album);
    GuidePictures::TakeTablehandPictures(album);
    return GuidePictures::Report(album);
}
