/*
 * Lets assistive technology read and press skin objects. Once the factory is installed, Qt asks it
 * for an interface to an object, and it answers for skin objects only. Role and name are handed
 * over at construction, while a label's text and the press action go to the live object.
 */
#include "gui/skin/skin_accessible.h"

#include "gui/skin/skin_object.h"

namespace nb::ui {
namespace {

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* skinObject = qobject_cast<SkinObject*>(object)) return new SkinObjectAccessible(skinObject);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

QAccessible::Role RoleOf(const SkinObject& object) {
    switch (object.kind()) {
    case SkinObjectKind::Button: return QAccessible::Button;
    case SkinObjectKind::Indicator: return QAccessible::Indicator;
    case SkinObjectKind::Label: return QAccessible::StaticText;
    case SkinObjectKind::Group: return QAccessible::Grouping;
    case SkinObjectKind::Frame: return QAccessible::Pane;
    case SkinObjectKind::Area: break;
    }
    return QAccessible::Client;
}

SkinObjectAccessible::SkinObjectAccessible(SkinObject* object)
    : QAccessibleWidget(object, RoleOf(*object), object->name()) {}

// The cast holds because the constructor takes nothing but a SkinObject.
SkinObject* SkinObjectAccessible::skinObject() const { return static_cast<SkinObject*>(widget()); }

QString SkinObjectAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value && skinObject()->kind() == SkinObjectKind::Label) return skinObject()->text();
    return QAccessibleWidget::text(t);
}

QStringList SkinObjectAccessible::actionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

void SkinObjectAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::pressAction()) skinObject()->click();
}

QStringList SkinObjectAccessible::keyBindingsForAction(const QString&) const { return {}; }

void InstallSkinAccessibility() {
    // The initialiser of a function's static runs once, so repeated calls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace nb::ui
