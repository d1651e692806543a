#pragma once

// Answers the data selector as a user would, without showing it: picks a row of the list it was
// opened on and presses OK, or cancels. Records what the selector offered.

#include <ped/gui/selector/EditDataSelector.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

struct ScriptedSelector : kub::ted::gui::EditorFormDialogs {
    int row = -1; // -1 cancels
    int runs = 0;
    bool memoryChoiceHidden = false;
    int presetRow = -1;

    int exec(QDialog *dialog) override
    {
        ++runs;
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("dataList"));
        memoryChoiceHidden = dialog->findChild<QGroupBox *>(QStringLiteral("memTypeGroupBox"))->isHidden();
        presetRow = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
        if (row < 0) {
            dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        } else {
            list->setCurrentItem(list->topLevelItem(row));
            dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        }
        return dialog->result();
    }
};
