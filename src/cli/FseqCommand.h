#pragma once

#include "FseqFile.h"
#include "RigDevices.h"

#include <QString>

#include <optional>

class QTextStream;
class RigDocument;
struct MainModule;

// The open project's track as a show player plays it: every track frame in order, the project's
// channels in the slots of DMX universe 1 from slot 1, each level as it goes out on DMX; the
// music's file name as its media. Nothing, with the reason naming the file, when an effect cannot
// be read.
std::optional<FseqSequence> showSequence(const MainModule& state, const QString& musicFile,
                                         QString* error);

// Where each part of a show begins in a frame of its sequence, counting from 0 at the first slot
// of universe 1, 512 slots a universe: a network part where its universe and address put it
// (Art-Net, which counts from universe 0, one universe on), and a part on a serial or parallel
// port from the first slot of a universe of its own, one after another after the highest
// network universe, in the order of the show's file. Nothing, naming both, when two parts would
// share a channel (the devices keep apart parts on other receivers or protocols; a sequence
// cannot).
std::optional<std::vector<uint32_t>> rigFirstSlots(const RigDocument& rig,
                                                   const RigOutputs& outputs, QString* error);
// The show's parts as a show player plays them: every frame of the longest part at the show's
// interval, each part's channels from its first slot at their DMX levels, a part that has ended
// dark, the show's music's file name as its media.
std::optional<FseqSequence> rigSequence(const RigDocument& rig, const RigOutputs& outputs,
                                        QString* error);

// `lumivor render SHOW.prj|SHOW.rig -o OUT.fseq [--compress none|zstd]`: the track, or every
// part of the show, written as an FSEQ sequence. Status 1 for a refused input (nothing is
// written), else 0.
int runFseqRender(const QString& project, const QString& output, FseqCompression compression,
                  QTextStream& out, QTextStream& err);

// `lumivor info FILE.fseq`: what its header says.
int printFseqInfo(const QString& path, QTextStream& out, QTextStream& err);
