// The configuration dialog: options, paths, colours and the function catalogue on four pages.
#pragma once

#include "settings/Configuration.h"
#include "settings/Functions.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm {

class ConfigDialogs;
class POLSyntax;

namespace platform {
class FileAssociation;
}

// What the dialog works on; everything outlives it.
struct ConfigContext {
    Configuration* settings = nullptr;
    Functions* catalogue = nullptr;
    POLSyntax* editor = nullptr;                      // its switches, colours and Refresh
    platform::FileAssociation* association = nullptr; // the two association options
    ConfigDialogs* dialogs = nullptr;
};

// A view over the settings record and the catalogue: filled from them when it
// is created, written back into them and their files when it closes. Closing
// is never refused; there is no OK or Cancel.
class Config : public QWidget, public ConfigControls, public CatalogueControls {
    Q_OBJECT
public:
    explicit Config(ConfigContext context, QWidget* parent = nullptr);
    ~Config() override;

    // The form's Load: runs once, right after it is created.
    void Load();

    // A signature's name into FunctionName, its arguments appended to ListArgs.
    void getFunc(const std::string& func);
    // The name box's text from bytes (the editor's selection for "Add Function").
    void SetFunctionNameText(const std::string& bytes);

    // ConfigControls
    Colour SeeColor(int index) const override;
    void SetSeeColor(int index, Colour colour) override;
    std::string PathText(int index) const override;
    void SetPathText(int index, const std::string& text) override;
    int Check(int index) const override;
    void SetCheck(int index, int value) override;

    // CatalogueControls
    void FillFunctions(std::vector<std::string> entries) override;
    void AddFunctionEntry(const std::string& entry) override;
    std::vector<std::string> FunctionEntries() const override;
    void SetFuncNum(const std::string& caption) override;

    // Which colour row "Show Palette" changes.
    int ColorIndex() const { return colorIndex_; }

    QTabWidget* SSTab = nullptr;
    std::array<QCheckBox*, 4> CheckBoxes{};
    QLabel* NoteLabel = nullptr;
    std::array<QLineEdit*, 3> Path{};
    std::array<QPushButton*, 3> SearchPath{};
    std::array<QRadioButton*, 5> ColorOpt{};
    std::array<QLabel*, 5> SeeColorBox{};
    QPushButton* ShowPalette = nullptr;
    QPushButton* DefaultColors = nullptr;
    QLineEdit* FunctionName = nullptr;
    QLabel* LabelPos = nullptr;
    QLineEdit* ArgsName = nullptr;
    QComboBox* ArgsTip = nullptr;
    QPushButton* AddFunction = nullptr;
    QListWidget* ListArgs = nullptr;
    QPushButton* DelFunction = nullptr;
    QPushButton* AddToList = nullptr;
    QLabel* FuncNum = nullptr;
    QListWidget* ListFunctions = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* ImportModules = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPages();
    void Connect();
    void QueryUnload();

    void CheckClick(int index);
    void SearchPathClick(int index);
    void ShowPaletteClick();
    void DefaultColorsClick();
    void AddFunctionClick();
    // Says that `what` (a name) may not hold the catalogue's separators.
    void RefuseSeparators(const char* what);
    void DelFunctionClick();
    void ListArgsClick();
    void AddToListClick();
    void ListFunctionsClick();
    void Command1Click();
    void ImportModulesClick();
    void UpdateLabelPos();

    ConfigContext context_;
    int colorIndex_ = 0;
    std::array<Colour, 5> swatches_{};
    // The three paths as bytes, as the record and the file dialog give them.
    std::array<std::string, 3> pathBytes_;
    // The list's entries as bytes, in the list's order.
    std::vector<std::string> entries_;
    // Set while code, not the user, moves a list's selection.
    bool programmatic_ = false;
};

} // namespace qm
