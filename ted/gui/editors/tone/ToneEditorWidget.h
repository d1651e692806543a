#pragma once

// The Tone category's editor page: the tone's name, its key-on and key-off timbres, pronounce
// settings, extension table and acoustic simulator, the buttons of its eight envelope windows,
// and the sub-page with the other sound parameters. While "Send Data to Work Data" is on, every
// Tone value the container sends is sent once more to the instrument's Work memory; every full
// reload assigns the tone to the chosen part of the Work stage setting so that the part plays it.

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class ToneEditorWidget;
}

namespace kub::ted::gui {

class DataNameLineEdit;
class PsLookupComboBox;
class EnvelopeEditorWidget;

class ToneEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit ToneEditorWidget(QWidget *parent = nullptr);
    ~ToneEditorWidget() override;

    void setupEditor() override;
    void reloadAllParts() override;
    void setPsDataContainerAndReload(data::PsDataContainer *container) override;
    void reloadLists() override;
    int category() const override;
    // A timbre type's change writes the timbre number with it, as one undo entry of both.
    QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
    bool setPsDataValueFromParts(QWidget *partWidget, const QString &value) override;

    DataNameLineEdit *nameWidget() const;

    // The all-memory number of an area of the container's memory type; what a stage-setting part
    // stores as its tone.
    static int allMemoryNumber(const data::PsDataContainer *container);
    // After a full reload the tone counts as changed: "1" in TONE_TONE_CHANGED, stored, not sent.
    static void markToneChanged(data::PsDataContainer *container);

signals:
    void dspLineSelectChanged(bool on);
    void parameterChanged(uint psId, QString value);

public slots:
    virtual void reloadKeyOnTimbreNumberWidget(QString typeText);
    virtual void reloadKeyOffTimbreNumberWidget(QString typeText);

private slots:
    void saveSyncPart(int index);
    int loadSyncPart();
    void onPsDataChanged(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                         uint index);
    void on_kffEnvButton_clicked();
    void on_tvfEnvButton_clicked();
    void on_tvaEnvButton_clicked();
    void on_pitchEnvButton_clicked();
    void on_keyOffKffEnvButton_clicked();
    void on_keyOffTvfEnvButton_clicked();
    void on_keyOffTvaEnvButton_clicked();
    void on_keyOffPitchEnvButton_clicked();
    void syncDataToWork(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                        uint index);
    // Qt 6 reports a type box's change by index only; these hand its text on.
    void keyOnTimbreTypeChanged(int index);
    void keyOffTimbreTypeChanged(int index);

private:
    void openWindow(EnvelopeEditorWidget *window, QWidget *button);
    void reloadTimbreNumberWidget(uint numberPsId, PsLookupComboBox *box, const QString &typeText);
    // The number box of a timbre type box; null for any other part.
    PsLookupComboBox *timbreNumberBoxOf(const QWidget *typeBox) const;
    QList<EnvelopeEditorWidget *> windows() const;

    Ui::ToneEditorWidget *ui;
    EnvelopeEditorWidget *kffWindow;
    EnvelopeEditorWidget *tvaWindow;
    EnvelopeEditorWidget *tvfWindow;
    EnvelopeEditorWidget *pitchWindow;
    EnvelopeEditorWidget *keyOffKffWindow;
    EnvelopeEditorWidget *keyOffTvaWindow;
    EnvelopeEditorWidget *keyOffTvfWindow;
    EnvelopeEditorWidget *keyOffPitchWindow;
    bool syncPartEnabled = false;
};

} // namespace kub::ted::gui
