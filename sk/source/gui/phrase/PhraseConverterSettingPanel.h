#pragma once

// The phrase converter's settings below the page's lists: the channel, the range of the song
// and the events left out. Every change is written to the settings file at once; a reload shows
// the stored setting and writes nothing.

#include <QSet>
#include <QWidget>

class QListWidget;

namespace Ui {
class PhraseConverterSettingPanel;
}

namespace kub::skpr::gui {

class PhraseConverterSettingPanel : public QWidget
{
    Q_OBJECT

public:
    // The event index that each item of the two event lists holds.
    static constexpr int eventIndexRole = 42;

    explicit PhraseConverterSettingPanel(QWidget *parent = nullptr);
    ~PhraseConverterSettingPanel() override;

public slots:
    void reload();

signals:
    void eventFilterSettingChanged();

private slots:
    void saveChannel();
    void saveConvertFrom();
    void saveConvertTo();
    void saveBlockingEvents();
    void moveToBlockingEvent();
    void moveToPassingEvent();
    void setFromMeasureUiVisibleByCurrentFrom();
    void setToMeasureUiVisibleByCurrentTo();
    bool fixFromToMeasureValueByFrom();
    bool fixFromToMeasureValueByTo();

private:
    static void fillEvents(QListWidget *list, const QSet<int> &events);
    // Adds each index to the list at its place in ascending order, once.
    static void insertEvents(QListWidget *list, const QList<int> &events);
    // Moves the selected items of one list into the other.
    void moveSelectedEvents(QListWidget *from, QListWidget *to);

    Ui::PhraseConverterSettingPanel *ui;
    bool reloading = false;
};

} // namespace kub::skpr::gui
