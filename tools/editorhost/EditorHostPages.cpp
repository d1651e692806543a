/*
 * Keeps the table that ties a page name to a description and a function building that page's
 * widget, and the lookup by name over it. Rows get their builder in two forms: the create
 * template, for page classes constructed from just a parent, and free functions that come with the
 * included page headers. Both fit the same std::function in EditorHostPage, so a caller needs
 * neither the page class nor its header. No page is constructed while the table is filled; that
 * happens when a caller invokes a row's create, and then for that page alone.
 */
#include <tools/editorhost/EditorHostPages.h>

#include <tools/editorhost/DialsEditorWidget.h>
#include <tools/editorhost/DrumHostPage.h>
#include <tools/editorhost/DspHostPage.h>
#include <tools/editorhost/SystemHostPage.h>
#include <tools/editorhost/SystemSettingHostPage.h>
#include <tools/editorhost/EnvelopeHostPage.h>
#include <tools/editorhost/ExportsHostPage.h>
#include <tools/editorhost/FixtureEditorWidget.h>
#include <tools/editorhost/FixtureFaderEditorWidget.h>
#include <tools/editorhost/FrameHostPage.h>
#include <tools/editorhost/HomeHostPage.h>
#include <tools/editorhost/LayerToneHostPage.h>
#include <tools/editorhost/LayerTonePublishHostPage.h>
#include <tools/editorhost/DrumPublishHostPage.h>
#include <tools/editorhost/LookupEditorWidget.h>
#include <tools/editorhost/PatchHostPages.h>
#include <tools/editorhost/PublishPartsHostPage.h>
#include <tools/editorhost/PianoHostPage.h>
#include <tools/editorhost/PreferenceHostPage.h>
#include <tools/editorhost/ReadSetHostPage.h>
#include <tools/editorhost/SelectionHostPage.h>
#include <tools/editorhost/SelectorHostPage.h>
#include <tools/editorhost/StageEffectsHostPage.h>
#include <tools/editorhost/StretchTuneHostPage.h>
#include <tools/editorhost/SwitchesEditorWidget.h>
#include <tools/editorhost/TableHostPages.h>
#include <tools/editorhost/ToneHostPage.h>
#include <tools/editorhost/ToneZoneHostPage.h>
#include <tools/editorhost/WaveSplitHostPage.h>

#include <ted/gui/editors/tone/MelodyEditorWidget.h>

#include <tests/support/LinkedUnitsPage.h>

namespace {

// Wraps a constructor in a plain function, because C++ gives no way to take a constructor's
// address and store it in a std::function. Each instantiation, such as the one for DrumHostPage,
// is a function of its own with the same signature, and the new pointer converts to the shared
// base on return. Page must therefore be a complete class derived from EditorWidgetBase that can
// be constructed from a QWidget pointer; anything else fails to compile.
template <typename Page>
kub::ted::gui::EditorWidgetBase *create(QWidget *parent)
{
    // Only the constructor runs here. EnvelopeHostPage, for one, builds its controls in
    // setupEditor, so it is still empty when it is returned and the set-up is left to the caller.
    // Ownership follows Qt's rule: a widget with a parent is deleted along with it, and one
    // created with a null parent belongs to the caller.
    return new Page(parent);
}

} // namespace

// Returns the one table by reference rather than a copy. findEditorHostPage depends on this, since
// it passes on the address of an entry, which would dangle if each call produced a temporary list.
const QList<EditorHostPage> &editorHostPages()
{
    // Built on the first call and kept until the program ends; the language makes concurrent first
    // calls wait for a single initialisation. The const matters as well: QList shares its data
    // implicitly, and a change through a non-const list could move the entries away from pointers
    // already handed out. Give each row a name of its own, because the lookup cannot reach a
    // second row with a name used higher up. Add new rows below the first, unless the new page is
    // meant to become the default.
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
        {QStringLiteral("split"), QStringLiteral("The Split page read from the instrument (EDITORHOST_SPLIT=wavesplit opens its wave split window)"),
         kub::ted::gui::createSplitHostPage},
        {QStringLiteral("inst"), QStringLiteral("The Inst page read from the instrument"),
         kub::ted::gui::createInstHostPage},
        {QStringLiteral("stretchtune"), QStringLiteral("The StretchTune page on two layers' curves read from the instrument"),
         create<kub::ted::gui::StretchTuneHostPage>},
        {QStringLiteral("layertone"), QStringLiteral("The layer-tone page: six oscillators, amplifier envelopes open"),
         create<kub::ted::gui::LayerToneHostPage>},
        {QStringLiteral("layertonepublish"), QStringLiteral("The parameter edit mode's layer-tone page of zone 2 with its companion tone controls and Init By Wave switch, read from the instrument"),
         kub::ted::gui::createLayerTonePublishHostPage},
        {QStringLiteral("drumpublish"), QStringLiteral("The parameter edit mode's drum page of zone 1 with its companion tone controls, the C2 octave read from the instrument, pitch envelopes open"),
         kub::ted::gui::createDrumPublishHostPage},
        {QStringLiteral("selection"), QStringLiteral("The editor forms' area selection dialog and file list"),
         create<kub::ted::gui::SelectionHostPage>},
        {QStringLiteral("preference"), QStringLiteral("The parameter editors' preference dialog"),
         create<kub::ted::gui::PreferenceHostPage>},
        {QStringLiteral("piano"), QStringLiteral("The Piano page on key 60 of both layers read from the instrument"),
         create<kub::ted::gui::PianoHostPage>},
        {QStringLiteral("selector"), QStringLiteral("The parameter edit mode's data selector (EDITORHOST_SELECTOR=category,memType,row)"),
         create<kub::ted::gui::SelectorHostPage>},
        {QStringLiteral("frame"), QStringLiteral("A parameter edit tab on two fixture pages"),
         create<kub::ted::gui::FrameHostPage>},
        {QStringLiteral("home"), QStringLiteral("The parameter edit mode's home page with its zone boxes"),
         create<kub::ted::gui::HomeHostPage>},
        {QStringLiteral("stageeffects"), QStringLiteral("Two knob assign units on slot 2, the master and system effect pages, read from the instrument"),
         create<kub::ted::gui::StageEffectsHostPage>},
        {QStringLiteral("dsp"), QStringLiteral("The DSP page on a Rotary read from the instrument (EDITORHOST_DSP=equalizer on an Equalizer)"),
         kub::ted::gui::createDspHostPage},
        {QStringLiteral("system"), QStringLiteral("The System page (EDITORHOST_SYSTEM=dspram or reso opens a monitor and reads from the instrument)"),
         kub::ted::gui::createSystemHostPage},
        {QStringLiteral("stagesetting"), QStringLiteral("The Stage Setting page on its Common tab (EDITORHOST_STAGESETTING=zone: its Zone tab), read from the instrument"),
         kub::ted::gui::createStageSettingHostPage},
        {QStringLiteral("patchparts"), QStringLiteral("Four linked stage-setting part units, the effect, controller and sequence units"),
         kub::ted::gui::createPatchPartsHostPage},
        {QStringLiteral("mixer"), QStringLiteral("The mixer page, parts 2 and 6 linked, read from the instrument"),
         kub::ted::gui::createMixerHostPage},
        {QStringLiteral("publishparts"), QStringLiteral("The parameter edit mode's four stage-setting part units with their tone buttons, read from the instrument"),
         kub::ted::gui::createPublishPartsHostPage},
        {QStringLiteral("patchzones"), QStringLiteral("The four compact stage-setting zone rows, read from the instrument"),
         kub::ted::gui::createPatchZonesHostPage},
        {QStringLiteral("exttbl"), QStringLiteral("The external table page with a curve drawn through two nodes"),
         kub::ted::gui::createExtTblHostPage},
        {QStringLiteral("table"), QStringLiteral("The table page with a straight table (--area 2 or 3 for the MIDI tables)"),
         kub::ted::gui::createTableHostPage},
        {QStringLiteral("waveparam"), QStringLiteral("The wave parameter page with sample addresses and decoder values"),
         kub::ted::gui::createWaveParamHostPage},
        {QStringLiteral("systemsetting"), QStringLiteral("The System Setting page: the Spec page with the master volume and pan, read from the instrument"),
         kub::ted::gui::createSystemSettingHostPage},
        {QStringLiteral("resonator"), QStringLiteral("The resonator page read from the instrument"),
         kub::ted::gui::createResonatorHostPage},
        {QStringLiteral("lmmelody"), QStringLiteral("The LM melody page read from the instrument (EDITORHOST_SCROLL=end shows the last splits)"),
         kub::ted::gui::createLMMelodyHostPage},
        {QStringLiteral("lmpiano"), QStringLiteral("The LM piano page read from the instrument (EDITORHOST_SCROLL=end shows channel 1)"),
         kub::ted::gui::createLMPianoHostPage},
        {QStringLiteral("tonezone"), QStringLiteral("The parameter edit mode's tone page on a zone's Work tone (--area 0-3; EDITORHOST_TONEZONE=dsp or lfo)"),
         kub::ted::gui::createToneZoneHostPage},
        {QStringLiteral("exports"), QStringLiteral("The parameter edit page read from the instrument, with its tabs' hidden C-source, parameter-set file and receive-all commands as buttons (EDITORHOST_EXPORTS=tabTone1 shows that tab)"),
         create<kub::ted::gui::ExportsHostPage>},
    };
    return pages;
}

// Searches from the top and compares whole names, with case. For example, "drum" passes nine rows
// and stops at the tenth, without being confused with "drumpublish" further down, while "Drum"
// matches no row. The entry returned belongs to the table, so the caller must not delete it, and
// has to test for null before using its create.
const EditorHostPage *findEditorHostPage(const QString &name)
{
    // The loop variable has to stay a reference: its address is returned, and a copy would be gone
    // once the function ends.
    for (const EditorHostPage &page : editorHostPages())
        if (page.name == name)
            return &page;
    // An unknown name does not fall back to the first page here; whether to use that page or
    // report an error is up to the caller.
    return nullptr;
}
