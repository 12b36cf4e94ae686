/*
 * Passes each bus call straight on to the document, which is also the adaptor's QObject parent.
 */
#include "app/core/automation_adaptor.h"

#include "app/core/airwarden_doc.h"

CAutomationAdaptor::CAutomationAdaptor(CAirwardenDoc *document)
    : QDBusAbstractAdaptor(document), m_document(document)
{
}

int CAutomationAdaptor::Apply(short value)
{
    return m_document->Apply(value);
}

void CAutomationAdaptor::Refresh()
{
    m_document->Refresh();
}
