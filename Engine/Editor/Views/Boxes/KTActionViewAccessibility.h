#pragma once

#include <QAccessibleWidget>

namespace kestrune {

class KTActionView;

/// Describes a box to assistive programs: a group with the action's name, as large as the panel without its margins,
/// which is focused while it is selected. Qt makes and owns these.
class KTActionViewAccessibility : public QAccessibleWidget {
public:
    static void install();

    explicit KTActionViewAccessibility(KTActionView& box);

    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::State state() const override;
    void doAction(const QString& name) override;

private:
    KTActionView& box() const;
};

} // namespace kestrune
