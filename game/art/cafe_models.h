// The beach café's models. Up is +y; the café's camera looks along +z from above, so fronts face
// -z. Sizes are in units of a figure's height (about one).
//
// "Art/Cafe/Sand": the beach, a 70 x 60 slab of sand centred on the origin, its top at y = 0,
//   with a wet band along its far edge (z = 30).
// "Art/Cafe/Sea": the sea, a wide flat of water from z = 0 to 80 (put it at the sand's far edge),
//   lighter near the shore; "Art/Cafe/Float/<0..2>": things that bob on it (a ring, a ball, a
//   duck).
// "Art/Cafe/Counter": the café's booth, 5 wide, its front at z = -0.8, with a striped awning and a
//   child "Label" (a TextMesh) on the board above it.
// "Art/Cafe/Pickup": the counter's pick-up area: child "Marker" a flat ring on the sand drawn
//   with its own material (the game blends its colour), child "Arrow" a cup sign over it.
// "Art/Cafe/Table": a round table, top at y = 0.62, with child "Sign" (a board over the table,
//   its child "Label" a TextMesh), children "Place0".."Place7" (cup places on the top).
// "Art/Cafe/Chair": a beach chair facing +z, its seat at y = 0.32.
// "Art/Cafe/Parasol": a striped parasol, 2.4 tall.
// "Art/Cafe/Bubble/<kind>": an order bubble for cup kind 0..3 (plain cup, recipes 0..2): a round
//   speech bubble facing -z with the cup's picture.
// "Art/Cafe/Money": the money marker on a table: a stack of coins and a note.
// "Art/Cafe/CoinBurst": coins thrown up when the money is collected (plays when switched on).
// "Art/Cafe/Cup": the cup a customer or the tray holds: the plain paper cup with juice in it,
//   standing on its origin, about 0.35 tall.
// "Art/Cafe/Customer/<kind>": a customer, the figure of that fruit kind (the figure rig of
//   figure_models.h) with "Body/ArmR/Hand" holding an "Art/Cafe/Cup", switched off.
// "Art/Cafe/Barista": the barista, a figure in an apron and cap, with "Body/Tray", a tray held in
//   front, whose children "Slot0".."Slot3" are where cups stand.
#pragma once

namespace art {

inline constexpr int kCafeFloatCount = 3;
inline constexpr int kCafeCupKinds = 4;
inline constexpr int kTablePlaces = 8;
inline constexpr int kTraySlots = 4;
// The customers' looks: figure kinds in this order.
inline constexpr const char* kCustomerKinds[] = {"armut", "cilek", "elma",    "karpuz",
                                                 "mango", "muz",   "seftali", "ananas"};

void RegisterCafeModels();

}  // namespace art
