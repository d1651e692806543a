#include <ted/gui/framework/controls/PsLookupComboBox.h>

#include <sk/source/base/CheckedConnect.h>

#include <QAbstractItemView>
#include <QAction>
#include <QSizeGrip>

namespace kub::ted::gui {

PsLookupComboBox::PsLookupComboBox(QWidget *parent)
    : LookupComboBox(parent), openEditorAction_(new QAction(QStringLiteral("Open Editor"), this))
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    kub::checkedConnect(openEditorAction_, SIGNAL(triggered()), this, SLOT(onTrigger()));
    addAction(openEditorAction_);

    // Long name lists: the drop-down always shows its scroll bar and can be resized at its corner.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view()->setCornerWidget(new QSizeGrip(view()));
}

void PsLookupComboBox::onTrigger()
{
    emit psFileSpecified(category, currentText());
}

bool PsLookupComboBox::connectPsFileSpecified(QObject *receiver, const char *member)
{
    return kub::checkedConnect(this, SIGNAL(psFileSpecified(int,QString)), receiver, member);
}

bool PsLookupComboBox::disconnectPsFileSpecified(QObject *receiver, const char *member)
{
    return kub::checkedDisconnect(this, SIGNAL(psFileSpecified(int,QString)), receiver, member);
}

} // namespace kub::ted::gui

#include "moc_PsLookupComboBox.cpp"
