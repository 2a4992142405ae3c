#include "Benchmarks/Ratio.h"
#include "Platform/Stores/Contacts/VCard.h"

namespace kestrune {
namespace {

/// A card whose parameters are folded over as many lines as the argument says, each ending in "=", and whose
/// quoted-printable note is then folded as often again: each fold of the note once read every byte of the parameters
/// before it.
QByteArray foldedCard(int64_t folds)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE;X-LABEL=";
    for (int64_t fold = 0; fold < folds; ++fold)
        text += "\r\n parameters that run on over many lines of the card=";
    text += ":=";
    for (int64_t fold = 0; fold < folds; ++fold)
        text += "\r\n=48=65=6C=6C=6F=2C=20=77=6F=72=6C=64=21=20=48=65=6C=6C=6F=2C=20=77=6F=72=6C=64=";
    // The last line of the note has no soft break, or the end of the card would belong to it.
    return text + "\r\n=21\r\nEND:VCARD\r\n";
}

void readFoldedCard(benchmark::State& state)
{
    const QByteArray text = foldedCard(state.range(0));
    for ([[maybe_unused]] const auto pass : state) {
        const auto cards = parseVCards(text);
        if (!cards || cards->size() != 1 || cards->first().size() != 2)
            state.SkipWithError("The card was not read.");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(readFoldedCard)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

const bool promised = promise(
    { "Reading a card folded 20,000 times against 2,000", "readFoldedCard/20000", "readFoldedCard/2000", 14 });

} // namespace
} // namespace kestrune
