#pragma once

// Plays the user of the parameter edit page's data selectors (a row of the list, then OK) and of
// its save and open dialogs (one path for both, so a saved file is the one opened), without
// opening any.

#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

namespace fixture {

class ScriptedChoices : public kub::ted::gui::EditorFormDialogs
{
public:
    int exec(QDialog *dialog) override
    {
        for (const QString &button : std::as_const(listsFirst))
            dialog->findChild<QAbstractButton *>(button)->click();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        marked.clear();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == QLatin1String("!"))
                marked << list->topLevelItem(i)->text(1);
        }
        list->setCurrentItem(list->topLevelItem(row));
        dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        return dialog->result();
    }

    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return savePath; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return savePath; }

    int row = 0;
    // The data selector's list buttons ("preset", "user", a timbre's) clicked in order before the
    // row is picked, as a user looks round the lists.
    QStringList listsFirst;
    QString savePath;
    // The labels the last list showed marked "!".
    QStringList marked;
};

} // namespace fixture
