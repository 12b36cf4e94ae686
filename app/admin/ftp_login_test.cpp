#include "app/admin/ftp_login_test.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

void EnsureCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

FtpLoginResult TestFtpLogin(const QString &address, int port, const QString &user,
                            const QString &password)
{
    EnsureCurl();
    FtpLoginResult result;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = QStringLiteral("The FTP client cannot be started.");
        return result;
    }
    // The address is a checked dotted IPv4 address; the login travels in
    // options of its own, never inside the URL.
    const QByteArray url = QStringLiteral("ftp://%1:%2/").arg(address).arg(port).toUtf8();
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, userBytes.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwordBytes.constData());
    // Log in only: no listing, no transfer. Active mode, as the devices use.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(kFtpTestConnectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(kFtpTestTimeoutMs));
    // Off the user-interface thread: no signals for the time-outs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) {
        result.ok = true;
        return result;
    }
    result.error = QString::fromUtf8(errorBuffer).trimmed();
    if (result.error.isEmpty())
        result.error = QString::fromUtf8(curl_easy_strerror(code));
    return result;
}
