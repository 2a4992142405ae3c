#pragma once

#include "Platform/Scripting/Language/Syntax.h"
#include "Platform/Scripting/Language/Vocabulary.h"

// The properties and parts of plain values: lists, records, texts, dates and files.

namespace kestrune::script {

/// A record's field, or a property such as "class" or "time". Nothing when the value has no such thing.
std::optional<Descriptor> propertyOfValue(const Descriptor& value, const Name& name);
/// Sets a record's field or a part of a date. False when the value has no such thing.
bool setPropertyOfValue(Descriptor& value, const Name& name, Descriptor newValue);
/// Whether a list has this property itself. Any other is asked of its items.
bool isPropertyOfLists(const Name& name);

/// Splits texts. It remembers the last of each kind, so that a loop over "word i of x" splits x only once.
class TextSplitter {
public:
    /// The items of a text are its characters, as the user sees them.
    QList<Descriptor> split(const Descriptor& text, Part part);

private:
    std::map<Part, std::pair<Descriptor, QList<Descriptor>>> m_last;
};

/// The place, from 0, of a script's index among so many items: 1 is the first and -1 the last.
std::optional<qsizetype> placeOfIndex(qint64 index, qsizetype count);

} // namespace kestrune::script
