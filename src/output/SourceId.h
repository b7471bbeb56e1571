#pragma once

#include <QByteArray>
#include <QSettings>

// The 16 bytes that name this program as a source on the network. Receivers tell sources apart
// by them, so they are made once, at the first use, and kept in the settings from then on.
QByteArray sourceCid(QSettings& settings);
