/*
 * Computes lamp greys and counter captions from the arguments alone.
 */
#include "Indicators.h"

#include "NumberText.h"

#include <algorithm>

QColor indicatorColor(uint8_t value, GreyRule rule) {
    const int lift = rule == GreyRule::Editor ? 15 : 0;
    // Brightness 15 gives 255 in the editor and 240 on a device; min caps anything from 16 up.
    const int g = std::min(255, 16 * value + lift);
    return QColor(g, g, g);
}

QString counterText(long long shown, long long total) {
    return signedNumber(shown) + u'/' + signedNumber(total);
}
