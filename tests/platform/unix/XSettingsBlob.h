#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A settings manager's XSETTINGS blob, written in either byte order as a manager writes it: the
// header, then each setting's kind, name, serial and value, padded to 32-bit words. Any of its
// counts and lengths may also be made to lie.
class XSettingsBlob {
public:
    explicit XSettingsBlob(bool mostFirst = false);

    XSettingsBlob& integer(const std::string& name, std::int32_t value);
    XSettingsBlob& text(const std::string& name, const std::string& value);
    XSettingsBlob& colour(const std::string& name);
    // A string that claims to be that long and holds nothing.
    XSettingsBlob& textClaiming(const std::string& name, std::uint32_t length);
    // A kind of setting that no manager writes, with a value of four bytes.
    XSettingsBlob& unknown(const std::string& name);

    // The whole blob, its count of settings the number written unless claimed otherwise.
    [[nodiscard]] std::string bytes(std::optional<std::uint32_t> claimed = std::nullopt) const;

    bool mostFirst;
    std::string body;
    std::uint32_t count = 0;

private:
    void number(std::uint32_t value, int size);
    void setting(char kind, const std::string& name);
    void padded(const std::string& text);
};
