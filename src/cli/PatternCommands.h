#pragma once

#include <QStringList>

// `lumivor pattern FILE.eff KIND ...` and `lumivor transform FILE.eff NAME [AMOUNT] ...`: the
// editor's patterns and transforms on an effect file, written back (or to -o OUT.eff)
// atomically. A usage error (status 2) names the parameter and its range and writes nothing.
int runPatternCommand(const QStringList& arguments);
int runTransformCommand(const QStringList& arguments);
