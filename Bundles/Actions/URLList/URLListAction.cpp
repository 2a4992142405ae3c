/*
 * Keeps an editable list of links and, when run, appends the URLs of the enabled ones to the
 * input. An entry is an array of three elements, and the panel, the pasteboard and the editing of
 * a column all produce that same layout, which the run and the table then read by position.
 */
#include "Bundles/Actions/Support/ListAction.h"
#include "Engine/BuiltinActions/KTGetItemsPanelController.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Editor/KTPasteboardURLs.h"

namespace kestrune {

/// Adds the addresses that its parameter "URLlist" lists to its input.
class URLListAction : public ListAction {
public:
    URLListAction() : ListAction(ListParameter) { }

    Value runWithInput(const Value& input, Error*) override
    {
        Array output(input.toList());
        for (const Value& entry : parameters()[ListParameter].toList()) {
            const Array columns = entry.toArray();
            // Evaluated before trimming, so that an address which evaluates to blanks alone counts
            // as empty.
            const QString address = evaluateParameterValue(columns[Address]).toString().trimmed();
            if (!columns[IsEnabled].toBool() || address.isEmpty())
                continue;
            // An address that gives no URL is logged as a warning and passed over; the run goes on
            // with the next entry.
            if (const auto url = bestGuessAtURL(address))
                output.append(*url);
            else
                logMessageWithLevel(KTLogLevelWarn, "%@", KTLocalized("\\U201C%@\\U201D is not a URL.", address));
        }
        return output;
    }

    QString itemsPanelControllerClass() const override { return "KTGetItemsPanelController"; }
    QString itemsPanelNibName() const override { return "AddURL"; }

    Array itemsFromPanelController(KTGetItemsPanelController& panel) override
    {
        const QString address = panel.values()["address"].toString().trimmed();
        // A blank address adds no entry, even when a title was typed. A new entry starts enabled.
        return address.isEmpty() ? Array()
                                 : Array { Value(Array { true, panel.values()["title"].toString(), address }) };
    }

    QStringList itemsPasteboardTypes() const override
    {
        return { PasteboardType::URLsWithTitles, PasteboardType::URL };
    }

    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList&) override
    {
        Array entries;
        for (const Value& link : KTGetSpecifiedURLsAction_urlsAndTitlesFromPasteboard(pasteboard))
            entries.append(Array { true, link["title"].toString(), link["url"].toString() });
        return entries;
    }

    QList<Column> itemsColumns() const override
    {
        return { { KTLocalized("On"), Column::CheckBox }, { KTLocalized("Title"), Column::EditableText },
            { KTLocalized("Address"), Column::EditableText } };
    }

    // The column number serves as the index into the entry, so the order of `itemsColumns` must
    // match that of `Element`.
    Value valueInColumn(const Value& entry, int column) const override { return entry.toArray()[column]; }

    Value itemWithValueInColumn(const Value& entry, int column, const Value& value) const override
    {
        const Array old = entry.toArray();
        // Rebuilt with fixed element types before the one column is replaced: a new title for {
        // true, "Home", address } changes the second element and leaves the others.
        Array edited { old[IsEnabled].toBool(), old[Title].toString(), old[Address].toString() };
        edited.replace(column, value);
        return edited;
    }

private:
    // Names the list both to the base class and in the parameters of the run.
    static constexpr char ListParameter[] = "URLlist";

    /// The elements of one entry.
    enum Element { IsEnabled, Title, Address };
};
KT_REGISTER_ACTION(URLListAction, KTGetItemsAction)

} // namespace kestrune
