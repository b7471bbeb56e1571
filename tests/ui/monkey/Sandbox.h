#pragma once

#include "Pty.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>

// The temporary folder the monkey lives in, with the demo show copied into it (project files
// name their effects inside the copy). Port writes are traced to a file there and the ten COM
// ports are pseudo-terminals whose far ends the monkey drains.
class Sandbox {
public:
    Sandbox() {
        QDir source(QStringLiteral(LUMIVOR_EXAMPLES));
        for (const QString& folder : {QStringLiteral("controller16"), QStringLiteral("lpt8")}) {
            QDir().mkpath(path(folder));
            for (const QString& name : QDir(source.filePath(folder)).entryList(QDir::Files)) {
                copy(source.filePath(folder + u'/' + name), path(folder + u'/' + name));
            }
        }
        for (const QString& name : {QStringLiteral("house.png"), QStringLiteral("house.scn")}) {
            copy(source.filePath(name), path(name));
        }
        QDir().mkpath(path(QStringLiteral("out")));
        qputenv("LUMIVOR_PORT_TRACE", QFile::encodeName(path(QStringLiteral("port-trace.txt"))));
        for (size_t n = 0; n < m_lines.size(); ++n) {
            m_lines[n] = std::make_unique<Pty>();
            qputenv(QByteArray("LUMIVOR_COM") + QByteArray::number(qulonglong(n + 1)),
                    QFile::encodeName(m_lines[n]->slavePath()));
        }
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString root() const { return m_dir.path(); }
    bool contains(const QString& file) const {
        return QDir::cleanPath(file).startsWith(m_dir.path() + u'/');
    }
    QStringList files() const {
        QStringList out;
        QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            out << it.next();
        }
        return out;
    }
    void drainLines() {
        for (auto& line : m_lines) {
            line->drain();
        }
    }

private:
    // Project files name their effects by full path: the copy names the copied effects.
    void copy(const QString& from, const QString& to) {
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly)) {
            std::cerr << "monkey: cannot read " << from.toStdString() << "\n";
            std::exit(2);
        }
        QByteArray bytes = in.readAll();
        if (from.endsWith(QLatin1String(".prj"))) {
            QList<QByteArray> lines = bytes.split('\n');
            for (QByteArray& line : lines) {
                const qsizetype at = line.lastIndexOf("/examples/");
                if (at >= 0) {
                    line = QFile::encodeName(root()) + line.mid(at + 9);
                }
            }
            bytes = lines.join('\n');
        }
        QFile out(to);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }

    QTemporaryDir m_dir;
    std::array<std::unique_ptr<Pty>, 10> m_lines;
};
