#pragma once
// The child layout of a cell visual, shared by the board and the scene that authors it.
//
//   0..3  connectors toward the left, right, upper and lower neighbour
//   4     start piece: child 0 the resting cat (one child per skin), child 1 the tail
//         (one child per direction, each with one child per skin)
//   5     hint layer: children 0..3 hint connectors (left, right, up, down), child 4 the dot
//   6     paws group: one child per bend, shown where the body turns (see kBend*)

namespace tabby::CellVisual {

inline constexpr int kConnectors = 4;  // children 0..3, indexed by direction code
inline constexpr int kStartPiece = 4;
inline constexpr int kHintLayer = 5;
inline constexpr int kPaws = 6;
inline constexpr int kChildren = 7;

inline constexpr int kRestingGroup = 0;  // inside the start piece
inline constexpr int kTailGroup = 1;

inline constexpr int kHintDot = 4;  // inside the hint layer, after the four hint connectors
inline constexpr int kHintLayerChildren = 5;

// The paws group's children: a bend joins one horizontal and one vertical neighbour.
inline constexpr int kBendLeftUp = 0;
inline constexpr int kBendRightUp = 1;
inline constexpr int kBendLeftDown = 2;
inline constexpr int kBendRightDown = 3;
inline constexpr int kBends = 4;

inline constexpr int kSkins = 3;
inline constexpr int kDirections = 4;

}  // namespace tabby::CellVisual
