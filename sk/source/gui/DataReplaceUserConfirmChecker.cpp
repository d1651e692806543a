#include <sk/source/gui/DataReplaceUserConfirmChecker.h>

#include <sk/source/gui/services/MessageDialog.h>

#include <sk/source/comm/CommandResults.h>
#include <sk/source/data/DataCategory.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsCatalog.h>

namespace kub::skpr::gui {

QString DataReplaceUserConfirmChecker::areaText(const QVariant &question)
{
    if (question.metaType() != QMetaType::fromType<comm::BulkSendCommandResult>())
        return QString();
    const auto area = question.value<comm::BulkSendCommandResult>();
    const data::DataCategory *category = data::DataCategory::fromCategoryId(area.category, area.number);
    const data::KeyboardInfo *model = data::currentKeyboardInfo;
    if (!category || !model)
        return QString();
    const int shown = category->localNumber(area.number - model->firstAreaNumber(category));
    return category->displayName() + QStringLiteral(" Area ")
           + model->dataNumberText(category->categoryId(), sysex::PS::User, shown);
}

bool DataReplaceUserConfirmChecker::check(const QVariant &question)
{
    QMutexLocker lock(&mutex_);
    const int remembered = lastSelected_;
    if (remembered == QMessageBox::YesToAll)
        return true;
    if (remembered == QMessageBox::NoToAll)
        return false;
    // An area that cannot be named is not replaced blindly.
    const QString text = areaText(question);
    if (text.isEmpty())
        return false;

    // Relayed on the asking thread itself: its keep-alive must not wait for a GUI thread that may
    // be held up meanwhile (a synchronous read of its own, a nested event loop).
    const bool relayed = MessageDialog::connectToInstance(true, SIGNAL(waitRequired()), this, SIGNAL(waitRequired()),
                                                          Qt::DirectConnection);
    const QMessageBox::StandardButton answer = MessageDialog::requestConfirmReplace(text);
    lastSelected_ = answer;
    if (relayed)
        MessageDialog::connectToInstance(false, SIGNAL(waitRequired()), this, SIGNAL(waitRequired()));
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

void DataReplaceUserConfirmChecker::clearLastSelected()
{
    lastSelected_ = QMessageBox::NoButton;
}

} // namespace kub::skpr::gui

#include "moc_DataReplaceUserConfirmChecker.cpp"
