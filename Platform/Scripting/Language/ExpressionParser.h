#pragma once

#include "Platform/Scripting/Language/TokenStream.h"

namespace kestrune {
class ScriptingDictionary;
}

namespace kestrune::script {

/// Parses expressions. An application's dictionary tells it only which words belong together and which are classes.
class ExpressionParser {
public:
    explicit ExpressionParser(TokenStream& tokens) : m_tokens(tokens) { }

    ExpressionPointer parse();

    /// That of the application being told; null outside a `tell`.
    const ScriptingDictionary* dictionary() const { return m_dictionary; }
    void setDictionary(const ScriptingDictionary* dictionary) { m_dictionary = dictionary; }

    /// The number of words in the term of several words that comes next, or 0. Such a term may hold reserved words.
    qsizetype longTermLength() const;

private:
    struct Infix;

    ExpressionPointer parseAbove(int precedence);
    std::optional<Infix> peekInfix() const;
    std::optional<Infix> peekComparison() const;
    ExpressionPointer parsePrefixed();
    FourCharCode parseClassName();

    ExpressionPointer parseChain();
    void attachFilter(Expressions& links, ExpressionPointer filter) const;
    ExpressionPointer parseLink();
    ExpressionPointer parseElementsByWord();
    ExpressionPointer parseNamed();
    Reference parseElementKeys(Name className);
    Name parseTerm();
    bool isClass(const Name& name) const;
    bool isPlural(const Name& name) const;
    bool atKey() const;
    ExpressionPointer parseKey();

    ExpressionPointer parseSimple();
    ExpressionPointer parseBraces();
    Call parseCall(Name handler);

    template <class Node> ExpressionPointer make(qsizetype start, Node node) const;
    void finish(Expression& expression) const;

    TokenStream& m_tokens;
    const ScriptingDictionary* m_dictionary = nullptr;
};

} // namespace kestrune::script
