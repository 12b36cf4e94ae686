// The workspace tree goals: a file of 1,000 nodes, one of them at level
// 2,000,000,000, read and its tree rebuilt in under 50 ms (about 6 ms
// here); the time grows with the number of nodes (ten times the nodes,
// about ten times the time, 0.6 s for 100,000), whether they stand side by
// side or each below the one before. Offscreen.
#include "tools/mapwright/mapwright_file.h"
#include "tools/mapwright/mapwright_workspace.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFarLevel = 2000000000;

// Node `i` of a list: the root first, the others below `parent` at `level`.
std::unique_ptr<mapwright::CTopNode> BenchNode(int i, int parent, int level)
{
    auto node = std::make_unique<mapwright::CTopNode>();
    node->m_nId = i;
    node->m_nParentId = parent;
    node->m_nLevel = level;
    node->m_strIp = QStringLiteral("10.%1.%2.%3").arg(i / 62500).arg(i / 250 % 250).arg(i % 250 + 1);
    return node;
}

// The file's bytes: all nodes below the root at level 1, the last at the
// far level; or each node below the one before.
QByteArray BenchFile(int nodes, bool chain)
{
    mapwright::MapwrightContents contents;
    contents.nodes.push_back(BenchNode(0, 0, 0));
    for (int i = 1; i < nodes; ++i) {
        if (chain)
            contents.nodes.push_back(BenchNode(i, i - 1, i));
        else
            contents.nodes.push_back(BenchNode(i, 0, i + 1 == nodes ? kFarLevel : 1));
    }
    contents.pages.push_back(std::make_unique<mapwright::CTopView>());
    return mapwright::MapwrightBytes(contents);
}

// The tree is a widget: an offscreen application first.
void EnsureBenchApp()
{
    static int argc = 1;
    static char name[] = "mapwright_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

void ReadAndRebuild(benchmark::State &state, bool chain)
{
    EnsureBenchApp();
    const QByteArray bytes = BenchFile(int(state.range(0)), chain);
    CWorkspaceTree tree;
    for (auto _ : state) {
        const mapwright::MapwrightReadResult read = mapwright::ReadMapwright(bytes);
        if (read.error)
            state.SkipWithError("the file was refused");
        tree.Rebuild(read.contents.nodes);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_WideTreeWithAFarLevel(benchmark::State &state)
{
    ReadAndRebuild(state, false);
}
BENCHMARK(BM_WideTreeWithAFarLevel)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ChainAsDeepAsItIsLong(benchmark::State &state)
{
    ReadAndRebuild(state, true);
}
BENCHMARK(BM_ChainAsDeepAsItIsLong)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
