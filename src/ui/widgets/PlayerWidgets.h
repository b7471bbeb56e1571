#pragma once

#include "Artwork.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

#include <array>

// What the players' windows share: the play button's picture and tooltip, and the painting of
// the indicator boxes (the transmission's and the editor's too).

// The play button of a player: the stop picture while playing, the play picture otherwise, both
// loaded from the program folder; a picture that cannot be loaded leaves the button's own.
inline void showPlayButton(QAbstractButton* button, const QString& appFolder, bool playing,
                           const QString& playTip, const QString& stopTip) {
    const auto picture = playing ? Artwork::RunTimePicture::Stop : Artwork::RunTimePicture::Play;
    if (const std::optional<QIcon> icon = Artwork::loadPicture(appFolder, picture)) {
        button->setIcon(*icon);
    }
    button->setToolTip(playing ? stopTip : playTip);
}

// Fills one indicator or palette box with `colour`, keeping the rest of its palette.
inline void fillBox(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
}

// Paints the sixteen indicator boxes of a player, box k for channel k + 1. A box whose colour is
// invalid keeps the colour it has.
inline void paintIndicatorBoxes(const std::array<QLabel*, 16>& boxes,
                                const std::array<QColor, 16>& colours) {
    for (size_t k = 0; k < boxes.size(); ++k) {
        if (colours[k].isValid()) {
            fillBox(boxes[k], colours[k]);
        }
    }
}
