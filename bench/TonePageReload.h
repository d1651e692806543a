#pragma once

// One full reload of a tone page on a Work tone against the simulated instrument: the measurement
// the tone editor and the parameter edit mode's zone tone page share.

#include <bench/SimulatedConnection.h>

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

template <class Page>
void benchmarkTonePageReload(benchmark::State &state)
{
    namespace PS = kub::skpr::sysex::PS;
    SimulatedConnection simulated;
    if (!simulated.connected) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    kub::ted::data::PsItemStringTable::instance().addBuiltInItems();
    kub::ted::data::PsDataContainer container(PS::Tone);
    container.setLocation(PS::Work, 1);
    Page page;
    page.setPsDataContainer(&container);
    page.reloadListsRecursively();
    page.setupEditor();
    container.endBusy();
    page.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        page.reloadAllParts();
        QCoreApplication::processEvents();
    }
    simulated.communicator->closeDevice();
}
