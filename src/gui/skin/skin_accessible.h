#pragma once
// Skin objects as accessible elements: their skin name as the name, a role by
// kind, a label's text as the value, and "press" delivering the click.
#include <QAccessible>
#include <QAccessibleWidget>

namespace nb::ui {

class SkinObject;

class SkinObjectAccessible : public QAccessibleWidget {
public:
    explicit SkinObjectAccessible(SkinObject* object);
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    SkinObject* skinObject() const;
};

QAccessible::Role RoleOf(const SkinObject& object);

// Registers the factory once per process.
void InstallSkinAccessibility();

} // namespace nb::ui
