#include "XSettingsBlob.h"

XSettingsBlob::XSettingsBlob(bool mostFirst) : mostFirst(mostFirst) {}

XSettingsBlob& XSettingsBlob::integer(const std::string& name, std::int32_t value) {
    setting(0, name);
    number(static_cast<std::uint32_t>(value), 4);
    return *this;
}

XSettingsBlob& XSettingsBlob::text(const std::string& name, const std::string& value) {
    setting(1, name);
    number(static_cast<std::uint32_t>(value.size()), 4);
    padded(value);
    return *this;
}

XSettingsBlob& XSettingsBlob::colour(const std::string& name) {
    setting(2, name);
    for (const std::uint32_t channel : {0xFFFFU, 0x8000U, 0U, 0xFFFFU}) {
        number(channel, 2);
    }
    return *this;
}

XSettingsBlob& XSettingsBlob::textClaiming(const std::string& name, std::uint32_t length) {
    setting(1, name);
    number(length, 4);
    return *this;
}

XSettingsBlob& XSettingsBlob::unknown(const std::string& name) {
    setting(3, name);
    number(0, 4);
    return *this;
}

std::string XSettingsBlob::bytes(std::optional<std::uint32_t> claimed) const {
    XSettingsBlob header(mostFirst);
    header.body += static_cast<char>(mostFirst ? 1 : 0);
    header.body += std::string(3, '\0');
    // The manager's serial, which readers need not heed.
    header.number(7, 4);
    header.number(claimed.value_or(count), 4);
    return header.body + body;
}

void XSettingsBlob::number(std::uint32_t value, int size) {
    for (int index = 0; index < size; ++index) {
        const int shift = 8 * (mostFirst ? size - 1 - index : index);
        body += static_cast<char>((value >> shift) & 0xFFU);
    }
}

void XSettingsBlob::setting(char kind, const std::string& name) {
    body += kind;
    body += '\0';
    number(static_cast<std::uint32_t>(name.size()), 2);
    padded(name);
    // The serial of the setting's last change.
    number(3, 4);
    ++count;
}

void XSettingsBlob::padded(const std::string& text) {
    body += text;
    body += std::string((4 - text.size() % 4) % 4, '\0');
}
