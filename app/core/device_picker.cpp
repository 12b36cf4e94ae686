/*
 * Holds one replaceable picker function for the program and forwards requests to it.
 */
#include "app/core/device_picker.h"

namespace {

DevicePicker &Installed()
{
    // Built on first use, so even a static initialiser can install a picker.
    static DevicePicker picker;
    return picker;
}

} // namespace

void SetDevicePicker(DevicePicker picker)
{
    Installed() = std::move(picker);
}

bool PickDevices(QWidget *parent, const QString &mode, QStringList *addresses, QStringList *models)
{
    const DevicePicker &picker = Installed();
    return picker && picker(parent, mode, addresses, models);
}
