#pragma once
// The stored stand-in for a client address: SipHash-2-4 keyed with the
// database's salt, as 16 hex digits. The same address gives the same hash in
// one database (so repeats can be told apart), and the address cannot be read
// back from it without the salt.
#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

uint64_t SipHash24(uint64_t k0, uint64_t k1, std::string_view data);
std::string HashAddress(const std::string& salt, const std::string& address);

}  // namespace scores
