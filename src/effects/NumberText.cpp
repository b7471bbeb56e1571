/*
 * Converts between text and numbers for display and input. leadingNumber takes the number a text
 * starts with and ignores what follows it; framesTimeText rounds with roundHalfEven and builds its
 * text from signedNumber.
 */
#include "NumberText.h"

#include <cfenv>
#include <cmath>

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    const qsizetype begin = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
        }
        return i - from;
    };
    qsizetype mantissa = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return 0;
    }
    // The exponent is taken only when digits follow it: `1e3` reads as 1000, but `12e` ends after
    // the 2 and reads as 12.
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        if (digits() > 0) {
            end = i;
        }
    }
    // A number too large for a double reads as infinity and so is above every limit.
    return text.mid(begin, end - begin).toDouble();
}

double roundHalfEven(double value) {
    const int mode = std::fegetround();
    // nearbyint obeys the current rounding mode, so it is set for this one call and then put back.
    // 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return rounded;
}

QString signedNumber(long long value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString framesTimeText(double frames) {
    const double whole = roundHalfEven(frames);
    // Beyond any count the dialogs admit; keeps the integer arithmetic below defined.
    const long long count = std::isfinite(whole) && std::fabs(whole) < 1e15 ? (long long)whole : 0;
    // Ten frames make a second and the rest is dropped: 754 frames are 75 seconds, so 1 minute and
    // 15 seconds.
    const long long seconds = count / 10;
    return signedNumber(seconds / 60) + QStringLiteral("мин") + signedNumber(seconds % 60) +
           QStringLiteral("сек");
}
