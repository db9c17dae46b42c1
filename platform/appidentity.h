#pragma once
// The program's identity on the desktop: the desktop entry its windows belong to, by which
// docks and task switchers group them and show the entry's name, and the icon of every window
// (on X the _NET_WM_ICON property). Needs EnsureApplication.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// `desktop_id` is the desktop entry's name without ".desktop"; `icon_images` are PNG files of
// the icon in several sizes (one that is no picture is left out).
void SetApplicationIdentity(std::string_view desktop_id,
                            std::span<const std::span<const std::uint8_t>> icon_images);

}  // namespace platform
