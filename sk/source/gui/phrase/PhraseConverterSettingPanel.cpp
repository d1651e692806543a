/*
 * Keeps the widgets and the shared phrase converter setting in step, in both directions. Widget
 * signals lead to the save slots, which copy their part into the setting and save it; reload()
 * copies the setting into the widgets while its flag makes those slots return. The two measures
 * are kept in order by moving the one that was not edited. The two event lists divide the events
 * between them, sorted by index, and only the blocking side is stored.
 */
#include <sk/source/gui/phrase/PhraseConverterSettingPanel.h>

#include <sk/source/base/CheckedConnect.h>
#include "ui_PhraseConverterSettingPanel.h"

#include <sk/source/etc/settings/Settings.h>

namespace kub::skpr::gui {

namespace {

using Setting = etc::PhraseConverterSetting;

// Returns a reference into the shared settings, so an assignment through it changes what
// saveSettings() writes.
Setting &currentSetting()
{
    return etc::Settings::instance()->phraseConverterSetting;
}

void saveSettings()
{
    etc::Settings::instance()->save();
}

// The combo's index of a stored choice; the first item for a value it does not list.
int comboIndex(const QComboBox *combo, int value)
{
    return value >= 0 && value < combo->count() ? value : 0;
}

// A value out of range becomes the minimum, not the nearest bound: with a range of 1 to 99, a
// stored 120 gives 1, where setValue() alone would give 99.
int spinValue(const QSpinBox *spin, int value)
{
    return value >= spin->minimum() && value <= spin->maximum() ? value : spin->minimum();
}

} // namespace

PhraseConverterSettingPanel::PhraseConverterSettingPanel(QWidget *parent)
    : QWidget(parent), ui(new Ui::PhraseConverterSettingPanel)
{
    ui->setupUi(this);
    // Event names line up in columns; at this size the longest name fits the list's width.
    QFont font(QStringLiteral("MS Gothic"));
    // Where the named font is not installed, the hint asks for a fixed-width substitute, which the
    // columns depend on.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    ui->passingEvents->setFont(font);
    ui->blockingEvents->setFont(font);

    // The combo index is the stored value.
    for (int value = 0; value < Setting::ConvertFromCount; ++value)
        ui->from->addItem(Setting::convertFromText(value));
    for (int value = 0; value < Setting::ConvertToCount; ++value)
        ui->to->addItem(Setting::convertToText(value));
    fillEvents(ui->passingEvents, Setting::allEvents());

    // These connections come after the combos are filled. The first addItem() on an empty combo
    // moves its index from -1 to 0, and a save slot connected by then would overwrite the stored
    // setting.
    kub::checkedConnect(ui->channel, SIGNAL(currentIndexChanged(int)), this, SLOT(saveChannel()));
    kub::checkedConnect(ui->from, SIGNAL(currentIndexChanged(int)), this, SLOT(saveConvertFrom()));
    kub::checkedConnect(ui->from, SIGNAL(currentIndexChanged(int)), this, SLOT(setFromMeasureUiVisibleByCurrentFrom()));
    // editingFinished comes with Enter or loss of focus, not with setValue(), so the fix methods
    // can move the other spin box without setting off its save slot.
    kub::checkedConnect(ui->fromMeasure, SIGNAL(editingFinished()), this, SLOT(saveConvertFrom()));
    kub::checkedConnect(ui->to, SIGNAL(currentIndexChanged(int)), this, SLOT(saveConvertTo()));
    kub::checkedConnect(ui->to, SIGNAL(currentIndexChanged(int)), this, SLOT(setToMeasureUiVisibleByCurrentTo()));
    kub::checkedConnect(ui->toMeasure, SIGNAL(editingFinished()), this, SLOT(saveConvertTo()));
    kub::checkedConnect(ui->addBlocking, SIGNAL(clicked()), this, SLOT(moveToBlockingEvent()));
    kub::checkedConnect(ui->removeBlocking, SIGNAL(clicked()), this, SLOT(moveToPassingEvent()));
    kub::checkedConnect(this, SIGNAL(eventFilterSettingChanged()), this, SLOT(saveBlockingEvents()));

    // No index signal has reached the visibility slots yet, so the first state is set by direct
    // calls.
    setFromMeasureUiVisibleByCurrentFrom();
    setToMeasureUiVisibleByCurrentTo();
}

PhraseConverterSettingPanel::~PhraseConverterSettingPanel()
{
    delete ui;
}

void PhraseConverterSettingPanel::reload()
{
    // Only the save slots test this flag; the visibility slots still run when an index changes
    // below.
    reloading = true;
    const Setting &setting = currentSetting();
    ui->channel->setCurrentIndex(comboIndex(ui->channel, setting.channel));
    ui->from->setCurrentIndex(comboIndex(ui->from, setting.convertFrom));
    ui->fromMeasure->setValue(spinValue(ui->fromMeasure, setting.fromMeasure));
    ui->to->setCurrentIndex(comboIndex(ui->to, setting.convertTo));
    ui->toMeasure->setValue(spinValue(ui->toMeasure, setting.toMeasure));
    fillEvents(ui->blockingEvents, setting.blockingEvents);
    // The complement of the blocking set, so that each known event stands in exactly one of the
    // two lists.
    fillEvents(ui->passingEvents, Setting::allEvents() - setting.blockingEvents);
    reloading = false;
}

void PhraseConverterSettingPanel::saveChannel()
{
    if (reloading)
        return;
    currentSetting().channel = ui->channel->currentIndex();
    saveSettings();
}

void PhraseConverterSettingPanel::saveConvertFrom()
{
    if (reloading)
        return;
    Setting &setting = currentSetting();
    // Runs before anything is stored, so that a moved end measure is saved together with the new
    // start.
    if (fixFromToMeasureValueByFrom())
        setting.toMeasure = ui->toMeasure->value();
    setting.convertFrom = ui->from->currentIndex();
    setting.fromMeasure = ui->fromMeasure->value();
    saveSettings();
}

void PhraseConverterSettingPanel::saveConvertTo()
{
    if (reloading)
        return;
    Setting &setting = currentSetting();
    if (fixFromToMeasureValueByTo())
        setting.fromMeasure = ui->fromMeasure->value();
    setting.convertTo = ui->to->currentIndex();
    setting.toMeasure = ui->toMeasure->value();
    saveSettings();
}

void PhraseConverterSettingPanel::saveBlockingEvents()
{
    if (reloading)
        return;
    // Built anew from the list, so a stored index that insertEvents() did not list drops out of
    // the setting with this save.
    QSet<int> blocking;
    for (int row = 0; row < ui->blockingEvents->count(); ++row)
        blocking.insert(ui->blockingEvents->item(row)->data(eventIndexRole).toInt());
    currentSetting().blockingEvents = blocking;
    saveSettings();
}

void PhraseConverterSettingPanel::moveToBlockingEvent()
{
    moveSelectedEvents(ui->passingEvents, ui->blockingEvents);
}

void PhraseConverterSettingPanel::moveToPassingEvent()
{
    moveSelectedEvents(ui->blockingEvents, ui->passingEvents);
}

void PhraseConverterSettingPanel::setFromMeasureUiVisibleByCurrentFrom()
{
    ui->fromMeasure->setVisible(ui->from->currentIndex() == Setting::ConvertFrom::SelectedMeasure);
}

void PhraseConverterSettingPanel::setToMeasureUiVisibleByCurrentTo()
{
    ui->toMeasure->setVisible(ui->to->currentIndex() == Setting::ConvertTo::SelectedMeasure);
}

// The start wins: with from at 9 and to at 5, to becomes 9. True tells the caller that the other
// measure changed and must be stored too. The values are compared whatever the combos are set to,
// even while a spin box is hidden.
bool PhraseConverterSettingPanel::fixFromToMeasureValueByFrom()
{
    if (ui->toMeasure->value() >= ui->fromMeasure->value())
        return false;
    ui->toMeasure->setValue(ui->fromMeasure->value());
    return true;
}

// The end wins: with from at 9 and to at 5, from becomes 5.
bool PhraseConverterSettingPanel::fixFromToMeasureValueByTo()
{
    if (ui->toMeasure->value() >= ui->fromMeasure->value())
        return false;
    ui->fromMeasure->setValue(ui->toMeasure->value());
    return true;
}

void PhraseConverterSettingPanel::fillEvents(QListWidget *list, const QSet<int> &events)
{
    list->clear();
    // A QSet has no dependable order; insertEvents() sorts while it inserts.
    insertEvents(list, QList<int>(events.cbegin(), events.cend()));
}

void PhraseConverterSettingPanel::insertEvents(QListWidget *list, const QList<int> &events)
{
    for (const int index : events) {
        // Indexes outside the events (a stored key that names none) are not listed.
        if (!Setting::allEvents().contains(index))
            continue;
        // The scan relies on the list being in ascending order already. With items 2, 5 and 9,
        // index 7 stops at row 2 and goes in before 9, while index 5 stops at row 1 and is skipped
        // as a duplicate.
        int row = 0;
        while (row < list->count() && list->item(row)->data(eventIndexRole).toInt() < index)
            ++row;
        if (row < list->count() && list->item(row)->data(eventIndexRole).toInt() == index)
            continue;
        auto *item = new QListWidgetItem(Setting::eventDisplayName(index));
        item->setData(eventIndexRole, index);
        list->insertItem(row, item);
    }
}

void PhraseConverterSettingPanel::moveSelectedEvents(QListWidget *from, QListWidget *to)
{
    const QList<QListWidgetItem *> selected = from->selectedItems();
    // The indexes are copied out first, because the items that hold them are deleted below.
    QList<int> events;
    for (const QListWidgetItem *item : selected)
        events.append(item->data(eventIndexRole).toInt());
    insertEvents(to, events);
    // Deleting a QListWidgetItem also takes it out of its list. This has to come before the
    // signal: saveBlockingEvents() reads the blocking list, which is the source when events move
    // back to passing.
    qDeleteAll(selected);
    emit eventFilterSettingChanged();
}

} // namespace kub::skpr::gui

#include "moc_PhraseConverterSettingPanel.cpp"
