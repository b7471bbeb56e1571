#pragma once

#include <QProxyStyle>

// The desktop's own style, with the two icons the main window asks for as it is made (the menu
// bar's overflow arrows, the child windows' «Развернуть» in their system menus) drawn rather than
// read from image files: reading the first image file loads every picture plugin there is, which
// the window would otherwise wait for before it can be shown.
class StartStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
