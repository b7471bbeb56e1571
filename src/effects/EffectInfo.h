#pragma once

#include "Effect.h"

#include <QStringList>

class QTextStream;

// The three lines of an effect's parameters: "Каналов:", "Градаций яркости:" and "Кадров:", each
// followed by its number in the form with the sign position.
QStringList effectParameterLines(int channels, bool controller, int frames);

// Prints the type code and the parameters of each effect file in turn (a heading with the path
// before each when there are several). A damaged file gets the reason on `err`; the result is 1
// when any file was refused, 0 otherwise.
int printEffectInfo(const QStringList& paths, QTextStream& out, QTextStream& err);
