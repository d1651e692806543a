/*
 * Constructs a container and the page that edits it in one step, then offers free functions that
 * reach a monitor unit's child widgets by object name. A test takes a unit from dsp() or reso()
 * and passes it to these helpers, which read and change the same table items and fader texts the
 * user sees.
 */
#pragma once

// The System page set up as its editor window sets it up, on a Work container against the
// simulated instrument, with the monitors' units and tables at hand.

#include <ted/gui/editors/dsp/DspRamMonitorWidget.h>
#include <ted/gui/editors/dsp/ResoRamMonitorWidget.h>
#include <ted/gui/editors/dsp/SystemEditorWidget.h>

#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/controls/SimpleFader.h>

#include <QLineEdit>
#include <QTableWidget>

#include <memory>

namespace ramfixture {

namespace PS = kub::skpr::sysex::PS;

// The page works on a raw pointer to the container. Members are destroyed in reverse order, so the
// page goes first while its container still exists.
struct SystemPage {
    std::unique_ptr<kub::ted::data::PsDataContainer> container;
    std::unique_ptr<kub::ted::gui::SystemEditorWidget> page;

    SystemPage() : container(std::make_unique<kub::ted::data::PsDataContainer>(PS::System))
    {
        container->setLocation(PS::Work, 0);
        page = std::make_unique<kub::ted::gui::SystemEditorWidget>();
        page->setPsDataContainerAndReload(container.get());
        page->reloadLists();
        page->setupEditor();
        container->endBusy();
    }

    kub::ted::gui::DspRamMonitorWidget *dsp() const { return page->dspRamMonitor(); }
    kub::ted::gui::ResoRamMonitorWidget *reso() const { return page->resoRamMonitor(); }
};

inline QTableWidget *tableOf(QWidget *unit)
{
    return unit->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

inline kub::ted::gui::SimpleFader *fader(QWidget *unit, const char *name)
{
    return unit->findChild<kub::ted::gui::SimpleFader *>(QString::fromLatin1(name));
}

inline QString faderText(QWidget *unit, const char *name)
{
    return fader(unit, name)->findChild<QLineEdit *>()->text();
}

inline QString cell(QWidget *unit, int row, int column = 0)
{
    const QTableWidgetItem *item = tableOf(unit)->item(row, column);
    return item ? item->text() : QString();
}

inline QString rowHeader(QWidget *unit, int row)
{
    const QTableWidgetItem *item = tableOf(unit)->verticalHeaderItem(row);
    return item ? item->text() : QString();
}

// The cell must already hold an item, whereas cell() and rowHeader() answer a missing one with an
// empty text. Setting the text makes the table emit its change signals, as an edit by the user
// would.
inline void setCell(QWidget *unit, int row, const QString &text, int column = 0)
{
    tableOf(unit)->item(row, column)->setText(text);
}

} // namespace ramfixture
