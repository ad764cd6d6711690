#include "platform/RegistryAssociation.h"

namespace qm::platform {

namespace {

constexpr unsigned ShcnfIdList = 0;
constexpr unsigned ShcnfFlush = 0x2000;

} // namespace

std::string RegistryAssociation::IconText(const std::string& programPath) {
    const std::size_t cut = programPath.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : programPath.substr(0, cut);
    std::string name = cut == std::string::npos ? programPath : programPath.substr(cut + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    // A drive root already ends in its backslash.
    const std::string separator = !folder.empty() && folder.back() == '\\' ? "" : "\\";
    return folder + separator + name + ".exe,0";
}

void RegistryAssociation::Register(const std::string& extension, const std::string& programPath,
                                   const std::string& typeName) {
    // No quotation marks: the shell hands the opened path as the whole tail,
    // which start-up opens as one path.
    const struct {
        std::string key, subkey, text;
        unsigned length;
    } values[] = {
        {typeName, "", typeName, 0},
        {"." + extension, "", typeName, 0},
        {typeName, "shell\\open\\command", programPath + " %1", 260},
        {typeName, "DefaultIcon", IconText(programPath), 260},
    };
    for (const auto& v : values) {
        const std::string error = keys_.SetDefaultValue(v.key, v.subkey, v.text, v.length);
        if (error.empty()) continue;
        if (ShowMessage)
            ShowMessage("Cannot associate ." + extension + " files with " + programPath + ": " + error);
        return;
    }
    keys_.AssociationsChanged(ShcnfIdList);
}

void RegistryAssociation::Unregister(const std::string& extension, const std::string& typeName) {
    // Deepest first: a key that still has subkeys is not deleted, so one that
    // holds keys of some other origin stays, and its parents with it.
    for (const char* sub : {"\\DefaultIcon", "\\shell\\open\\command", "\\shell\\open", "\\shell", ""})
        keys_.DeleteKey(typeName + sub);
    keys_.DeleteKey("." + extension);
    keys_.AssociationsChanged(ShcnfFlush);
}

} // namespace qm::platform
