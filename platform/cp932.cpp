#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {
constexpr const char *kCodecName = "windows-932";
constexpr auto kStateless = QStringConverter::Flag::Stateless;
} // namespace

std::optional<QString> decodeCp932(QByteArrayView bytes) {
    // A trailing lead byte would be held back as pending state instead of flagged.
    if (!bytes.isEmpty()) {
        qsizetype i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            i += isCp932LeadByte(b) ? 2 : 1;
        }
        if (i != bytes.size()) return std::nullopt;
    }
    // One converter per thread: opening an ICU converter costs more than decoding a line.
    thread_local QStringDecoder decoder(kCodecName, kStateless);
    decoder.resetState();
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        decoder.resetState();
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> encodeCp932(QStringView text) {
    thread_local QStringEncoder encoder(kCodecName, kStateless);
    encoder.resetState();
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        encoder.resetState();
        return std::nullopt;
    }
    return bytes;
}

} // namespace platform
