// The Intrusion page of the TRX-5720 window against a simulated device that
// sees a few access points: Detect and the rows it lists, the type filter
// over the rows read, ticked rows classified in one set, the two mark-all
// choices. Picture: build/test-output/trx5720_page_intrusion.png.

#include "common/controls/check_list_ctrl.h"
#include "plugins/trx5720/pages/filters/intrusion_page.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QRadioButton>

namespace trxtest {
namespace {

using IntrusionColumn = Trx5720::CIntrusionPage::Column;

const QString kIntrusion = QStringLiteral("Intrusion");
constexpr int kIntrusionAdvancedFolder = 2;

QString IntrusionObject(int n)
{
    return Trx(QStringLiteral("3.4.1.%1").arg(n));
}

class Trx5720Intrusion : public Trx5720Pages
{
protected:
    void SeeAccessPoints()
    {
        // Row 1 and 3 new, row 2 rogue, row 4 valid and down.
        ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("neighbours"),
                                    {{{"bssid", "00D0C9000001"}, {"channel", "1"}, {"mode", "2"}, {"ssid", "Lab North"},
                                      {"lastseen", "3 sec"}},
                                     {{"bssid", "00D0C9000002"}, {"channel", "11"}, {"mode", "4"}, {"ssid", "free"},
                                      {"type", "Rogue"}},
                                     {{"bssid", "00D0C9000003"}, {"mode", "3"}, {"ssid", "guest"}},
                                     {{"bssid", "00D0C9000004"}, {"channel", "36"}, {"mode", "1"}, {"ssid", "office"},
                                      {"type", "Valid"}, {"status", "1"}}}));
    }
    bool OpenIntrusion() { return Open() && Choose(kIntrusionAdvancedFolder, kIntrusion) && Settle(); }
    CCheckListCtrl *List() const { return Field<CCheckListCtrl>(kIntrusion, "intrusionList"); }
    CNotifyComboBox *Filter() const { return Field<CNotifyComboBox>(kIntrusion, "intrusionFilter"); }
    bool RunAndWait(const char *button)
    {
        Click(kIntrusion, button);
        return WaitFor([this] { return Field<QPushButton>(kIntrusion, "intrusionDetect")->isEnabled() && !AnyBusy(); },
                       20000);
    }
    // The rows shown: "type|SSID" each, the ticked ones marked.
    QStringList Shown() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row) {
            if (List()->isRowHidden(row))
                continue;
            rows << (List()->GetCheckbox(row) ? QStringLiteral("[x]") : QString())
                        + List()->ItemText(row, IntrusionColumn::TypeColumn) + u'|'
                        + List()->ItemText(row, IntrusionColumn::SsidColumn);
        }
        return rows;
    }
    int RowOf(const char *ssid) const
    {
        for (int row = 0; row < List()->RowCount(); ++row) {
            if (List()->ItemText(row, IntrusionColumn::SsidColumn) == QLatin1String(ssid))
                return row;
        }
        return -1;
    }
    QStringList Types() const
    {
        QStringList types;
        for (int row = 0; row < List()->RowCount(); ++row)
            types << List()->ItemText(row, IntrusionColumn::TypeColumn);
        return types;
    }
    bool Detected()
    {
        SeeAccessPoints();
        return OpenIntrusion() && RunAndWait("intrusionDetect") && List()->RowCount() == 4;
    }
};

TEST_F(Trx5720Intrusion, DetectSurveysThenListsWhatTheDeviceSawFromTheFirstFilter)
{
    SeeAccessPoints();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(Choose(kIntrusionAdvancedFolder, kIntrusion) && Settle());
    EXPECT_EQ(List()->RowCount(), 0) << "opening the page reads nothing";
    EXPECT_TRUE(sim->Gets(Device()).isEmpty());
    EXPECT_TRUE(Field<QRadioButton>(kIntrusion, "intrusionMarkValid")->isChecked());
    Filter()->setCurrentIndex(Filter()->findText(QStringLiteral("Rogue")));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("intrusionDetect"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{IntrusionObject(1) + QStringLiteral("=1")}}));
    EXPECT_EQ(Filter()->currentText(), QStringLiteral("All"));
    ASSERT_EQ(List()->RowCount(), 4);
    QStringList rows;
    for (int row = 0; row < List()->RowCount(); ++row) {
        QStringList cells;
        for (int column = IntrusionColumn::TypeColumn; column <= IntrusionColumn::IndexColumn; ++column)
            cells << List()->ItemText(row, column);
        rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("New|11g|1|Lab North|00D0C9000001|3 sec|Up|1"),
                                 QStringLiteral("Rogue|11a|11|free|00D0C9000002|0 sec|Up|2"),
                                 QStringLiteral("New|11n|6|guest|00D0C9000003|0 sec|Up|3"),
                                 QStringLiteral("Valid|11b|36|office|00D0C9000004|0 sec|Down|4")}));
}

TEST_F(Trx5720Intrusion, TheFilterShowsOneTypeOfTheRowsReadAndAsksTheDeviceNothing)
{
    ASSERT_TRUE(Detected());
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(sim->ClearSets(Device()));
    List()->SetCheckbox(RowOf("free"), true);
    List()->SetCheckbox(RowOf("guest"), true);
    struct Case
    {
        const char *filter;
        QStringList shown;
    };
    const Case cases[] = {
        {"New", {QStringLiteral("New|Lab North"), QStringLiteral("[x]New|guest")}},
        {"Rogue", {QStringLiteral("Rogue|free")}},
        {"Neighborhood", {}},
        {"Valid", {QStringLiteral("Valid|office")}},
        {"All", {QStringLiteral("New|Lab North"), QStringLiteral("Rogue|free"), QStringLiteral("New|guest"),
                 QStringLiteral("Valid|office")}},
    };
    for (const Case &c : cases) {
        Filter()->setCurrentIndex(Filter()->findText(QLatin1String(c.filter)));
        EXPECT_EQ(Shown(), c.shown) << c.filter;
    }
    EXPECT_TRUE(sim->Gets(Device()).isEmpty());
    EXPECT_TRUE(SetRequests().isEmpty());
    // A tick hidden by the filter is gone: the rogue row's with New shown,
    // the new row's with Rogue shown; nothing is left to classify.
    EXPECT_TRUE(List()->CheckedRows().isEmpty());
    // Ticks made under a filter act on the rows shown only.
    Filter()->setCurrentIndex(Filter()->findText(QStringLiteral("New")));
    List()->CheckAll(true);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("[x]New|Lab North"), QStringLiteral("[x]New|guest")}));
    ASSERT_TRUE(RunAndWait("intrusionSetValid"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{IntrusionObject(2) + QStringLiteral("=1"),
                                                  IntrusionObject(2) + QStringLiteral("=3")}}));
}

TEST_F(Trx5720Intrusion, TickedRowsAreClassifiedInOneSetThenReadAgain)
{
    ASSERT_TRUE(Detected());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Click(kIntrusion, "intrusionSetRogue");
    EXPECT_TRUE(SetRequests().isEmpty()) << "no row ticked: nothing is sent";
    for (const char *ssid : {"Lab North", "guest", "office"})
        List()->SetCheckbox(RowOf(ssid), true);
    ASSERT_TRUE(RunAndWait("intrusionSetRogue"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{IntrusionObject(4) + QStringLiteral("=1"),
                                                  IntrusionObject(4) + QStringLiteral("=3"),
                                                  IntrusionObject(4) + QStringLiteral("=4")}}));
    EXPECT_EQ(Types(), (QStringList{"Rogue", "Rogue", "Rogue", "Rogue"}));
    EXPECT_TRUE(List()->CheckedRows().isEmpty()) << "the rows read again come unticked";

    ASSERT_TRUE(sim->ClearSets(Device()));
    List()->SetCheckbox(RowOf("free"), true);
    ASSERT_TRUE(RunAndWait("intrusionSetNeighborhood"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{IntrusionObject(3) + QStringLiteral("=2")}}));
    EXPECT_EQ(Types(), (QStringList{"Rogue", "Neighborhood", "Rogue", "Rogue"}));
}

TEST_F(Trx5720Intrusion, ApplyMarksEveryNewAccessPointAsValidOrAsRogue)
{
    ASSERT_TRUE(Detected());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("intrusionApply"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{IntrusionObject(6) + QStringLiteral("=1")}}));
    EXPECT_EQ(Types(), (QStringList{"Valid", "Rogue", "Valid", "Valid"}));

    // Two rows new again, then all new ones rogue, whatever is ticked.
    for (const char *ssid : {"Lab North", "office"})
        List()->SetCheckbox(RowOf(ssid), true);
    ASSERT_TRUE(RunAndWait("intrusionSetNew"));
    ASSERT_EQ(Types(), (QStringList{"New", "Rogue", "Valid", "New"}));
    List()->SetCheckbox(RowOf("guest"), true);
    Field<QRadioButton>(kIntrusion, "intrusionMarkRogue")->click();
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("intrusionApply"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{IntrusionObject(7) + QStringLiteral("=1")}}));
    EXPECT_EQ(Types(), (QStringList{"Rogue", "Rogue", "Valid", "Rogue"}));
    Grab(frame, QStringLiteral("trx5720_page_intrusion.png"));

    // Coming back to the page resets the choice and reads nothing.
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(Choose(kIntrusionAdvancedFolder, QStringLiteral("Schedule")) && Settle());
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(Choose(kIntrusionAdvancedFolder, kIntrusion) && Settle());
    EXPECT_TRUE(Field<QRadioButton>(kIntrusion, "intrusionMarkValid")->isChecked());
    EXPECT_TRUE(sim->Gets(Device()).isEmpty());
    EXPECT_EQ(List()->RowCount(), 4) << "the rows of the last read stay";
}

} // namespace
} // namespace trxtest
