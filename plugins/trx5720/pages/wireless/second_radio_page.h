#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace Trx5720 {

// The second radio's band page of the dual-band design, kept in a model
// with one radio: made hidden inside the Wireless page and never bound,
// read or written. What still runs on it is what the page it stands for
// does on a single-radio device: it follows the first radio's server
// settings (the copies) and, on every refresh, turns its chosen key's
// hexadecimal text into characters (PrepareKeys). None of it flows back.
class CSecondRadioPage : public QWidget
{
    Q_OBJECT
public:
    enum AccountingCopy { ServerCopy, Dot1xCopy, kAccountingCopies };

    struct Fields
    {
        QLineEdit *radiusServer = nullptr, *dot1xRadiusServer = nullptr;
        QLineEdit *radiusPort = nullptr, *radiusSecret = nullptr;
        QLineEdit *dot1xRadiusPort = nullptr, *dot1xRadiusSecret = nullptr;
        QLineEdit *accountingServers[kAccountingCopies] = {};
        QLineEdit *accountingPorts[kAccountingCopies] = {};
        QComboBox *accountingModes[kAccountingCopies] = {};
        QComboBox *keyType = nullptr;   // "HEX", "ASCII"
        QComboBox *validKey = nullptr;  // "First" to "Fourth"
        QLineEdit *keys[4] = {};
    };

    explicit CSecondRadioPage(QWidget *parent = nullptr);

    const Fields &F() const { return m_f; }

    // The Wireless page arms the key preparation before each PrepareKeys.
    void ArmKeyPreparation() { m_prepareKeys = true; }
    bool KeyPreparationArmed() const { return m_prepareKeys; }
    // With key type HEX: the chosen key's digit pairs become characters,
    // the other keys are emptied and the preparation is disarmed.
    void PrepareKeys();

    // The copies of the first radio's server settings (a blank address
    // clears the fields).
    void TakeRadiusServer(const QString &address);
    void TakeRadiusPortAndSecret(const QString &port, const QString &secret);
    void TakeAccountingServer(const QString &address);
    void TakeAccountingPort(const QString &port);
    void TakeAccountingMode(int index);

private:
    QLineEdit *AddEdit(const char *name);
    QComboBox *AddList(const char *name, const QStringList &items);

    Fields m_f;
    bool m_prepareKeys = true;
};

} // namespace Trx5720
