#pragma once

#include <QString>

#include <optional>

// The help texts of the command line, in Russian as the windows speak. The program's help lists
// the files the windows open and then each verb's entry; a verb's own help is its entry alone.
namespace cli {

QString programHelp();
// Nothing for a word that is no verb.
std::optional<QString> verbHelp(const QString& verb);

} // namespace cli
