#include "Indicators.h"

#include "NumberText.h"

#include <algorithm>

QColor indicatorColor(uint8_t value, GreyRule rule) {
    const int lift = rule == GreyRule::Editor ? 15 : 0;
    // Brightness 15 gives 255 in the editor and 240 on a device; min caps anything from 16 up.
    const int g = std::min(255, 16 * value + lift);
    return QColor(g, g, g);
}

std::array<QColor, 16> deviceColours(const std::array<uint8_t, 16>& levels) {
    std::array<QColor, 16> colours;
    for (size_t c = 0; c < colours.size(); ++c) {
        colours[c] = indicatorColor(levels[c], GreyRule::Device);
    }
    return colours;
}

QString counterText(long long shown, long long total) {
    return signedNumber(shown) + u'/' + signedNumber(total);
}
