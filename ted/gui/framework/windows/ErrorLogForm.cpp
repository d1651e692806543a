#include <ted/gui/framework/windows/ErrorLogForm.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_ErrorLogForm.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>

namespace kub::ted::gui {

ErrorLogForm *ErrorLogForm::instance()
{
    // A widget must not outlive the application object, so the window goes when the program
    // quits rather than with the static data after main has returned.
    static QPointer<ErrorLogForm> window = [] {
        auto *form = new ErrorLogForm;
        kub::checkedConnect(QCoreApplication::instance(), SIGNAL(aboutToQuit()), form,
                            SLOT(deleteLater()));
        return form;
    }();
    return window;
}

void ErrorLogForm::onErrorLogged()
{
}

ErrorLogForm::ErrorLogForm(QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::ErrorLogForm>())
{
    ui_->setupUi(this);
    ui_->log->header()->setSectionResizeMode(QHeaderView::Interactive);
    setWindowTitle(tr("Error Log"));
}

ErrorLogForm::~ErrorLogForm() = default;

QTreeWidget *ErrorLogForm::log() const
{
    return ui_->log;
}

void ErrorLogForm::on_clearButton_clicked()
{
    ui_->log->clear();
}

void ErrorLogForm::on_copyButton_clicked()
{
    QString text;
    for (const QTreeWidgetItem *item : ui_->log->selectedItems())
        text += item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace kub::ted::gui

#include "moc_ErrorLogForm.cpp"
