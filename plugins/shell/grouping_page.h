#pragma once

#include "plugins/shell/plugin_page.h"

#include <functional>

class CNumberEdit;

// What one model's Grouping page reads and writes.
struct GroupingModel
{
    // dot11LoadBalance, dot11UserLimit, then dot11LinkIntegrate where the
    // model has it (`linkIntegrate`).
    const SnmpVarEntry *table = nullptr;
    bool linkIntegrate = true;
    // The numbered text (PluginText) after a good write; 0: none. A failed
    // write shows its own text.
    int appliedText = 0;

    // Link integration follows load balancing ----
    // The link integration may be changed exactly when load balancing may
    // (false: always).
    bool linkFollowsBalance = false;
};

// The Grouping page of the family's models: load balancing on or off and
// the user limit it enforces (0 to 64, editable while load balancing is
// on), with the link integration where the model has it. Reads and writes
// are synchronous. Where load balancing applies only in some radio modes,
// the model says at each refresh whether it may be changed
// (SetBalanceSource).
class CGroupingSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    static constexpr int kMinUsers = 0;
    static constexpr int kMaxUsers = 64;

    explicit CGroupingSettingsPage(const GroupingModel &model, QWidget *parent = nullptr);

    // Asked at each refresh, after the read: whether load balancing may be
    // changed. None: always.
    void SetBalanceSource(std::function<bool()> source) { m_balanceSource = std::move(source); }
    // Switches load balancing off on the device at once: "Disable" shown
    // and written alone (no other entry in the request), then read back.
    // False when the write failed (its text in the status line).
    bool DisableLoadBalance();

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void EnableUserLimit();
    // A user limit outside 0 to 64 (or none) is refused before anything
    // is written.
    void OnApplyClicked();

    std::function<bool()> m_balanceSource;
    CPageBinder *m_binder = nullptr;
    bool m_linkFollowsBalance = false;
    // The limit's own field, made by the page below load balancing.
    CNumberEdit *m_userLimit = nullptr;
};
