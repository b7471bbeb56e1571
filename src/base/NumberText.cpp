#include "NumberText.h"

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
    // Worked out by hand rather than through the floating-point rounding mode, which another
    // part of the process could have changed.
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) {
        return below + 1;
    }
    if (rest < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

QString signedNumber(long long value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString unitWord(double count, CountUnit unit) {
    static const char* const Forms[][3] = {
        {"удар", "удара", "ударов"},       {"кадр", "кадра", "кадров"},
        {"проход", "прохода", "проходов"}, {"эффект", "эффекта", "эффектов"},
        {"такт", "такта", "тактов"},
    };
    const char* const* forms = Forms[static_cast<int>(unit)];
    const double whole = std::floor(std::fabs(count));
    if (whole != std::fabs(count)) {
        return QString::fromUtf8(forms[1]);
    }
    const auto n = static_cast<long long>(whole);
    const long long tens = n % 100;
    const long long ones = n % 10;
    if (tens >= 11 && tens <= 14) {
        return QString::fromUtf8(forms[2]);
    }
    if (ones == 1) {
        return QString::fromUtf8(forms[0]);
    }
    return QString::fromUtf8(forms[ones >= 2 && ones <= 4 ? 1 : 2]);
}

QString unitWordAfter(const QString& number, CountUnit unit) {
    if (number.contains(u',') || number.contains(u'.')) {
        return unitWord(0.5, unit);
    }
    return unitWord(leadingNumber(number), unit);
}

QString countText(double count, CountUnit unit) {
    const QString number = std::floor(count) == count
                               ? QString::number(static_cast<long long>(count))
                               : oneDecimal(count);
    return number + u' ' + unitWordAfter(number, unit);
}

QString oneDecimal(double value) {
    return QString::number(value, 'f', 1).replace(u'.', u',');
}

QString framesTimeText(double frames) {
    const double whole = roundHalfEven(frames);
    // Beyond any count the dialogs admit; keeps the integer arithmetic below defined.
    const long long count = std::isfinite(whole) && std::fabs(whole) < 1e15 ? (long long)whole : 0;
    const long long seconds = count / 10;
    return signedNumber(seconds / 60) + QStringLiteral("мин") + signedNumber(seconds % 60) +
           QStringLiteral("сек");
}
