#pragma once

#include <QString>

// The number rules of the editor's dialogs, where users type frame counts by hand.

// The leading numeric part of a typed text (blanks before it, a sign, digits, a full stop as the
// decimal point, an exponent); 0 when the text does not start with a number. "12кадров" is 12.
double leadingNumber(const QString& text);

// Nearest whole number, halves to the even neighbour: 24.5 gives 24, 25.5 gives 26.
double roundHalfEven(double value);

// A number in the form with the sign position: one blank before a number that is not negative.
QString signedNumber(long long value);

// A number with one decimal and the decimal comma: «150,0».
QString oneDecimal(double value);

// The units counted in the program's texts.
enum class CountUnit { Beat, Frame, Pass, Effect, Bar };

// The unit's word in the form a count takes: «удар» after 1 and 21, «удара» after 2..4, 23 and
// any fraction (23,3), «ударов» after 5..20 and 11..14 whatever the hundreds.
QString unitWord(double count, CountUnit unit);
// The word after a number as it is written: a decimal mark makes it a fraction, «7,0 удара».
QString unitWordAfter(const QString& number, CountUnit unit);
// The count and its word: «1 кадр», «23,3 удара»; a fraction with one decimal and the comma.
QString countText(double count, CountUnit unit);

// The playing time of a typed frame count at 0.1 s per frame: " 1мин 40сек" for 1000.
QString framesTimeText(double frames);
