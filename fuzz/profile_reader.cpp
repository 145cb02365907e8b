// The profile file as it may be found on disk: damaged, cut short, written by
// another program or made up. Reading must never fault, and what was read must
// save and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "base/profile.h"
#include "base/profile_store.h"
#include "support/scratch_folder.h"
#include "base/strings.h"

using namespace velmaroon;

namespace {

const std::string& profilePath() {
    static const std::string path = fuzz::scratchFolder("profile") + "/velto.ini";
    return path;
}

// Reads bytes as a profile; what was read must save and read back unchanged.
void checkParse(std::string_view bytes) {
    ProfileStore store;
    if (ProfileStore::parse(bytes, store)) {
        const std::string saved = store.serialise();
        ProfileStore again;
        if (!ProfileStore::parse(saved, again) || again.serialise() != saved) std::abort();
    } else if (!store.empty()) {
        std::abort();  // a rejected file leaves nothing behind
    }
}

// The input as the body of a profile with a matching last line, so that the
// reading of the lines is reached and not only the checksum test.
std::string withTrailer(std::string_view bytes) {
    std::string body = "VELMAROON PROFILE 1\n";
    body.append(bytes);
    if (body.back() != '\n') body.push_back('\n');
    std::size_t keys = 0;
    for (std::size_t p = 0; p < body.size();) {
        const std::size_t end = body.find('\n', p);
        if (body.substr(p, end - p).find('=') != std::string::npos) ++keys;
        p = end + 1;
    }
    static const char hex[] = "0123456789ABCDEF";
    const std::uint32_t crc = crc32Of(body);
    std::string trailer = "END " + std::to_string(keys) + " ";
    for (int shift = 28; shift >= 0; shift -= 4) trailer.push_back(hex[(crc >> shift) & 0xF]);
    return body + trailer + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkParse(bytes);
    checkParse(withTrailer(bytes));

    // Through the file and the profile operations the settings use.
    ProfileStore store;
    ProfileStore::parse(bytes, store);
    {
        std::ofstream out(profilePath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const ProfileHandle h = openProfile(profilePath());
    if (h == 0) std::abort();
    for (const ProfileStore::Application& application : store.applications()) {
        const String name(application.name);
        listKeys(h, name);
        for (const ProfileStore::Key& key : application.keys) {
            String texts[3];
            readTexts(h, name, String(key.name), texts, 3);
            std::int16_t numbers[4];
            readNumbers(h, name, String(key.name), numbers, 2, 4);
        }
    }
    std::int16_t version = 0;
    readNumbers(h, "Version", "No", &version, 2, 1);
    listKeys(h, "Map");
    closeProfile(h);  // nothing written: the file is left alone
    return 0;
}
