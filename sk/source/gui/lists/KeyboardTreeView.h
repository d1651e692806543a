#pragma once

// The instrument's user areas of one category. Loading, sending, receiving and clearing areas
// come with the transfer page's lists.

#include "BaseTreeView.h"

#include <CommandErrorCode.h>

namespace kub::skpr::gui {

class DataReplaceUserConfirmChecker;

class KeyboardTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    explicit KeyboardTreeView(QWidget *parent = nullptr);

    // Placeholders until the list's own drag rules come: no drags, no drops, no deletes.
    void dropItems(const QModelIndex &target, const QMimeData *data) override;
    data::MimeData *createMimeData(const QModelIndexList &indexes) override;
    bool acceptsFileUrls() const override;
    void sendToTrash() override;

    void setReplaceChecker(DataReplaceUserConfirmChecker *checker) { replaceChecker = checker; }

public slots:
    void reload(kub::skpr::data::const_DataCategory *category);
    void reload();
    void procForBulkSessionIsEndWithNoError();
    void clearIgnoreRow();

signals:
    void notifyMemoryDisplayRequired(bool visible);
    void notifyCategoryCurrentMemory(int used);
    void notifyCategoryTotalMemory(int total);
    void notifyCategoryMemoryOk();
    void notifyCategoryMemoryError();
    void requireCategoryMemoryReset();
    void areaDeleteFinished();
    void notifyError(comm::CommandErrorCode::T code, QString detail);

private:
    DataReplaceUserConfirmChecker *replaceChecker = nullptr;
};

} // namespace kub::skpr::gui
