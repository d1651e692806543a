#include <ted/gui/framework/controls/PsLookupComboBox.h>

#include <QAbstractItemView>
#include <QAction>
#include <QSizeGrip>

namespace kub::ted::gui {

PsLookupComboBox::PsLookupComboBox(QWidget *parent)
    : LookupComboBox(parent), openEditorAction_(new QAction(QStringLiteral("Open Editor"), this))
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    [[maybe_unused]] const bool ok = connect(openEditorAction_, SIGNAL(triggered()), this, SLOT(onTrigger()));
    Q_ASSERT(ok);
    addAction(openEditorAction_);

    // Long name lists: the drop-down always shows its scroll bar and can be resized at its corner.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view()->setCornerWidget(new QSizeGrip(this));
}

void PsLookupComboBox::onTrigger()
{
    emit psFileSpecified(category, currentText());
}

bool PsLookupComboBox::connectPsFileSpecified(QObject *receiver, const char *member)
{
    return connect(this, SIGNAL(psFileSpecified(int,QString)), receiver, member);
}

bool PsLookupComboBox::disconnectPsFileSpecified(QObject *receiver, const char *member)
{
    return disconnect(this, SIGNAL(psFileSpecified(int,QString)), receiver, member);
}

} // namespace kub::ted::gui
