#pragma once

#include <QDBusAbstractAdaptor>

class CAirwardenDoc;

// The document's automation interface on the session bus: its two methods,
// with the argument and result types the automation clients know (Apply
// takes a 16-bit integer and answers a 32-bit one).
class CAutomationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Airwarden.Automation")
public:
    explicit CAutomationAdaptor(CAirwardenDoc *document);

public slots:
    int Apply(short value);
    void Refresh();

private:
    CAirwardenDoc *m_document;
};
