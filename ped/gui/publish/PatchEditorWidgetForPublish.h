#pragma once

#include <ted/gui/editors/patch/PatchEditorWidget.h>

namespace kub::ted::gui {

// The Stage Setting page of the parameter edit mode, the one copy of the stage setting the
// instrument plays that the tab marks and keeps. Every reload marks the stage setting as
// edited (unsent); the keys of the tones embedded in a stage setting are named so that the tab
// keeps them out of stage-setting images it applies; a part's tone number lists exactly the
// instrument's tone areas.
class PatchEditorWidgetForPublish : public PatchEditorWidget
{
    Q_OBJECT

public:
    explicit PatchEditorWidgetForPublish(QWidget *parent = nullptr);

    // A key of a tone, drum or layer-tone item embedded in the stage setting, with or without
    // block numbers in front.
    static bool isEmbeddedTimbreKey(const QString &key);

    void reloadAllParts() override;
    // Stage-setting data that the user wrote on another tab (a Mixer part, the System Setting
    // tab's master volume, a zone's tone chosen on a tone tab) is an edit of this stage setting:
    // taken over announced, so the tab marks it and keeps it with its own edits. What a read or
    // an image brought there is only shown.
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;
    QSet<QString> psDataKeys() const override;
    void reloadLists() override;
};

} // namespace kub::ted::gui
