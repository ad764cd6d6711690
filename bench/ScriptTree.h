// A scripts tree on disk for the world benchmarks: an ecompile.cfg with relative paths, a script with 20
// includes that include 20 more, the modules it uses, and as many further includes as a whole tree holds.
// The includes' text is the corpus's real includes when it is there, else script-like text made up.
#pragma once

#include "BenchCorpus.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace qm::bench {

// Writes a complete scripts tree into a fresh temporary folder while it is constructed and deletes
// that folder when destroyed, so the paths it hands out are good only during its lifetime. The
// constructor lays down the folders and configuration first, then modules, nested includes, direct
// includes and last the main script, whose text grows as each direct include is written. The
// accessors only read what was stored then, except the listing of includes, which walks the disk
// again on each call.
class ScriptTree {
public:
    static constexpr int DirectIncludes = 20;
    static constexpr int NestedIncludes = 20;

    // `extraIncludes` more .inc files under scripts/include/tree, included by nothing.
    explicit ScriptTree(int extraIncludes = 0, int extraFunctions = 0) {
        // A random number in the folder's name keeps trees that exist at the same time apart.
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("quillmark-bench-tree-" + std::to_string(seed()));
        fs::create_directories(root_ / "scripts/include/tree");
        fs::create_directories(root_ / "scripts/modules");
        fs::create_directories(root_ / "pkg/systems/combat");
        // An empty file is enough to give Compiler() a path that exists, with ecompile.cfg beside
        // it.
        Write("ecompile", "");
        Write("ecompile.cfg",
              "ModuleDirectory scripts/modules\nIncludeDirectory scripts\nPolScriptRoot scripts\n"
              "PackageRoot pkg\n");
        Write("pkg/systems/combat/pkg.cfg", "Enabled 1\nName combat\n");
        for (const fs::path& em : CorpusFiles(fs::path(QM_CORPUS_DIR) / "modules", ".em", ".em"))
            Write("scripts/modules/" + em.filename().string(), ReadFile(em));
        // Fills in whichever of the four modules the script uses were not copied from the corpus.
        for (const char* module : {"uo", "os", "util", "cfgfile"})
            if (!fs::exists(root_ / "scripts/modules" / (std::string(module) + ".em")))
                Write(std::string("scripts/modules/") + module + ".em", "Print(text);\nSleep(seconds);\n");

        std::vector<std::string> texts;
        for (const fs::path& inc : CorpusFiles(fs::path(QM_CORPUS_DIR) / "classicdistro", ".inc", ".inc"))
            texts.push_back(ReadFile(inc));
        // Keeps texts from being empty, since the lambda below takes an index modulo its size.
        // Without the corpus every include gets this same 16 KB.
        if (texts.empty()) texts.push_back(GeneratedScripts().substr(0, 16 * 1024));
        auto text = [&](int i) { return texts[std::size_t(i) % texts.size()]; };

        for (int i = 0; i < NestedIncludes; ++i)
            Write("scripts/include/sub" + std::to_string(i) + ".inc", text(i + DirectIncludes));
        std::string script = "use uo;\nuse os;\nuse util;\nuse cfgfile;\n";
        for (int i = 0; i < DirectIncludes; ++i) {
            // Each direct include names two nested ones, the second 7 further on and wrapped
            // round: 0 takes sub0 and sub7, 15 takes sub15 and sub2. With both counts at 20, each
            // nested file is reached twice.
            const std::string includes = "include \"include/sub" + std::to_string(i) +
                                         "\";\ninclude \"include/sub" +
                                         std::to_string((i + 7) % NestedIncludes) + "\";\n";
            // The first direct include lives in the package, so the script also has a
            // ":combat:combat" include to resolve.
            const std::string name =
                i == 0 ? "pkg/systems/combat/combat.inc" : "scripts/include/inc" + std::to_string(i) + ".inc";
            Write(name, includes + text(i));
            script += i == 0 ? "include \":combat:combat\";\n"
                             : "include \"include/inc" + std::to_string(i) + "\";\n";
        }
        std::string many;
        for (int i = 0; i < extraFunctions; ++i)
            many +=
                "function Helper" + std::to_string(i) + "(who, byref amount := 0, flags := 0)\nendfunction\n";
        if (!many.empty()) Write("scripts/include/many.inc", many);
        if (!many.empty()) script += "include \"include/many\";\n";
        script += "\nprogram bench(who)\n  var total := 0;\n  \nendprogram\n";
        script_ = script;
        Write("scripts/bench.src", script_);
        for (int i = 0; i < extraIncludes; ++i) {
            const std::string name = "scripts/include/tree/t" + std::to_string(i) + ".inc";
            Write(name, text(i));
            treeIncludes_.push_back((root_ / name).string());
        }
    }
    ~ScriptTree() {
        // The error_code overload reports a failed removal without throwing a filesystem error out
        // of the destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // A copy would share the folder, and the first one destroyed would delete it under the other.
    ScriptTree(const ScriptTree&) = delete;
    ScriptTree& operator=(const ScriptTree&) = delete;

    std::string Compiler() const { return (root_ / "ecompile").string(); }
    std::string ScriptPath() const { return (root_ / "scripts/bench.src").string(); }
    const std::string& ScriptText() const { return script_; }
    // The include and module files the script reaches, and every .inc of the tree.
    std::vector<std::string> AllIncludes() const {
        std::vector<std::string> all;
        for (const fs::path& p : CorpusFiles(root_, ".inc", ".em"))
            all.push_back(p.string());
        return all;
    }
    const std::vector<std::string>& TreeIncludes() const { return treeIncludes_; }

private:
    // An ofstream creates no folders, so the constructor makes them before the first call. Binary
    // mode keeps line breaks as given.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    fs::path root_;
    std::string script_;
    std::vector<std::string> treeIncludes_;
};

} // namespace qm::bench
