// The address checks of the Set IP dialog, the address range of Set IP, and
// the small dialogs' own rules.

#include "app/inventory/address_checks.h"
#include "app/inventory/adv_discover_dlg.h"
#include "app/inventory/inventory_texts.h"
#include "app/widgets/wait_dlg.h"
#include "inventory_test_support.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

struct AddressCase
{
    const char *text;
    bool valid;
};

} // namespace

TEST(AddressChecks, DottedNumbersBothWays)
{
    // The first part lands in the highest byte: 10 becomes 0x0A000000, and the last part adds 1.
    // Comparing two such numbers therefore orders addresses as a reader expects.
    EXPECT_EQ(AddressNumber(QStringLiteral("10.0.0.1")), 0x0A000001u);
    EXPECT_EQ(AddressText(0xC0A80101u), QStringLiteral("192.168.1.1"));
    // One reason for refusal each: too few parts, a part above 255, a sign, letters, a trailing
    // blank. QString::toInt() alone would accept the sign and the blank, so a check built on it
    // has to look at the characters too.
    for (const char *bad : {"10.0.0", "10.0.0.256", "10.0.0.+1", "a.b.c.d", "10.0.0.1 "})
        EXPECT_FALSE(IsDottedIpv4(QLatin1String(bad))) << bad;
}

TEST(AddressRange, SkipsTakenNumbersAndWrapsAfter254)
{
    // Another device shows .254: A gets .253, B skips .254 and wraps to .1.
    CAddressRange range(QStringLiteral("10.0.0.253"));
    // True means the number is taken and must be passed over. The range asks about each candidate,
    // and it remembers its position between calls, so the three results below depend on their
    // order.
    const auto takenByOther = [](const QString &c) { return c == QLatin1String("10.0.0.254"); };
    EXPECT_EQ(range.Next(takenByOther), QStringLiteral("10.0.0.253"));
    EXPECT_EQ(range.Next(takenByOther), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(range.Next(takenByOther), QStringLiteral("10.0.0.2"));
}

TEST(AddressRange, NeverHandsOutAbove254NorTwice)
{
    // Starting at .250 leaves five numbers up to .254; the remaining calls have to wrap and go on
    // from .1 to .249.
    CAddressRange range(QStringLiteral("10.0.0.250"));
    QSet<QString> seen;
    for (int i = 0; i < CAddressRange::kLastHost; ++i) {
        const QString address = range.Next([](const QString &) { return false; });
        // ASSERT rather than EXPECT: an empty address would make the checks below fail for a
        // second, misleading reason.
        ASSERT_FALSE(address.isEmpty()) << i;
        const int host = address.section(QLatin1Char('.'), 3).toInt();
        EXPECT_GE(host, 1);
        EXPECT_LE(host, 254);
        EXPECT_FALSE(seen.contains(address)) << address.toStdString();
        seen.insert(address);
    }
    // Every number handed out: nothing is left.
    EXPECT_TRUE(range.Next([](const QString &) { return false; }).isEmpty());
}

TEST(AdvDiscoverDlg, RangeRules)
{
    invtest::EnsureGuiApp();
    struct Case
    {
        const char *start;
        const char *end;
        int message;   // 0: accepted
    } cases[] = {
        {"10.0.0.1", "192.168.0.1", 0},
        {"192.168.0.10", "192.168.0.1", InventoryTextId::RangeReversed},
        {"10.0.0.1", "", InventoryTextId::RangeEmpty},
        {"", "10.0.0.1", InventoryTextId::RangeEmpty},
        {"10.0.0.5", "10.0.0.5", 0},
    };
    for (const Case &c : cases) {
        // Made anew for each case, so that a message from one case is not counted in the next.
        invtest::Modal modal;
        CAdvDiscoverDlg dialog(QLatin1String(c.start), QLatin1String(c.end), QStringLiteral("public"), 500);
        // Called directly, without exec(): the rules are applied in accept() itself, and a refused
        // range leaves the result unaccepted.
        dialog.accept();
        if (c.message) {
            EXPECT_EQ(modal.messages, QStringList{InventoryText(c.message)}) << c.start << "-" << c.end;
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(modal.messages.isEmpty()) << c.start;
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.StartAddress(), AddressNumber(QLatin1String(c.start)));
            EXPECT_EQ(dialog.EndAddress(), AddressNumber(QLatin1String(c.end)));
        }
    }
}

TEST(WaitDlg, ClosingAsksAndOnlyYesCancels)
{
    invtest::EnsureGuiApp();
    // Declared before the dialog, which holds a pointer to it, and so destroyed after it.
    int flag = 0;
    int cancels = 0;
    CWaitDlg dialog;
    dialog.SetCancelFlag(&flag);
    dialog.SetCancelFunction([&] { ++cancels; });
    dialog.Start();
    // The last digit of the seconds is left open, so a slow start of up to nine seconds still
    // passes.
    EXPECT_TRUE(dialog.ElapsedText().startsWith(QStringLiteral("Elapsed Time\t\t00:00:0")));

    invtest::Modal modal;
    modal.answer = QMessageBox::No;
    dialog.close();
    // Answering No must leave the operation running and the dialog open.
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(dialog.isVisible());
    modal.answer = QMessageBox::Yes;
    dialog.close();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Label(), QStringLiteral("Doing cancel this opetion,Please wait for..."));
    // Two entries: each attempt to close asked exactly once.
    EXPECT_EQ(modal.messages, QStringList(2, InventoryText(InventoryTextId::CancelOperation)));
}
