// What a phone downloads and waits for when it opens the web build, measured in headless Chromium against
// the game server serving build/web/dist (bench/web/run.sh starts it all).
//
// 1. First start, fresh phone: every byte that crossed the network (as sent, compressed), by kind of file;
//    target at most 3 MB for wasm, script and data together.
// 2. Repeat start, the service worker in control: the bytes that still crossed the network; target at most
//    the entry page.
// 3. Time to the first frame, median of STARTS fresh starts (default 10), and what it went on: the entry
//    page, the script, the wasm download, its compilation, the data, and the rest of the start up to the
//    first frame, split at the marks the page puts on its performance timeline (orbitsling:main,
//    orbitsling:storage-read, orbitsling:started, orbitsling:first-frame): the runtime's start, the read of
//    the browser's storage, the game's start (renderer, engine, first scene) and the first frame. A step
//    whose marks are missing prints "not measured".

import { gameReady, launchBrowser, newPhone } from '../../tests/web/lib/game.mjs';
import { startServer } from '../../tests/web/lib/server.mjs';

const STARTS = Number(process.env.STARTS || 10);
const MB = 1024 * 1024;

function kindOf(url) {
  const path = new URL(url).pathname;
  if (path === '/' || path.endsWith('.html')) return 'page';
  const match = /\.([a-z0-9]+)$/.exec(path);
  return match ? match[1] : 'other';
}

/// Files are the build's; the API and the clock are the game talking to its server, not loading.
const isGameServerCall = (path) => path.startsWith('/v1/') || path === '/Time.php' || path === '/health';

/// Bytes received from the network per kind of build file while `during` runs, the page's and its service
/// worker's requests alike (the worker fetches the build when it installs): each request's headers and
/// body as sent, compressed. Answers the worker gives from its cache never reach the network and count 0.
async function networkBytes(context, during) {
  const bytes = {};
  const files = [];
  const pending = [];
  const onFinished = (request) => pending.push((async () => {
    const response = await request.response();
    if (!response || response.fromServiceWorker()) return;
    const path = new URL(request.url()).pathname;
    if (isGameServerCall(path)) return;
    const sizes = await request.sizes();
    const sent = sizes.responseHeadersSize + sizes.responseBodySize;
    const kind = kindOf(request.url());
    bytes[kind] = (bytes[kind] || 0) + sent;
    files.push({ path, by: request.serviceWorker() ? 'worker' : 'page', status: response.status(),
      encoding: (await response.allHeaders())['content-encoding'] || 'identity', bytes: sent });
  })());
  context.on('requestfinished', onFinished);
  await during();
  context.off('requestfinished', onFinished);
  await Promise.all(pending);
  return { bytes, files };
}

// Injected before the page's own scripts: times WebAssembly compilation.
function timingProbe() {
  const marks = (window.__startMarks = {});
  for (const name of ['instantiateStreaming', 'compileStreaming', 'instantiate', 'compile']) {
    const original = WebAssembly[name];
    if (!original) continue;
    WebAssembly[name] = function timed(...args) {
      const began = performance.now();
      return original.apply(this, args).then((result) => {
        if (marks.compileBegan === undefined) {
          marks.compileBegan = began;
          marks.compileEnded = performance.now();
          marks.compileKind = name;
        }
        return result;
      });
    };
  }
}

async function oneStart(browser, url) {
  const phone = await newPhone(browser);
  try {
    const page = await phone.newPage();
    await page.addInitScript(timingProbe);
    await page.goto(url, { waitUntil: 'commit' });
    await gameReady(page, { timeout: 120_000 });
    return await page.evaluate(() => {
      const readyAt = performance.now();
      const navigation = performance.getEntriesByType('navigation')[0];
      const resources = performance.getEntriesByType('resource');
      const last = (ext) => resources.filter((r) => new URL(r.name).pathname.endsWith(ext))
        .reduce((a, r) => (a && a.responseEnd > r.responseEnd ? a : r), null);
      const wasm = last('.wasm');
      const script = last('.js');
      const data = last('.data');
      const mark = (name) => performance.getEntriesByName(`orbitsling:${name}`, 'mark')[0]?.startTime;
      return { main: mark('main'), storageRead: mark('storage-read'), started: mark('started'),
        firstFrame: mark('first-frame'), readyAt,
        pageEnd: navigation.responseEnd, scriptEnd: script?.responseEnd, wasmStart: wasm?.startTime,
        wasmEnd: wasm?.responseEnd, dataStart: data?.startTime, dataEnd: data?.responseEnd, ...window.__startMarks };
    });
  } finally {
    await phone.close();
  }
}

/// The median of the values measured (a step with a missing mark gives NaN and is left out), or undefined.
const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  return sorted.length === 0 ? undefined : sorted[Math.floor((sorted.length - 1) / 2)];
};

/// A median in ms as printed, with how many starts it is of when some were not measured.
function shown(values) {
  const value = median(values);
  if (value === undefined) return 'not measured';
  const measured = values.filter((v) => Number.isFinite(v)).length;
  return `${value.toFixed(0)} ms${measured < values.length ? ` (${measured} of ${values.length} starts measured)` : ''}`;
}

async function main() {
  const { ORBITSLING_SERVER: binary, ORBITSLING_WEB_DIR: webDir } = process.env;
  const server = await startServer({ binary, webDir });
  const browser = await launchBrowser();
  try {
    const phone = await newPhone(browser);
    const page = await phone.newPage();
    const first = await networkBytes(phone, async () => {
      await page.goto(server.url, { waitUntil: 'load' });
      await gameReady(page, { timeout: 120_000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
    });
    const repeat = await networkBytes(phone, async () => {
      await page.reload({ waitUntil: 'load' });
      await gameReady(page, { timeout: 120_000 });
    });
    await phone.close();

    const sum = (bytes, kinds) => kinds.reduce((total, kind) => total + (bytes[kind] || 0), 0);
    const game = sum(first.bytes, ['wasm', 'js', 'data']);
    const total = Object.values(first.bytes).reduce((a, b) => a + b, 0);
    console.log('first start, bytes from the network (compressed, with headers):');
    for (const [kind, bytes] of Object.entries(first.bytes).sort()) console.log(`  ${kind.padEnd(12)} ${bytes}`);
    for (const file of first.files.filter((f) => f.bytes > 20_000)) {
      console.log(`    ${file.path} by the ${file.by}, ${file.encoding}: ${file.bytes}`);
    }
    console.log(`  wasm + script + data ${(game / MB).toFixed(2)} MB (target at most 3 MB): ${game <= 3 * MB ? 'met' : 'MISSED'}`);
    console.log(`  everything ${(total / MB).toFixed(2)} MB`);
    const repeatTotal = Object.values(repeat.bytes).reduce((a, b) => a + b, 0);
    const offPage = repeat.files.filter((f) => kindOf(`http://x${f.path}`) !== 'page');
    console.log(`repeat start, bytes of build files from the network: ${repeatTotal}`);
    for (const file of repeat.files) console.log(`    ${file.path} by the ${file.by}, ${file.status}: ${file.bytes}`);
    console.log(`  at most the entry page: ${offPage.length === 0 ? 'met' : 'MISSED'}`);

    const starts = [];
    for (let i = 0; i < STARTS; i++) starts.push(await oneStart(browser, server.url));
    const phases = {
      'entry page': starts.map((s) => s.pageEnd),
      'script fetched': starts.map((s) => s.scriptEnd - s.pageEnd),
      'wasm download': starts.map((s) => s.wasmEnd - s.wasmStart),
      'wasm compile': starts.map((s) => s.compileEnded - Math.max(s.compileBegan, s.wasmEnd ?? s.compileBegan)),
      'data download': starts.map((s) => s.dataEnd - s.dataStart),
      'after the last file to the game\'s main()': starts.map((s) =>
        s.main - Math.max(s.compileEnded ?? 0, s.dataEnd ?? 0, s.wasmEnd ?? 0)),
      'main() to the browser\'s storage read': starts.map((s) => s.storageRead - s.main),
      'the game\'s start (renderer, engine, first scene)': starts.map((s) => s.started - s.storageRead),
      'the first frame': starts.map((s) => s.firstFrame - s.started),
    };
    const firstFrames = starts.map((s) => s.firstFrame ?? s.readyAt);
    console.log(`time to the first frame, median of ${STARTS} fresh starts: ${shown(firstFrames)}` +
      ` (min ${Math.min(...firstFrames).toFixed(0)}, max ${Math.max(...firstFrames).toFixed(0)})`);
    for (const [phase, values] of Object.entries(phases)) console.log(`  ${phase.padEnd(48)} ${shown(values)}`);
  } finally {
    await browser.close();
    await server.stop();
  }
}

await main();
