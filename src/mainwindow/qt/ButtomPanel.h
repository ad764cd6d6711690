// The toolbar: ten picture buttons in four frames, each click raised as OnClick with the button's index.
#pragma once

#include "base/Event.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QFrame;
class QToolButton;

namespace qm {

class ButtomPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtomCount = 10;
    static constexpr int DesignWidth = 6615;
    static constexpr int DesignHeight = 825;

    explicit ButtomPanel(QWidget* parent = nullptr);

    // The control array Buttom(0) to Buttom(9).
    QToolButton* Buttom(int index) const { return buttoms_.at(std::size_t(index)); }
    QFrame* Frame(int index) const { return frames_.at(std::size_t(index)); }

    // Raised with the clicked button's index; the control does nothing else.
    Event<std::int16_t> OnClick;

    // The menu-skin key of each button's picture ("s_Key1" ...); "server" for
    // Run Server, a picture the toolbar alone has.
    static const char* PictureKey(int index);
    // What the desktop's icon theme calls a like picture.
    static const char* ThemeIcon(int index);

private:
    void PlaceControls();

    std::array<QFrame*, 4> frames_{};
    std::array<QToolButton*, ButtomCount> buttoms_{};
};

} // namespace qm
