// Turns what the operating system hands over into the one-string command tail.
#include "platform/CommandLine.h"

namespace qm {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string WindowsCommandTail(std::string_view commandLine) {
    // The program token ends at the first blank outside quotes, as the C runtime
    // reads it: "C:\Program Files\q.exe" is one token, quotes included.
    std::size_t i = 0;
    bool quoted = false;
    for (; i < commandLine.size(); ++i) {
        if (commandLine[i] == '"')
            quoted = !quoted;
        else if (!quoted && IsBlank(commandLine[i]))
            break;
    }
    while (i < commandLine.size() && IsBlank(commandLine[i]))
        ++i;
    return std::string(commandLine.substr(i));
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string tail;
    for (const std::string& argument : arguments) {
        if (&argument != &arguments.front()) tail += ' ';
        tail += argument;
    }
    return tail;
}

std::vector<std::string> FilesToOpen(const std::vector<std::string>& arguments, const std::string& folder,
                                     const std::function<bool(const std::string& path)>& isFile) {
    const auto absolute = [&](const std::string& path) {
        if (path.empty() || path[0] == '/' || folder.empty()) return path;
        return folder.back() == '/' ? folder + path : folder + "/" + path;
    };
    const std::string tail = JoinArguments(arguments);
    if (tail.empty()) return {};
    const std::string whole = absolute(tail);
    if (arguments.size() > 1 && !isFile(whole)) {
        std::vector<std::string> each;
        for (const std::string& argument : arguments)
            each.push_back(absolute(argument));
        bool allFiles = true;
        for (const std::string& path : each)
            allFiles = allFiles && !path.empty() && isFile(path);
        if (allFiles) return each;
    }
    return {whole};
}

} // namespace qm
