/*
 * Lets the user pick one item of a category from preset, user or special memory and keeps the
 * choice in selection_. Preset names are listed at once, while user rows start with a loading text
 * and are filled by a chain: buildList asks for number 0, and each answer handled in onPsDataGot
 * writes its row and asks for the next. The set of requested numbers keeps that chain from
 * forking, and closed_ ends it. The radio buttons hold the memory type, so they must be set before
 * buildList runs.
 */
#include <ped/gui/selector/EditDataSelector.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/CommandResults.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/DataCategories.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsCatalog.h>
#include "ui_EditDataSelector.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMutex>
#include <QRadioButton>
#include <QScreen>

namespace kub::ped::gui {

namespace PS = skpr::sysex::PS;
using skpr::data::DataCategory;

namespace {

QFont listFont()
{
    // The type-writer hint asks for a fixed-pitch substitute where the named font is not
    // installed.
    QFont font(QStringLiteral("MS Gothic"));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}

} // namespace

EditDataSelector::EditDataSelector(QWidget *parent)
    : QDialog(parent), form(std::make_unique<Ui::EditDataSelector>())
{
    form->setupUi(this);
    form->preset->setChecked(true);
    form->special->hide();
    for (QRadioButton *memory : {form->special, form->preset, form->user})
        kub::checkedConnect(memory, SIGNAL(clicked()), this, SLOT(onSelectMemory()));

    // The Melody radio stands for every category whose items are melody tones.
    const struct {
        QRadioButton *radio;
        unsigned category;
        QList<unsigned> keys;
    } timbres[] = {
        {form->stackLayer, PS::LayerTone, {PS::LayerTone}},
        {form->pcm, PS::Melody, {PS::LMPiano, PS::Piano, PS::LMMelody, PS::Melody, PS::Tone}},
        {form->pcmDrum, PS::Drum, {PS::Drum}},
    };
    for (const auto &timbre : timbres) {
        // onSelectTimbre reads this property back, so a click on Melody selects PS::Melody even
        // when the list was opened for one of the other categories mapped to that button.
        timbre.radio->setProperty("category", timbre.category);
        for (const unsigned key : timbre.keys)
            timbreButtons_.insert(key, timbre.radio);
        kub::checkedConnect(timbre.radio, SIGNAL(clicked()), this, SLOT(onSelectTimbre()));
    }

    QHeaderView *header = form->dataList->header();
    header->setSectionResizeMode(QHeaderView::Fixed);
    // The style's minimum would widen the mark column.
    header->setMinimumSectionSize(qMin(header->minimumSectionSize(), 20));
    header->resizeSection(0, 20);
    header->resizeSection(1, 9 * QFontMetrics(header->font()).horizontalAdvance(QLatin1Char('M')) + 10);

    setWindowTitle(tr("Performance Data Selector"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    qDebug() << "EditDataSelector window flags" << windowFlags();
}

EditDataSelector::~EditDataSelector() = default;

// The Tone area's count includes drum and layer tones, so the melody tones are what remains after
// taking those off.
int EditDataSelector::melodyUserCount()
{
    return skpr::sysex::PsGetCategoryInfo(PS::Tone).user.count - skpr::sysex::PsGetCategoryInfo(PS::Drum).user.count -
           skpr::sysex::PsGetCategoryInfo(PS::LayerTone).user.count;
}

int EditDataSelector::melodyPresetCount()
{
    return skpr::sysex::PsGetCategoryInfo(PS::Tone).preset.count -
           skpr::sysex::PsGetCategoryInfo(PS::Drum).preset.count -
           skpr::sysex::PsGetCategoryInfo(PS::LayerTone).preset.count;
}

int EditDataSelector::userCount(unsigned category)
{
    if (category == PS::Melody)
        return melodyUserCount();
    return int(skpr::sysex::PsGetCategoryInfo(PS::Category(category)).user.count);
}

// The special memory is -1, as in memoryButton, which maps the other way; the two must agree.
int EditDataSelector::checkedMemType() const
{
    if (form->special->isChecked())
        return -1;
    return form->user->isChecked() ? PS::User : PS::Preset;
}

QRadioButton *EditDataSelector::memoryButton(int memType) const
{
    switch (memType) {
    case -1: return form->special;
    case PS::User: return form->user;
    default: return form->preset;
    }
}

QStringList EditDataSelector::presetNames(const DataCategory *category)
{
    static QMutex mutex;
    static QHash<QPair<QString, QString>, QStringList> cache;
    // The same category has other presets on another model, so the model number is part of the
    // key.
    const QPair<QString, QString> key(category->displayName(), skpr::data::currentKeyboardInfo->modelNumber());
    QMutexLocker lock(&mutex);
    auto cached = cache.constFind(key);
    if (cached == cache.constEnd())
        cached = cache.insert(key, skpr::data::currentKeyboardInfo->presetNameList(category));
    // The list is copied out while the mutex is still held, so a later insert cannot disturb the
    // caller's copy.
    return *cached;
}

// Rebuilds the rows for currentCategory_ and the checked memory, then selects the given row,
// clamped to the last one: row 120 of a 100-row list selects row 99.
void EditDataSelector::buildList(const DataCategory *category, int row)
{
    form->dataList->clear();
    // Without this, numbers asked for the previous list would count as asked and the new list's
    // chain would not start.
    requestedNumbers_.clear();
    // A category without a data category (callers pass none) lists nothing.
    const int categoryId = category ? category->categoryId() : int(currentCategory_);
    const int memType = checkedMemType();
    QStringList names;
    if (category && memType == -1) {
        if (categoryId == PS::Dsp)
            names << QStringLiteral("Tone-DSP");
    } else if (category && memType == PS::Preset) {
        names = presetNames(category);
    } else if (category) {
        for (int i = userCount(categoryId); i > 0; --i)
            names << kLoadingText;
        // Must come before the request, which is refused while closed_ is set. The answer is
        // delivered through a queued connection, so the rows added below exist by the time it is
        // handled.
        closed_ = false;
        errorCount_ = 0;
        requestUserName(categoryId, 0);
    }

    const QFont font = listFont();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QString label = skpr::data::currentKeyboardInfo->dataNumberText(categoryId, memType, i);
        auto *item = new QTreeWidgetItem({markedLabels_.contains(label) ? QStringLiteral("!") : QString(), label,
                                          names.at(i)});
        for (int column = 0; column < 3; ++column)
            item->setFont(column, font);
        rows << item;
    }
    form->dataList->addTopLevelItems(rows);
    if (!rows.isEmpty())
        form->dataList->setCurrentItem(rows.at(qMin(row, int(rows.size()) - 1)));
}

// Asks for one user name, at most once per number until onPsDataGot releases it for a retry. A
// number past the category's last item ends the chain here, so callers can pass number + 1
// unchecked.
void EditDataSelector::requestUserName(unsigned category, int number)
{
    if (number < 0 || requestedNumbers_.contains(number) || number >= userCount(category) || closed_)
        return;
    const DataCategory *dataCategory = DataCategory::fromCategoryId(int(category), 0);
    if (!dataCategory)
        return;
    requestedNumbers_.insert(number);
    // A request is gone once its answer is delivered and the queue let go of it.
    nameRequests_.removeIf([](const QWeakPointer<skpr::comm::AbstractCommand> &request) { return request.isNull(); });
    // The request carries the area's global number, which onPsDataGot turns back into a row number
    // for tones. Only a weak reference is kept, enough for stopAskingNames to cancel what is still
    // pending.
    nameRequests_ << skpr::comm::KeyboardCommunicator::instance()->requestAreaData(
        dataCategory->areaCategoryId(), dataCategory->globalNumber(number), PS::User, this,
        SLOT(onPsDataGot(QVariant)), ted::comm::KeyboardCommunicatorTed::kParameterQueue, Qt::QueuedConnection);
}

void EditDataSelector::onPsDataGot(QVariant result)
{
    // A late answer must not overwrite a row of the preset or special list, which use the same row
    // numbers.
    if (form->preset->isChecked() || form->special->isChecked() || closed_)
        return;
    const auto area = result.value<skpr::comm::AreaData>();
    unsigned category = unsigned(area.category);
    int number = area.number;
    // Tones of all kinds answer with the shared Tone category and a global number; the list needs
    // the kind and the number within it.
    if (area.category == PS::Tone) {
        if (const DataCategory *tone = DataCategory::fromCategoryId(PS::Tone, area.number)) {
            category = unsigned(tone->categoryId());
            number = tone->localNumber(area.number);
        }
    }
    // An answer for the category the list showed before: the new list's chain is already asked.
    if (category != currentCategory_) {
        requestUserName(currentCategory_, 0);
        return;
    }
    // Null when the list has no such row, hence the checks before each setText.
    QTreeWidgetItem *row = form->dataList->topLevelItem(number);
    if (area.errorCode != skpr::comm::CommandErrorCode::None) {
        // errorCount_ runs across rows and only a success resets it. Once the limit is reached,
        // each further failing row gets the error text at once instead of being retried, so a
        // silent instrument does not hold the chain up for long.
        if (errorCount_ >= kRetriedFailures) {
            if (row)
                row->setText(2, kErrorText);
        } else {
            ++errorCount_;
            // The number has to leave the set first, or the repeated request would be refused as a
            // duplicate.
            requestedNumbers_.remove(number);
            requestUserName(category, number);
        }
    } else {
        if (row)
            row->setText(2, area.exists ? area.name : kEmptyText);
        errorCount_ = 0;
    }
    // Also reached after a retry: if number 5 fails, 5 is asked again and 6 as well. When the
    // second answer for 5 arrives, 6 is already in the set, so the chain stays single.
    requestUserName(currentCategory_, number + 1);
}

void EditDataSelector::setCurrentData(Selection *s)
{
    // Null reopens the dialog on its own last selection.
    if (!s)
        s = &selection_;
    if (isHidden())
        closed_ = false;
    currentCategory_ = s->category;
    // setChecked does not emit clicked(), so onSelectMemory stays quiet and the list is built just
    // once, below.
    memoryButton(s->memType)->setChecked(true);
    if (QRadioButton *timbre = timbreButtons_.value(currentCategory_)) {
        form->timbreGroupBox->show();
        timbre->setChecked(true);
    } else {
        form->timbreGroupBox->hide();
    }
    const DataCategory *category = DataCategory::fromCategoryId(int(currentCategory_), 0);
    if (qobject_cast<const skpr::data::ToneDataCategory *>(category))
        setWindowTitle(tr("Tone Data Selector"));
    else if (category)
        setWindowTitle(category->displayName() + tr(" Data Selector"));
    else
        setWindowTitle(skpr::sysex::PsGetCategoryInfo(PS::Category(currentCategory_)).name + tr(" Data Selector"));
    buildList(category, 0);
    // A number outside the list leaves no current row, and OK then does nothing until the user
    // picks one. This is unlike buildList's own clamping.
    if (QTreeWidgetItem *row = form->dataList->topLevelItem(s->number))
        form->dataList->setCurrentItem(row);
    else
        form->dataList->setCurrentIndex(QModelIndex());
}

// Prepares the dialog for choosing a user area of one fixed category: both radio groups and the
// mark column are hidden, and user memory is checked before the list is built.
void EditDataSelector::setCurrentUserArea(unsigned category, int number)
{
    form->memTypeGroupBox->hide();
    form->timbreGroupBox->hide();
    form->user->setChecked(true);
    currentCategory_ = category;
    form->dataList->setColumnHidden(0, true);
    const DataCategory *dataCategory = DataCategory::fromCategoryId(int(category), 0);
    if (qobject_cast<const skpr::data::ToneDataCategory *>(dataCategory))
        setWindowTitle(tr("Select User Tone Area"));
    else
        setWindowTitle(tr("Select User ") +
                       (dataCategory ? dataCategory->displayName()
                                     : skpr::sysex::PsGetCategoryInfo(PS::Category(category)).name) +
                       tr(" Area"));
    buildList(dataCategory, number);
}

void EditDataSelector::setCurrentLooperData(Selection *s)
{
    // Has to run first, since it sets its own title and may show the timbre group again.
    setCurrentData(s);
    setWindowTitle(tr("Looper Data Selector"));
    form->memTypeGroupBox->hide();
    form->timbreGroupBox->hide();
}

void EditDataSelector::restrictToUserMemory()
{
    // Only the radio changes here; the rows stay as they are, and a later setCurrentData checks
    // the memory of its own selection.
    form->memTypeGroupBox->hide();
    form->user->setChecked(true);
}

void EditDataSelector::enableSpecialTone()
{
    form->special->setText(tr("Tone"));
    form->special->show();
}

// Zone 0 may use every timbre, zone 1 all but drums, zones 2 and 3 melody tones only, and other
// zones all but layer tones. Calls add up, as none of them enables a button again.
void EditDataSelector::disableTimbresForZone(unsigned zone)
{
    switch (zone) {
    case 0: break;
    case 1: disableDrum(); break;
    case 2:
    case 3: disableDrumAndStackLayer(); break;
    default: disableStackLayer(); break;
    }
}

void EditDataSelector::disableDrum()
{
    form->pcmDrum->setEnabled(false);
}

void EditDataSelector::disableStackLayer()
{
    form->stackLayer->setEnabled(false);
}

void EditDataSelector::disableDrumAndStackLayer()
{
    disableDrum();
    disableStackLayer();
}

void EditDataSelector::setMarkedLabels(const QSet<QString> &labels)
{
    // The marks are read while rows are created, so set them before the list is built; existing
    // rows do not change.
    markedLabels_ = labels;
}

void EditDataSelector::onSelectMemory()
{
    buildList(DataCategory::fromCategoryId(int(currentCategory_), 0), 0);
}

void EditDataSelector::onSelectTimbre()
{
    // Relies on sender(), so it must be invoked by a timbre radio's signal and not called
    // directly.
    currentCategory_ = sender()->property("category").toUInt();
    buildList(DataCategory::fromCategoryId(int(currentCategory_), 0), 0);
}

void EditDataSelector::on_ok_clicked()
{
    const QModelIndex current = form->dataList->currentIndex();
    if (!current.isValid())
        return;
    const int row = form->dataList->indexOfTopLevelItem(form->dataList->currentItem());
    // Stored before accept(), so the selection is complete when the dialog reports its result. The
    // row index is the item's number within its category, and column 1 is its number label.
    selection_ = {checkedMemType(), currentCategory_, row, form->dataList->currentItem()->text(1)};
    accept();
}

void EditDataSelector::on_cancel_clicked()
{
    reject();
}

// However the dialog ends (OK, Cancel, Escape, its window closed), no name is asked any more.
void EditDataSelector::done(int result)
{
    stopAskingNames();
    QDialog::done(result);
}

void EditDataSelector::closeEvent(QCloseEvent *event)
{
    stopAskingNames();
    QDialog::closeEvent(event);
}

void EditDataSelector::stopAskingNames()
{
    // Set before cancelling, so an answer already on its way is dropped by onPsDataGot and asks
    // for nothing more. The list is emptied by the exchange, which makes a second call harmless
    // when both closeEvent and done get here.
    closed_ = true;
    for (const QWeakPointer<skpr::comm::AbstractCommand> &request : std::exchange(nameRequests_, {})) {
        if (const skpr::comm::CommandPtr asked = request.toStrongRef())
            asked->cancel();
    }
}

void EditDataSelector::showEvent(QShowEvent *event)
{
    // Set into another widget (the editor host does), it stays where its layout puts it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (isWindow() && screen) {
        // move() places a window by its frame, so the frame including the title bar is what gets
        // centred.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace kub::ped::gui

#include "moc_EditDataSelector.cpp"
