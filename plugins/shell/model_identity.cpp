/*
 * Builds OIDs and names from the model's record on each call, and copies its waits into the file
 * pages' record.
 */
#include "plugins/shell/model_identity.h"

#include "plugins/shell/device_file_pages.h"

QString ModelIdentity::Oid(const QString &relative) const
{
    return QLatin1String(mibRoot) + QLatin1Char('.') + relative;
}

QString ModelIdentity::FolderName() const
{
    // Only null falls back; an empty folder name stays empty.
    return QLatin1String(modelFolder ? modelFolder : modelName);
}

QString ModelIdentity::ModelNumber() const
{
    // A shorter model text gives fewer characters or none.
    return QString::fromLatin1(modelName).mid(4, 4);
}

void ModelIdentity::FillWaits(DeviceFilePages &pages) const
{
    pages.fileCommandTimeout = fileCommandTimeout;
    pages.configFileCommandTimeout = configFileCommandTimeout;
    pages.restartWaitMs = restartWaitMs;
    pages.restartWriteDelayMs = restartWriteDelayMs;
    pages.updateRebootWaitMs = updateRebootWaitMs;
    pages.logWaitMs = logWaitMs;
    pages.configRebootWaitMs = configRebootWaitMs;
    // Runs last so that a revision can override the waits copied above.
    if (reviseFilePages)
        reviseFilePages(pages);
}
