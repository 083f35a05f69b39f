#pragma once

namespace rz::gfx {

// The icon sets of the dialogs, stored in system/shared/rizazive.c3c. Each entry is a PNG strip
// of square icons side by side, icon i at X = i * size:
//   "XP16e.icl", "XP24e.icl"  normal
//   "XP16d.icl", "XP24d.icl"  disabled (greyed)
//   "XP16h.icl", "XP24h.icl"  highlighted (pressed or hovered)
// The order of the icons in every strip:
enum class DialogIcon : int {
    Ok = 0,
    Cancel,
    Add,
    Delete,
    Edit,
    Open,
    Save,
    User,
    UserAdd,
    Camera,
    Search,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Refresh,
    Settings,
    Help,
    Info,
    Warning,
    Calendar,
    Lock,
    Trophy,
    Machine,  // a dart machine: the board with its cabinet
    Count
};

inline constexpr int kDialogIconCount = static_cast<int>(DialogIcon::Count);
inline constexpr int kIconSizes[] = {16, 24};

// The entry names, in the order the container holds them.
inline constexpr const char* kIconSetNames[] = {"XP16e.icl", "XP16d.icl", "XP16h.icl",
                                                "XP24e.icl", "XP24d.icl", "XP24h.icl"};

}  // namespace rz::gfx
