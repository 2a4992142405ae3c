/*
 * Runs a conversion described by a table row: the recipe supplies the function, and initialisation
 * supplies the name and types where the definition has none.
 */
#include "Engine/Conversion/Actions/KTBuiltInConversionAction.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

KT_REGISTER_ACTION(KTBuiltInConversionAction, KTAction)

std::shared_ptr<KTBuiltInConversionAction> KTBuiltInConversionAction::create(const Recipe& recipe)
{
    auto action = std::make_shared<KTBuiltInConversionAction>(recipe);
    // The constructor only stores the recipe; name and types are set here.
    action->initWithDefinition({}, false);
    return action;
}

void KTBuiltInConversionAction::initWithDefinition(const Dictionary& definition, bool fromArchive)
{
    KTAction::initWithDefinition(definition, fromArchive);
    // An action from an archive stays as the base class set it up, and a recipe without an
    // accepted type declares nothing.
    if (fromArchive || !m_recipe.acceptedType)
        return;

    QString name = KTLocalized("Convert %@ to %@", m_recipe.acceptedType, m_recipe.providedType);
    if (m_recipe.name)
        name = m_recipe.localization == Recipe::Localized ? KTLocalized(m_recipe.name) : QString(m_recipe.name);
    nameAndDeclareConversion(*this, definition, name, m_recipe.acceptedType, m_recipe.providedType);
}

std::shared_ptr<KTAction> KTBuiltInConversionAction::createBlankInstance() const
{
    return std::make_shared<KTBuiltInConversionAction>(m_recipe);
}

Value KTBuiltInConversionAction::runWithInput(const Value& input, Error*)
{
    // A recipe without a function gives an empty value.
    return m_recipe.convert ? m_recipe.convert(input) : Value();
}

} // namespace kestrune
