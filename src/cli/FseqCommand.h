#pragma once

#include "FseqFile.h"

#include <QString>

#include <optional>

class QTextStream;
struct MainModule;

// The open project's track as a show player plays it: every track frame in order, the project's
// channels in the slots of DMX universe 1 from slot 1, each level as it goes out on DMX; the
// music's file name as its media. Nothing, with the reason naming the file, when an effect cannot
// be read.
std::optional<FseqSequence> showSequence(const MainModule& state, const QString& musicFile,
                                         QString* error);

// `lumivor render SHOW.prj -o OUT.fseq [--compress none|zstd]`: the track written as an FSEQ
// sequence. Status 1 for a refused input (nothing is written), else 0.
int runFseqRender(const QString& project, const QString& output, FseqCompression compression,
                  QTextStream& out, QTextStream& err);

// `lumivor info FILE.fseq`: what its header says.
int printFseqInfo(const QString& path, QTextStream& out, QTextStream& err);
