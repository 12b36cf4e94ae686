#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the program in its own shut-down order, as
// File > Exit does: the handler only writes the signal's number down a pipe,
// and the event loop reads it and emits Received. The handlers stay in place
// while the object lives.
class CTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject *parent = nullptr);
    ~CTerminationSignals() override;

    bool IsInstalled() const { return m_notifier != nullptr; }

signals:
    void Received(int signalNumber);

private:
    void ReadSignals();

    QSocketNotifier *m_notifier = nullptr;
};
