#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/Widgets/Tokens/TokenField.h"

namespace kestrune {

class KTWorkflow;

/// Posted when a drag has been dropped on an action's token field. The object is the action's UUID.
inline constexpr char KTWorkflowViewDraggingEndedNotification[] = "KTWorkflowViewDraggingEndedNotification";

/// Makes a token field hold one value that is not a text, such as a number, or else one variable.
class KTTokenFieldFormatter {
public:
    virtual ~KTTokenFieldFormatter() = default;

    virtual QString stringForObjectValue(const Value& object) const = 0;
    virtual QString editingStringForObjectValue(const Value& object) const { return stringForObjectValue(object); }
    /// Nil for a text that stands for no value.
    virtual Value objectValueForString(const QString& text) const = 0;
};

/// The property of a token field that holds its `std::shared_ptr<KTTokenFieldFormatter>`.
inline constexpr char KTTokenFieldFormatterKey[] = "KTTokenFieldFormatterKey";

/// The field for a text in which variables stand as tokens. Main thread only.
///
/// In an action's form its class is "KTTokenField" and "bindValue" names its parameter. The parameter gets the joined
/// text, and the parameter's properties the pieces, under "tokenizedValue". Without an action, as in the variables
/// editor, it is a token field whose owner supplies the delegate, and its binding gets the pieces.
class KTTokenField : public TokenField, public KTParameterControl {
    Q_OBJECT

public:
    explicit KTTokenField(QWidget* parent = nullptr);

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override;
    QString observedParameterKey() const;
    void setFormatter(const std::shared_ptr<KTTokenFieldFormatter>& formatter);

    /// Stores the pieces in the parameter's properties.
    void updateParameter();
    /// Adds a text variable, puts its token in place of the selection, which becomes its name and value, or else at
    /// the position, and opens its editor.
    void makeNewVariable(int position);

    bool showBoundValue(const QString& name, const Value& value) override;

protected:
    void textDidChange() override;
    void extendContextMenu(QMenu& menu, int position) override;
    void showEvent(QShowEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::shared_ptr<KTWorkflow> workflow() const;
    void variableWasRemoved(const QString& uuid);

    std::weak_ptr<KTBundleAction> m_action;
    /// What the binding held when it was last shown or written.
    std::optional<Value> m_boundValue;
    Subscription m_notices;
};

} // namespace kestrune
