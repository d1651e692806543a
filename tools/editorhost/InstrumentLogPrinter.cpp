/*
 * Polls the simulated instrument's log on a timer and writes the incoming entries not yet handled
 * to standard output. Each message is tried as a parameter write, then as a request, and otherwise
 * appears as bare hex bytes. The count of log entries already seen links one poll to the next, so
 * the log must only grow at its end.
 */
#include <tools/editorhost/InstrumentLogPrinter.h>

#include <sk/source/base/CheckedConnect.h>

#include <simulator/SimulatedInstrument.h>
#include <sk/source/midi/sysex/IPRDecoder.h>
#include <sk/source/midi/sysex/IPSDecoder.h>
#include <sk/source/midi/sysex/MsgError.h>
#include <sk/source/ps/PsCatalog.h>

using namespace kub::skpr::sysex;

namespace {

constexpr int kPollMs = 20;

QString describeArea(const ParameterHeader &h)
{
    // Blocks 1 and 2 read as [1:2]; a header without blocks gives [].
    QStringList blocks;
    for (const quint16 b : h.blocks)
        blocks << QString::number(b);
    return QStringLiteral("%1<%2> %3 %4 [%5] index %6")
        .arg(PsGetCategoryInfo(PS::Category(h.area.category)).name, PsGetMemTypeName(PS::MemType(h.area.memType)))
        .arg(h.area.number)
        .arg(PsGetParameterName(PS::Category(h.area.category), h.parameterId), blocks.join(u':'))
        .arg(h.index);
}

// What a person reads in a message: a parameter write with its values, a request, or nothing.
QString describe(const QByteArray &bytes)
{
    // Decoding doubles as the type test: a msg_error means the bytes are not of this kind, and the
    // next decoder gets its turn.
    try {
        IPSDecoder ips;
        ips.decode(bytes);
        QStringList values;
        for (const int v : ips.values())
            values << QString::number(v);
        return QStringLiteral("IPS %1 = %2").arg(describeArea(ips.header()), values.join(u' '));
    } catch (const msg_error &) {
    }
    try {
        IPRDecoder ipr;
        ipr.decode(bytes);
        // The header holds the count less one, so length 0 prints as count 1.
        return QStringLiteral("IPR %1 count %2").arg(describeArea(ipr.header())).arg(ipr.header().length + 1);
    } catch (const msg_error &) {
    }
    return {};
}

} // namespace

InstrumentLogPrinter::InstrumentLogPrinter(platform::instrument::SimulatedInstrument *instrument, QObject *parent)
    : QObject(parent), instrument_(instrument), out_(stdout)
{
    kub::checkedConnect(&timer_, SIGNAL(timeout()), this, SLOT(onTimeout()));
    timer_.start(kPollMs);
}

void InstrumentLogPrinter::printNew()
{
    // The log is read, never cleared: clearing after a read could drop a message that came between.
    const QList<platform::instrument::SimulatedInstrument::LogEntry> log = instrument_->log();
    // With 5 entries handled and 7 in the log, this visits indexes 5 and 6.
    for (const auto &entry : log.mid(printed_)) {
        if (!entry.incoming)
            continue;
        const QString reading = describe(entry.bytes);
        out_ << QStringLiteral("%1 ms  ").arg(entry.timeUs / 1000.0, 10, 'f', 3)
             << (reading.isEmpty() ? QString() : reading + QStringLiteral("  ")) << entry.bytes.toHex(' ') << '\n';
    }
    // Skipped outgoing entries count too, because this is a position in the whole log and not a
    // number of printed lines.
    printed_ = log.size();
    out_.flush();
}

void InstrumentLogPrinter::onTimeout()
{
    printNew();
}

#include "moc_InstrumentLogPrinter.cpp"
