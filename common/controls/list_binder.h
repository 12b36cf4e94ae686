#pragma once

#include "common/controls/page_binder.h"

// A page binder that lists a walked table with running row numbers: the
// first column shows 1, 2, 3 ... while its cells keep the rows' real values,
// so a clicked row still puts the right key into the entries. Rows whose key
// entry holds the skip text ("0.0.0.0" for a free address slot) are left out.
class AWCONTROLS_EXPORT CListBinder : public CPageBinder
{
    Q_OBJECT
public:
    explicit CListBinder(QWidget *owner);

    // The number the next listed row shows; pages set it back to 1 before
    // each new read.
    int RowNumber() const { return m_rowNumber; }
    void SetRowNumber(int number) { m_rowNumber = number; }
    QString SkipText() const { return m_skipText; }
    void SetSkipText(const QString &text) { m_skipText = text; }
    // The entry compared with the skip text; negative: every row is listed.
    int KeyEntry() const { return m_keyEntry; }
    void SetKeyEntry(int entry) { m_keyEntry = entry; }

protected:
    void OnRow() override;
    virtual void AddListRow();

private:
    int m_rowNumber = 1;
    QString m_skipText;
    int m_keyEntry = 1;
};
