#pragma once

class QString;

namespace GuidePictures {

class Album;

// Probewave with a saved site survey open ("probewave"), its access-point
// choice ("probewave-select"); Tablehand's log-in ("tablehand-login") and
// its maintenance window ("tablehand").
void TakeProbewavePictures(Album &album);
void TakeTablehandPictures(Album &album);
// Mapwright with the sample network on its first page ("mapwright"). Its
// window class shares its name with the main program's, so it runs in a
// picture maker of its own.
void TakeMapwrightPictures(Album &album, const QString &programFolder);

} // namespace GuidePictures
