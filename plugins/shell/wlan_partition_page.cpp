/*
 * Shows one radio's partition check boxes at a time and writes just that radio's settings to the
 * device. The boxes are bound to a six-entry SNMP table at radio * 3 + setting, and the table's
 * access flags decide which entries take part in a transfer. After a load, OnLoaded asks whether
 * both radios are access points and refreshes the display. Apply narrows the flags to the band
 * shown, writes, then widens them again on success and on failure, so that the next read covers
 * both radios.
 */
#include "plugins/shell/wlan_partition_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>

namespace {

// The order must match the table's three entries per radio; kSettings comes last, so it equals 3
// and is also the step from one radio's entries to the other's.
enum Setting { Internal, EthernetToWlan, Between, kSettings };

void SetAccess(CPageBinder *binder, int entry, bool written)
{
    // Just the AccessInvalid bit changes, so the entry's other access rights survive being
    // switched off and on.
    SnmpVarEntry *var = binder->VarList().GetAt(entry);
    var->access = written ? var->access & ~AccessInvalid : var->access | AccessInvalid;
}

// A device with one radio has its internal connection and Ethernet to WLAN
// access only: no second radio, no connection between the radios.
bool EntryUsed(const WlanPartitionModel &model, int entry)
{
    // With one radio, entries 0 and 1 pass, 2 is Between and 3 to 5 belong to the second radio;
    // with two radios the first test lets all six pass.
    return model.bands.size() > 1 || (entry < kSettings && entry != Between);
}

} // namespace

CWlanPartitionPage::CWlanPartitionPage(const WlanPartitionModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("WLAN Partition"), parent), m_model(model)
{
    m_binder = AddBinder(m_model.table, MVT_SV, 0, QStringLiteral("WLAN Partition"));
    m_binder->SetMode(CPageBinderBase::Synchronous);

    auto *group = new QGroupBox(tr("WLAN Partition Settings"), this);
    auto *form = new QFormLayout(group);
    m_band = new CNotifyComboBox(group);
    m_band->setObjectName(QStringLiteral("partitionBand"));
    m_band->addItems(m_model.bands);
    m_band->setEnabled(m_model.bands.size() > 1);
    form->addRow(tr("Wireless Band"), m_band);
    // Each radio's box lies on its twin: a stacked layout per setting shows
    // the band's box in the one place.
    const char *labels[kSettings] = {QT_TR_NOOP("Internal Station Connection"), QT_TR_NOOP("Ethernet to WLAN Access"),
                                     QT_TR_NOOP("Internal Station Connection Between 802.11a & 802.11g")};
    const char *texts[kSettings] = {QT_TR_NOOP("Enable"), QT_TR_NOOP("Enable"), QT_TR_NOOP("Connection Enabled")};
    const char *names[kSettings] = {"internalStation", "ethernetToWlan", "betweenRadios"};
    for (int setting = 0; setting < kSettings; ++setting) {
        auto *place = new QWidget(group);
        place->setObjectName(QStringLiteral("%1Place").arg(QLatin1String(names[setting])));
        auto *stack = new QStackedLayout(place);
        // Both radios get their boxes whatever the model, so m_boxes has no null pointer and the
        // other methods can index either radio.
        for (int radio = 0; radio < 2; ++radio) {
            auto *box = new QCheckBox(tr(texts[setting]), place);
            box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(names[setting])).arg(radio + 1));
            stack->addWidget(box);
            m_boxes[radio][setting] = box;
        }
        auto *label = new QLabel(tr(labels[setting]), group);
        form->addRow(label, place);
        if (setting == Between)
            m_betweenLabel = label;
    }
    Form()->addRow(group);
    auto *apply = CPluginPage::MakeButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("partitionApply"));
    Form()->addRow(apply);

    Guard([&] {
        for (int radio = 0; radio < 2; ++radio) {
            for (int setting = 0; setting < kSettings; ++setting)
                m_binder->Bind(radio * kSettings + setting, m_boxes[radio][setting]);
        }
        // Entries a device with one radio does not have are shut off here, before the page is
        // first read.
        for (int entry = 0; entry < 2 * kSettings; ++entry)
            SetAccess(m_binder, entry, EntryUsed(m_model, entry));
    });
    for (int radio = 0; radio < 2 && m_model.warningText; ++radio) {
        QCheckBox *box = m_boxes[radio][EthernetToWlan];
        // The clicked signal answers the user's clicks and not setChecked, so neither filling the
        // boxes from code nor the new tick after Cancel brings up the warning.
        connect(box, &QCheckBox::clicked, this, [this, box] { OnEthernetToWlanClicked(box); });
    }
    connect(m_band, &CNotifyComboBox::SelectionChanged, this, &CWlanPartitionPage::ShowBandControls);
    connect(m_band, qOverload<int>(&QComboBox::currentIndexChanged), this, &CWlanPartitionPage::ShowBandControls);
    connect(apply, &QPushButton::clicked, this, [this] { Guard([this] { OnApplyClicked(); }); });
    ShowBandControls();
}

int CWlanPartitionPage::Band() const
{
    // No selection (-1) counts as the first radio, so the result can index m_boxes directly.
    return m_band->currentIndex() == 1 ? 1 : 0;
}

void CWlanPartitionPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    // Cleared first, so that an earlier load's answer does not linger when there is one radio, no
    // source, or a source that throws.
    m_bothApNow = false;
    if (m_model.bands.size() > 1 && m_bothAp)
        Guard([this] { m_bothApNow = m_bothAp(); });
    ShowBandControls();
}

void CWlanPartitionPage::ShowBandControls()
{
    // Switching the band reads nothing: it shows the other radio's boxes.
    const int band = Band();
    for (int setting = 0; setting < kSettings; ++setting) {
        auto *stack = qobject_cast<QStackedLayout *>(m_boxes[0][setting]->parentWidget()->layout());
        stack->setCurrentWidget(m_boxes[band][setting]);
    }
    auto *form = qobject_cast<QFormLayout *>(m_betweenLabel->parentWidget()->layout());
    // The row is found by its field, the widget that holds the stacked boxes; hiding the row takes
    // the label along.
    form->setRowVisible(m_boxes[0][Between]->parentWidget(), m_bothApNow);
}

void CWlanPartitionPage::OnEthernetToWlanClicked(QCheckBox *box)
{
    if (box->isChecked())
        return;
    const QString text = tr(m_model.warningText);
    if (!m_model.warningAsks) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, text);
        return;
    }
    if (ModalSeam::Message(this, ModalSeam::Icon::Question, text, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        box->setChecked(true);
}

void CWlanPartitionPage::OnApplyClicked()
{
    if (IsBusy())
        return;
    // The band shown is written; the other radio's box of the connection
    // between the radios mirrors it, as the device keeps one setting.
    const int band = Band();
    m_boxes[1 - band][Between]->setChecked(m_boxes[band][Between]->isChecked());
    for (int radio = 0; radio < 2; ++radio) {
        for (int setting = 0; setting < kSettings; ++setting) {
            const int entry = radio * kSettings + setting;
            // With the second band shown, entries 3 to 5 are opened and 0 to 2 shut; with a single
            // radio, 0 and 1 are opened and the rest stay shut.
            SetAccess(m_binder, entry, radio == band && EntryUsed(m_model, entry));
        }
    }
    AimAtModuleAgent(m_binder);
    bool ok = false;
    BeginSettingsWrite();
    try {
        ok = m_binder->Apply(true, true) != 0;
    } catch (...) {
        // The flags have to be widened on this path too, or the other radio would stay shut off
        // after a failed write; the rethrow hands the error to the Guard around the click.
        for (int entry = 0; entry < 2 * kSettings; ++entry)
            SetAccess(m_binder, entry, EntryUsed(m_model, entry));
        EndSettingsWrite(false);
        throw;
    }
    for (int entry = 0; entry < 2 * kSettings; ++entry)
        SetAccess(m_binder, entry, EntryUsed(m_model, entry));
    // A success once the device answered the step's end.
    EndSettingsWrite(ok, [this, ok](const SnmpResult &answer) {
        // Both the write itself and the final answer must succeed. The handler holds its own copy
        // of ok, as it may run after this method has returned.
        ShowStatus(ok && answer.code == 0 ? tr("Setting OK!") : tr("Setting Error!"));
    });
}
