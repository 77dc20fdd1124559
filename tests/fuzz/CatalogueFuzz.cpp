// Fuzzes the promo catalogue text the way the service reads a server's answer: one JSON array of records,
// each read by key name, the kept ones turned into store pages. Checks what must hold for any answer, beyond
// not crashing (ASan, UBSan): the bounds of a reading, one record read alone or as a one-element catalogue
// alike, and a store page whose "id" is exactly the record's bundle_id.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/net/Url.h"
#include "promo/PromoCatalogue.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "catalogue_fuzz: broken: %s\n", what);
    std::abort();
}

const std::string kStore = "https://play.google.com";
const std::string kPagePrefix = kStore + "/store/apps/details?id=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::net;
    const std::string body(reinterpret_cast<const char*>(data), size);

    const size_t most = 8;
    PromoCatalogue::Reading r = PromoCatalogue::read(
        body, [](const IconAd& ad) { return ad.active; }, most);
    check(r.kept.size() <= most, "no more records kept than asked");
    check(r.failure.empty() || (r.kept.empty() && r.records == 0), "a failed reading keeps nothing");
    check(!r.full || r.kept.size() == most, "full means the cap was reached");
    check(r.skipped.size() <= PromoCatalogue::kSkipLines && r.skipped.size() <= r.skippedCount,
          "skip lines are bounded");
    check(r.records >= r.kept.size() + r.skippedCount, "kept and skipped records were read");
    for (const IconAd& ad : r.kept) {
        check(ad.active, "only what the filter takes is kept");
        std::string page = PromoCatalogue::storePageUrl(kStore, ad.bundle_id);
        check(page.compare(0, kPagePrefix.size(), kPagePrefix) == 0, "the store page keeps its address");
        check(page.find('#') == std::string::npos, "no fragment in the store page");
        check(page.find('?') == page.rfind('?'), "one query in the store page");
        check(page.find('&') == std::string::npos, "one query key in the store page");
        check(queryValue(page, "id") == ad.bundle_id, "the id decodes to the bundle_id");
        (void)isHttpUrl(ad.image_link);
    }

    // A record alone reads as the one record of a catalogue that holds only it (a byte-order mark opens a
    // document only, so it has no place inside the array).
    std::optional<IconAd> alone = PromoCatalogue::parseRecord(body);
    if (alone && body.rfind("\xEF\xBB\xBF", 0) != 0) {
        PromoCatalogue::Reading one = PromoCatalogue::read(
            "[" + body + "]", [](const IconAd&) { return true; }, 2);
        check(one.failure.empty() && one.kept.size() == 1 && one.kept[0].bundle_id == alone->bundle_id &&
                  one.kept[0].id == alone->id && one.kept[0].active == alone->active,
              "a record reads the same alone and in a catalogue");
    }

    check(percentDecode(percentEncode(body)) == body, "percent encoding round-trips");
    (void)queryValue(body, "id");
    return 0;
}
