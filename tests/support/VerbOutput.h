#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// What a verb that writes to given streams printed, and its status.
struct Printed {
    int status;
    QString out;
    QString err;
};

inline Printed printed(int (*verb)(const QStringList&, QTextStream&, QTextStream&),
                       const QStringList& args) {
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int status = verb(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}
