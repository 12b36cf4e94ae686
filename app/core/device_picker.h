#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The device picker as every area reaches it; the groups area, which owns
// the picker dialog, installs it when it registers.
using DevicePicker = std::function<bool(QWidget *parent, const QString &mode, QStringList *addresses,
                                        QStringList *models)>;

void SetDevicePicker(DevicePicker picker);

// Runs the installed picker in `mode`: false when cancelled or when none is
// installed; else the chosen devices' addresses and, at the same positions,
// their model names.
bool PickDevices(QWidget *parent, const QString &mode, QStringList *addresses, QStringList *models);
