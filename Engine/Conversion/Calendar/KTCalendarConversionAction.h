#pragma once

#include "Engine/Actions/KTAction.h"

namespace kestrune {

/// A conversion between calendar data in one of its three shapes, or from calendars to what they hold: a row of a
/// table, as `KTBuiltInConversionAction` is, but one whose run can fail. It keeps nothing between runs, and runs on any
/// thread; the calendar application is reached through one connection, made when it is first found.
class KTCalendarConversionAction : public KTAction {
public:
    struct Recipe {
        /// What the action gives as its class.
        const char* className;
        const char* acceptedType;
        const char* providedType;
        Value (*convert)(const Value& input, Error* error);
    };

    /// In the order in which a search prefers them.
    static QList<std::shared_ptr<KTAction>> all();
    /// Null for any other class name.
    static std::shared_ptr<KTAction> named(const QString& className);

    /// Each row of the table is also a class of its name, which a conversion bundle may give as its principal class.
    explicit KTCalendarConversionAction(const Recipe& recipe) : m_recipe(recipe) { }

    /// The calendar application's objects of the framework items' "uid": see
    /// `KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed`.
    static Value scriptedItemsNamed(const Value& input, const QString& itemsName);

    /// Named "Convert … to …", after its types.
    void initWithDefinition(const Dictionary& definition, bool fromArchive) override;
    std::shared_ptr<KTAction> createBlankInstance() const override;
    QString className() const override { return m_recipe.className; }
    Value runWithInput(const Value& input, Error* error) override;

private:
    static std::shared_ptr<KTCalendarConversionAction> create(const Recipe& recipe);

    const Recipe m_recipe;
};

} // namespace kestrune
