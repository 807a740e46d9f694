#!/usr/bin/env node
// Writes the runner's road pieces and gameplay templates as prefab files under
// assets/Resources/. The files are data the game reads; this script is how we lay them out, so
// edit the layouts here and re-run it (`node tools/levels/build-levels.mjs`), then commit both.
//
// Road pieces run along +z from their origin. The road is 8 wide (x in -4..4); the crowd stage
// moves at 10 units a second, so 10 units of road is about a second of play.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { beachScene } from './beach.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'assets', 'Resources');
const KINDS = ['ananas', 'armut', 'cilek', 'elma', 'karpuz', 'limon', 'mango', 'muz', 'seftali'];
const TILE = 10;
// The crowd's figures: they meet gates, hazards, enemies and the blender, never each other (the
// "Game Map" layer matrix keeps this layer apart from itself), so a crowd of n costs no n² pairs.
const CROWD_LAYER = 8;

// Indented JSON with short values (vectors, small objects) kept on one line, so the files read
// like the hand-written scenes.
function format(value, indent = '') {
  const flat = JSON.stringify(value);
  if (flat.length + indent.length <= 96 || typeof value !== 'object' || value === null) return flat;
  const inner = indent + '  ';
  if (Array.isArray(value)) return `[\n${value.map((v) => inner + format(v, inner)).join(',\n')}\n${indent}]`;
  const entries = Object.entries(value).filter(([, v]) => v !== undefined).map(([k, v]) => `${inner}${JSON.stringify(k)}: ${format(v, inner)}`);
  return `{\n${entries.join(',\n')}\n${indent}}`;
}

function write(path, object) {
  const file = join(root, `${path}.json`);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, format({ object }) + '\n');
}

const kinematic = { type: 'Rigidbody', is_kinematic: true, use_gravity: false };
const box = (size, center = [0, size[1] / 2, 0]) =>
  ({ type: 'BoxCollider', is_trigger: true, size, center });

// ---- gameplay templates ----------------------------------------------------------------------

for (const kind of KINDS) {
  write(`Crowd/${kind}`, {
    name: kind, tag: 'Idleing', layer: CROWD_LAYER, prefab: `Art/Figure/${kind}`, scale: [0.7, 0.7, 0.7],
    components: [
      { type: 'Animator', controller: 'Figure', parameters: [
        { name: 'Run', type: 'bool' }, { name: 'CycleOffset', type: 'float' },
        { name: 'Jump', type: 'trigger' }] },
      { type: 'AnimatorPoser' },
      { type: 'CapsuleCollider', is_trigger: true, radius: 0.3, height: 1, center: [0, 0.5, 0] },
      kinematic,
    ],
  });
}

const enemyAnimator = { type: 'Animator', controller: 'Figure', parameters: [
  { name: 'CycleOffset', type: 'float' }, { name: 'Attack', type: 'bool' }] };
const hit = {
  name: 'Hit',
  components: [
    { type: 'SphereCollider', is_trigger: true, radius: 1.1, center: [0, 0.55, 0] },  // a reach, not the body: enemies chase a crowd that walks on
    kinematic,
    { type: 'Destroy', sleepDuration: 0.15 },
  ],
};
write('Enemies/Enemy0', {
  name: 'Enemy0', prefab: 'Art/Enemy',
  components: [enemyAnimator, { type: 'AnimatorPoser' }, { type: 'Enemy', destroy: 'Enemy0/Hit' }],
  children: [hit],
});
write('Enemies/Enemy1', {
  name: 'Enemy1',
  components: [{ type: 'Enemy', destroy: 'Enemy1/Hit' }],
  children: [
    { name: 'Model', prefab: 'Art/EnemyBrute', components: [enemyAnimator, { type: 'AnimatorPoser' }] },
    hit,
  ],
});

// Gates: the label is the art's "Label" child; seed gates sink when passed, count gates vanish.
const gateBox = box([3.4, 2.6, 0.6]);
write('Gates/SeedPositive', {
  name: 'SeedGate', prefab: 'Art/Gate',
  components: [{ type: 'SeedGate', GateNo: 'SeedGate/Label', Info: { name: 'positive' } }, gateBox],
});
write('Gates/SeedNegative', {
  name: 'SeedGate', prefab: 'Art/Gate',
  components: [{ type: 'SeedGate', GateNo: 'SeedGate/Label', Info: { name: 'negative' } }, gateBox],
});
const pictures = KINDS.map((k) => `Art/Textures/Fruit/${k}`);
const countGate = (name, multipy) => ({
  name, prefab: 'Art/Gate',
  components: [
    { type: 'Gate', GateNo: `${name}/Label`, rend: name, Textures: pictures, Info: { multipy } },
    gateBox,
  ],
});
write('Gates/CountAdd', countGate('CountGate', false));
write('Gates/CountTimes', countGate('CountGate', true));

// Obstacles: the art draws and animates them; these add the hazard behaviour.
const obstacleKinds = ['Static', 'Drill', 'Pendulum', 'Squash', 'Cotter', 'Sümük'];
const artName = (k) => (k === 'Sümük' ? 'Sumuk' : k);
for (const kind of obstacleKinds) {
  const name = `Obstacle${artName(kind)}`;
  const squash = kind === 'Squash' ? { ObsBase: `${name}/Base`, vec: [0, 90, 0], PosVec: [0, 0, 0.6] } : {};
  write(`Obstacles/${artName(kind)}`, {
    name, prefab: `Art/Obstacle/${artName(kind)}`,
    // The component has a field called "type" (its kind), so "component" names it.
    components: [{ component: 'Obstacle', type: kind, sleepDuration: 0.4, ...squash }],
  });
}

// Cups handed out by the blender (recipe 0..2) and met on the stack road. Child 0 is the recipe
// glass, child 1 the plain cup; each holds one garnish per garnish kind (the art's names, in
// the garnish order). The box starts off: the stack runner switches it on when the cup joins
// the chain, so cups still on the road touch nothing.
const GARNISHES = ['Star', 'Bon', 'Nane', 'Kiraz', 'Buz', 'Krema', 'Cikolata', 'CutFruit', 'Semsiye', 'Pipe'];
const cupBox = { ...box([0.7, 0.9, 0.7]), enabled: false };
for (const r of [0, 1, 2]) {
  write(`Bardaklar/Bardak.${r}`, {
    name: 'Bardak', tag: 'Bardak', prefab: `Art/Cup/${r}`,
    components: [
      { type: 'Bardak', BardakNo: r, Decors: GARNISHES.map((g) => `Bardak/Glass/${g}`),
        CupDecors: GARNISHES.map((g) => `Bardak/PlainCup/${g}`) },
      cupBox, kinematic,
    ],
  });
  write(`Bardaklar/RoadBardak/RoadBardak ${r}`, {
    name: 'RoadBardak',
    components: [{ type: 'RoadBardak' }, box([0.9, 1, 0.9]), kinematic],
    children: [{ name: 'Bardak', prefab: `Bardaklar/Bardak.${r}` }],
  });
}

// ---- road pieces -----------------------------------------------------------------------------

function tiles(length, from = 0) {
  const out = [];
  for (let z = from; z < length; z += TILE) out.push({ name: `Tile${(z - from) / TILE}`, prefab: 'Art/Road', position: [0, 0, z] });
  return out;
}

const spawner = (z, i) => ({
  name: `Pickups${i}`, position: [0, 0, z],
  // Off the middle line: the runner has to steer to pick a piece up.
  components: [{ type: 'PartSpawner', Vectors: [[-2.5, 0.6, 0], [2.5, 0.6, 0], [-2.5, 0.6, 3.5]] }],
});
const seedGates = (z, i, templates) => ({
  name: `SeedGates${i}`, position: [0, 0, z],
  components: [{ type: 'SGateController', gates: templates.map((t) => ({ prefab: `Gates/${t}` })),
    Vectors: [[-2, 0, 0], [2, 0, 0]] }],
});

function seedPiece(n, length, layout) {
  const children = [{ name: 'End', position: [0, 0, length] }];
  let s = 0, g = 0;
  for (const [what, z, extra] of layout) {
    if (what === 'pick') children.push(spawner(z, s++));
    if (what === 'gate') children.push(seedGates(z, g++, extra ?? ['SeedPositive', 'SeedNegative']));
  }
  children.push({
    name: 'Chapter_1', tag: 'Finish', prefab: 'Art/FinishLine', position: [0, 0, length - 10],
    components: [box([8, 3, 1])],
  });
  children.push(...tiles(length, -20));  // road behind the start too, under the camera
  write(`Roads/SeedMR.${n}`, { name: `SeedMR.${n}`, components: [{ type: 'Raod' }], children });
}

seedPiece(0, 110, [
  ['pick', 14], ['gate', 26, ['SeedPositive', 'SeedPositive']], ['pick', 40], ['gate', 54],
  ['pick', 68], ['gate', 80], ['pick', 88],  // pieces well before the finish line
]);
seedPiece(1, 120, [
  ['pick', 12], ['pick', 26], ['gate', 38, ['SeedPositive', 'SeedPositive']], ['pick', 52],
  ['gate', 64], ['pick', 78], ['gate', 88, ['SeedPositive', 'SeedNegative']], ['pick', 97],
]);

// Count pieces: gate groups, enemy crowds, obstacles, hazards and ramps, then the blender.
let uid = 0;
let piece = '';  // root name of the piece being laid out: references inside it start with it
const countGroup = (z) => ({
  name: `Gates${uid++}`, position: [0, 0, z],
  components: [{ type: 'GateController', gates: [{ prefab: 'Gates/CountAdd' }, { prefab: 'Gates/CountTimes' }],
    Vectors: [[-2, 0, 0], [2, 0, 0]] }],
});
const gatePair = (z) => ({
  name: `GatePair${uid++}`, position: [0, 0, z], components: [{ type: 'CountGateCont' }],
  children: [
    { name: 'Left', active: false, prefab: 'Gates/CountAdd', position: [-2, 0, 0] },
    { name: 'Right', active: false, prefab: 'Gates/CountTimes', position: [2, 0, 0] },
  ],
});
const enemies = (z) => {
  const name = `Enemies${uid++}`;
  return {
    name, tag: 'Enemy', position: [0, 0, z],
    components: [
      { type: 'EnemyBase', DistanceFactor: 0.42, Radius: 2.4,
        Enemy: [{ prefab: 'Enemies/Enemy0' }, { prefab: 'Enemies/Enemy1' }] },
      box([8, 3, 3], [0, 1.5, 0]), kinematic,
    ],
  };
};
const obstacle = (kind, x, z) => ({ name: `Obstacle${uid++}`, prefab: `Obstacles/${kind}`, position: [x, 0, z] });
const selector = (z, x = 0) => {
  const name = `Selector${uid++}`;
  return {
    name, position: [x, 0, z],
    components: [{ type: 'ObstacleSelector', tr: `${piece}/${name}`,
      Obstacles: ['Static', 'Drill', 'Pendulum', 'Squash', 'Cotter', 'Sumuk'].map((k) => ({ prefab: `Obstacles/${k}` })) }],
  };
};
const hazard = (x, z) => ({
  name: `Hazard${uid++}`, prefab: 'Art/Hazard', position: [x, 0, z],
  components: [{ type: 'ObsDestroy', sleepTime: 0.5 }],
});
const ramp = (x, z) => ({
  name: `Ramp${uid++}`, prefab: 'Art/Ramp', position: [x, 0, z],
  components: [{ type: 'Ramp' }],
});

function blender(z) {
  const b = `${piece}/Blender`;
  return [
    {
      name: 'BlenderFinish', position: [0, 0, z],
      components: [{ type: 'Blender', isFinish: true, target: `${piece}/Blender/Mouth`, cameratarget: `${piece}/Blender/CamMarch` },
        box([8, 3, 1]), kinematic],
    },
    {
      name: 'Blender', prefab: 'Art/Blender', position: [0, 0, z + 14],
      components: [{
        type: 'Blender', isFinish: false, SpawnTarget: `${b}/Spout`, JumpTarget: `${b}/CupRow`,
        BTarget: `${b}/CamPour`, ZoomTarget: `${b}/CamZoom`, CoffeTarget: `${b}/CamHand`,
        Smoothie: `${b}/Moving/SmoothieAxis/Smoothie`, rend: `${b}/Moving/SmoothieAxis/Smoothie/Liquid`, anim: b,
      }, box([5, 6, 5]), kinematic],
    },
  ];
}

function countPiece(n, layout) {
  uid = 0;
  piece = `CountMR.${n}`;
  const children = [];
  let end = 0;
  for (const [what, z, ...args] of layout) {
    end = Math.max(end, z);
    if (what === 'group') children.push(countGroup(z));
    if (what === 'pair') children.push(gatePair(z));
    if (what === 'enemy') children.push(enemies(z));
    if (what === 'pick') children.push(selector(z, args[0] ?? 0));
    if (what === 'obs') children.push(obstacle(artName(args[0]), args[1], z));
    if (what === 'hazard') children.push(hazard(args[0], z));
    if (what === 'ramp') children.push(ramp(args[0], z));
  }
  const length = Math.ceil((end + 20) / TILE) * TILE;
  children.push(...blender(length));
  children.push(...tiles(length + 30));
  write(`Roads/CountM/CountMR.${n}`, { name: `CountMR.${n}`, components: [{ type: 'Raod' }], children });
}

// Rhythm: gates grow the crowd before each fight (a crowd of n enemies takes 10n figures), and
// hazards stand to one side so steering away from them costs only the stragglers.
// 1: gentle — gates first, one fight, one barrier.
countPiece(1, [
  ['group', 12], ['pair', 28], ['group', 44], ['obs', 58, 'Static', -0.8], ['pair', 72],
  ['enemy', 94], ['group', 114], ['hazard', 128, 0], ['pair', 142],
]);
// 2: ramps and hazards, steady rhythm.
countPiece(2, [
  ['pair', 12], ['ramp', 26, 0], ['group', 40], ['hazard', 54, 0], ['group', 66],
  ['hazard', 80, 0], ['pair', 92], ['enemy', 114], ['pick', 134, 2.4], ['pair', 148],
]);
// 3: two fights, with room to regrow between them.
countPiece(3, [
  ['group', 12], ['pair', 28], ['group', 44], ['pair', 60], ['enemy', 82], ['group', 104],
  ['pick', 118, -2.4], ['pair', 132], ['group', 148], ['enemy', 170], ['pair', 192],
]);
// 4: obstacle run — every kind, dodge left and right.
countPiece(4, [
  ['group', 12], ['obs', 28, 'Drill', -0.8], ['pair', 42], ['obs', 56, 'Pendulum', 0.8],
  ['group', 70], ['obs', 84, 'Squash', 0.8], ['pair', 98], ['obs', 112, 'Cotter', -0.8],
  ['group', 126], ['enemy', 148], ['obs', 166, 'Sümük', 0.8], ['pair', 180],
]);
// 5: fast and short, selectors on both sides.
countPiece(5, [
  ['pair', 10], ['group', 24], ['pair', 38], ['pick', 52, -2.4], ['group', 66], ['pick', 80, 2.4],
  ['pair', 92], ['enemy', 112], ['ramp', 130, 0], ['pair', 144],
]);
// 6: the hardest — a ramp into hazards, two fights.
countPiece(6, [
  ['group', 12], ['pair', 26], ['group', 40], ['hazard', 54, 0], ['pair', 66],
  ['obs', 80, 'Pendulum', 0.8], ['group', 92], ['enemy', 114], ['group', 134], ['ramp', 148, 0],
  ['hazard', 162, 0], ['pair', 174], ['group', 188], ['enemy', 210], ['pair', 230],
]);

// ---- stack road pieces ----------------------------------------------------------------------
// The stack runner walks at 9 units a second from z = 0, pushing the chain ahead of it; the
// steering limit is 3 either side. Gates take one half of the road (x = ±2), hazards one lane,
// thieves reach in from one edge: a careful line through the gates misses the rest.

// Gate kinds by layout word: [gateType, decorType].
const STACK_GATES = {
  juice: ['Juice', 'None'], glass: ['Glass', 'None'],
  star: ['Decor', 'Star'], bon: ['Decor', 'Bon'], nane: ['Decor', 'Nane'], kiraz: ['Decor', 'Kiraz'],
  buz: ['Decor', 'Buz'], krema: ['Decor', 'Krema'], cikolata: ['Decor', 'Cikolata'],
  cutfruit: ['Decor', 'CutFruit'], semsiye: ['Decor', 'Semsiye'], pipe: ['Decor', 'Pipe'],
};

// A gate under a parent at x = 0: mirroring the parent (the game does it for juice, cream and
// slice gates) moves it to the other half. `side` -1 starts it on the left.
function stackGate(what, z, side, recipe) {
  const [gateType, decorType] = STACK_GATES[what];
  const name = `Gate${uid++}`;
  const art = gateType === 'Juice' ? 'Art/StackGate/Juice' : gateType === 'Glass' ? `Art/StackGate/Glass${recipe}`
    : `Art/StackGate/${decorType}`;
  const effect = gateType === 'Juice' ? 'Art/StackGate/Splash' : decorType === 'CutFruit' ? 'Art/StackGate/Pieces'
    : 'Art/StackGate/Sparkle';
  return {
    name, position: [0, 0, z], ...(side < 0 ? { scale: [-1, 1, 1] } : {}),
    children: [
      {
        name: 'Gate', prefab: art, position: [2, 0, 0],
        components: [
          { type: 'CoctailGate', GateInfo: { gateType, decorType },
            ...(gateType === 'Juice' ? { JuicePart: `${piece}/${name}/Splash/Emitter` } : {}) },
          box([3, 2.6, 0.8]),
        ],
      },
      { name: 'Splash', prefab: effect, position: [2, 2.7, 0] },
    ],
  };
}

const cupSpawner = (z, x) => ({ name: `Cups${uid++}`, position: [x, 0, z], components: [{ type: 'RoadBardakSpawner' }] });

// The thief stands at the right edge facing the road; ThieftBase mirrors its first child at
// random, so it may stand at the left. Its base's box, ahead of it, starts the reach.
function thief(z) {
  const name = `Thief${uid++}`;
  return {
    name, position: [0, 0, z],
    components: [{ type: 'ThieftBase' }, box([8, 2, 5], [0, 1, -2.5]), kinematic],
    children: [{
      name: 'Side',
      children: [{
        name: 'Thief', prefab: 'Art/Thief', position: [3.4, 0, 0], rotation: [0, -90, 0], scale: [1.7, 1.7, 1.7],
        components: [
          { type: 'Animator', controller: 'Figure', parameters: [
            { name: 'Thief', type: 'bool' }, { name: 'CycleOffset', type: 'float', default: 0.4 }] },
          { type: 'AnimatorPoser' },
        ],
        children: [{
          name: 'Reach', position: [0, 0.4, 0.6],
          components: [{ type: 'GlassThief', hand: `${piece}/${name}/Side/Thief/Body/ArmR/Hand` },
            box([0.9, 0.8, 0.9], [0, 0, 0]), kinematic],
        }],
      }],
    }],
  };
}

// A pair of signs at both edges; each tips when the chain or the hand passes its line.
const boards = (z) => [1, -1].map((side) => ({
  name: `Board${uid++}`, prefab: 'Art/Board', position: [side * 3.7, 0, z],
  components: [{ type: 'StackScoreAnim' }, box([7.4, 2, 0.6], [-side * 3.7, 1, 0])],
}));

// Cup hazards on one lane: the press flattens a cup, the sweeper knocks it and the cups ahead
// of it off the chain.
const cupHazard = (what, z, x) => ({
  name: `${what === 'press' ? 'Press' : 'Sweeper'}${uid++}`, prefab: `Art/CupHazard/${what === 'press' ? 'Press' : 'Sweeper'}`,
  position: [x, 0, z],
  components: [{ type: 'Destroy', sleepDuration: 0.3, Civ: what !== 'press' },
    box([2.2, 1, what === 'press' ? 0.9 : 0.5], [0, 0.5, 0]), kinematic],
});

// The finish line, with the café door 20 on: the chain runs 30 past the line, through the door.
const stackFinish = (z) => ({
  name: 'Finish', position: [0, 0, z],
  children: [
    { name: 'Door', prefab: 'Art/FinishDoor', position: [0, 0, 20] },
    { name: 'FinishLine', prefab: 'Art/FinishLine', components: [{ type: 'StackFinish' }, box([8, 3, 1])] },
  ],
});

function stackPiece(recipe, v, layout, finish) {
  uid = 0;
  piece = `G${recipe}.Var${v}`;
  const children = [];
  for (const [what, z, arg = 1] of layout) {
    if (STACK_GATES[what]) children.push(stackGate(what, z, arg, recipe));
    if (what === 'spawn') children.push(cupSpawner(z, arg));
    if (what === 'thief') children.push(thief(z));
    if (what === 'board') children.push(...boards(z));
    if (what === 'press' || what === 'sweeper') children.push(cupHazard(what, z, arg));
  }
  children.push(stackFinish(finish));
  children.push(...tiles(finish + 40, -20));
  write(`Roads/Stack/${piece}`, { name: piece, components: [{ type: 'Raod' }], children });
}

// Recipe 0, the sundae: cream, then topping, mint, cherry and chocolate on it; slice and straw.
stackPiece(0, 1, [
  ['juice', 12], ['spawn', 20, -1.5], ['spawn', 28, 1.5], ['glass', 38, 1], ['board', 44], ['krema', 54],
  ['press', 62, -2], ['kiraz', 70, 1], ['spawn', 78, 0], ['thief', 86], ['glass', 94, -1], ['nane', 102, 1],
  ['sweeper', 110, -2], ['juice', 118], ['cikolata', 126, -1], ['board', 132], ['cutfruit', 140],
  ['thief', 148], ['pipe', 156, 1], ['bon', 164, -1],
], 176);
// A cherry before the cream gate: it stays off until the same cups meet cream.
stackPiece(0, 2, [
  ['spawn', 14, 0], ['juice', 22], ['glass', 30, -1], ['kiraz', 40, 1], ['spawn', 48, 1.5], ['sweeper', 56, 2],
  ['krema', 64], ['board', 70], ['bon', 78, -1], ['thief', 86], ['cutfruit', 94], ['spawn', 102, -1.5],
  ['glass', 110, 1], ['press', 118, -2], ['cikolata', 126, 1], ['juice', 134], ['pipe', 142, -1],
  ['nane', 150, 1], ['thief', 158],
], 170);
// Recipe 1, the highball: ice, then the star on it; slice, umbrella and straw.
stackPiece(1, 1, [
  ['juice', 12], ['spawn', 20, 1.5], ['spawn', 28, -1.5], ['glass', 38, -1], ['buz', 48, 1], ['board', 54],
  ['star', 62, -1], ['press', 70, 2], ['spawn', 78, 0], ['cutfruit', 86], ['thief', 94], ['glass', 102, 1],
  ['semsiye', 110, -1], ['sweeper', 118, 2], ['juice', 126], ['pipe', 134, 1], ['board', 140], ['thief', 148],
], 160);
stackPiece(1, 2, [
  ['spawn', 14, 0], ['juice', 22], ['glass', 30, 1], ['buz', 40, -1], ['spawn', 48, -1.5], ['thief', 56],
  ['star', 64, 1], ['semsiye', 72, -1], ['press', 80, 2], ['spawn', 88, 1.5], ['glass', 96, -1],
  ['cutfruit', 104], ['sweeper', 112, -2], ['juice', 120], ['pipe', 128, -1], ['board', 134], ['buz', 142, 1],
  ['star', 150, -1],
], 164);
// Recipe 2, the jar: cream, then star, topping and chocolate on it; slice, umbrella and straw.
stackPiece(2, 1, [
  ['juice', 12], ['spawn', 20, -1.5], ['spawn', 28, 1.5], ['glass', 38, 1], ['krema', 48], ['star', 56, -1],
  ['press', 64, 2], ['spawn', 72, 0], ['bon', 80, 1], ['thief', 88], ['glass', 96, -1], ['cikolata', 104, 1],
  ['sweeper', 112, -2], ['juice', 120], ['semsiye', 128, -1], ['board', 134], ['cutfruit', 142], ['pipe', 150, 1],
], 164);
stackPiece(2, 2, [
  ['spawn', 14, 0], ['juice', 22], ['glass', 30, -1], ['krema', 40], ['board', 46], ['cikolata', 54, 1],
  ['sweeper', 62, -2], ['spawn', 70, 1.5], ['star', 78, -1], ['thief', 86], ['cutfruit', 94], ['glass', 102, 1],
  ['press', 110, -2], ['bon', 118, -1], ['juice', 126], ['semsiye', 134, 1], ['thief', 142], ['pipe', 150, -1],
], 162);

console.log(`wrote road pieces and templates under ${root}`);

// ---- the "Game Map" scene --------------------------------------------------------------------

const rgb = (r, g, b, a = 1) => [+(r / 255).toFixed(3), +(g / 255).toFixed(3), +(b / 255).toFixed(3), a];
// Juice colours by kind (the hub's colour query): what a smoothie of that fruit looks like.
const JUICE = [
  rgb(255, 200, 48), rgb(184, 226, 98), rgb(238, 48, 64), rgb(244, 78, 48), rgb(246, 66, 80),
  rgb(255, 236, 64), rgb(255, 170, 36), rgb(255, 224, 80), rgb(255, 176, 140), rgb(160, 104, 58),
];
const ALL_KINDS = [...KINDS, 'seed'];
const LOOPS = new Set([2, 3, 7, 11, 12, 16]);  // as the synthesised clips are made

const rect = (size, extra = {}) => ({ type: 'RectTransform', size_delta: size, ...extra });
const fullRect = { type: 'RectTransform', anchor_min: [0, 0], anchor_max: [1, 1], size_delta: [0, 0] };
const text = (t, size, color = [1, 1, 1, 1], extra = {}) => ({
  type: 'Text', text: t, font_size: size, color, alignment: 'middle_center', raycast_target: false,
  outline_width: 6, outline_color: [0.2, 0.25, 0.45, 1], ...extra,
});
const panelImage = (color, extra = {}) => ({
  type: 'Image', color, corner_radius: 60, outline_width: 10, outline_color: [1, 1, 1, 1], ...extra,
});
const label = (name, t, size, position, box, extra = {}) => ({
  name, position, components: [rect(box), text(t, size, [1, 1, 1, 1], extra)],
});
function button(name, caption, position, size, color, onClick, extra = {}) {
  return {
    name, position,
    components: [
      rect(size, extra.rect ?? {}),
      { type: 'Image', color, corner_radius: size[1] / 2, outline_width: 10, outline_color: [1, 1, 1, 1] },
      { type: 'Button', pressed_scale: 0.92, on_click: onClick, ...(extra.button ?? {}) },
    ],
    children: [{ name: 'Label', components: [fullRect, text(caption, extra.font ?? 64)] }],
  };
}
const call = (target, component, method) => [{ target, component, method }];

function gameMapScene() {
  const runner = 'PlayerRoot/Center/Scaler/Player';
  const seed = `${runner}/SeedFigure`;
  const sounds = [];
  for (let i = 0; i < 28; i++) {
    sounds.push({
      name: `S${i}`,
      components: [{ type: 'AudioSource', clip: `Sounds/Runner/${i}`, volume: i === 11 ? 0.45 : 0.8,
        ...(LOOPS.has(i) ? { loop: true } : {}) }],
    });
  }
  const meshes = (part) => ALL_KINDS.slice(0, 9).map((k) => `Art/Meshes/Seed/${part}/${k}`);
  const pieces = [];
  for (const k of KINDS) for (const d of [0, 1, 2]) pieces.push({ prefab: `Art/Piece/${k}${d}` });

  const objects = [
    { name: 'Settings', components: [{ type: 'SkySettings', skybox: 'Skies/0', ambient_light: [0.66, 0.7, 0.8, 1] }] },
    {
      name: 'GameController', tag: 'GameController',
      components: [{
        type: 'GameManager', PlayerSeedMan: 'PlayerRoot', SeedRoad: 'Chapter1', CoffeStackRoad: 'Chapter2',
        RoatParent: 'Chapter1/Roads', Parts: pieces, colors: JUICE, ...garnishQueries(),
        SkyMats: ['Skies/0', 'Skies/1', 'Skies/2', 'Skies/3'],
      }],
    },
    { name: 'Services', components: [{ type: 'AdManager' }, { type: 'TelemoManager' }] },
    {
      name: 'Main Camera', tag: 'MainCamera', position: [0, 7, -9], rotation: [22, 0, 0],
      components: [
        { type: 'Camera', field_of_view: 62, far_clip_plane: 400, background_color: [0.55, 0.82, 0.96, 1] },
        { type: 'CameraFollow', speed: 5, updateSpeed: 2, desiredFOV: 62, LookDistance: 1.5,
          desiredLookDistance: 1.5, owner: 'PlayerRoot/Center', CameraDistance: [7, 9], clampDist: 3 },
      ],
    },
    { name: 'Sun', rotation: [50, -30, 0], components: [{ type: 'Light', color: [1, 0.95, 0.86, 1], intensity: 1.1 }] },
    {
      name: 'PlayerRoot', position: [0, 0, 2],
      children: [{
        name: 'Center',
        children: [
          {
            name: 'Scaler',
            children: [{
              name: 'Player', tag: 'Player',
              components: [
                {
                  type: 'PlayerController', Fruits: [seed], SpawnFruits: KINDS.map((k) => ({ prefab: `Crowd/${k}` })),
                  fruitsParent: 'PlayerRoot/Center/Crowd', Center: 'PlayerRoot/Center', player: 'PlayerRoot',
                  countSpeed: 0.35, sidewaySpeed: 9, forwardSpeed: 0, attackSpeed: 2,
                  capsule: runner, DistanceFactor: 0.22, Radius: 2.39996,
                  blood: { prefab: 'Art/Fx/Blood' }, blood2: { prefab: 'Art/Fx/Blood2' },
                  ease: 'OutBack', ScaleEase: 'OutBack', sizeValue: 15,
                  MeyvisPart: { prefab: 'Art/Fx/Pickup' },
                  Emojiler: [0, 1, 2, 3, 4, 5].map((i) => ({ prefab: `Art/Emoji/${i}` })),
                  Max: 3.2, CountText: 'PlayerRoot/Center/CountLabel/Text',
                },
                { type: 'Animator', controller: 'Runner', parameters: [{ name: 'Boom', type: 'trigger' }, { name: 'Size', type: 'trigger' }] },
                { type: 'AnimatorPoser' },
                { type: 'CapsuleCollider', is_trigger: true, radius: 0.5, height: 1.6, center: [0, 0.8, 0] },
                kinematic,
              ],
              children: [{
                name: 'SeedFigure', tag: 'Idleing', prefab: 'Art/SeedFigure',
                components: [
                  { type: 'Animator', controller: 'Figure', parameters: [{ name: 'Run', type: 'bool' }, { name: 'CycleOffset', type: 'float' }] },
                  { type: 'AnimatorPoser' },
                  { type: 'PlayerParts', BodyParts: [`${seed}/Body/Head`, `${seed}/Body`, `${seed}/Legs`],
                    headPartsss: meshes('Head'), torsoPartsss: meshes('Torso'), legPartsss: meshes('Legs') },
                ],
              }],
            }],
          },
          { name: 'Crowd' },
          {
            name: 'CountLabel', active: false, position: [0, 3.2, 0],
            children: [{ name: 'Text', components: [{ type: 'TextMesh', text: '0', character_size: 0.9, color: [1, 1, 1, 1], anchor: 'middle_center',
              outline_width: 0.09, outline_color: [0.2, 0.25, 0.45, 1] }] }],
          },
        ],
      }],
    },
    { name: 'Chapter1', children: [{ name: 'Roads' }] },
    { name: 'Chapter2', children: [stackRunner()] },
    { name: 'Sounds', components: [{ type: 'SoundManager', Sesler: sounds.map((s) => `Sounds/${s.name}`) }], children: sounds },
    {
      name: 'Canvas', components: [{ type: 'Canvas', reference_resolution: [1080, 1920], portrait_column: true }],
      children: [startScreen(), shopPanel(), settingsPanel(), rewardPanel(), screens()],
    },
  ];
  const file = join(root, '..', 'scenes', 'game_map.json');
  const settings = { layer_matrix: { apart: [[CROWD_LAYER, CROWD_LAYER]] } };
  writeFileSync(file, format({ name: 'Game Map', settings, objects }) + '\n');
}

// The shapes the garnish and cut-fruit gate queries answer, three of each.
function garnishQueries() {
  const three = (path) => [0, 1, 2].map((i) => `${path}${i}`);
  return {
    Semsiyeler: three('Art/Meshes/Garnish/Umbrella'), CutFruits: three('Art/Meshes/Garnish/Slice'),
    Pipes: three('Art/Meshes/Garnish/Straw'), CutFrGates: three('Art/Meshes/StackGate/CutFruit'),
  };
}

// The second chapter's runner: it walks along +z with its camera, steers Center, and pushes the
// chain from the hand El. Switched on at chapter 2, after the blender handed its cups over.
function stackRunner() {
  const base = 'Chapter2/StackRunner';
  const player = `${base}/Player`;
  return {
    name: 'StackRunner', active: false,
    children: [
      {
        name: 'Player', position: [0, 0, -2],
        components: [{ type: 'CoffeStackController', Center: `${player}/Center`, player, stackParent: `${base}/Stack`,
          El: `${player}/Center/El`, forwardSpeed: 9, finishSpeed: 2, Max: 3 }],
        children: [
          {
            name: 'Center',
            children: [
              {
                name: 'Runner', prefab: 'Art/Figure/ananas', scale: [1.5, 1.5, 1.5],
                components: [
                  { type: 'Animator', controller: 'Figure', parameters: [
                    { name: 'Run', type: 'bool', default: true }, { name: 'CycleOffset', type: 'float', default: 0.2 }] },
                  { type: 'AnimatorPoser' },
                ],
              },
              { name: 'El', tag: 'El', position: [0, 0, 1], components: [box([0.6, 1, 0.4]), kinematic] },
            ],
          },
          {
            name: 'StackCamera', position: [0, 7.5, -6], rotation: [36, 0, 0],
            components: [{ type: 'Camera', depth: 1, field_of_view: 60, far_clip_plane: 300,
              background_color: [0.55, 0.82, 0.96, 1] }],
          },
        ],
      },
      { name: 'Stack' },
    ],
  };
}

function startScreen() {
  const base = 'Canvas/StartScreen';
  return {
    name: 'StartScreen',
    components: [fullRect, { type: 'Image', color: [1, 1, 1, 0] },
      { type: 'Baslangic', BaslangicUI: base, ShopUI: 'Canvas/Shop', MoreMoneyUI: 'Canvas/Reward',
        LevelText: `${base}/Level`, BaslatmaBtn: `${base}/PlayArea`, ShopBtn: `${base}/ShopButton`,
        SugarBtn: `${base}/CafeButton`, MoneyAdButton: `${base}/MoneyButton`,
        SugarIsland: `${base}/CafeButton`, SettingsUI: 'Canvas/Settings', SettingsBtn: `${base}/SettingsButton` }],
    children: [
      {
        name: 'PlayArea', components: [fullRect, { type: 'Image', color: [1, 1, 1, 0] }, { type: 'StartPointerEvent' }],
        children: [label('Hint', 'HOLD & DRAG TO RUN', 70, [0, -260, 0], [1000, 120])],
      },
      { name: 'Level', position: [0, -230, 0],
        components: [rect([660, 160], { anchor_min: [0.5, 1], anchor_max: [0.5, 1] }), text('LEVEL 1', 120)] },
      { name: 'SettingsButton', position: [-110, -230, 0],
        components: [rect([150, 150], { anchor_min: [1, 1], anchor_max: [1, 1] }),
          { type: 'Image', texture: 'Art/Icons/Settings', color: [1, 1, 1, 1] },
          { type: 'Button', pressed_scale: 0.92, on_click: call(base, 'Baslangic', 'SettingsOpen') }] },
      button('ShopButton', 'SHOP', [220, 260, 0], [360, 170], rgb(255, 150, 60), call(base, 'Baslangic', 'ShopOpen'),
        { rect: { anchor_min: [0, 0], anchor_max: [0, 0] } }),
      button('CafeButton', 'CAFE', [-220, 260, 0], [360, 170], rgb(70, 190, 200), call(base, 'Baslangic', 'SugarMapOpen'),
        { rect: { anchor_min: [1, 0], anchor_max: [1, 0] }, button: { interactable: false } }),
      button('MoneyButton', '+ MONEY', [0, 460, 0], [460, 150], rgb(90, 200, 120), call(base, 'Baslangic', 'GetMoreMoney'),
        { rect: { anchor_min: [0.5, 0], anchor_max: [0.5, 0] }, font: 58 }),
    ],
  };
}

// The shop: three pages of item buttons on a card that the "ShopBG" clip slides up from below.
// Each item button is the state frame (child 0, painted select / Lock / Unlock) holding the
// item's picture, the price tag (child 1: coins and the price, or the advert badge) and the mark
// (child 2: tick when chosen, lock when not owned).
const SHOP = {
  // A few levels' pay buys the next design: a level pays about 100 to 400.
  cupPrices: [0, 150, 250, 0, 400, 600, 0, 0, 800, 1000, 1250],
  emojiPrices: [0, 200, 0, 500, 0, 0],
  recipePrices: [0, 1500, 1600],
  cupAdverts: new Set([0, 3, 6, 7]), emojiAdverts: new Set([2, 4, 5]),
  select: rgb(90, 200, 120), lock: rgb(150, 155, 175), unlock: rgb(255, 255, 255),
};

function shopItem(name, picture, pictureSize, size, price, advert, onClick) {
  const [w, h] = size;
  const tag = advert
    ? { name: 'Price', position: [0, -h / 2 + 50, 0],
        components: [rect([w - 20, 84]), panelImage(rgb(150, 100, 230), { corner_radius: 42, outline_width: 6, raycast_target: false })],
        children: [
          { name: 'Icon', position: [-(w - 20) / 2 + 44, 0, 0], components: [rect([64, 64]), { type: 'Image', texture: 'Art/Icons/Advert', color: [1, 1, 1, 1], raycast_target: false }] },
          { name: 'Text', position: [28, 0, 0], components: [rect([w - 110, 76]), text('AD', 50)] },
        ] }
    : { name: 'Price', position: [0, -h / 2 + 50, 0],
        components: [rect([w - 20, 84]), panelImage(rgb(255, 236, 170), { corner_radius: 42, outline_width: 6, outline_color: rgb(255, 190, 40), raycast_target: false })],
        children: [
          { name: 'Icon', position: [-(w - 20) / 2 + 44, 0, 0], components: [rect([64, 64]), { type: 'Image', texture: 'Art/Icons/Coin', color: [1, 1, 1, 1], raycast_target: false }] },
          { name: 'Text', position: [28, 0, 0], components: [rect([w - 110, 76]), text(String(price), 50, rgb(255, 170, 30), { outline_color: rgb(150, 90, 20), outline_width: 4 })] },
        ] };
  const frame = h - 110;
  return {
    name, position: [0, 0, 0],
    components: [rect(size), { type: 'Image', color: [1, 1, 1, 0] }, { type: 'Button', pressed_scale: 0.93, on_click: onClick }],
    children: [
      { name: 'Frame', position: [0, 45, 0],
        components: [rect([w - 20, frame]), panelImage(SHOP.lock, { corner_radius: 36, outline_width: 8, outline_color: rgb(90, 100, 140) })],
        children: [{ name: 'Picture', components: [rect(pictureSize), { type: 'Image', texture: picture, color: [1, 1, 1, 1], raycast_target: false }] }] },
      tag,
      { name: 'Mark', position: [w / 2 - 34, h / 2 - 34, 0],
        components: [rect([76, 76]), { type: 'Image', texture: 'Art/Icons/Lock', color: [1, 1, 1, 1], raycast_target: false }] },
    ],
  };
}

// Items in rows of `columns`, centred on the page.
function grid(items, columns, size, gap, top) {
  const [w, h] = size;
  return items.map((item, i) => {
    const row = Math.floor(i / columns), col = i % columns;
    const inRow = Math.min(columns, items.length - row * columns);
    const x = (col - (inRow - 1) / 2) * (w + gap);
    return { ...item, position: [x, top - row * (h + gap), 0] };
  });
}

function shopPanel() {
  const base = 'Canvas/Shop';
  const card = `${base}/Card`;
  const arg = (method, i) => [{ target: base, component: 'Shop', method, arg: i }];
  const cups = grid([...Array(11).keys()].map((i) =>
    shopItem(`Cup${i}`, `Art/Textures/CupIcon/${i}`, [170, 170], [230, 330], SHOP.cupPrices[i], SHOP.cupAdverts.has(i), arg('CupButtonHangisiF', i))),
  4, [230, 330], 26, 360);
  const recipes = grid([0, 1, 2].map((i) =>
    shopItem(`Recipe${i}`, `Art/Textures/Recipe/${i}`, [260, 260], [300, 420], SHOP.recipePrices[i], false, arg('RecipesButtonHangisiF', i))),
  3, [300, 420], 26, 200);
  const emojis = grid([0, 1, 2, 3, 4, 5].map((i) =>
    shopItem(`Emoji${i}`, `Art/Textures/Emoji/${i}`, [200, 200], [290, 350], SHOP.emojiPrices[i], SHOP.emojiAdverts.has(i), arg('EmojisButtonHangisiF', i))),
  3, [290, 350], 30, 260);
  const page = (name, children) => ({ name, active: false, position: [0, -80, 0], components: [rect([960, 1160])], children });
  const tab = (name, caption, x, method, color) =>
    button(name, caption, [x, 560, 0], [300, 140], color, call(base, 'Shop', method), { font: 54 });
  return {
    name: 'Shop', active: false,
    components: [fullRect, { type: 'Image', color: [0.2, 0.3, 0.5, 0.55] },
      { type: 'Animation', clip: 'ShopBG', play_automatically: true, clips: [{ name: 'ShopBG', length: 0.4, loop: false }] },
      { type: 'Shop', BaslangicUI: 'Canvas/StartScreen', ShopUI: base, CupWindow: `${card}/Cups`,
        RecipesWindow: `${card}/Recipes`, EmojisWindow: `${card}/Emojis`, ParaText: `${card}/Money/Text`,
        btn: cups.map((c) => `${card}/Cups/${c.name}`), btn2: recipes.map((c) => `${card}/Recipes/${c.name}`),
        btn3: emojis.map((c) => `${card}/Emojis/${c.name}`),
        CupSaves: Array(11).fill(0), RecipesSaves: [1, 0, 0], EmojisSaves: [1, 0, 0, 0, 0, 0],
        CupFiyat: SHOP.cupPrices, EmojisFiyat: SHOP.emojiPrices,
        select: SHOP.select, Lock: SHOP.lock, Unlock: SHOP.unlock, ShopBG: base, Card: card }],
    children: [{
      name: 'Card', components: [rect([1020, 1700]), panelImage(rgb(255, 250, 240))],
      children: [
        { name: 'Title', position: [-230, 730, 0], components: [rect([480, 140]), text('SHOP', 104, rgb(255, 150, 60))] },
        {
          name: 'Money', position: [250, 730, 0],
          components: [rect([420, 130]), panelImage(rgb(255, 236, 170), { corner_radius: 65, outline_width: 8, outline_color: rgb(255, 190, 40), raycast_target: false })],
          children: [
            picture('Coin', 'Art/Icons/Coin', [100, 100], [-140, 0, 0]),
            { name: 'Text', position: [50, 0, 0], components: [rect([280, 110]), text('0', 76, rgb(255, 170, 30), { outline_color: rgb(150, 90, 20) })] },
          ],
        },
        tab('CupTab', 'CUPS', -330, 'CupButtonF', rgb(255, 150, 60)),
        tab('RecipeTab', 'RECIPES', 0, 'RecipesButtonF', rgb(70, 190, 200)),
        tab('EmojiTab', 'EMOJIS', 330, 'EmojisButtonF', rgb(255, 120, 160)),
        page('Cups', cups), page('Recipes', recipes), page('Emojis', emojis),
        button('Close', 'BACK', [0, -740, 0], [420, 150], rgb(255, 150, 60), call(base, 'Shop', 'ShopClose')),
      ],
    }],
  };
}

// The settings: three switches, each naming what it turns off and reading ON or OFF.
function settingsPanel() {
  const base = 'Canvas/Settings';
  const card = `${base}/Card`;
  const toggle = (name, icon, y, method) => ({
    name, position: [0, y, 0],
    components: [rect([760, 170]), { type: 'Image', color: rgb(90, 200, 120), corner_radius: 85, outline_width: 10, outline_color: [1, 1, 1, 1] },
      { type: 'Button', pressed_scale: 0.94, on_click: call(base, 'SettingsPanel', method) }],
    children: [
      { name: 'Icon', position: [-290, 0, 0], components: [rect([130, 130]), { type: 'Image', texture: `Art/Icons/${icon}`, color: [1, 1, 1, 1], raycast_target: false }] },
      { name: 'Label', position: [60, 0, 0], components: [rect([540, 140]), text('ON', 64)] },
    ],
  });
  return {
    name: 'Settings', active: false,
    components: [fullRect, { type: 'Image', color: [0.2, 0.3, 0.5, 0.55] },
      { type: 'SettingsPanel', Card: card, SoundToggle: `${card}/Sound`, MusicToggle: `${card}/Music`, VibrationToggle: `${card}/Vibration`,
        On: rgb(90, 200, 120), Off: rgb(150, 155, 175) },
      { type: 'ClosePanel', panel: base, back: 'Canvas/StartScreen' }],
    children: [{
      name: 'Card', components: [rect([900, 1100]), panelImage(rgb(255, 250, 240))],
      children: [
        { name: 'Title', position: [0, 420, 0], components: [rect([800, 150]), text('SETTINGS', 100, rgb(110, 115, 140))] },
        toggle('Sound', 'Sound', 220, 'ToggleSound'),
        toggle('Music', 'Music', 20, 'ToggleMusic'),
        toggle('Vibration', 'Vibration', -180, 'ToggleVibration'),
        button('Close', 'BACK', [0, -400, 0], [420, 150], rgb(255, 150, 60), call(base, 'ClosePanel', 'Close')),
      ],
    }],
  };
}

function rewardPanel() {
  const base = 'Canvas/Reward';
  const coins = [];
  for (let i = 0; i < 10; i++) {
    coins.push({ name: `Coin${i}`, active: false,
      components: [rect([90, 90]), { type: 'Image', texture: 'Art/Icons/Coin', color: [1, 1, 1, 1], raycast_target: false }] });
  }
  return {
    name: 'Reward', active: false,
    components: [fullRect, { type: 'Image', color: [0.2, 0.3, 0.5, 0.55] },
      { type: 'MoneyAnim', ParaText: `${base}/Card/Money`, MoneyText: `${base}/Card/Won`, Para: `${base}/Card/CoinIcon`,
        Paralar: coins.map((c) => `${base}/Coins/${c.name}`), CenterPos: `${base}/Card` },
      { type: 'ClosePanel', panel: base }],
    children: [
      {
        name: 'Card', components: [rect([860, 900]), panelImage(rgb(255, 250, 240))],
        children: [
          { name: 'Title', position: [0, 330, 0], components: [rect([800, 140]), text('REWARD!', 100, rgb(90, 200, 120))] },
          { name: 'CoinIcon', position: [-180, 120, 0], components: [rect([130, 130]), { type: 'Image', texture: 'Art/Icons/Coin', color: [1, 1, 1, 1], raycast_target: false }] },
          { name: 'Money', position: [80, 120, 0], components: [rect([420, 130]), text('0', 90, rgb(255, 190, 40))] },
          { name: 'Won', position: [0, -60, 0], components: [rect([800, 120]), text('', 80, rgb(80, 90, 130), { outline_width: 0 })] },
          button('Close', 'GREAT!', [0, -320, 0], [420, 160], rgb(90, 200, 120), call(base, 'ClosePanel', 'Close')),
        ],
      },
      { name: 'Coins', children: coins },
    ],
  };
}

// A coin picture, hidden until its screen scatters it.
const coinImage = (name, size, extra = {}) => ({
  name, ...extra,
  components: [rect([size, size]), { type: 'Image', texture: 'Art/Icons/Coin', color: [1, 1, 1, 1], raycast_target: false }],
});
const picture = (name, texture, size, position) => ({
  name, position, components: [rect(size), { type: 'Image', texture, color: [1, 1, 1, 1], raycast_target: false }],
});
const INK = rgb(80, 90, 130);

// The result screen: the recipe's picture, plain and complete cup counts that count up, the money
// the coins fly into, and NEXT once the counting is done.
function finishPanel(base) {
  const path = `${base}/Finish`;
  const coins = [];
  for (let i = 0; i < 5; i++) coins.push(coinImage(`Coin${i}`, 110, { active: false }));
  // A count pill: the cup icon and its "Nx" label; the pill is what pulses on each count.
  const count = (name, x, icon, caption, badge) => ({
    name, position: [x, -40, 0],
    components: [rect([420, 210]), panelImage(rgb(255, 255, 255), { corner_radius: 105, outline_width: 8, outline_color: badge, raycast_target: false })],
    children: [
      picture('Icon', 'Art/Icons/Cup', [150, 150], [-110, 0, 0]),
      ...(icon ? [picture('Star', 'Art/Icons/Star', [80, 80], [-60, 55, 0])] : []),
      { name: 'Text', position: [70, 0, 0], components: [rect([230, 170]), text('0x', 104, badge)] },
      { name: 'Caption', position: [0, -150, 0], components: [rect([420, 80]), text(caption, 46, INK, { outline_width: 0 })] },
    ],
  });
  return {
    name: 'Finish', active: false,
    components: [fullRect, { type: 'Image', color: [0.15, 0.25, 0.45, 0.45] },
      { type: 'Finish', ParaText: `${path}/Card/Money/Text`, Bardak1Text: `${path}/Card/Plain/Text`,
        Bardak2Text: `${path}/Card/Complete/Text`, Para: `${path}/Card/Money/Coin`,
        Paralar: coins.map((c) => `${path}/Coins/${c.name}`), CenterPos: `${path}/Card`,
        NextButon: `${path}/Next`, Tarif: `${path}/Card/Recipe`,
        Tarifler: [0, 1, 2].map((r) => `Art/Textures/Recipe/${r}`) }],
    children: [
      {
        name: 'Card', position: [0, 80, 0], components: [rect([960, 1280]), panelImage(rgb(255, 250, 240))],
        children: [
          { name: 'Ribbon', position: [0, 560, 0], components: [rect([760, 190]), panelImage(rgb(90, 200, 120), { corner_radius: 95 })],
            children: [{ name: 'Title', components: [fullRect, text('WELL DONE!', 100)] }] },
          picture('Recipe', 'Art/Textures/Recipe/0', [400, 400], [0, 250, 0]),
          count('Plain', -225, false, 'CUPS', rgb(255, 140, 110)),
          count('Complete', 225, true, 'RECIPE CUPS', rgb(255, 170, 40)),
          {
            name: 'Money', position: [0, -390, 0],
            components: [rect([560, 170]), panelImage(rgb(255, 236, 170), { corner_radius: 85, outline_width: 8, outline_color: rgb(255, 190, 40), raycast_target: false })],
            children: [
              picture('Coin', 'Art/Icons/Coin', [140, 140], [-170, 0, 0]),
              { name: 'Text', position: [60, 0, 0], components: [rect([340, 150]), text('0', 96, rgb(255, 170, 30), { outline_color: rgb(150, 90, 20) })] },
            ],
          },
          shareRunButton(`${path}/Card`, [0, -560, 0]),
        ],
      },
      { ...button('Next', 'NEXT', [0, -720, 0], [600, 200], rgb(90, 200, 120), call(path, 'Finish', 'NextButtonF'), { font: 84 }), active: false },
      { name: 'Coins', children: coins },
    ],
  };
}

// "Share run" on the result and game-over screens: the button carries its own ShareRun, whose
// tap hands the run's replay to the program (a link in the browser, a file on the desktop).
// 140 reference pixels high: 50 CSS pixels on a 390-wide phone, above the 44 a finger needs.
function shareRunButton(parentPath, position) {
  const b = button('Share', 'Share run', position, [440, 140], rgb(80, 160, 240),
                   call(`${parentPath}/Share`, 'ShareRun', 'ShareF'), { font: 60 });
  b.components.push({ type: 'ShareRun' });
  return b;
}

// The game-over screen: what was lost and the level on the card, the balance beside a coin, and
// the restart button clear of both below it.
function gameOverPanel(base) {
  const path = `${base}/GameOver`;
  return {
    name: 'GameOver', active: false,
    components: [fullRect, { type: 'Image', color: [0.15, 0.25, 0.45, 0.45] },
      { type: 'GameOver', ParaText: `${path}/Card/Money/Text`, LevelText: `${path}/Card/Level` }],
    children: [
      {
        name: 'Card', position: [0, 140, 0], components: [rect([900, 860]), panelImage(rgb(255, 110, 110), { raycast_target: false })],
        children: [
          { name: 'Title', position: [0, 270, 0], components: [rect([860, 160]), text('OH NO!', 110)] },
          { name: 'Sub', position: [0, 140, 0], components: [rect([860, 100]), text('The crowd is gone', 58)] },
          { name: 'Level', position: [0, -20, 0], components: [rect([800, 130]), text('LEVEL 1', 92)] },
          {
            name: 'Money', position: [0, -230, 0],
            components: [rect([520, 160]), panelImage(rgb(255, 236, 170), { corner_radius: 80, outline_width: 8, outline_color: rgb(255, 190, 40), raycast_target: false })],
            children: [
              picture('Coin', 'Art/Icons/Coin', [120, 120], [-150, 0, 0]),
              { name: 'Text', position: [50, 0, 0], components: [rect([320, 140]), text('0', 88, rgb(255, 170, 30), { outline_color: rgb(150, 90, 20) })] },
            ],
          },
        ],
      },
      button('Restart', 'TRY AGAIN', [0, -480, 0], [600, 200], rgb(255, 150, 60), call(path, 'GameOver', 'RestartF'), { font: 76 }),
      shareRunButton(path, [0, -690, 0]),
    ],
  };
}

function screens() {
  const base = 'Canvas/Screens';
  const panel = (name, title, sub, color, children = []) => ({
    name, active: false,
    components: [fullRect, { type: 'Image', color: [0.15, 0.25, 0.45, 0.35], raycast_target: false }],
    children: [{
      name: 'Card', position: [0, 180, 0], components: [rect([900, 520]), panelImage(color, { raycast_target: false })],
      children: [
        { name: 'Title', position: [0, 90, 0], components: [rect([860, 160]), text(title, 104)] },
        { name: 'Sub', position: [0, -80, 0], components: [rect([860, 120]), text(sub, 58)] },
      ],
    }, ...children],
  });
  return {
    name: 'Screens',
    components: [{ type: 'AraUI', GameOverUI: `${base}/GameOver`, SmoothieUI: `${base}/Smoothie`,
      FinishUI: `${base}/Finish`, IslandUI: `${base}/Island`, TouchUI: `${base}/Touch` }],
    children: [
      panel('Smoothie', 'SMOOTHIE!', 'Push your cups to the café', rgb(255, 150, 60)),
      finishPanel(base),
      panel('Island', 'BEACH CAFÉ', 'Off to the café…', rgb(70, 190, 200)),
      gameOverPanel(base),
      { name: 'Touch', active: false, position: [0, -380, 0],
        components: [rect([900, 160]), text('HOLD TO BLEND!', 96, [1, 1, 1, 1])] },
    ],
  };
}

gameMapScene();
console.log('wrote assets/scenes/game_map.json');

// Both scenes' screen canvases keep their portrait column when the phone is turned.
function keepPortraitColumn(scene) {
  for (const o of scene.objects)
    for (const c of o.components ?? [])
      if (c.type === 'Canvas' && !c.world_space) c.portrait_column = true;
  return scene;
}

writeFileSync(join(root, '..', 'scenes', 'beach.json'),
  format(keepPortraitColumn(beachScene({ rect, fullRect, text, panelImage, button, call, rgb }))) + '\n');
console.log('wrote assets/scenes/beach.json');
