#include "online/BannedNames.h"

#include <algorithm>

namespace orbit {

// Six base words in several capitalisations; three of them also with look-alike characters ('|' for i,
// '@' for a, '0' for o). Only these exact forms are refused.
const std::array<std::string_view, 64> kBannedNames = {
    // a racial slur (25 entries)
    "nigga",
    "NIGGA",
    "Nigga",
    "nIgga",
    "niGga",
    "nigGa",
    "niggA",
    "NiGgA",
    "nIgGa",
    "n|gga",
    "N|GGA",
    "N|gga",
    "nigg@",
    "NIGG@",
    "Nigg@",
    "n|gg@",
    "N|GG@",
    "N|gg@",
    "NIgga",
    "NIGga",
    "nigGA",
    "niGGA",
    "NiggA",
    "nigga",
    "Nigga",
    // the same slur backwards (3 entries)
    "aggin",
    "Aggin",
    "AggiN",
    // a vulgar word for the penis (17 entries)
    "cock",
    "COCK",
    "Cock",
    "cOck",
    "coCk",
    "cocK",
    "CoCk",
    "cOcK",
    "c0ck",
    "C0CK",
    "C0ck",
    "c0cK",
    "COck",
    "coCK",
    "cock",
    "COCK",
    "c0ck",
    // a dictator's surname (6 entries)
    "hitler",
    "HITLER",
    "Hitler",
    "hITLER",
    "HiTlEr",
    "hItLeR",
    // a slur for homosexual (9 entries)
    "fag",
    "FAG",
    "Fag",
    "fAg",
    "faG",
    "FaG",
    "f@g",
    "F@G",
    "F@g",
    // a swear word (4 entries)
    "fuck",
    "FUCK",
    "Fuck",
    "fUcK",
};

bool IsBannedName(std::string_view name) {
    return std::find(kBannedNames.begin(), kBannedNames.end(), name) != kBannedNames.end();
}

} // namespace orbit
