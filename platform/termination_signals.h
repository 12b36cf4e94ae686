#pragma once

#include "platform/platform_export.h"

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the program (the main program and the
// suite's tools): the handler writes the first signal's number down a pipe,
// and the event loop reads it and emits Received (the program then ends in
// its own shut-down order). A second signal ends the process at once, by
// that signal's own action, whatever the program is doing. The handlers stay in place while the object lives.
class AWPLATFORM_EXPORT CTerminationSignals : public QObject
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
