// Reading the game's state dump: objects by path, component fields, preferences, and where on the screen
// a UI control or a 3D object is, worked out the way the engine lays out and projects them.

export function findObject(dump, path) {
  return dump.objects.find((object) => object.path === path);
}

export function objectAt(dump, path) {
  const object = findObject(dump, path);
  if (!object) throw new Error(`no object ${path} in scene ${dump.scene}`);
  return object;
}

export function componentOf(object, type) {
  return object.components.find((component) => component.type === type);
}

/// The fields of the one component of `type` in the scene (the runner's "one instance").
export function fieldsOfOnly(dump, type) {
  const found = dump.objects.flatMap((object) => object.components.filter((component) => component.type === type));
  if (found.length !== 1) throw new Error(`scene ${dump.scene} has ${found.length} ${type} components, not one`);
  return found[0].fields;
}

export function textOf(dump, path) {
  const object = objectAt(dump, path);
  const text = componentOf(object, 'Text') || componentOf(object, 'TextMesh');
  if (!text) throw new Error(`${path} shows no text`);
  return text.fields.text;
}

/// A preference's value, or undefined when the game never wrote it.
export function pref(dump, key) {
  const entry = dump.prefs.find((p) => p.key === key);
  return entry === undefined ? undefined : entry.value;
}

export function isShown(dump, path) {
  const object = findObject(dump, path);
  return object !== undefined && object.activeInHierarchy;
}

function parentPath(path) {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? null : path.slice(0, slash);
}

/// The rectangle of the UI control at `path` in screen pixels (origin bottom-left, y up): x, y of its
/// lower-left corner, width and height, and the canvas's scale from reference units to pixels. Canvases
/// scale their reference resolution to the screen ("Expand" takes the smaller ratio); each rectangle is
/// anchored in its parent's and offset about its pivot.
export function screenRectOfUi(dump, path, screen) {
  const layout = (p) => {
    const object = p === null ? null : findObject(dump, p);
    if (object === null) return { x: 0, y: 0, width: screen.width, height: screen.height, scale: 1 };
    const canvas = componentOf(object, 'Canvas');
    if (canvas) {
      const [rw, rh] = canvas.fields.referenceResolution;
      const wr = screen.width / rw;
      const hr = screen.height / rh;
      const match = Math.min(1, Math.max(0, canvas.fields.matchWidthOrHeight || 0));
      const scale = canvas.fields.scaleMode === 'Expand' ? Math.min(wr, hr)
        : 2 ** (Math.log2(wr) + (Math.log2(hr) - Math.log2(wr)) * match);
      return { x: 0, y: 0, width: screen.width / scale, height: screen.height / scale, scale };
    }
    const parent = layout(parentPath(p));
    const rect = componentOf(object, 'UiRect');
    if (!rect) return parent;
    const f = rect.fields;
    const low = [parent.x + f.anchorMin[0] * parent.width, parent.y + f.anchorMin[1] * parent.height];
    const high = [parent.x + f.anchorMax[0] * parent.width, parent.y + f.anchorMax[1] * parent.height];
    const size = [high[0] - low[0] + f.sizeDelta[0], high[1] - low[1] + f.sizeDelta[1]];
    const pivot = [low[0] + (high[0] - low[0]) * f.pivot[0] + f.anchoredPosition[0],
      low[1] + (high[1] - low[1]) * f.pivot[1] + f.anchoredPosition[1]];
    return { x: pivot[0] - size[0] * f.pivot[0], y: pivot[1] - size[1] * f.pivot[1], width: size[0], height: size[1],
      scale: parent.scale };
  };
  const own = layout(path);
  return { x: own.x * own.scale, y: own.y * own.scale, width: own.width * own.scale, height: own.height * own.scale,
    scale: own.scale };
}

/// The centre of the UI control at `path` in screen pixels (origin bottom-left, y up).
export function screenPointOfUi(dump, path, screen) {
  const rect = screenRectOfUi(dump, path, screen);
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

/// The rotation of Euler angles in degrees (about z, then x, then y) as a quaternion [x, y, z, w].
function euler([ax, ay, az]) {
  const h = Math.PI / 360;
  const [cx, sx, cy, sy, cz, sz] = [Math.cos(ax * h), Math.sin(ax * h), Math.cos(ay * h), Math.sin(ay * h),
    Math.cos(az * h), Math.sin(az * h)];
  return [sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
    cx * cy * cz + sx * sy * sz];
}

function rotate([qx, qy, qz, qw], [vx, vy, vz]) {
  const tx = 2 * (qy * vz - qz * vy);
  const ty = 2 * (qz * vx - qx * vz);
  const tz = 2 * (qx * vy - qy * vx);
  return [vx + qw * tx + (qy * tz - qz * ty), vy + qw * ty + (qz * tx - qx * tz), vz + qw * tz + (qx * ty - qy * tx)];
}

/// Where the main camera shows the world position of the object at `path`, in screen pixels.
export function screenPointOfObject(dump, path, screen) {
  const object = objectAt(dump, path);
  const cameraEntry = dump.engine.cameras[0];
  if (!cameraEntry) throw new Error(`scene ${dump.scene} has no camera`);
  const camera = objectAt(dump, cameraEntry.path);
  const [qx, qy, qz, qw] = euler(camera.rotation);
  const offset = object.position.map((v, i) => v - camera.position[i]);
  const [x, y, z] = rotate([-qx, -qy, -qz, qw], offset);
  if (z <= 0) throw new Error(`${path} is behind the camera`);
  const focal = screen.height / 2 / Math.tan((cameraEntry.fieldOfView * Math.PI) / 360);
  return { x: screen.width / 2 + (x / z) * focal, y: screen.height / 2 + (y / z) * focal };
}
