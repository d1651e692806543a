/*
 * Appends rows to a list and hides those the filter rejects. New rows, edits of the pattern and a
 * switch between including and excluding all end in filterRow(), so old and new rows follow one
 * rule. Rows are only hidden, so a later pattern can bring them back.
 */
#include <ted/gui/framework/windows/LogForm.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_LogForm.h"

#include <QFontDatabase>
#include <QRegularExpression>

namespace kub::ted::gui {

namespace {

// The index of the filterBehavior entry that shows only matching rows; it has to follow the order
// of the entries in the form.
constexpr int kInclude = 0;

QRegularExpression filterExpression(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

} // namespace

LogForm::LogForm(QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::LogForm>())
{
    // setupUi() also connects the slots named after a widget and its signal, such as
    // on_clear_clicked(), so renaming either side breaks the link.
    ui_->setupUi(this);
    // The form asks for "Courier New"; where that is missing, the system's fixed-pitch font
    // keeps the hexadecimal columns aligned.
    QFont font = ui_->log->font();
    font.setFamilies({font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    ui_->log->setFont(font);
    kub::checkedConnect(ui_->filter, SIGNAL(textEdited(QString)), this, SLOT(filtering(QString)));
}

LogForm::~LogForm() = default;

void LogForm::append(QString text)
{
    // Constructing the item with the list as its parent appends it and makes the list its owner.
    auto *row = new QListWidgetItem(text, ui_->log);
    filterRow(row, filterExpression(ui_->filter->text()));
    if (ui_->followNewLogCheckBox->isChecked())
        ui_->log->scrollToBottom();
}

void LogForm::append(QByteArray bytes)
{
    append(QString::fromLatin1(bytes.toHex(' ').toUpper()));
}

void LogForm::filtering(QString pattern)
{
    // Built once here and shared by all rows of the pass.
    const QRegularExpression expression = filterExpression(pattern);
    for (int i = 0; i < ui_->log->count(); ++i)
        filterRow(ui_->log->item(i), expression);
}

void LogForm::on_filterBehavior_currentIndexChanged(int)
{
    filtering(ui_->filter->text());
}

void LogForm::on_clear_clicked()
{
    ui_->log->clear();
}

void LogForm::filterRow(QListWidgetItem *row, const QRegularExpression &expression) const
{
    const bool include = ui_->filterBehavior->currentIndex() == kInclude;
    // A pattern that is no valid expression finds nothing.
    const bool match = expression.isValid() && expression.match(row->text()).hasMatch();
    // A row is hidden when the two differ. An invalid pattern counts as no match, so it hides
    // every row when including and shows every row when excluding.
    row->setHidden(match != include);
}

} // namespace kub::ted::gui

#include "moc_LogForm.cpp"
