/*
 * Measures the title in the window's own font made bold, then adds fixed room.
 */
#include "TitleRoom.h"

#include <QFontMetrics>
#include <QWidget>

int widthForTitle(const QWidget& window, const QString& title) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + TitleButtonsRoom;
}
