#pragma once

// A stage-setting page or unit set up on a Patch container of the Work area as the Stage Setting
// page adopts it: lists, set-up, values shown, then the container's busy state ended.

#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsCatalog.h>
#include <ted/data/PsDataContainer.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <functional>
#include <memory>

template <typename Editor>
struct ZonePage {
    std::unique_ptr<kub::ted::data::PsDataContainer> container;
    std::unique_ptr<Editor> page;

    // The model is current while the page is built.
    ZonePage(kub::skpr::data::KeyboardInfo *model, std::function<Editor *()> make,
             const QMap<QString, QString> &values = {})
        : container(std::make_unique<kub::ted::data::PsDataContainer>(kub::skpr::sysex::PS::Patch))
    {
        kub::skpr::data::currentKeyboardInfo = model;
        page.reset(make());
        container->setLocation(kub::skpr::sysex::PS::Work, 0);
        page->setPsDataContainer(container.get());
        page->reloadListsRecursively();
        page->setupEditor();
        container->setAllData(values);
        page->reloadAllParts();
        container->endBusy();
    }
};
