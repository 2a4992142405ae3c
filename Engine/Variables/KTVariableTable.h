#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

class KTVariable;

/// All that follows from a variable's identifier. The table is constant, and safe on any thread.
struct KTVariableTableEntry {
    enum class Kind { None, Text, Path, VantrelScript, ShellScript, CurrentDate, CurrentTime, Storage };
    enum class Form { None, Plain, Template, Child, BuiltIn };
    enum class Category { None, User, DateAndTime, Locations, System, TextAndData, Utilities };

    QString identifier;
    Kind kind = Kind::None;
    Form form = Form::None;
    Category category = Category::None;
    /// Keys of the string table "Variables". Only templates and built-in variables have them.
    QString nameKey;
    QString descriptionKey;
    /// Works out what a variable of this identifier stands for now.
    std::function<Value(const KTVariable&)> valueOperation;
    std::function<Value()> makeDefaultValue;

    /// Templates and built-in variables come in the order in which they are listed everywhere.
    static const std::vector<KTVariableTableEntry>& all();
    /// An empty entry when there is none.
    static const KTVariableTableEntry& find(const QString& identifier);
    static const KTVariableTableEntry& find(Kind kind, Form form);

    std::optional<QString> name() const;
    QString description() const;
    /// The type identifier of the value.
    QString type() const;
    /// What a new variable starts with, or nil.
    Value defaultValue() const { return makeDefaultValue ? makeDefaultValue() : Value(); }
    bool isEditable() const { return form == Form::Plain || form == Form::Child; }
};

} // namespace kestrune
