#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

class QApplication;

namespace GuidePictures {

// What the picture makers run in, from before the application object is
// made until they end: the offscreen platform, the C locale (so dates and
// numbers look the same on every build machine), a home and runtime folder
// of their own (nothing of the user's settings is read or written), and no
// session bus (the program publishes nothing). Qt's notes go to standard
// error only with AW_GUIDE_PICTURES_VERBOSE set.
class PictureEnvironment
{
public:
    PictureEnvironment();
    ~PictureEnvironment();
    PictureEnvironment(const PictureEnvironment &) = delete;
    PictureEnvironment &operator=(const PictureEnvironment &) = delete;

    bool IsReady() const { return m_home.isValid(); }

private:
    QTemporaryDir m_home;
};

class Album;
// The whole of a picture maker called as `name OUTPUT_FOLDER PROGRAM_FOLDER`:
// the environment above, the application object (the programs it shows read
// their own command line and get none of the maker's), then `takePictures`
// into an album of OUTPUT_FOLDER. Prints what failed; the exit code: 0 when
// every picture was taken, 2 for a wrong command line.
int RunPictureMaker(int argc, char **argv, const char *name,
                    const std::function<void(QApplication &, const QString &programFolder, Album &)> &takePictures);

} // namespace GuidePictures
