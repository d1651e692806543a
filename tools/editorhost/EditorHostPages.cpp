#include "EditorHostPages.h"

#include "DrumHostPage.h"
#include "EnvelopeHostPage.h"
#include "FixtureEditorWidget.h"
#include "DialsEditorWidget.h"
#include "FixtureFaderEditorWidget.h"
#include "LookupEditorWidget.h"
#include "PreferenceHostPage.h"
#include "SelectionHostPage.h"
#include "SwitchesEditorWidget.h"
#include "ToneHostPage.h"
#include "WaveSplitHostPage.h"

#include <MelodyEditorWidget.h>

#include <LinkedUnitsPage.h>

namespace {

template <typename Page>
kub::ted::gui::EditorWidgetBase *create(QWidget *parent)
{
    return new Page(parent);
}

} // namespace

const QList<EditorHostPage> &editorHostPages()
{
    static const QList<EditorHostPage> pages{
        {QStringLiteral("fixture"), QStringLiteral("Tone switches and item lists, with one unit"),
         create<kub::ted::gui::FixtureEditorWidget>},
        {QStringLiteral("linked"), QStringLiteral("Four linked Patch parts: volume faders, DSP bypass lamps, sync buttons"),
         create<fixture::MixerPage>},
        {QStringLiteral("switches"), QStringLiteral("Switch lamps, illuminated switches, level meter, key split view"),
         create<kub::ted::gui::SwitchesEditorWidget>},
        {QStringLiteral("faders"), QStringLiteral("Tone faders: decimal, display offset, hexadecimal, DSP word"),
         create<kub::ted::gui::FixtureFaderEditorWidget>},
        {QStringLiteral("lookup"), QStringLiteral("Tone touch tables as lookup boxes and the LFO wave selectors"),
         create<kub::ted::gui::LookupEditorWidget>},
        {QStringLiteral("envelopes"), QStringLiteral("The split's TVA envelope 2 and pitch envelope windows"),
         create<kub::ted::gui::EnvelopeHostPage>},
        {QStringLiteral("dials"), QStringLiteral("Tone sliders and dials, unbound dials and the master tuning dial"),
         create<kub::ted::gui::DialsEditorWidget>},
        {QStringLiteral("wavesplit"), QStringLiteral("The wave split window: key split picture, four split units, page selector"),
         create<kub::ted::gui::WaveSplitHostPage>},
        {QStringLiteral("melody"), QStringLiteral("The Melody page: basic settings, two LFOs, eight split units"),
         create<kub::ted::gui::MelodyEditorWidget>},
        {QStringLiteral("drum"), QStringLiteral("The Drum page on key 36 read from the instrument"),
         create<kub::ted::gui::DrumHostPage>},
        {QStringLiteral("tone"), QStringLiteral("The tone page with its sub-page on a Preset tone"),
         create<kub::ted::gui::ToneHostPage>},
        {QStringLiteral("selection"), QStringLiteral("The editor forms' area selection dialog and file list"),
         create<kub::ted::gui::SelectionHostPage>},
        {QStringLiteral("preference"), QStringLiteral("The parameter editors' preference dialog"),
         create<kub::ted::gui::PreferenceHostPage>},
    };
    return pages;
}

const EditorHostPage *findEditorHostPage(const QString &name)
{
    for (const EditorHostPage &page : editorHostPages())
        if (page.name == name)
            return &page;
    return nullptr;
}
