/*
 * Sets up the track window and passes its closing to hideInsteadOfClose along with the AppClosing
 * flag.
 */
#include "Track.h"

#include "ChildWindow.h"
#include "MainModule.h"
#include "Prompts.h"
#include "Twips.h"

#include <QCloseEvent>

Track::Track(MainModule& state, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_state(state), m_prompts(prompts) {
    setObjectName(QStringLiteral("Track"));
    setWindowTitle(QStringLiteral("Трек"));
    // Agrees with the "5X" that TrackModel's zoomText starts with.
    m_state.TrackZoom = 5;
}

QRect Track::designGeometry() {
    return twipsRect(4965, 1365, 7770, 2385);
}

void Track::closeEvent(QCloseEvent* event) {
    hideInsteadOfClose(*this, event, m_state.AppClosing);
}
