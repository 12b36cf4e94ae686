#pragma once

#include "app/admin/option_page.h"

#include <QList>

#include <memory>

class QRadioButton;

namespace Ui {
class COptionDbPage;
}

// The Database Maintenance page: per kind of record the count at which the
// user is warned (options), the way records are deleted (an option), and
// "Clear", which deletes records of the chosen kind at once.
class COptionDbPage : public COptionPage
{
    Q_OBJECT
public:
    static constexpr int kLimitMin = 0, kLimitMax = 50000, kDefaultLimit = 1000;
    static constexpr int kCountMin = 0, kCountMax = 10000, kDefaultCount = 100;

    explicit COptionDbPage(const AdminContext &context, QWidget *parent = nullptr);
    ~COptionDbPage() override;

    QString Caption() const override { return tr("Database Maintenance"); }
    bool OnApply() override;


    void OnKindChanged(int kind);
    void OnClear();

protected:
    void OnInitDialog() override;

private:
    int Rule() const;
    QRadioButton *RuleRadio(int rule) const;

    std::unique_ptr<Ui::COptionDbPage> ui;
    QList<int> m_limits;   // per kind: stored, or as the user left it
    int m_kind = 0;
};
