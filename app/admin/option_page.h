#pragma once

#include "app/admin/admin_context.h"
#include "common/controls/settings_page.h"

class QLineEdit;
class Profile;

// Writes the values of one apply to the profile and remembers whether the
// file took them all.
class ProfileWriter
{
public:
    ProfileWriter();
    void Int(const char *section, const QString &name, int value);
    void Text(const char *section, const QString &name, const QString &value);
    // True when every value was written; otherwise the user is told.
    bool Finish(QWidget *page) const;

private:
    Profile &m_profile;
    bool m_ok = true;
};

// A page of the option sheet. The sheet initialises a page when it is first
// shown (a page never shown neither loads nor applies) and asks every
// initialised page to apply (CSettingsPage::Apply) when OK or Apply is
// pressed; the page's writes go to the profile, not to a device.
class COptionPage : public CSettingsPage
{
    Q_OBJECT
public:
    COptionPage(const AdminContext &context, QWidget *parent = nullptr);

    // The tab's caption.
    virtual QString Caption() const = 0;

    // Loads the controls (once, when the page is first shown).
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    // Validates the controls and writes what the page holds; false refuses
    // the apply (the page has told the user why and put the focus where the
    // fault is).
    virtual bool OnApply() = 0;

protected:
    bool WriteOwn() override { return OnApply(); }

    virtual void OnInitDialog() = 0;

    // The number a digits-only field holds, when it lies within [min, max];
    // otherwise the user is told the range, the field gets the focus and
    // false comes back. A disabled field's number is taken as it stands.
    bool TakeInt(QLineEdit *field, int min, int max, int *value);
    // Makes a field take digits only (as a number field does).
    static void MakeNumberField(QLineEdit *field);

    const AdminContext m_context;

private:
    bool m_initialized = false;
};
