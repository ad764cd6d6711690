// The script's world on a real-sized tree: a script with 20 includes (which include 20 more) and the
// modules it uses, read from cold and again after an edit of the script alone; and a whole tree of 400
// includes read on one thread and on all cores. Beside each, its floor in the same run: the same files'
// bytes read, and the compiler's lexer alone over them.
#include "ScriptTree.h"

#include "completion/ScriptNames.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformFolders.h"
#include "workspace/ScriptWorld.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using namespace qm::bench;

ScriptTree& Tree() {
    static ScriptTree tree(400);
    return tree;
}

// From nothing read: the cfg, the packages, every include and module parsed.
void BM_WorldCold(benchmark::State& state) {
    ScriptTree& tree = Tree();
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    std::size_t files = 0, problems = 0;
    for (auto _ : state) {
        qm::Workspace workspace(fs, folders);
        workspace.CompilerPath = [&] { return tree.Compiler(); };
        qm::DeclarationCache cache(fs);
        const auto world = qm::ScriptWorld::Build(tree.ScriptPath(), tree.ScriptText(), workspace, cache);
        files = world->Files().size();
        problems = world->Problems().size();
        benchmark::DoNotOptimize(world);
    }
    state.counters["files"] = double(files);
    state.counters["unresolved"] = double(problems);
}
BENCHMARK(BM_WorldCold)->Name("ScriptWorld/Cold")->Unit(benchmark::kMillisecond);

// The floor of the cold reading: the bytes of the same files, nothing parsed.
void BM_WorldFilesBytes(benchmark::State& state) {
    ScriptTree& tree = Tree();
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    qm::Workspace workspace(fs, folders);
    workspace.CompilerPath = [&] { return tree.Compiler(); };
    qm::DeclarationCache cache(fs);
    std::vector<std::string> paths;
    const auto world = qm::ScriptWorld::Build(tree.ScriptPath(), tree.ScriptText(), workspace, cache);
    for (const qm::WorldFile& f : world->Files())
        paths.push_back(f.path);
    for (auto _ : state)
        for (const std::string& p : paths)
            benchmark::DoNotOptimize(fs.Read(p));
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_WorldFilesBytes)->Name("ScriptWorld/ColdFloor_ReadBytesOnly")->Unit(benchmark::kMillisecond);

// After an edit: only the script is read again; each include is looked at (its stamp) and kept.
void BM_WorldWarm(benchmark::State& state) {
    ScriptTree& tree = Tree();
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    qm::Workspace workspace(fs, folders);
    workspace.CompilerPath = [&] { return tree.Compiler(); };
    qm::DeclarationCache cache(fs);
    qm::ScriptWorld::Build(tree.ScriptPath(), tree.ScriptText(), workspace, cache);
    std::string edited = tree.ScriptText();
    const std::size_t at = edited.find("  \nendprogram");
    const std::size_t readsBefore = cache.Reads();
    int i = 0;
    for (auto _ : state) {
        edited.insert(at, i++ % 2 ? "x" : "y");
        benchmark::DoNotOptimize(qm::ScriptWorld::Build(tree.ScriptPath(), edited, workspace, cache));
    }
    state.counters["includes_read_again"] = double(cache.Reads() - readsBefore);
}
BENCHMARK(BM_WorldWarm)->Name("ScriptWorld/WarmAfterAnEdit")->Unit(benchmark::kMillisecond);

// The whole tree's includes: read and parsed, on one thread (range 1) or all cores.
void BM_TreeIncludes(benchmark::State& state) {
    ScriptTree& tree = Tree();
    const std::vector<std::string>& paths = tree.TreeIncludes();
    qm::platform::PlatformFileSystem fs;
    const unsigned threads = state.range(0) == 1 ? 1u : std::max(1u, std::thread::hardware_concurrency());
    std::size_t bytes = 0;
    for (const std::string& p : paths)
        bytes += fs.Read(p).size();
    for (auto _ : state) {
        qm::DeclarationCache cache(fs);
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < paths.size(); i = next++)
                    benchmark::DoNotOptimize(cache.Get(paths[i], false));
            });
        for (std::thread& t : pool)
            t.join();
    }
    state.counters["files"] = double(paths.size());
    state.counters["MB"] = double(bytes) / (1 << 20);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_TreeIncludes)
    ->Name("ScriptWorld/TreeOf400Includes")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// The floors of the tree's reading, on one thread: the bytes alone, and the compiler's lexer over them.
void BM_TreeFloor(benchmark::State& state) {
    ScriptTree& tree = Tree();
    qm::platform::PlatformFileSystem fs;
    const bool lex = state.range(0) == 1;
    for (auto _ : state)
        for (const std::string& p : tree.TreeIncludes()) {
            const std::string bytes = fs.Read(p);
            if (lex)
                benchmark::DoNotOptimize(qm::MaskCode(bytes));
            else
                benchmark::DoNotOptimize(bytes);
        }
    state.SetLabel(lex ? "bytes and lexer" : "bytes only");
}
BENCHMARK(BM_TreeFloor)->Name("ScriptWorld/TreeFloor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The list of usable names of the tree's world with 4,600 more functions, as Ctrl+Space builds it.
void BM_Candidates(benchmark::State& state) {
    static ScriptTree tree(0, 4600);
    qm::platform::PlatformFileSystem fs;
    qm::platform::PlatformFolders folders;
    qm::Workspace workspace(fs, folders);
    workspace.CompilerPath = [&] { return tree.Compiler(); };
    qm::DeclarationCache cache(fs);
    const auto world = qm::ScriptWorld::Build(tree.ScriptPath(), tree.ScriptText(), workspace, cache);
    std::size_t names = 0;
    for (auto _ : state) {
        const qm::Candidates all = qm::CandidatesAt(world, 0, qm::bench::Catalogue(), {});
        names = all->size();
    }
    state.counters["names"] = double(names);
}
BENCHMARK(BM_Candidates)->Name("ScriptNames/Candidates")->Unit(benchmark::kMicrosecond);

} // namespace
