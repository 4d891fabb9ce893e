/*
 * Translates between Windows virtual keys, X keysyms and evdev keycodes by searching one static
 * table. Lookups from X to Windows return keys with a side for Shift, Control and Alt, and
 * sideNeutralVk() reduces those to the common key where a caller wants that. F13 to F24 bypass the
 * keysyms and are computed from their keycodes.
 */
#include "platform/win32/vkmap.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace win32 {
namespace detail {

namespace {

// The order of the rows matters, because the searches stop at the first match and some keys appear
// twice. Keycode 84 is listed for 0x0C and for 0x65, and the lookup by keycode gives 0x0C. Letters
// are listed by their lower-case keysyms, which vkForKeysym() depends on.
const VkKey kKeys[] = {
    {0x08, XK_BackSpace, 22},
    {0x09, XK_Tab, 23},
    {0x0C, XK_KP_Begin, 84},
    {0x0D, XK_Return, 36},
    {0x10, XK_Shift_L, 50},
    {0x11, XK_Control_L, 37},
    {0x12, XK_Alt_L, 64},
    {0x13, XK_Pause, 127},
    {0x14, XK_Caps_Lock, 66},
    {0x1B, XK_Escape, 9},
    {0x20, XK_space, 65},
    {0x21, XK_Prior, 112},
    {0x22, XK_Next, 117},
    {0x23, XK_End, 115},
    {0x24, XK_Home, 110},
    {0x25, XK_Left, 113},
    {0x26, XK_Up, 111},
    {0x27, XK_Right, 114},
    {0x28, XK_Down, 116},
    {0x2A, XK_Print, 107},
    {0x2C, XK_Print, 107},
    {0x2D, XK_Insert, 118},
    {0x2E, XK_Delete, 119},
    {0x30, XK_0, 19}, {0x31, XK_1, 10}, {0x32, XK_2, 11}, {0x33, XK_3, 12}, {0x34, XK_4, 13},
    {0x35, XK_5, 14}, {0x36, XK_6, 15}, {0x37, XK_7, 16}, {0x38, XK_8, 17}, {0x39, XK_9, 18},
    {0x41, XK_a, 38}, {0x42, XK_b, 56}, {0x43, XK_c, 54}, {0x44, XK_d, 40}, {0x45, XK_e, 26},
    {0x46, XK_f, 41}, {0x47, XK_g, 42}, {0x48, XK_h, 43}, {0x49, XK_i, 31}, {0x4A, XK_j, 44},
    {0x4B, XK_k, 45}, {0x4C, XK_l, 46}, {0x4D, XK_m, 58}, {0x4E, XK_n, 57}, {0x4F, XK_o, 32},
    {0x50, XK_p, 33}, {0x51, XK_q, 24}, {0x52, XK_r, 27}, {0x53, XK_s, 39}, {0x54, XK_t, 28},
    {0x55, XK_u, 30}, {0x56, XK_v, 55}, {0x57, XK_w, 25}, {0x58, XK_x, 53}, {0x59, XK_y, 29},
    {0x5A, XK_z, 52},
    {0x5B, XK_Super_L, 133},
    {0x5C, XK_Super_R, 134},
    {0x5D, XK_Menu, 135},
    {0x60, XK_KP_0, 90}, {0x61, XK_KP_1, 87}, {0x62, XK_KP_2, 88}, {0x63, XK_KP_3, 89},
    {0x64, XK_KP_4, 83}, {0x65, XK_KP_5, 84}, {0x66, XK_KP_6, 85}, {0x67, XK_KP_7, 79},
    {0x68, XK_KP_8, 80}, {0x69, XK_KP_9, 81},
    {0x6A, XK_KP_Multiply, 63},
    {0x6B, XK_KP_Add, 86},
    {0x6C, XK_KP_Separator, 129},
    {0x6D, XK_KP_Subtract, 82},
    {0x6E, XK_KP_Decimal, 91},
    {0x6F, XK_KP_Divide, 106},
    {0x70, XK_F1, 67}, {0x71, XK_F2, 68}, {0x72, XK_F3, 69}, {0x73, XK_F4, 70},
    {0x74, XK_F5, 71}, {0x75, XK_F6, 72}, {0x76, XK_F7, 73}, {0x77, XK_F8, 74},
    {0x78, XK_F9, 75}, {0x79, XK_F10, 76}, {0x7A, XK_F11, 95}, {0x7B, XK_F12, 96},
    {0x7C, 0, 191}, {0x7D, 0, 192}, {0x7E, 0, 193}, {0x7F, 0, 194},
    {0x80, 0, 195}, {0x81, 0, 196}, {0x82, 0, 197}, {0x83, 0, 198},
    {0x84, 0, 199}, {0x85, 0, 200}, {0x86, 0, 201}, {0x87, 0, 202},
    {0x90, XK_Num_Lock, 77},
    {0x91, XK_Scroll_Lock, 78},
    {0xA0, XK_Shift_L, 50},
    {0xA1, XK_Shift_R, 62},
    {0xA2, XK_Control_L, 37},
    {0xA3, XK_Control_R, 105},
    {0xA4, XK_Alt_L, 64},
    {0xA5, XK_Alt_R, 108},
    {0xAD, XF86XK_AudioMute, 121},
    {0xAE, XF86XK_AudioLowerVolume, 122},
    {0xAF, XF86XK_AudioRaiseVolume, 123},
    {0xB0, XF86XK_AudioNext, 171},
    {0xB1, XF86XK_AudioPrev, 173},
    {0xB2, XF86XK_AudioStop, 174},
    {0xB3, XF86XK_AudioPlay, 172},
    {0xBA, XK_semicolon, 47},
    {0xBB, XK_equal, 21},
    {0xBC, XK_comma, 59},
    {0xBD, XK_minus, 20},
    {0xBE, XK_period, 60},
    {0xBF, XK_slash, 61},
    {0xC0, XK_grave, 49},
    {0xDB, XK_bracketleft, 34},
    {0xDC, XK_backslash, 51},
    {0xDD, XK_bracketright, 35},
    {0xDE, XK_apostrophe, 39},
};

} // namespace

const VkKey* findVk(UINT vk)
{
    // The result points into the static table, so it stays valid and must not be freed. It is null
    // for a key without a row.
    for (const VkKey& k : kKeys)
        if (k.vk == vk)
            return &k;
    return nullptr;
}

UINT vkForKeysym(unsigned long keysym)
{
    // The table holds only lower-case letters: XK_A (0x41) becomes XK_a (0x61) and so finds key
    // 0x41.
    if (keysym >= XK_A && keysym <= XK_Z)
        keysym += XK_a - XK_A;
    // Left and right modifiers report their own keys, as low-level hooks do.
    static const struct { unsigned long sym; UINT vk; } sided[] = {
        {XK_Shift_L, 0xA0}, {XK_Shift_R, 0xA1}, {XK_Control_L, 0xA2}, {XK_Control_R, 0xA3},
        {XK_Alt_L, 0xA4}, {XK_Alt_R, 0xA5}, {XK_Meta_L, 0xA4}, {XK_Meta_R, 0xA5},
        {XK_ISO_Level3_Shift, 0xA5}};
    // Has to come before the table, where the row of 0x10 also has XK_Shift_L and would win over
    // 0xA0. Meta counts as Alt of the same side, and ISO_Level3_Shift as the right Alt.
    for (const auto& s : sided)
        if (s.sym == keysym)
            return s.vk;
    // Rows with keysym 0 are skipped; otherwise a keysym of 0 would be taken for the first of
    // them, 0x7C.
    for (const VkKey& k : kKeys)
        if (k.keysym != 0 && k.keysym == keysym)
            return k.vk;
    return 0;
}

UINT sideNeutralVk(UINT vk)
{
    // The six keys come in left and right pairs, so halving the offset drops the side: 0xA3 gives
    // 0x10 + 3 / 2 = 0x11, and 0xA4 gives 0x12.
    if (vk >= 0xA0 && vk <= 0xA5)
        return 0x10 + (vk - 0xA0) / 2;
    return vk;
}

bool isFixedKeycode(unsigned keycode)
{
    // Twelve consecutive codes, in the same order as 0x7C to 0x87. vkForKeycode() relies on that
    // order and on the same lower bound.
    return keycode >= 191 && keycode <= 202;
}

UINT vkForKeycode(unsigned keycode)
{
    // Keycode 202 gives 0x7C + 11 = 0x87.
    if (isFixedKeycode(keycode))
        return 0x7C + (keycode - 191);
    for (const VkKey& k : kKeys) {
        if (k.keycode == keycode) {
            // Going through the keysym yields the key with its side: the first row with keycode 50
            // is 0x10, but its keysym XK_Shift_L leads to 0xA0.
            if (k.keysym != 0)
                return vkForKeysym(k.keysym);
            return k.vk;
        }
    }
    return 0;
}

} // namespace detail
} // namespace win32
