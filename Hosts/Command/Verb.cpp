/*
 * Keeps the registered verbs in one map, sorted by name, and writes lines of UTF-8 to the standard
 * streams.
 */
#include "Hosts/Command/Verb.h"

#include <QMap>

#include <cstdio>

namespace kestrune {
namespace {

QMap<QString, Verb>& verbsByName()
{
    // Made on first use, so that verbs can register from the static initialisers of other files,
    // in whatever order these run.
    static QMap<QString, Verb> verbs;
    return verbs;
}

void print(const QString& text, std::FILE* stream)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, line.size(), stream);
}

} // namespace

bool addVerb(Verb verb)
{
    const QString name = verb.name;
    // A second verb of the same name replaces the first.
    verbsByName()[name] = std::move(verb);
    return true;
}

QList<Verb> allVerbs()
{
    return verbsByName().values();
}

void printLine(const QString& text)
{
    print(text, stdout);
}

void printErrorLine(const QString& text)
{
    print(text, stderr);
}

} // namespace kestrune
