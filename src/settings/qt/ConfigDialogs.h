// The common dialogs and the message box the configuration dialog shows; tests hand in scripted ones.
#pragma once

#include "base/Colour.h"

#include <optional>
#include <string>

class QWidget;

namespace qm {

class ConfigDialogs {
public:
    virtual ~ConfigDialogs() = default;
    // The chosen file's full path, or "" when cancelled. The filter is in the
    // common-dialog form "Description|pattern|...".
    virtual std::string OpenFileName(const std::string& title, const std::string& filter,
                                     const std::string& proposedName) = 0;
    // The chosen colour, or nullopt when cancelled.
    virtual std::optional<Colour> ChooseColour(Colour current) = 0;
    // The chosen folder, or "" when cancelled.
    virtual std::string ChooseFolder(const std::string& title) = 0;
    virtual void Message(const std::string& text) = 0;
};

// Qt's standard dialogs, modal over `parent`.
class QtConfigDialogs : public ConfigDialogs {
public:
    explicit QtConfigDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::string OpenFileName(const std::string& title, const std::string& filter,
                             const std::string& proposedName) override;
    std::optional<Colour> ChooseColour(Colour current) override;
    std::string ChooseFolder(const std::string& title) override;
    void Message(const std::string& text) override;

private:
    QWidget* parent_;
};

} // namespace qm
