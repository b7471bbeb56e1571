#pragma once

#include <QPixmap>
#include <QProxyStyle>

#include <optional>

// The desktop's own style, with what the first windows ask of it drawn without reading an image
// the way Qt reads one: left to guess an image's kind, Qt loads every picture plugin there is
// (a dozen libraries and the codecs behind them), which the window would otherwise wait for
// before it can be shown, and keep for the whole run.
// - Two icons are drawn: the menu bar's overflow arrows and the child windows' «Развернуть» in
//   their system menus.
// - Under Fusion, a group box's frame is Fusion's own picture, read as the PNG it is.
class StartStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    bool paintGroupFrame(const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;

    mutable std::optional<QPixmap> m_groupFrame;
};
