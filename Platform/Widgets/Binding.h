#pragma once

#include "Platform/Objects/Value.h"

#include <QObject>

class QWidget;

namespace kestrune {

namespace BindingName {
/// The text of a field or label, the state of a check box, the number of a spin box or slider, the date of a picker.
inline constexpr char Value[] = "value";
/// The title of a pop-up's item, as the form has it.
inline constexpr char SelectedValue[] = "selectedValue";
/// The item's data (`Qt::UserRole`), a string or a number.
inline constexpr char SelectedObject[] = "selectedObject";
/// The position of a pop-up's item, of a tab, or of the checked one among the radio buttons inside the control.
inline constexpr char SelectedIndex[] = "selectedIndex";
/// The item's `Binding::TagRole`.
inline constexpr char SelectedTag[] = "selectedTag";
/// The titles of a pop-up's items. This and the two below only follow their source.
inline constexpr char ContentValues[] = "contentValues";
inline constexpr char Enabled[] = "enabled";
inline constexpr char Hidden[] = "hidden";
} // namespace BindingName

/// A widget of our own that has bindings of its own, or treats a standard one in its own way. It reports what the user
/// enters with `Binding::commit`.
class Bindable {
public:
    /// False leaves the binding, in both directions, to the standard handling of the widget's Qt class.
    virtual bool showBoundValue(const QString& name, const Value& value) = 0;

protected:
    ~Bindable() = default;
};

/// Keeps one aspect of a control and the value at a key path the same. The control owns it, and it does not keep its
/// source alive. Main thread only; the source may change on any thread.
///
/// Nothing is written to the source until the control is edited, and then each edit is written at once.
class Binding : public QObject {
    Q_OBJECT

public:
    static constexpr int TagRole = Qt::UserRole + 1;
    /// Where a form keeps an item's title as it was before it was localised.
    static constexpr int OriginalTitleRole = Qt::UserRole + 100;
    enum class Transform { None, Negate };

    /// Replaces the control's binding of that name, and shows the present value.
    static Binding& bind(QWidget& control, const QString& name, const std::shared_ptr<Observable>& source,
        const KeyPath& path, Transform transform = Transform::None);
    static void unbind(QWidget& control, const QString& name);
    /// Null when the control has no such binding.
    static Binding* find(const QWidget& control, const QString& name);
    /// Writes what the user entered to the source, without showing it again. Does nothing without such a binding.
    static void commit(QWidget& control, const QString& name, const Value& value);

    /// Whether a value is on its way to or from the control.
    bool isTransferring() const { return m_isTransferring; }
    const QString& name() const { return m_name; }
    const KeyPath& keyPath() const { return m_path; }
    /// What the source holds now.
    Value value() const;
    /// Shows that value again, as after a pop-up was refilled.
    void refresh();

private:
    Binding(QWidget& control, QString name, const std::shared_ptr<Observable>& source, KeyPath path, Transform);

    void start();
    void write(const Value& value);
    Value transformed(const Value& value) const;

    QWidget& m_control;
    const QString m_name;
    const std::weak_ptr<Observable> m_source;
    const KeyPath m_path;
    const Transform m_transform;
    Subscription m_observation;
    /// Empty for a binding that a `Bindable` handles.
    std::function<void(const Value&)> m_showInStandardControl;
    bool m_isTransferring = false;
};

} // namespace kestrune
