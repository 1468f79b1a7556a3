#pragma once
/// Which preference keys the shop's buy and select buttons may write: a button's key comes from scene
/// data, and a misspelt one would otherwise spend crystals on a key nothing reads.

#include <string_view>

namespace orbit {

/// True for the ownership key of a rocket or planet that can be bought ("StingerBuy", not "DefaultBuy").
bool IsOwnershipKey(std::string_view key);
/// True for the selection key of any rocket or planet ("DefaultSelect", "NeptuneSelect").
bool IsSelectionKey(std::string_view key);

} // namespace orbit
