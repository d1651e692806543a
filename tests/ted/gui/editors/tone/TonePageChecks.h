#pragma once

// What the Split and Inst page tests share: a page on a set received from the simulated
// instrument, and the checks of its bindings, copy groups and windows.

#include <tests/ted/gui/editors/tone/FilledPage.h>

#include <ted/gui/framework/controls/SimpleFader.h>
#include <ted/gui/framework/page/EditorPartsMixin.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsWholeSet.h>

#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>

namespace tonepage {

namespace PS = kub::skpr::sysex::PS;
using kub::ted::data::PsDataContainer;
using kub::ted::gui::EditorWidgetBase;
using kub::ted::gui::SimpleFader;

// A Work area's values as a container receives them; empty when the instrument did not answer.
inline QMap<QString, QString> receivedSet(PS::Category category, int area)
{
    PsDataContainer received(category);
    received.setLocation(PS::Work, area);
    received.endBusy();
    if (kub::ted::data::PsReceiveAllParameters(&received, PS::Work, area) != 0)
        return {};
    return received.data();
}

// The set with one parameter (no blocks, index 0) given another text.
inline QMap<QString, QString> withValue(QMap<QString, QString> set, PS::Category category, uint psId,
                                        const QString &text)
{
    set.insert(PsDataContainer::makeKey(category, psId, {}, 0), text);
    return set;
}

// The page filled as an editor form fills it, with its form at hand.
template <typename Page>
struct LoadedPage : FilledPage<Page> {
    using FilledPage<Page>::FilledPage;
    auto *ui() const { return this->page->form(); }
};

// The part registered as number order: its object name, class and parameter, no blocks, index 0.
inline void checkBinding(EditorWidgetBase &page, int partCount, int order, const QString &name,
                         const QString &className, uint psId)
{
    const QList<kub::ted::gui::EditorPartsMixin *> parts = page.parts();
    QCOMPARE(parts.size(), partCount);
    QWidget *part = parts[order]->widget();
    QCOMPARE(part->objectName(), name);
    QCOMPARE(QString::fromLatin1(part->metaObject()->className()), className);
    QCOMPARE(EditorWidgetBase::partPsId(part), psId);
    QCOMPARE(EditorWidgetBase::partPsIndex(part), 0u);
    QVERIFY(EditorWidgetBase::partPsBlock(part).isEmpty());
}

// The parameters whose keys a copy group's expression selects.
inline QSet<uint> selectedIds(const PsDataContainer &container, const QString &pattern)
{
    QSet<uint> ids;
    for (const auto &[key, text] : container.select(pattern))
        ids.insert(container.parameterIdOfKey(key));
    return ids;
}

// Gives the page another container and returns the containers its windows held when the page's
// first part (first) was reloaded.
inline QList<PsDataContainer *> windowContainersAtFirstReload(EditorWidgetBase &page,
                                                              const QList<EditorWidgetBase *> &windows,
                                                              SimpleFader *first, PsDataContainer *other)
{
    QList<PsDataContainer *> seen;
    QObject guard;
    QObject::connect(first, qOverload<quint64>(&SimpleFader::valueChanged), &guard, [&] {
        if (seen.isEmpty())
            for (EditorWidgetBase *window : windows)
                seen << window->psDataContainer();
    });
    page.setPsDataContainerAndReload(other);
    return seen;
}

// The number the fader shows.
inline QString shownText(SimpleFader *fader)
{
    return fader->findChild<QLineEdit *>()->text();
}

} // namespace tonepage
