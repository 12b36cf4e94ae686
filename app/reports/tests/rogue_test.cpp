// The rogue AP report over seeded databases on both back ends: merging
// survey replies, classes dropped and deleted and written at once, the
// classes a failed load leaves alone.

#include "app/core/tests/app_test_support.h"
#include "app/reports/report_texts.h"
#include "app/reports/rogue_report.h"
#include "app/reports/tests/report_test_support.h"
#include "db/schema.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_recordset.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using schematest::Backend;

class RogueHost : public reporttest::FakeReportHost
{
public:
    using FakeReportHost::FakeReportHost;
    void MessageLine(const QString &text) override { lines << text; }
    QStringList lines;
};

RogueApRow Ap(const QString &bssid, const QString &band, const QString &rssi, const QString &ssid = QStringLiteral("cafe"))
{
    return {QStringLiteral("AP"), QStringLiteral("6"), bssid, QStringLiteral("WEP"), band, ssid, rssi};
}

// "BSSID band rssi" of each row.
QStringList Lines(const CRogueApList *list)
{
    QStringList lines;
    for (const RogueApRow &row : list->Rows())
        lines << row.bssid + QLatin1Char(' ') + row.band + QLatin1Char(' ') + row.rssi;
    return lines;
}

class RogueReportTest : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        apptest::EnsureGuiApp();
        host = std::make_unique<RogueHost>(&m_db);
    }
    void TearDown() override
    {
        form.reset();
        host.reset();
        SchemaDatabaseTest::TearDown();
    }

    CRogueApDetectDlg &Form()
    {
        if (!form) {
            form = std::make_unique<CRogueApDetectDlg>(*host);
            form->LoadClasses();
        }
        return *form;
    }

    void Seed(const RogueApRow &row, int group)
    {
        m_db.Execute(QStringLiteral("INSERT INTO rogueaptable (rgBSSID, rgSecurity, rgBand, rgSSID, rgRSSI, rgChannel, "
                                    "rgRFType, rgGroup) VALUES (?,?,?,?,?,?,?,?)"),
                     {row.bssid, row.security, row.band, row.ssid, row.rssi, row.channel, row.type, group});
    }

    // The table's rows as "group BSSID band", in ID order.
    static QStringList Table(CADODatabase &db)
    {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT rgGroup, rgBSSID, rgBand FROM rogueaptable ORDER BY ID"));
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << QStringLiteral("%1 %2 %3").arg(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(),
                                                   rs.GetFieldValue(2).toString());
        return rows;
    }

    // Selects `rows` of the new list and drops them on the class list, as
    // a drag carries them.
    void Drop(RogueApClass target, const QList<int> &rows)
    {
        CRogueApList *from = Form().NewList();
        from->clearSelection();
        QList<QTreeWidgetItem *> items;
        for (const int r : rows) {
            from->topLevelItem(r)->setSelected(true);
            items << from->topLevelItem(r);
        }
        std::unique_ptr<QMimeData> data(from->mimeData(items));
        ASSERT_TRUE(data);
        CRogueApList *to = Form().ClassList(target);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    std::unique_ptr<RogueHost> host;
    std::unique_ptr<CRogueApDetectDlg> form;
};

// Readings of one access point merge into its strongest; a BSSID on two
// bands is two access points; the log lines name each reply.
TEST_P(RogueReportTest, RepeatedReadingsKeepTheStrongestPerBand)
{
    const QString x = QStringLiteral("00AA11BB22CC");
    Form().OnSurveyReply(0, QStringLiteral("Success"), QStringLiteral("10.0.0.1"),
                         {Ap(x, QStringLiteral("802.11g"), QStringLiteral("40"))});
    Form().OnSurveyReply(0, QStringLiteral("Success"), QStringLiteral("10.0.0.2"),
                         {Ap(x, QStringLiteral("802.11g"), QStringLiteral("55")),
                          Ap(x, QStringLiteral("802.11a"), QStringLiteral("30"))});
    Form().OnSurveyReply(0, QStringLiteral("Success"), QStringLiteral("10.0.0.3"),
                         {Ap(x, QStringLiteral("802.11g"), QStringLiteral("30"))});
    EXPECT_EQ(Lines(Form().NewList()), (QStringList{x + " 802.11g 55 %", x + " 802.11a 30 %"}));
    EXPECT_EQ(host->lines.last(), QStringLiteral("Detect Rogue AP Complete -- IP:10.0.0.3 Status:Success"));
    // A failed survey only says so.
    Form().OnSurveyReply(5, QStringLiteral("Timeout"), QStringLiteral("10.0.0.4"),
                         {Ap(QStringLiteral("00FF00FF00FF"), QStringLiteral("802.11g"), QStringLiteral("90"))});
    EXPECT_EQ(Form().NewList()->topLevelItemCount(), 2);
    EXPECT_EQ(host->lines.last(), QStringLiteral("Detect Rogue AP Complete -- IP:10.0.0.4 Status:Timeout"));
}

// An access point of any class is never listed as new; rows of another
// rgGroup are not shown.
TEST_P(RogueReportTest, ClassifiedAccessPointIsNeverNew)
{
    Seed(Ap(QStringLiteral("000000000001"), QStringLiteral("802.11g"), QStringLiteral("5 %")), 1);
    Seed(Ap(QStringLiteral("000000000002"), QStringLiteral("802.11a"), QStringLiteral("5 %")), 2);
    Seed(Ap(QStringLiteral("000000000003"), QStringLiteral("802.11g"), QStringLiteral("5 %")), 3);
    EXPECT_EQ(Lines(Form().ClassList(kValidApClass)), QStringList{"000000000001 802.11g 5 %"});
    EXPECT_EQ(Lines(Form().ClassList(kNeighbourApClass)), QStringList{"000000000002 802.11a 5 %"});
    EXPECT_EQ(Form().ClassList(kRogueApClass)->topLevelItemCount(), 0);
    Form().OnSurveyReply(0, QString(), QStringLiteral("10.0.0.1"),
                         {Ap(QStringLiteral("000000000001"), QStringLiteral("802.11g"), QStringLiteral("70")),
                          Ap(QStringLiteral("000000000002"), QStringLiteral("802.11a"), QStringLiteral("70")),
                          Ap(QStringLiteral("000000000002"), QStringLiteral("802.11g"), QStringLiteral("70")),
                          Ap(QStringLiteral("000000000003"), QStringLiteral("802.11g"), QStringLiteral("70"))});
    EXPECT_EQ(Lines(Form().NewList()), (QStringList{"000000000002 802.11g 70 %", "000000000003 802.11g 70 %"}));
}

// Three rows dropped, the second classified meanwhile: the first and third
// move and are stored at once (another connection sees them, as a program
// killed now would leave them); 62627 is shown once.
TEST_P(RogueReportTest, DropOfThreeWithOneClassifiedStoresTwoAndSaysSoOnce)
{
    Seed(Ap(QStringLiteral("0000000000FF"), QStringLiteral("802.11g"), QStringLiteral("1 %")), 7);
    Form().OnSurveyReply(0, QString(), QStringLiteral("10.0.0.1"),
                         {Ap(QStringLiteral("000000000001"), QStringLiteral("802.11g"), QStringLiteral("10")),
                          Ap(QStringLiteral("000000000002"), QStringLiteral("802.11g"), QStringLiteral("20")),
                          Ap(QStringLiteral("000000000003"), QStringLiteral("802.11g"), QStringLiteral("30"))});
    Form().ClassList(kNeighbourApClass)->AddApRow(Ap(QStringLiteral("000000000002"), QStringLiteral("802.11g"), QStringLiteral("20 %")));
    apptest::ModalAnswers answers;
    Drop(kRogueApClass, {0, 1, 2});
    EXPECT_EQ(answers.messages, QStringList{ReportText(ReportTextId::AlreadyClassified)});
    EXPECT_EQ(Lines(Form().NewList()), QStringList{"000000000002 802.11g 20 %"});
    EXPECT_EQ(Lines(Form().ClassList(kRogueApClass)),
              (QStringList{"000000000001 802.11g 10 %", "000000000003 802.11g 30 %"}));
    EXPECT_EQ(Form().ClassList(kRogueApClass)->selectedItems().size(), 2);

    CADODatabase other;
    other.Open(m_db.GetConnectionString());
    EXPECT_EQ(Table(other), (QStringList{"7 0000000000FF 802.11g", "0 000000000001 802.11g", "0 000000000003 802.11g"}));
    CADORecordset rs(&other);
    rs.Open(QStringLiteral("SELECT rgRFType, rgChannel, rgSecurity, rgSSID, rgRSSI FROM rogueaptable WHERE rgBSSID=?"),
            {QStringLiteral("000000000003")});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldValue(0).toString() + "|" + rs.GetFieldValue(1).toString() + "|" +
                  rs.GetFieldValue(2).toString() + "|" + rs.GetFieldValue(3).toString() + "|" +
                  rs.GetFieldValue(4).toString(),
              QStringLiteral("AP|6|WEP|cafe|30 %"));

    // A drop that is not ours changes nothing.
    QMimeData foreign;
    foreign.setText(QStringLiteral("000000000002"));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form().ClassList(kValidApClass)->viewport(), &drop);
    EXPECT_EQ(Form().ClassList(kValidApClass)->topLevelItemCount(), 0);
}

// Delete removes the selected rows of the class shown, from the list and the
// table at once; rows of other classes and other rgGroup values stay; a new
// form reads what is left.
TEST_P(RogueReportTest, DeleteWritesAtOnceAndLeavesOtherRowsAlone)
{
    Seed(Ap(QStringLiteral("000000000001"), QStringLiteral("802.11g"), QStringLiteral("1 %")), 0);
    Seed(Ap(QStringLiteral("000000000002"), QStringLiteral("802.11g"), QStringLiteral("2 %")), 2);
    Seed(Ap(QStringLiteral("000000000003"), QStringLiteral("802.11a"), QStringLiteral("3 %")), 2);
    Seed(Ap(QStringLiteral("000000000002"), QStringLiteral("802.11g"), QStringLiteral("4 %")), 5);
    Form().ClassTabs()->setCurrentIndex(kNeighbourApClass);
    Form().ClassList(kNeighbourApClass)->topLevelItem(0)->setSelected(true);
    Form().DeleteButton()->click();
    EXPECT_EQ(Lines(Form().ClassList(kNeighbourApClass)), QStringList{"000000000003 802.11a 3 %"});
    EXPECT_EQ(Table(m_db), (QStringList{"0 000000000001 802.11g", "2 000000000003 802.11a", "5 000000000002 802.11g"}));
    form.reset();
    EXPECT_EQ(Lines(Form().ClassList(kRogueApClass)), QStringList{"000000000001 802.11g 1 %"});
    EXPECT_EQ(Lines(Form().ClassList(kNeighbourApClass)), QStringList{"000000000003 802.11a 3 %"});
    EXPECT_EQ(Table(m_db).size(), 3);
}

// A load that fails shows the error; the table is not touched, neither then
// nor when the form goes.
TEST_P(RogueReportTest, FailedLoadLeavesTheTableAsItWas)
{
    Seed(Ap(QStringLiteral("000000000001"), QStringLiteral("802.11g"), QStringLiteral("1 %")), 0);
    Seed(Ap(QStringLiteral("000000000002"), QStringLiteral("802.11g"), QStringLiteral("2 %")), 1);
    QTemporaryDir dir;
    CADODatabase empty;   // a database without the table
    empty.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("empty.db")));
    host->db = &empty;
    apptest::ModalAnswers answers;
    form = std::make_unique<CRogueApDetectDlg>(*host);
    EXPECT_FALSE(form->LoadClasses());
    EXPECT_EQ(answers.messages.size(), 1);
    host->db = &m_db;
    form.reset();
    EXPECT_EQ(Table(m_db), (QStringList{"0 000000000001 802.11g", "1 000000000002 802.11g"}));
}

// "&Detect" comes back at once when no device could be asked.
TEST_P(RogueReportTest, DetectWithNothingToAskIsEnabledAgain)
{
    reporttest::AddDevice(m_db, QStringLiteral("NoPlugin"), QStringLiteral("024E56000001"), QStringLiteral("10.0.0.1"));
    Form().OnSurveyReply(0, QString(), QStringLiteral("10.0.0.9"),
                         {Ap(QStringLiteral("000000000001"), QStringLiteral("802.11g"), QStringLiteral("10"))});
    Form().DetectButton()->click();
    EXPECT_TRUE(Form().DetectButton()->isEnabled());
    EXPECT_EQ(Form().NewList()->topLevelItemCount(), 0);
    EXPECT_EQ(Form().PendingReplies(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RogueReportTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
