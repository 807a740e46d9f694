// The "Beach" scene: the café on the sand, its customers, tables and barista, the three cameras,
// the sea, the skies and the store menu. build-levels.mjs calls beachScene() with its UI helpers
// and writes the result to assets/scenes/beach.json.
//
// Layout (units of a figure's height): the booth stands at z = 6 with its front towards the
// camera (-z); the queue comes up the middle towards the ordering spot (0, 0, 4.2), spot 0; the
// pick-up area is beside the booth; the tables stand in two rows on the sand in front; the sea
// starts at z = 30.

const CUSTOMER_KINDS = ['armut', 'cilek', 'elma', 'karpuz', 'mango', 'muz', 'seftali', 'ananas'];
const TABLES = [[-4.5, -1], [0, -3.2], [4.5, -1], [-5.5, -6.5], [5.5, -6.5]];
const QUEUE_Z = [4.2, 3.0, 1.8, 0.6, -0.6];
const TRAY_SLOTS = 4;
const PLACES = 8;

export function beachScene({ rect, fullRect, text, panelImage, button, call, rgb }) {
  const kinematic = { type: 'Rigidbody', is_kinematic: true, use_gravity: false };
  const trigger = (size, center = [0, size[1] / 2, 0]) => ({ type: 'BoxCollider', is_trigger: true, size, center });

  const sounds = [];
  for (let i = 0; i < 7; i++) {
    sounds.push({ name: `S${i}`, components: [{ type: 'AudioSource', clip: `Sounds/Cafe/${i}`,
      volume: i === 6 ? 0.6 : 0.8, ...(i === 6 ? { loop: true } : {}) }] });
  }

  const customers = CUSTOMER_KINDS.map((kind, i) => {
    const path = `Customers/C${i}`;
    return {
      name: `C${i}`, prefab: `Art/Cafe/Customer/${kind}`, position: [-14 + 1.2 * i, 0, -12],
      components: [
        { type: 'Animator', controller: 'Figure', parameters: [
          { name: 'WalkClass', type: 'bool' }, { name: 'ElSalla', type: 'bool' }, { name: 'BardakAlma', type: 'trigger' },
          { name: 'Walk', type: 'bool' }, { name: 'Sit', type: 'bool' }, { name: 'Drink', type: 'bool' },
          { name: 'CycleOffset', type: 'float', default: +(0.13 * i).toFixed(2) }] },
        { type: 'AnimatorPoser' },
        { type: 'BeachChar', characterspeed: 2.5, rotateSpeed: 6, OturmaSpeed: 6, hand: `${path}/Body/ArmR/Hand`,
          BardakBalonlar: [0, 1, 2, 3].map((k) => `${path}/Bubbles/B${k}`) },
        { type: 'CapsuleCollider', radius: 0.3, height: 1, center: [0, 0.5, 0] },
        kinematic,
      ],
      children: [{
        name: 'Bubbles', position: [0, 1.7, 0],
        children: [0, 1, 2, 3].map((k) => ({ name: `B${k}`, prefab: `Art/Cafe/Bubble/${k}`, active: false })),
      }],
    };
  });

  const tables = TABLES.map(([x, z], i) => {
    const path = `Tables/T${i}`;
    const chair = (name, side) => ({
      name, prefab: 'Art/Cafe/Chair', position: [side * 1.2, 0, 0], rotation: [0, -side * 90, 0],
      // The seated pose is a quarter turn about the seat's x axis: the seat is turned back by it.
      children: [{ name: 'Seat', position: [0, 0.3, 0], rotation: [-90, 0, 0] }],
    });
    return {
      name: `T${i}`, prefab: 'Art/Cafe/Table', position: [x, 0, z],
      components: [
        { type: 'Masa', Chairs: [`${path}/ChairL/Seat`, `${path}/ChairR/Seat`], text: `${path}/Sign/Label`,
          GlassYerleri: [...Array(PLACES).keys()].map((p) => `${path}/Place${p}`), Proggress: `${path}/Bar/Fill`,
          para: `${path}/Money`, paraPart: `${path}/Burst`, CollisionEnabled: true },
        { ...trigger([3.4, 2, 2.4]), enabled: false }, kinematic,
      ],
      children: [
        chair('ChairL', -1), chair('ChairR', 1),
        { name: 'Money', prefab: 'Art/Cafe/Money', active: false, position: [0.25, 0.62, -0.35] },
        { name: 'Burst', prefab: 'Art/Cafe/CoinBurst', active: false, position: [0, 0.6, 0] },
        {
          name: 'Bar', position: [0, 1.35, 0],
          components: [{ type: 'Canvas', world_space: true }, rect([1.1, 0.18]),
            { type: 'Image', color: rgb(255, 255, 255, 0.9), corner_radius: 0.09, raycast_target: false }],
          children: [{ name: 'Fill', components: [rect([1.0, 0.12]),
            { type: 'Image', color: rgb(90, 210, 120), corner_radius: 0.06, fill_method: 'horizontal', fill_amount: 0,
              raycast_target: false }] }],
        },
      ],
    };
  });

  const barista = 'Barista';
  const objects = [
    { name: 'Settings', components: [{ type: 'SkySettings', skybox: 'Skies/0', ambient_light: [0.7, 0.72, 0.8, 1] }] },
    { name: 'Sun', rotation: [50, -30, 0], components: [{ type: 'Light', color: [1, 0.96, 0.88, 1], intensity: 1.1 }] },
    { name: 'Sky', components: [{ type: 'BeachSky', materials: ['Skies/0', 'Skies/1', 'Skies/2', 'Skies/3'],
      gunBatimindanOnceDenOnce: [38, -50, 0], gunBatimindanOnce: [24, -70, 0], gunBatimi: [12, -90, 0], Sun: 'Sun' }] },
    {
      name: 'Main Camera', tag: 'MainCamera', position: [2, 9, -7], rotation: [45, 0, 0],
      components: [
        { type: 'Camera', field_of_view: 55, far_clip_plane: 300, background_color: rgb(140, 210, 245) },
        { type: 'CameraFollowBeach', updateSpeed: 3, LookSensitive: 4, owner: barista,
          Camera3DDistance: [0, 12, -10], NearCamera3DDistance: [0, 6.5, -6] },
        { type: 'CameraDepthTextureMode', depthTextureMode: ['depth'] },
      ],
    },
    { name: 'FlightCamera', active: false, components: [{ type: 'Camera', field_of_view: 55, far_clip_plane: 300,
      background_color: rgb(140, 210, 245) }] },
    { name: 'StoreCamera', active: false, position: [0, 3.4, 0.6], rotation: [18, 0, 0],
      components: [{ type: 'Camera', field_of_view: 55, far_clip_plane: 300, background_color: rgb(140, 210, 245) }] },
    { name: 'Sand', prefab: 'Art/Cafe/Sand' },
    { name: 'Sea', prefab: 'Art/Cafe/Sea', position: [0, 0, 30] },
    {
      name: 'Floats',
      children: [[-9, 34, 0], [4, 37, 1], [12, 33, 2], [-2, 42, 1], [-15, 40, 2]].map(([x, z, k], i) => ({
        name: `Float${i}`, prefab: `Art/Cafe/Float/${k}`, position: [x, 0, z], rotation: [0, 40 * i, 0],
        components: [{ type: 'WaterBob', height: 0.15, period: 1.4 + 0.2 * i }],
      })),
    },
    {
      name: 'Counter', prefab: 'Art/Cafe/Counter', position: [0, 0, 6],
      components: [{ type: 'BoxCollider', size: [5, 1.2, 1.6], center: [0, 0.6, 0] }],
      children: [{ name: 'Spawn', position: [2.2, 1.2, -0.2] }],
    },
    {
      name: 'Pickup', prefab: 'Art/Cafe/Pickup', position: [3.8, 0, 4.2],
      components: [
        { type: 'yer_belli_eden', lerpTime: 2, yerbelliedici: 'Pickup/Marker', DefBardak: { prefab: 'Art/Cafe/Cup' },
          Spawnpoint: 'Counter/Spawn', myColor: [rgb(120, 255, 170), rgb(255, 240, 120), rgb(120, 220, 255)] },
        trigger([2, 2, 2]), kinematic,
      ],
    },
    {
      name: 'Parasols',
      children: [[-7.5, 1.5], [7.5, 1.5], [-2.2, -6], [2.4, -7.5], [-9, -4]].map(([x, z], i) => ({
        name: `Parasol${i}`, prefab: 'Art/Cafe/Parasol', position: [x, 0, z], rotation: [0, 25 * i, 0],
      })),
    },
    { name: 'Queue', children: QUEUE_Z.map((z, i) => ({ name: `Spot${i}`, position: [0, 0, z] })) },
    { name: 'Tables', children: tables },
    { name: 'Customers', children: customers },
    {
      name: barista, tag: 'character', position: [1.4, 0, 1.5],
      components: [
        { type: 'character_mov', _joystick: 'Canvas/Joystick', _rotateSpeed: 10, Barista: `${barista}/Model`,
          TepsiTransforms: [...Array(TRAY_SLOTS).keys()].map((s) => `${barista}/Model/Body/Tray/Slot${s}`), _speed: 4 },
        { type: 'CapsuleCollider', is_trigger: true, radius: 0.35, height: 1.1, center: [0, 0.55, 0] },
        kinematic,
      ],
      children: [{
        name: 'Model', prefab: 'Art/Cafe/Barista',
        components: [
          { type: 'Animator', controller: 'Figure', parameters: [{ name: 'Walk', type: 'bool' }, { name: 'TepsiDolu', type: 'bool' }] },
          { type: 'AnimatorPoser' },
        ],
      }],
    },
    {
      name: 'CafeManager',
      components: [{
        type: 'character_manager', CustomerTransforms: QUEUE_Z.map((_, i) => `Queue/Spot${i}`),
        Characters: customers.map((c) => `Customers/${c.name}`), Siradakiler: [0, 1, 2],
        SiradakiSayilari: [...CUSTOMER_KINDS.keys()], Masalar: tables.map((t) => `Tables/${t.name}`),
        Cameras: ['FlightCamera', 'Main Camera', 'StoreCamera'], ease: 'InOutSine', MainCharacter: barista,
        SellingGlasses: [0, 1, 2, 3].map(() => ({ prefab: 'Art/Cafe/Cup' })),
      }],
    },
    { name: 'Services', components: [{ type: 'AdManager' }] },
    { name: 'Sounds', components: [{ type: 'SoundManager2', Sesler: sounds.map((s) => `Sounds/${s.name}`) }], children: sounds },
    {
      name: 'Canvas', components: [{ type: 'Canvas', reference_resolution: [1080, 1920] }],
      children: [joystick(), cafeButtons(), storeMenu()],
    },
  ];
  return { name: 'Beach', objects };

  function joystick() {
    return {
      name: 'Joystick', components: [fullRect, { type: 'Image', color: [1, 1, 1, 0] },
        { type: 'FloatingJoystick', radius: 150, dead_zone: 0.1, background: 'Canvas/Joystick/Ring', handle: 'Canvas/Joystick/Ring/Knob' }],
      children: [{
        name: 'Ring', active: false,
        components: [rect([300, 300]), { type: 'Image', color: [1, 1, 1, 0.35], corner_radius: 150, outline_width: 8,
          outline_color: [1, 1, 1, 0.8], raycast_target: false }],
        children: [{ name: 'Knob', components: [rect([130, 130]), { type: 'Image', color: [1, 1, 1, 0.9], corner_radius: 65,
          raycast_target: false }] }],
      }],
    };
  }

  function cafeButtons() {
    const bottom = { rect: { anchor_min: [0.5, 0], anchor_max: [0.5, 0] } };
    return {
      name: 'Buttons',
      components: [fullRect],
      children: [
        { ...button('SellButton', 'STORE', [-300, 240, 0], [380, 170], rgb(255, 150, 60),
          call('CafeManager', 'character_manager', 'WantToPosses'), bottom), scale: [0.9, 0.9, 0.9] },
        button('GameButton', 'PLAY', [300, 240, 0], [380, 170], rgb(90, 200, 120),
          call('Canvas/StoreMenu', 'Menu', 'GameOpen'), bottom),
        { ...button('Buyutec', 'ZOOM', [0, 240, 0], [190, 190], rgb(70, 190, 200),
          call('Main Camera', 'CameraFollowBeach', 'CameraToggle'), { ...bottom, font: 44 }), scale: [0.7, 0.7, 0.7] },
      ],
    };
  }

  function storeMenu() {
    const base = 'Canvas/StoreMenu';
    const panel = `${base}/Panel`;
    const pictures = ['Art/Icons/Cup', 'Art/Textures/Recipe/0', 'Art/Textures/Recipe/1', 'Art/Textures/Recipe/2'];
    const coins = [];
    for (let i = 0; i < 8; i++) {
      coins.push({ name: `Coin${i}`, active: false,
        components: [rect([90, 90]), { type: 'Image', texture: 'Art/Icons/Coin', color: [1, 1, 1, 1], raycast_target: false }] });
    }
    const shelf = () => ({
      name: 'Raf', position: [0, -40, 0],
      components: [rect([0, 230]), { type: 'HorizontalLayoutGroup' }],
    });
    // A shelf row: the plank with its cups; the locked rows carry the unlock button and, first,
    // the advert badge over it.
    const row = (i) => ({
      name: `Row${i}`,
      components: [rect([960, 320]), panelImage(rgb(226, 170, 110), { corner_radius: 30, outline_width: 8, outline_color: rgb(170, 110, 60) }),
        ...(i > 0 ? [{ type: 'Button', pressed_scale: 0.96, on_click: [{ target: base, component: 'Menu', method: 'RafButtonF', arg: i - 1 }] }] : [])],
      children: [
        ...(i > 0 ? [{ name: 'Badge', position: [0, 0, 0], components: [rect([460, 140]), panelImage(rgb(255, 200, 60), { corner_radius: 70 })],
          children: [{ name: 'Label', components: [fullRect, text('AD: UNLOCK', 52)] }] }] : []),
        shelf(),
        { name: 'Plank', position: [0, -140, 0], components: [rect([940, 30]), { type: 'Image', color: rgb(150, 96, 52), corner_radius: 12, raycast_target: false }] },
      ],
    });
    return {
      name: 'StoreMenu', components: [fullRect,
        { type: 'Menu', MenuUI: panel, SellButton: 'Canvas/Buttons/SellButton', GameButton: 'Canvas/Buttons/GameButton',
          Buyutec: 'Canvas/Buttons/Buyutec', ParaText: `${panel}/Card/Money/Text`, Paralar: coins.map((c) => `${panel}/Coins/${c.name}`),
          Para: `${panel}/Card/Money/Coin`, CenterPos: `${panel}/Card/Center`,
          Raflar: [0, 1, 2].map((i) => `${panel}/Card/Shelves/Row${i}/Raf`), RafReklam: `${panel}/Card/Shelves`,
          Cups: pictures.map((_, k) => `${base}/Templates/Cup${k}`), Raftakiler: [0, 0, 0, 0] }],
      children: [
        {
          name: 'Panel', active: false, components: [fullRect, { type: 'Image', color: [0.15, 0.25, 0.45, 0.4] }],
          children: [
            {
              name: 'Card', position: [0, 60, 0], components: [rect([1000, 1500]), panelImage(rgb(255, 250, 240))],
              children: [
                { name: 'Title', position: [0, 650, 0], components: [rect([800, 140]), text('STORE', 110, rgb(255, 150, 60))] },
                {
                  name: 'Money', position: [0, 520, 0],
                  components: [rect([460, 140]), panelImage(rgb(255, 236, 170), { corner_radius: 70, outline_width: 8, outline_color: rgb(255, 190, 40), raycast_target: false })],
                  children: [
                    { name: 'Coin', position: [-140, 0, 0], components: [rect([110, 110]), { type: 'Image', texture: 'Art/Icons/Coin', color: [1, 1, 1, 1], raycast_target: false }] },
                    { name: 'Text', position: [50, 0, 0], components: [rect([300, 120]), text('0', 84, rgb(255, 170, 30), { outline_color: rgb(150, 90, 20) })] },
                  ],
                },
                { name: 'Center', components: [rect([10, 10])] },
                {
                  name: 'Shelves', position: [0, -60, 0],
                  components: [rect([960, 1000]), { type: 'VerticalLayoutGroup', spacing: 20 }],
                  children: [row(0), row(1), row(2)],
                },
                button('Close', 'BACK', [-230, -640, 0], [380, 150], rgb(255, 150, 60), call(base, 'Menu', 'MenuClose')),
                button('Play', 'PLAY', [230, -640, 0], [380, 150], rgb(90, 200, 120), call(base, 'Menu', 'GameOpen')),
              ],
            },
            { name: 'Coins', children: coins },
          ],
        },
        // The four cup images the shelves are filled with, one per cup kind (plain first).
        {
          name: 'Templates', active: false,
          children: pictures.map((texture, k) => ({
            name: `Cup${k}`,
            components: [rect([220, 220]), { type: 'Image', texture, color: [1, 1, 1, 1] },
              { type: 'CupButton', Typee: k },
              { type: 'Button', pressed_scale: 0.9, on_click: call(`${base}/Templates/Cup${k}`, 'CupButton', 'CupButtonF') }],
          })),
        },
      ],
    };
  }
}
