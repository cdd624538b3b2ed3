#pragma once

// Stat k (1..8) of the shared block upc1..upc8 of a hero, an item or a
// catalogue entry: physical attack, magic attack, hit points, physical
// defence, magic defence, attack range, critical rate, attack speed.
// Any other k is a bug.
template <class T>
auto& statOf(T& holder, int k) {
    switch (k) {
        case 1: return holder.upc1;
        case 2: return holder.upc2;
        case 3: return holder.upc3;
        case 4: return holder.upc4;
        case 5: return holder.upc5;
        case 6: return holder.upc6;
        case 7: return holder.upc7;
        default: return holder.upc8;
    }
}
