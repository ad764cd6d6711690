/*
 * Converts the settings record to and from its fixed byte layout: four text fields, then the
 * colours, then the options. SerializeConfig and ParseConfig walk the fields in the same order,
 * which alone fixes each offset, so a change to one must be made in both.
 */
#include "settings/ConfigRecord.h"

namespace qm {

std::string FixedField(std::string_view value) {
    std::string out(value.substr(0, ConfigRecord::TextFieldSize));
    out.resize(ConfigRecord::TextFieldSize, ' ');
    return out;
}

namespace {

void PutLE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The caller checks that the bytes exist. Going through unsigned char keeps a byte such as 0xFF
// from sign-extending over the higher bits.
std::uint32_t GetLE(std::string_view in, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(in[at + std::size_t(i)])) << (8 * i);
    return v;
}

} // namespace

std::string SerializeConfig(const ConfigRecord& r) {
    std::string out;
    out.reserve(ConfigRecord::RecordSize);
    for (const std::string* field : {&r.ServerPath, &r.ClientPath, &r.CompilerPath, &r.LastDir})
        out += FixedField(*field);
    for (std::int32_t c : r.Colors)
        PutLE(out, std::uint32_t(c), 4);
    for (std::int16_t o : r.Options)
        PutLE(out, std::uint16_t(o), 2);
    return out;
}

ConfigRecord ParseConfig(std::string_view bytes, ConfigRecord r) {
    std::size_t at = 0;
    auto have = [&](std::size_t n) { return at + n <= bytes.size(); };
    for (std::string* field : {&r.ServerPath, &r.ClientPath, &r.CompilerPath, &r.LastDir}) {
        if (have(ConfigRecord::TextFieldSize))
            *field = std::string(bytes.substr(at, ConfigRecord::TextFieldSize));
        // Advances even past a missing field, so later ones fail too: 250 bytes give two paths and
        // leave the rest as passed in.
        at += ConfigRecord::TextFieldSize;
    }
    for (std::int32_t& c : r.Colors) {
        if (have(4)) c = std::int32_t(GetLE(bytes, at, 4));
        at += 4;
    }
    for (std::int16_t& o : r.Options) {
        if (have(2)) o = std::int16_t(GetLE(bytes, at, 2));
        at += 2;
    }
    return r;
}

std::int64_t ConfigRecordCount(std::int64_t fileLength) {
    if (fileLength <= 0) return 0;
    const std::int64_t size = ConfigRecord::RecordSize;
    const std::int64_t whole = fileLength / size;
    const std::int64_t rest = fileLength % size;
    // Doubling the rest avoids fractions: 214 bytes tie and round to 0, 642 tie and round to 2.
    if (rest * 2 > size || (rest * 2 == size && whole % 2 == 1)) return whole + 1;
    return whole;
}

} // namespace qm
