// SPDX-License-Identifier: MIT
#include "FontsAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>

#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"

// Reads the window for assistive technology: its children are the shown labels, in label order.
class FontsAccessible final : public QAccessibleWidget {
public:
    explicit FontsAccessible(frmFonts *fonts)
        : QAccessibleWidget(fonts, QAccessible::Client)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Without an accessible name of its own, the window is announced by its title; other texts
        // come from the base class.
        if (t == QAccessible::Name && fonts()->accessibleName().isEmpty())
            return fonts()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(fonts()->pages().visibleLabels().size()); }

    QAccessibleInterface *child(int n) const override
    {
        // `n` is a position among the shown labels, not a label index: with labels 40, 41 and 42
        // shown, child 1 is label 41. `childCount` and `indexOfChild` count in the same list, so
        // the three agree.
        const std::vector<int> &shown = fonts()->pages().visibleLabels();
        if (n < 0 || std::size_t(n) >= shown.size())
            return nullptr;
        return fonts()->accessibleLabel(shown[std::size_t(n)]);
    }

    int indexOfChild(const QAccessibleInterface *c) const override
    {
        if (!c || c->parent() != this)
            return -1;
        const int label = labelIndexOf(c);
        const std::vector<int> &shown = fonts()->pages().visibleLabels();
        // The binary search relies on ascending label indices. With 40, 41 and 42 shown, label 41
        // gives position 1; a hidden label, or the -1 of a foreign interface, finds no equal entry
        // and gives -1.
        const auto it = std::lower_bound(shown.begin(), shown.end(), label);
        return it != shown.end() && *it == label ? int(it - shown.begin()) : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, while `labelAt` expects the window's own. Where labels
        // overlap, the later one is returned.
        const int i = fonts()->labelAt(fonts()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? fonts()->accessibleLabel(i) : nullptr;
    }

    // With the focus, the keyboard's current label is what has it.
    QAccessibleInterface *focusChild() const override
    {
        const int current = fonts()->pages().currentLabel();
        return fonts()->hasFocus() && current >= 0 ? fonts()->accessibleLabel(current) : nullptr;
    }

    // Defined below `FontLabelAccessible`, because the cast in it needs that complete type.
    static int labelIndexOf(const QAccessibleInterface *c);

private:
    frmFonts *fonts() const { return static_cast<frmFonts *>(widget()); }
};

namespace {

class FontLabelAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    FontLabelAccessible(frmFonts *fonts, int index)
        : m_fonts(fonts)
        , m_index(index)
    {
    }

    int labelIndex() const { return m_index; }

    bool isValid() const override
    {
        // The order matters: the window may be gone, which clears the `QPointer`, and a label must
        // be loaded before its fields are read. The methods that read the label check this first.
        return m_fonts && m_fonts->pages().isLabelLoaded(m_index)
            && m_fonts->pages().lblFont(m_index).Visible;
    }
    // A label is no `QObject`, so Qt can't find its interface through one; it is registered by
    // hand and reached by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_fonts ? m_fonts->window()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override
    {
        // Qt keeps one interface per object, so this is the same pointer that `indexOfChild`
        // compares with `this`.
        return m_fonts ? QAccessible::queryAccessibleInterface(m_fonts.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name:
            return m_fonts->pages().lblFont(m_index).Caption;
        case QAccessible::Description:
            return m_fonts->pages().lblFont(m_index).ToolTipText;
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_fonts->labelRectPx(m_index);
        // Only the corner is moved to screen coordinates; the size stays the same.
        return QRect(m_fonts->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            s.invisible = true;
            return s;
        }
        s.readOnly = true;
        s.focusable = true;
        s.focused = m_fonts->hasFocus() && m_fonts->pages().currentLabel() == m_index;
        // Invisible means that the window itself is hidden; a label merely scrolled or clipped out
        // of view is offscreen and remains a child.
        if (!m_fonts->isVisible()) {
            s.invisible = true;
        } else if (!m_fonts->visibleRegion().intersects(m_fonts->labelRectPx(m_index))) {
            s.offscreen = true;
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast picks the second base class before the pointer becomes `void *`; a plain `this`
        // would point at the wrong base.
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Takes the same path as a mouse click, ending in `labelClicked`. A label hidden or
        // unloaded in the meantime is ignored.
        if (name == pressAction() && isValid())
            m_fonts->clickLabel(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<frmFonts> m_fonts;
    int m_index;
};

QAccessibleInterface *fontsFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("frmFonts") && object && object->isWidgetType())
        return new FontsAccessible(static_cast<frmFonts *>(object));
    // A null result lets Qt go on to other factories.
    return nullptr;
}

} // namespace

int FontsAccessible::labelIndexOf(const QAccessibleInterface *c)
{
    const auto *label = dynamic_cast<const FontLabelAccessible *>(c);
    return label ? label->labelIndex() : -1;
}

void installFontsAccessibleFactory()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(fontsFactory);
}

QAccessibleInterface *createFontLabelAccessible(frmFonts *fonts, int index)
{
    return new FontLabelAccessible(fonts, index);
}

// Made here rather than by the window, so that the window needs nothing of this file.
QAccessibleInterface *frmFonts::accessibleLabel(int index) const
{
    if (index < 0 || index > m_pages.lblFontUBound())
        return nullptr;
    // Grows to hold every index up to the upper bound: with a bound of 299, asking for label 150
    // makes 300 slots. Zero marks a label without an interface.
    if (m_accessibleIds.size() <= std::size_t(index))
        m_accessibleIds.resize(std::size_t(m_pages.lblFontUBound() + 1), 0);
    // Taken after the resize, which could leave an earlier reference dangling.
    QAccessible::Id &id = m_accessibleIds[std::size_t(index)];
    if (id)
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(id))
            return known;
    QAccessibleInterface *made = createFontLabelAccessible(const_cast<frmFonts *>(this), index);
    // Registering hands ownership to Qt; the stored id is what `dropAccessibleLabel` and the
    // window's destructor use to delete the interface.
    id = QAccessible::registerAccessibleInterface(made);
    return made;
}
