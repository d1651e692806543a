/*
 * Lists the editor windows that can be opened by name and opens one on sample data written to a
 * given folder. Opening first finds the form's category, then points the shared settings at the
 * folder and writes a list with its set files, and only then creates and initializes the form that
 * is returned. For categories with enough presets it also selects rows and changes a value, so
 * that the window shows marked entries.
 */
#include <tools/editorhost/EditorHostForms.h>

#include <ted/gui/editors/dsp/SystemEditor.h>
#include <ted/gui/editors/patch/PatchEditor.h>
#include <ted/gui/editors/patch/SpecEditor.h>
#include <ted/gui/editors/table/TableEditorForms.h>
#include <ted/gui/editors/tone/ToneEditorForms.h>

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsListFile.h>
#include <ted/data/PsTemplate.h>

#include <QComboBox>
#include <QDir>
#include <QTreeWidget>

namespace {

namespace PS = kub::skpr::sysex::PS;
using kub::ted::data::EditorSettings;
using kub::ted::gui::EditorFormBase;

// Gives every form class the same function signature, so that the table below can hold plain
// function pointers.
template <typename Form>
EditorFormBase *create(QWidget *parent)
{
    return new Form(parent);
}

// openEditorHostForm() selects rows 1 and 3, so a category needs at least the first four of these
// names for its rows to be marked.
const QStringList kSampleNames{"Grand Piano", "Bright Piano", "Mellow Grand", "Stage EP", "Warm Strings", "Organ 1"};

// A category without Preset areas (System) keeps its one set in the Work list.
bool hasPresets(int category)
{
    return kub::skpr::sysex::PsGetCategoryInfo(PS::Category(category)).preset.count > 0;
}

// Points the category's settings into the folder and writes the Preset list and its sets (the
// Work list and its one set for a category without Preset areas).
void prepareFolder(int category, const QString &folder)
{
    // These settings are shared by the whole process, so preparing a folder redirects the category
    // for everything that reads them afterwards.
    auto &values = EditorSettings::instance()->values;
    const QDir dir(folder);
    const QString name = kub::skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name;
    values[EditorSettings::categoryKey(category, EditorSettings::Directory)] = dir.filePath(QStringLiteral("Data"));
    // All three list paths are set, though only one list is written below. A category named Tone
    // would get List/PresetTone.lst, List/WorkTone.lst and List/Preset2Tone.lst.
    for (const auto &[item, kind] : {std::pair{int(EditorSettings::PresetList), "Preset"},
                                     std::pair{int(EditorSettings::WorkList), "Work"},
                                     std::pair{int(EditorSettings::Preset2List), "Preset2"}})
        values[EditorSettings::categoryKey(category, item)] =
            dir.filePath(QStringLiteral("List/") + QLatin1String(kind) + name + QStringLiteral(".lst"));
    // No more names than the category has Preset areas: the form warns about a longer list.
    const int presets = kub::skpr::sysex::PsGetCategoryInfo(PS::Category(category)).preset.count;
    // With one Preset area only "Grand Piano" is left; with more than six, all six names are used.
    // Without presets the category's own name serves as the single entry.
    const QStringList names = hasPresets(category) ? kSampleNames.mid(0, presets) : QStringList{name};
    const int list = hasPresets(category) ? EditorSettings::PresetList : EditorSettings::WorkList;
    kub::ted::data::PsListFile(names).write(values[EditorSettings::categoryKey(category, list)].toString());
    kub::ted::data::PsDataContainer set(category);
    set.endBusy();
    // The same container is saved under each name with nothing set in between. The file names come
    // from fileName(), and the list must hold the same names.
    for (const QString &sample : names)
        set.save(dir.filePath(QStringLiteral("Data/") + kub::ted::data::PsDataContainer::fileName(category, sample)));
}

} // namespace

const QList<EditorHostForm> &editorHostForms()
{
    // Built on the first call and kept until the program ends, so the pointers that
    // findEditorHostForm() returns into it stay valid.
    static const QList<EditorHostForm> forms{
        {QStringLiteral("toneform"), QStringLiteral("The Tone editor window: Preset list of sample files, two marked"),
         create<kub::ted::gui::ToneEditor>},
        {QStringLiteral("melodyform"), QStringLiteral("The Melody editor window"), create<kub::ted::gui::MelodyEditor>},
        {QStringLiteral("drumform"), QStringLiteral("The Drum editor window"), create<kub::ted::gui::DrumEditor>},
        {QStringLiteral("systemform"), QStringLiteral("The System editor window with its two monitor buttons"),
         create<kub::ted::gui::SystemEditor>},
        {QStringLiteral("patchform"), QStringLiteral("The Stage Setting editor window"), create<kub::ted::gui::PatchEditor>},
        {QStringLiteral("specform"), QStringLiteral("The keyboard settings' (Spec) editor window"), create<kub::ted::gui::SpecEditor>},
        {QStringLiteral("exttblform"), QStringLiteral("The external table editor window"), create<kub::ted::gui::ExtTblEditor>},
        {QStringLiteral("tableform"), QStringLiteral("The table editor window"), create<kub::ted::gui::TableEditor>},
        {QStringLiteral("waveparamform"), QStringLiteral("The wave parameter editor window"),
         create<kub::ted::gui::WaveParamEditor>},
        {QStringLiteral("resonatorform"), QStringLiteral("The resonator editor window"),
         create<kub::ted::gui::ResonatorEditor>},
        {QStringLiteral("lmmelodyform"), QStringLiteral("The LM melody editor window"),
         create<kub::ted::gui::LMMelodyEditor>},
        {QStringLiteral("lmpianoform"), QStringLiteral("The LM piano editor window"),
         create<kub::ted::gui::LMPianoEditor>},
    };
    return forms;
}

// The name must match exactly, including case; an unknown name gives null, which the caller has to
// check before opening.
const EditorHostForm *findEditorHostForm(const QString &name)
{
    for (const EditorHostForm &form : editorHostForms())
        if (form.name == name)
            return &form;
    return nullptr;
}

// The form is created without a parent and returned as a plain pointer, so it is the caller's to
// delete.
EditorFormBase *openEditorHostForm(const EditorHostForm &host, const QString &folder)
{
    // The table does not hold the category, so a first form is created just to ask for it. It is
    // deleted before the settings change, and the form to be shown is created after them.
    EditorFormBase *probe = host.create(nullptr);
    const int category = probe->category();
    delete probe;
    prepareFolder(category, folder);

    EditorFormBase *form = host.create(nullptr);
    form->initialize();
    form->endContainerBusy();
    // Without presets the prepared set is in the Work list, so the memory type selector is moved
    // to its second entry and no rows are marked.
    if (!hasPresets(category)) {
        form->findChild<QComboBox *>(QStringLiteral("memTypeComboBox"))->setCurrentIndex(1);
        return form;
    }

    // Rows 1 and 3 selected together, one value changed: both are marked; then row 0 again. A
    // category with fewer Preset areas (Resonator, LMMelody: one) shows its list as it stands.
    auto *list = form->findChild<QTreeWidget *>(QStringLiteral("psTreeWidget"));
    // Row 3 is used below, so four rows are the least that will do.
    if (list->topLevelItemCount() < 4)
        return form;
    form->selectPsFileRow(1);
    // Adds row 3 to the selection made just before, so that the change below is made with both
    // rows selected.
    list->topLevelItem(3)->setSelected(true);
    kub::ted::data::PsDataContainer *container = form->container();
    for (const QString &key : kub::ted::data::PsGetTemplateKeys(category)) {
        const auto &attrib = kub::skpr::sysex::PsGetParameterAttrib(PS::Category(category), container->parameterIdOfKey(key));
        // A parameter whose range holds a single value cannot be changed, so the loop goes on to
        // the first one that can.
        if (attrib.max > attrib.min) {
            const uint value = container->valueByKey(key);
            // Steps up by one and wraps to the minimum at the top, so the value always differs and
            // stays in range: with 0 to 127, 64 becomes 65 and 127 becomes 0.
            container->setValueByKey(value < uint(attrib.max) ? value + 1 : uint(attrib.min), key);
            break;
        }
    }
    form->selectPsFileRow(0);
    return form;
}
