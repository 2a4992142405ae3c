#pragma once

#include "Engine/Actions/KTAction.h"

namespace kestrune {

/// A conversion action that is a row of a table: two types, a name and a function. It keeps nothing between runs.
///
/// Each row is also a class of its name, such as "KTConvertPathToAlias", which a conversion bundle may give as its
/// principal class. The bundle's name and types then win over the row's.
class KTBuiltInConversionAction : public KTAction {
public:
    struct Recipe {
        enum Localization { Localized, NotLocalized };

        /// What the action gives as its class.
        const char* className;
        /// Null for an action that declares no types and has no name.
        const char* acceptedType;
        const char* providedType;
        /// Null for an action that gives nothing.
        Value (*convert)(const Value& input);
        /// Without one the action is called "Convert … to …", after its types.
        const char* name = nullptr;
        Localization localization = Localized;
    };

    static std::shared_ptr<KTBuiltInConversionAction> create(const Recipe& recipe);

    explicit KTBuiltInConversionAction(const Recipe& recipe) : m_recipe(recipe) { }

    void initWithDefinition(const Dictionary& definition, bool fromArchive) override;
    std::shared_ptr<KTAction> createBlankInstance() const override;
    QString className() const override { return m_recipe.className; }
    Value runWithInput(const Value& input, Error* error) override;

private:
    const Recipe m_recipe;
};

} // namespace kestrune
