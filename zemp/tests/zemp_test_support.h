#pragma once

// Helpers shared by the ZEMP and Taskline tests: a Qt event loop for the
// client's notifier and timer, and a scripted device socket that records the
// requests it hears and answers with whatever bytes a test gives it.

#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <functional>
#include <ostream>

namespace zemptest {

using awtest::EnsureApp;
using awtest::PumpForAbsenceCheck;
using awtest::PumpUntil;

inline QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A device port that records every request and answers from a script.
class FakeDevice
{
public:
    explicit FakeDevice(quint16 port = 64512)
    {
        socket.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket.receiveDatagram();
                requests.append(d.data());
                clientAddress = d.senderAddress();
                clientPort = quint16(d.senderPort());
                if (answer) {
                    for (const QByteArray &reply : answer(d.data()))
                        Send(reply);
                }
            }
        });
    }

    // Sends bytes to the client that sent the last request, from this socket.
    void Send(const QByteArray &bytes)
    {
        socket.writeDatagram(bytes, clientAddress, clientPort);
    }

    QUdpSocket socket;
    QList<QByteArray> requests;
    QHostAddress clientAddress;
    quint16 clientPort = 0;
    std::function<QList<QByteArray>(const QByteArray &)> answer;
};

// A reply header for `request`: signature, its command and sequence, the
// given status and MAC; the length field is set by Finish.
inline QByteArray ReplyTo(const QByteArray &request, quint8 status, const QByteArray &mac)
{
    QByteArray reply(36, 0);
    reply.replace(0, 4, Hex("092B1338"));
    reply[4] = request[4];
    reply[5] = request[5];
    reply[10] = char(status);
    reply.replace(28, 6, mac);
    reply[34] = 2;
    return reply;
}

inline QByteArray Finish(QByteArray reply)
{
    reply[6] = char(reply.size() >> 8);
    reply[7] = char(reply.size());
    return reply;
}

} // namespace zemptest
