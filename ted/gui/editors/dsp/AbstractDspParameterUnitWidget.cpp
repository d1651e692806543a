/*
 * Drives the three alternative controls of one DSP parameter element. setupEditor binds them all
 * once; setParameter then shows the one that suits the current algorithm's row, and reloadWidget
 * loads values into that one alone. The parameter ids, the category and the algorithm all come
 * from the page, so the page must outlive the calls made here. Long values are stored as words but
 * shown less the row's centre, and setParameter and reloadWidget must convert them in the same
 * way.
 */
#include <ted/gui/editors/dsp/AbstractDspParameterUnitWidget.h>

#include <ted/gui/editors/dsp/DspAlgorithm.h>
#include <ted/gui/editors/dsp/DspEditorWidget.h>
#include <ted/gui/editors/dsp/DspParameterType.h>
#include "ui_AbstractDspParameterUnitWidget.h"

#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace kub::ted::gui {

namespace {

// Long values are 20-bit words.
constexpr quint32 kWordMask = (1u << 20) - 1;

} // namespace

// The holder only becomes the parent widget; ids and algorithm still come from the page.
AbstractDspParameterUnitWidget::AbstractDspParameterUnitWidget(int index, DspEditorWidget *page, QWidget *holder)
    : EditorWidgetBase(holder ? holder : page), ui(new Ui::AbstractDspParameterUnitWidget), index_(index), page_(page)
{
    ui->setupUi(this);
}

AbstractDspParameterUnitWidget::~AbstractDspParameterUnitWidget()
{
    // The generated Ui object is no widget, so Qt's parent ownership does not free it; the
    // controls themselves go with this widget.
    delete ui;
}

int AbstractDspParameterUnitWidget::category() const
{
    return page_->category();
}

EditorPartsMixin *AbstractDspParameterUnitWidget::dialPart() const
{
    return ui->fader;
}

EditorPartsMixin *AbstractDspParameterUnitWidget::itemBoxPart() const
{
    return ui->comboBox;
}

EditorPartsMixin *AbstractDspParameterUnitWidget::longFaderPart() const
{
    return ui->simpleFader;
}

void AbstractDspParameterUnitWidget::setupEditor()
{
    // The item box and the dial are bound to the same element, and the long fader to the same
    // index of the other array. What tells them apart later is the parameter id and which of them
    // is visible.
    registerParts(ui->comboBox, page_->parameter7PsId(), {}, index_);
    registerParts(ui->fader, page_->parameter7PsId(), {}, index_);
    registerParts(ui->simpleFader, page_->parameter16PsId(), {}, index_);
    ui->simpleFader->setDisplayBase(SimpleFader::Hexadecimal);
    // Room for a whole word ("FFFFF") in the fader's text field.
    if (auto *text = ui->simpleFader->findChild<QLineEdit *>())
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("FFFFF")) + 12);
    // Only the dial's base stays visible until setParameter is called with a row.
    ui->comboBase->hide();
    ui->simpleFaderBase->hide();
}

void AbstractDspParameterUnitWidget::reloadLists()
{
    if (psDataContainer())
        data::PsItemStringTable::instance().updateDelegate(category(), int(page_->parameter7PsId()), psDataContainer(),
                                                           {}, uint(index_));
}

void AbstractDspParameterUnitWidget::setParameter(const data::DspParameterDefinition *row, bool toDefault)
{
    if (!row) {
        ui->comboBase->hide();
        ui->faderBase->hide();
        ui->simpleFaderBase->hide();
        ui->name->hide();
        return;
    }
    ui->name->setText(row->key);
    ui->name->show();
    setEnabled(true);
    // The unit's minimum was taken when it showed only its dial; an item box or a long fader needs
    // more, and the page's grid must not squeeze it below that.
    const auto keepRoom = qScopeGuard([this] { setMinimumSize(minimumSize().expandedTo(minimumSizeHint())); });

    // Ranges and items change silently; only the row's default is written, and only when asked.
    if (row->type && row->type->hasItems()) {
        // The visibility set here also decides which control reloadWidget loads.
        ui->comboBase->show();
        ui->faderBase->hide();
        ui->simpleFaderBase->hide();
        auto &table = data::PsItemStringTable::instance();
        const int psId = int(page_->parameter7PsId());
        // The item table must be pointed at this element before items() is asked, since the items
        // depend on the element.
        table.updateDelegate(category(), psId, psDataContainer(), {}, uint(index_));
        {
            // The blocker ends with this block, before setValue, so that a requested default still
            // goes out as a change.
            const QSignalBlocker quiet(ui->comboBox);
            ui->comboBox->setItemList(table.items(category(), psId));
        }
        // The box counts its items from 0, so the default's stored value is first turned into an
        // item index and then taken relative to the row's minimum.
        if (toDefault)
            ui->comboBox->setValue(QVariant(row->type->indexOfValue(row->defaultValue) - row->min));
    } else if (row->isLong) {
        ui->faderBase->hide();
        ui->comboBase->hide();
        ui->simpleFaderBase->show();
        {
            const QSignalBlocker quiet(ui->simpleFader);
            // As one pair, so that a minimum above the previous maximum takes effect too.
            ui->simpleFader->setRange(quint64(row->min), quint64(row->max));
            ui->simpleFader->setDefaultValue(quint64(row->defaultValue));
            ui->simpleFader->setOffset(row->center);
            ui->simpleFader->updateDragStep();
        }
        // The default is a word, the fader's value a position: a default of 917504 with centre
        // 524288 sets 393216. The mask keeps a negative difference within 20 bits.
        if (toDefault)
            ui->simpleFader->setValue(QVariant(uint(quint32(row->defaultValue - row->center) & kWordMask)));
    } else {
        ui->faderBase->show();
        ui->comboBase->hide();
        ui->simpleFaderBase->hide();
        {
            const QSignalBlocker quiet(ui->fader);
            ui->fader->setRange(row->min, row->max);
            ui->fader->setDefaultValue(row->defaultValue);
            ui->fader->setCenterValue(row->center);
            ui->fader->updateDragStep();
        }
        if (toDefault)
            ui->fader->setValue(QVariant(row->type ? row->type->indexOfValue(row->defaultValue) : row->defaultValue));
    }
}

const data::DspParameterDefinition *AbstractDspParameterUnitWidget::currentRow(EditorPartsMixin *part) const
{
    const data::DspAlgorithm *algorithm = page_->currentAlgorithm();
    if (!algorithm)
        return nullptr;
    // Only the long fader is bound to the 16-bit parameter array, so the part's id tells which
    // list of rows its index refers to.
    const bool isLong = partPsId(part->widget()) == page_->parameter16PsId();
    const QList<data::DspParameterDefinition> &rows = isLong ? algorithm->parameters16 : algorithm->parameters7;
    const qsizetype i = qsizetype(partPsIndex(part->widget()));
    // The two lists differ in length, so a hidden control's index may lie past the end; such a
    // part has no row.
    return i < rows.size() ? &rows.at(i) : nullptr;
}

QString AbstractDspParameterUnitWidget::defaultValue(EditorPartsMixin *part)
{
    data::PsDataContainer *container = psDataContainer();
    if (!container)
        return QString();
    const data::DspParameterDefinition *row = currentRow(part);
    // Without a row the item text of value 0 is returned.
    const uint value = row ? uint(row->defaultValue) : 0;
    return container->itemString(category(), partPsId(part->widget()), value, {}, partPsIndex(part->widget()));
}

void AbstractDspParameterUnitWidget::reloadWidget(EditorPartsMixin *part)
{
    // Visibility is asked relative to this unit, so the chosen control is loaded even while the
    // page itself is not on screen.
    if (!part->widget()->isVisibleTo(this))
        return;
    // What a reload shows is never written back, whoever asks for it.
    const data::PsDataContainer::BusyScope busy(psDataContainer());
    if (part != ui->simpleFader) {
        EditorWidgetBase::reloadWidget(part);
        return;
    }
    // The set holds the word, the fader its position: the word less the row's centre.
    const data::DspParameterDefinition *row = currentRow(part);
    const quint32 word = partValueOrDefault(part).toUInt();
    const quint32 center = row ? quint32(row->center) : 0;
    // Unsigned subtraction and the mask wrap around at 20 bits: with centre 524288, word 917504
    // shows as 393216 and word 0 as 524288.
    ui->simpleFader->setValue(QVariant(uint((word - center) & kWordMask)));
}

} // namespace kub::ted::gui

#include "moc_AbstractDspParameterUnitWidget.cpp"
