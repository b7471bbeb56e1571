#pragma once

#include <QCommandLineParser>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <optional>

// What the output verbs share: the two ways a verb ends early (a refusal, status 1, and a usage
// error, status 2), each one line on stderr.
namespace cli {

constexpr int Refused = 1;
constexpr int UsageError = 2;

// What is wrong, told on one line of stderr while the verb goes on.
void tell(const QString& text);
int refuse(const QString& text);
// The text ends with a pointer to the verb's help; an empty verb points to the program's.
int usageError(const QString& verb, const QString& text);

// What is wrong with a flag as the user reads it: «--name».
QString quotedFlag(const QString& name);

// Parses `arguments` (those after the verb). False with the usage error already reported, in
// Russian whatever Qt says. A flag given twice is a usage error; an argument such as "-3" is a
// number, a flag's value or one of the verb's own arguments, never a flag.
bool parseFlags(QCommandLineParser& parser, const QString& verb, const QStringList& arguments);

// parseFlags, then checks for exactly one project argument.
bool parse(QCommandLineParser& parser, const QString& verb, const QStringList& arguments);

// "--help" or "-h" among the arguments of a verb.
bool asksForHelp(const QStringList& arguments);

// The background picture of a scene as the windows take it: `named` when given, else the picture
// of the same name beside the scene, else none (a null image). A picture that is there but cannot
// be read gives nothing and the reason: a drawing without the background the user expects would
// be a wrong result.
std::optional<QImage> scenePicture(const QString& named, const QString& scene, QString* error);

} // namespace cli
