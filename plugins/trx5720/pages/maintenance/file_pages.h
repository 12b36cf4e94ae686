#pragma once

struct DeviceFilePages;

namespace Trx5720 {

// The objects, texts and waits of the shell's device-command pages
// (Firmware and SSL, Configuration File, System, Log) for this model: the
// device is told which FTP server, login and file to fetch or put, the
// names must end with their extensions, a configuration is loaded with
// configSave and saved by a set that carries no variable, and the reboots
// take 150 s after a firmware image and 50 s otherwise. The waits come
// from the identity record, so that test builds cut them short.
const DeviceFilePages &FilePages();

} // namespace Trx5720
