// The tree list's numpad '*' over a tree of 100,000 items (one root, 100
// groups of 999 items): the whole subtree expanded and the list repainted,
// goal under 1 s. Beside it Qt's own tree view expanding the same tree of a
// QStandardItemModel. Offscreen.
#include "app/widgets/tree_list_ctrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 999;   // with the groups and the root: 100,001 items

void Fill(CTreeListCtrl &list)
{
    CTreeListItem *root = list.InsertRootItem({QStringLiteral("All"), {QStringLiteral("root")}, false, -1, {}});
    for (int g = 0; g < kGroups; ++g) {
        CTreeListItem *group =
            list.InsertItem(root, {QStringLiteral("Group %1").arg(g), {QString::number(g)}, false, -1, {}}, false);
        for (int i = 0; i < kPerGroup; ++i) {
            list.InsertItem(group,
                            {QStringLiteral("Access point %1").arg(i),
                             {QStringLiteral("10.%1.%2.%3").arg(g).arg(i / 250).arg(i % 250)}, i % 2 == 0, -1, {}},
                            false);
        }
    }
}

void BM_NumpadStarOver100000(benchmark::State &state)
{
    // Lives outside the loop so that the reset below, and not the end of an iteration, destroys a
    // list of 100,001 items. The final one goes after the loop, when timing is over.
    std::unique_ptr<CTreeListCtrl> owner;
    for (auto _ : state) {
        state.PauseTiming();
        owner.reset();   // the last list goes outside the timing
        owner = std::make_unique<CTreeListCtrl>();
        CTreeListCtrl &list = *owner;
        list.InsertColumn(QStringLiteral("Name"), 200);
        list.InsertColumn(QStringLiteral("Address"), 120);
        list.SetCheckBoxes(true);
        list.resize(800, 600);
        Fill(list);
        list.show();
        // Handles the events of the first showing now, so that they don't count towards the key
        // press.
        QApplication::processEvents();
        // Row 0 is the root, so the key press has the whole tree below it.
        list.SelectRow(0);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"));
        // sendEvent returns only after the list has handled the key, which keeps the expansion
        // inside the timed part.
        QApplication::sendEvent(&list, &press);
        // Drawing into an image forces the repaint at once; otherwise it would wait for an event
        // loop that doesn't run here.
        const QImage image = list.viewport()->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        // 1 + 100 * (999 + 1) = 100,001 rows: the root, the groups and their items.
        if (list.GetRowCount() != 1 + kGroups * (kPerGroup + 1))
            state.SkipWithError("not every item got its row");
    }
}
BENCHMARK(BM_NumpadStarOver100000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QtTreeViewExpandAll100000(benchmark::State &state)
{
    std::unique_ptr<QStandardItemModel> modelOwner;
    std::unique_ptr<QTreeView> viewOwner;
    for (auto _ : state) {
        state.PauseTiming();
        // The view goes before the model it shows is replaced. The order of the two declarations
        // gives the same at the end of the function.
        viewOwner.reset();
        modelOwner = std::make_unique<QStandardItemModel>();
        viewOwner = std::make_unique<QTreeView>();
        QStandardItemModel &model = *modelOwner;
        QTreeView &view = *viewOwner;
        model.setColumnCount(2);
        auto *root = new QStandardItem(QStringLiteral("All"));
        for (int g = 0; g < kGroups; ++g) {
            auto *group = new QStandardItem(QStringLiteral("Group %1").arg(g));
            for (int i = 0; i < kPerGroup; ++i) {
                auto *item = new QStandardItem(QStringLiteral("Access point %1").arg(i));
                item->setCheckable(true);
                group->appendRow({item, new QStandardItem(QStringLiteral("10.%1.%2.%3").arg(g).arg(i / 250).arg(i % 250))});
            }
            root->appendRow(group);
        }
        model.appendRow(root);
        // Lets Qt take one row's height for all instead of measuring each row.
        view.setUniformRowHeights(true);
        // Set only once the model is full, so the view doesn't follow every single insertion.
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
        state.ResumeTiming();
        // Without a depth argument this expands all levels below the root.
        view.expandRecursively(model.index(0, 0));
        const QImage image = view.viewport()->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QtTreeViewExpandAll100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
