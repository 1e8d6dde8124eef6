// The maker's addresses that the tips show. They are build settings of the
// tips window: tip 2 links to the web address, tip 9 names the support address,
// and a link that begins with the prefix is opened with "https://" in front.
#pragma once

namespace kx7::tagesrat {

inline constexpr const char* kWebadresse = "www.velmora.example";
inline constexpr const char* kWebadressePraefix = "www.velmora.";
inline constexpr const char* kSupportEmail = "support@velmora.example";

}  // namespace kx7::tagesrat
