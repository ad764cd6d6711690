// An in-memory disk and a headless stand-in for the configuration dialog's controls.
#pragma once

#include "settings/Catalogue.h"
#include "settings/Configuration.h"
#include "settings/Functions.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm::test {

// Stands in for the disk and the dialog, so that Configuration and Functions run without files or
// a window. The modules call both fakes through their interfaces, while a test sets the public
// fields beforehand to steer them and reads them afterwards. Nothing is shared between two
// instances.
class MemoryDisk : public SettingsDisk {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable; // exist, but reading fails
    bool failWrites = false;
    // Counts attempts, including those that failWrites turns down.
    int writes = 0;

    Contents Read(const std::string& path) override {
        // This comes before the lookup, so a path that is in both containers counts as unreadable
        // and its bytes stay hidden.
        if (unreadable.count(path))
            return {State::Unreadable, {}, "Cannot read " + path + ": Permission denied"};
        auto it = files.find(path);
        if (it == files.end()) return {State::Missing, {}, {}};
        return {State::Read, it->second, {}};
    }
    std::string Write(const std::string& path, std::string_view bytes) override {
        ++writes;
        // The old bytes stay in place, as after a failed save on a real disk.
        if (failWrites) return "Cannot write " + path + ": No space left on device";
        files[path] = std::string(bytes);
        // A file that has been replaced can be read again.
        unreadable.erase(path);
        return "";
    }
};

// The dialog's controls: SetCheck logs the Click actions it runs, as a check
// box set from code does when its value changes.
class FakeControls : public ConfigControls, public CatalogueControls {
public:
    Colour colours[5] = {};
    std::string paths[3];
    int checks[4] = {};
    std::vector<std::pair<int, int>> clicks; // (index, new value)
    std::vector<std::string> list;
    std::string funcNum = "0:0";

    Colour SeeColor(int i) const override { return colours[i]; }
    void SetSeeColor(int i, Colour c) override { colours[i] = c; }
    std::string PathText(int i) const override { return paths[i]; }
    void SetPathText(int i, const std::string& t) override { paths[i] = t; }
    int Check(int i) const override { return checks[i]; }
    void SetCheck(int i, int v) override {
        if (checks[i] == v) return;
        checks[i] = v;
        clicks.emplace_back(i, v);
    }
    void FillFunctions(std::vector<std::string> entries) override {
        list.clear();
        for (const std::string& e : entries)
            AddFunctionEntry(e);
    }
    void AddFunctionEntry(const std::string& e) override {
        // Each entry goes to its sorted place: after "zeta(", an "Alpha(" is put at index 0.
        list.insert(list.begin() + std::ptrdiff_t(CatalogueInsertIndex(list, e)), e);
    }
    std::vector<std::string> FunctionEntries() const override { return list; }
    void SetFuncNum(const std::string& c) override { funcNum = c; }
};

} // namespace qm::test
