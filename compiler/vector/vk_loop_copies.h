// Copy propagation in innermost loops: a move of a tracked value s into a
// tracked variable d whose every use in the loop may read s instead becomes
// a cont marker.
#pragma once

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
}  // namespace rzq::il

namespace rzq::vector {

// Every move of an innermost loop region (nothing for a unit's root region
// or a loop with inner loops).
void vk_propagate_loop_copies(il::Scr* region);
// The move becomes a cont when it may be propagated and every use of its
// destination in the region was replaced.
void vk_try_propagate_copy(il::Gen* move, il::Oud* block, il::Scr* region);
// 1 when every use of the move's destination in the region may read its
// source instead.
int vk_copy_propagatable(il::Gen* move, il::Oud* block, il::Scr* region);
// Replaces the destination's uses by the source in every member block; 1
// when all of them were replaced.
int vk_replace_copy_uses(il::Gen* move, il::Oud* block, il::Scr* region);

}  // namespace rzq::vector
