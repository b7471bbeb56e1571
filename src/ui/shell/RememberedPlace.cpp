/*
 * Restores a window's saved geometry, then watches its close and hide events through an event
 * filter and saves the geometry when it differs from the last one known.
 */
#include "RememberedPlace.h"

#include "WindowMemory.h"
#include "WindowPlaces.h"

#include <QEvent>
#include <QWidget>

namespace {
class PlaceWatch : public QObject {
public:
    PlaceWatch(QWidget* window, const QString& name)
        : QObject(window), m_window(window), m_name(name), m_given(window->geometry()) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide) {
            const QRect now = m_window->geometry();
            if (now != m_given) {
                rememberPlace(m_name, now);
                m_given = now;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    QString m_name;
    QRect m_given;
};
} // namespace

void rememberPlaceOf(QWidget* window, const QString& name, const QRect& area,
                     const QSize& reserve) {
    if (const std::optional<QRect> place = rememberedPlace(name)) {
        window->setGeometry(keptOnScreen(*place, area, reserve));
    }
    // Installed after the restore, so the restored geometry is the baseline for comparison. The
    // window owns the watch as its child.
    window->installEventFilter(new PlaceWatch(window, name));
}
