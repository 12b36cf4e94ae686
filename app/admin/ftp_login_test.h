#pragma once

#include <QString>

// What a test login to an FTP server found.
struct FtpLoginResult
{
    bool ok = false;
    QString error;   // the client's own description of the failure; may be empty
};

// Connects to the FTP server at `address`:`port` in active mode, logs in
// with `user` and `password` and disconnects, transferring nothing. Blocks
// the calling thread for at most kFtpTestTimeoutMs; any thread.
FtpLoginResult TestFtpLogin(const QString &address, int port, const QString &user,
                            const QString &password);

inline constexpr int kFtpTestConnectTimeoutMs = 10000;
inline constexpr int kFtpTestTimeoutMs = 20000;
