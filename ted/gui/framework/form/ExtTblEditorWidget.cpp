/*
 * Holds one text for the whole process in a function-local static, built on first use; readers get
 * their own copy.
 */
#include <ted/gui/framework/form/ExtTblEditorWidget.h>

namespace kub::ted::gui {

namespace {

QString &outputNumber()
{
    static QString text = QStringLiteral("---");
    return text;
}

} // namespace

QString ExtTblEditorWidget::outputCSourceNum()
{
    return outputNumber();
}

void ExtTblEditorWidget::setOutputCSourceNum(const QString &text)
{
    outputNumber() = text;
}

} // namespace kub::ted::gui
