#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace platform {
namespace {
constexpr const char *kCodecName = "windows-932";
constexpr auto kStateless = QStringConverter::Flag::Stateless;
} // namespace

std::optional<QString> decodeCp932(QByteArrayView bytes) {
    // A trailing lead byte would be held back as pending state instead of flagged.
    qsizetype i = 0;
    while (i < bytes.size()) i += isCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i != bytes.size()) return std::nullopt;

    // One converter per thread: opening an ICU converter costs more than decoding a line. The error flag
    // of an ICU converter survives resetState() (and a move-assigned converter stops reporting errors),
    // so a converter that has seen an error is replaced by a new one.
    thread_local std::unique_ptr<QStringDecoder> decoder;
    if (!decoder) decoder = std::make_unique<QStringDecoder>(kCodecName, kStateless);
    QString text = decoder->decode(bytes);
    if (decoder->hasError()) {
        decoder.reset();
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> encodeCp932(QStringView text) {
    QStringEncoder encoder(kCodecName, kStateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

} // namespace platform
