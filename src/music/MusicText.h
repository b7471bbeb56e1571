#pragma once

#include <QString>

// A length as minutes and seconds, "3:12", the seconds rounded down.
QString musicLengthText(qint64 ms);
