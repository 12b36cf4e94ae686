// Makes the user guide's pictures of the real windows at build time:
//   aw_guide_pictures OUTPUT_FOLDER PROGRAM_FOLDER
// The main program (from PROGRAM_FOLDER: its plug-ins, Taskline, the
// template library) over simulated access points on loopback, then
// Probewave and Tablehand. It listens on the program's own ports (traps,
// FTP, system log), so the build runs it in a network namespace of its own
// (scripts/in-own-netns).
#include "companion_tour.h"
#include "picture_environment.h"
#include "program_tour.h"

int main(int argc, char **argv)
{
    return GuidePictures::RunPictureMaker(
        argc, argv, "aw_guide_pictures",
        [](QApplication &application, const QString &programFolder, GuidePictures::Album &album) {
            GuidePictures::TakeProgramPictures(application, programFolder, album);
            GuidePictures::TakeProbewavePictures(album);
            GuidePictures::TakeTablehandPictures(album);
        });
}
