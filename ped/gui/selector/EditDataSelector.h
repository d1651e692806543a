#pragma once

// The modal dialog in which the user picks one numbered data item of the instrument: a memory
// type (Special, Preset, User), for tones a timbre, and a row of the list of that memory type and
// category. Preset names come from the model's lists; user names are read from the instrument one
// after the other while the dialog is open, so it opens at once with placeholder rows.
//
// Callers create it as the child of a temporary parentless widget, prepare it (setCurrentData or
// setCurrentUserArea), run it through EditorFormDialogs::exec and read selection() after OK.

#include <sk/source/comm/AbstractCommand.h>

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

class QRadioButton;

namespace Ui {
class EditDataSelector;
}

namespace kub::skpr::data {
class DataCategory;
}

namespace kub::ped::gui {

class EditDataSelector : public QDialog
{
    Q_OBJECT

public:
    struct Selection {
        int memType = 0; // -1 special, 0 preset, 1 user
        unsigned category = 5;
        int number = 0;
        QString name; // after OK: the chosen row's number label
    };

    static inline const QString kLoadingText = QStringLiteral("<Loading>");
    static inline const QString kEmptyText = QStringLiteral("<Empty>");
    static inline const QString kErrorText = QStringLiteral("<Error>");
    // Failed name reads in a row that are asked again; the next failure shows kErrorText.
    static constexpr int kRetriedFailures = 10;

    explicit EditDataSelector(QWidget *parent = nullptr);
    ~EditDataSelector() override;

    // Presets the dialog from s (its own last selection when null) and builds the list.
    void setCurrentData(Selection *s);
    // Presets the dialog for choosing the user area to store into.
    void setCurrentUserArea(unsigned category, int number);
    void setCurrentLooperData(Selection *s);
    void restrictToUserMemory();
    void enableSpecialTone();
    // Disables the timbres a zone cannot play: 0 none, 1 Drum, 2 and 3 Drum and StackLayer,
    // 4 and above StackLayer.
    void disableTimbresForZone(unsigned zone);
    void disableDrum();
    void disableStackLayer();
    void disableDrumAndStackLayer();
    // Rows whose number label is among these show "!" from the next list build on.
    void setMarkedLabels(const QSet<QString> &labels);
    // -1 special, 1 user, anything else preset.
    QRadioButton *memoryButton(int memType) const;
    Selection selection() const { return selection_; }
    // The user item numbers asked for since the list was last built.
    QSet<int> requestedNumbers() const { return requestedNumbers_; }

    // User items of a category id; Melody's are the Tone user areas that are neither drum nor
    // layer tone.
    static int userCount(unsigned category);
    static int melodyUserCount();
    static int melodyPresetCount();

    // A data item's number label and name (DataNumbersAndNames.cpp). User names and the names of
    // the instrument's current data are read from the instrument while the caller waits.
    static QPair<QString, QString> dataNumberAndName(int category, int memType, int number);
    static QPair<QString, QString> keyboardCurrentDataNumberAndName(int category, unsigned short workArea,
                                                                    int memType, int number);

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onSelectMemory();
    void onSelectTimbre();
    void onPsDataGot(QVariant result);
    void on_ok_clicked();
    void on_cancel_clicked();

private:
    int checkedMemType() const;
    void buildList(const skpr::data::DataCategory *category, int row);
    void requestUserName(unsigned category, int number);
    void stopAskingNames();
    static QStringList presetNames(const skpr::data::DataCategory *category);

    std::unique_ptr<Ui::EditDataSelector> form;
    unsigned currentCategory_ = 5;
    QHash<unsigned, QRadioButton *> timbreButtons_;
    bool closed_ = false;
    // The names asked and not yet done with, of every chain the lists started (a retry and the
    // next name go out together, a list shown again starts anew): dropped when the dialog ends,
    // so that what the choice asks next waits behind none of them.
    QList<QWeakPointer<skpr::comm::AbstractCommand>> nameRequests_;
    Selection selection_;
    QSet<QString> markedLabels_;
    QSet<int> requestedNumbers_;
    int errorCount_ = 0;
};

// The number label and name of a global tone number, as a stage-setting part stores it.
QPair<QString, QString> toneNumberAndName(int toneNumber);

} // namespace kub::ped::gui
