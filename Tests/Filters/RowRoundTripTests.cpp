/*
 * Drives a predicate editor through the rows that six template factories offer and checks that
 * what it makes survives storage. For an item type, a recursive walk fills in the controls of one
 * added row. At the end of a path the criterion is archived, unarchived and given to a second
 * editor with templates for the same item type, whose row text and criterion must match the first.
 * Two sets gather the criteria and properties met on the way and are checked once the walk is
 * over.
 */
#include "Engine/PredicateEditorSupport/_KTAddressBookItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTHoravelItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTLumistoItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTMailItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTMelvaryItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"
#include "Platform/Widgets/PredicateEditor/PredicateEditor.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"
#include "Tests/Filters/FilterTesting.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace kestrune {
namespace {

// Null when the control is of another class or the column lies past the last one, so callers can
// try one type after another. Row 1 itself must exist.
template <class T> T* control(const PredicateEditor& editor, int column)
{
    return qobject_cast<T*>(editor.rowViews().at(1)->controls().value(column));
}

/// Each choice of each pop-up of the first row, with something entered in each field, is stored, read back into
/// another editor, shown the same and made into the same criterion again.
TEST(RowRoundTrip, EveryRowOfEveryFactoryComesBackAsItWasStored)
{
    const ManualClock clock;
    const struct {
        const _KTRowTemplateFactory& factory;
        QStringList itemTypes;
    } factories[] = {
        { _KTMelvaryItemsRowTemplateFactory::sharedInstance(),
            { "com.vantrel.melvary.source-object", "com.vantrel.melvary.playlist-object",
                "com.vantrel.melvary.track-object" } },
        { _KTMailItemsRowTemplateFactory::sharedInstance(),
            { "com.vantrel.mail.message-object", "com.vantrel.mail.mailbox-object",
                "com.vantrel.mail.account-object" } },
        { _KTHoravelItemsRowTemplateFactory::sharedInstance(),
            { "com.vantrel.event-kit.event", "com.vantrel.event-kit.reminder", "com.vantrel.event-kit.calendar" } },
        { _KTLumistoItemsRowTemplateFactory::sharedInstance(),
            { "com.vantrel.lumisto.photo-object", "com.vantrel.lumisto.album-object" } },
        { _KTAddressBookItemsRowTemplateFactory::sharedInstance(),
            { "com.vantrel.addressbook.person-object", "com.vantrel.addressbook.group-object" } },
        { _KTTavrinItemsRowTemplateFactory::sharedInstance(), { "com.vantrel.cocoa.path" } },
    };

    for (const auto& [factory, itemTypes] : factories) {
        for (const QString& itemType : itemTypes) {
            PredicateEditor editor;
            PredicateEditor reopened;
            editor.setRowTemplates(factory.rowTemplatesForItemType(itemType));
            reopened.setRowTemplates(factory.rowTemplatesForItemType(itemType));
            editor.resize(900, 300);
            showAndActivate(editor);
            editor.addRow();

            QSet<QString> stored;
            // Compared below with the pieces of the property menu: "a|b||c" splits into four, one
            // of them empty, and taking off one for the "||" leaves three.
            QSet<QString> properties;
            // Walks depth first, so pop-ups of 3 and 2 choices followed by a field give 6
            // criteria. The controls are fetched anew at each step, because a choice may change
            // those after it.
            const std::function<void(int)> visit = [&](int column) {
                if (column == editor.rowViews()[1]->controls().size()) {
                    const auto criterion = editor.predicate();
                    // A failure here returns from this call of the lambda only, and the walk goes
                    // on with the next choice.
                    ASSERT_TRUE(criterion) << textOf(*editor.rowViews()[1]).toStdString();
                    reopened.setPredicate(Predicate::unarchive(*criterion->archive()));
                    EXPECT_EQ(textOf(*reopened.rowViews()[1]), textOf(*editor.rowViews()[1])) << itemType.toStdString();
                    EXPECT_EQ(reopened.predicate(), criterion) << itemType.toStdString();
                    stored.insert(criterion->format());
                    properties.insert(control<QComboBox>(editor, 0)->currentText());
                } else if (auto* popUp = control<QComboBox>(editor, column)) {
                    for (int i = 0; i < popUp->count(); ++i) {
                        // Separators have no text and are no choice.
                        if (!popUp->itemText(i).isEmpty()) {
                            popUp->setCurrentIndex(i);
                            visit(column + 1);
                        }
                    }
                } else {
                    // The accent and the apostrophe put both encoding and quoting to the test. A
                    // control of any other kind is passed over as it is.
                    if (auto* field = control<QLineEdit>(editor, column))
                        field->setText("José's");
                    else if (auto* spinBox = control<QAbstractSpinBox>(editor, column))
                        spinBox->stepUp();
                    else if (auto* slider = control<QAbstractSlider>(editor, column))
                        slider->setValue(4);
                    visit(column + 1);
                }
            };
            visit(0);
            // Every property was visited, and each of its choices made a criterion of its own.
            EXPECT_EQ(properties.size(),
                propertyMenu(factory.rowTemplatesForItemType(itemType)).split(u'|').size()
                    - propertyMenu(factory.rowTemplatesForItemType(itemType)).count("||"))
                << itemType.toStdString();
            // At least as many different criteria as properties: with 7 properties, 7 pass and 6
            // fail.
            EXPECT_GT(stored.size(), properties.size() - 1) << itemType.toStdString();
        }
    }
}

} // namespace
} // namespace kestrune
