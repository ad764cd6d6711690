// What the document commands show outside the editor and the tab strip: the path panel and the window title.
#pragma once

#include <string>

namespace qm {

class DocumentView {
public:
    virtual ~DocumentView() = default;

    // Status panel 1: the shown document's path, "" for none or a document never saved.
    virtual void ShowPath(const std::string& path) = 0;
    virtual void ShowTitle(const std::string& title) = 0;
};

} // namespace qm
