#pragma once

// An editor page set up on a container of a Work area as an editor form does it, then given a
// set's values as a receive leaves them: stored without being sent, and shown.

#include <ted/data/PsDataContainer.h>

#include <QMap>
#include <QString>

#include <memory>

template <typename Editor>
struct FilledPage {
    std::unique_ptr<kub::ted::data::PsDataContainer> container;
    std::unique_ptr<Editor> page = std::make_unique<Editor>();

    FilledPage(int category, int area, const QMap<QString, QString> &values)
        : container(std::make_unique<kub::ted::data::PsDataContainer>(category))
    {
        container->setLocation(kub::skpr::sysex::PS::Work, area);
        page->setPsDataContainer(container.get());
        page->reloadListsRecursively();
        page->setupEditor();
        container->setLoading(true);
        container->endBusy();
        container->setAllData(values);
        container->setLoading(false);
        page->setPsDataContainerAndReload(container.get());
    }
};
