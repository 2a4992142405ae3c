#pragma once

#include <QStringList>

namespace kestrune {

enum ExitCode { Success = 0, Failure = 1, WrongUsage = 2, Interrupted = 130 };

/// One of the things that `kestrune VERB …` does. Each has a source file of its own, which ends with `addVerb`.
struct Verb {
    QString name;
    /// What follows the name, as "DOCUMENT [ITEM…]".
    QString synopsis;
    /// One line, for the list of verbs.
    QString summary;
    /// The rest of what `kestrune VERB --help` prints.
    QString details;
    /// Called on the main thread with the arguments after the name. After `WrongUsage` the synopsis is printed.
    ExitCode (*run)(const QStringList& arguments) = nullptr;
    /// Asked before there is an application object. Without it the verb gets no widgets.
    bool (*wantsViews)(const QStringList& arguments) = nullptr;
};

/// `static const bool added = addVerb({ … });`
bool addVerb(Verb verb);
/// In the order of their names.
QList<Verb> allVerbs();

/// Write UTF-8 and a line feed to standard output and to standard error.
void printLine(const QString& text);
void printErrorLine(const QString& text);

} // namespace kestrune
