// browser.mjs BUILD_DIR: the built page in Debian's Chromium, headless, for a test that plays it.
//
// Serves BUILD_DIR's files on 127.0.0.1 under a path no one else knows (a random token, held
// only here and in the browser, so another local user can neither fetch from the server nor
// reach the page's origin), starts Chromium talking to puppeteer over a pipe (no debugging
// port), and then takes commands, one JSON object per line on standard input, answering each with
// one JSON line on standard output: {"ok": value} or {"error": message}.
//
//   open {scale, width, height, touch, kept, noWasm, noOffscreenCanvas, cpu}  a new private
//                                 window of that size and device scale (a phone's or a tablet's,
//                                 with a touch screen, if touch), on the page; with kept, in the
//                                 browser's own profile, not a private one; with noWasm, as a
//                                 browser without WebAssembly, with noOffscreenCanvas, without
//                                 canvases for workers; with cpu, on a processor that many times
//                                 slower
//   rescale {scale, width, height, touch}  the same window zoomed, or a phone turned: another
//                                 device scale and size
//   shot {path}                   a PNG of the viewport, in device pixels
//   key {name}                    one key pressed and released ("Shift+Tab" holds Shift)
//   down {name} / up {name}       one key pressed, or released
//   click {x, y}                  the main mouse button at CSS pixels of the viewport
//   tap {x, y}                    a finger's tap there
//   evaluate {code}               the value of a JavaScript expression in the page
//   settle                        waits for the page's next two frames: what input did is drawn
//   elsewhere / back              another tab in front, then the page again
//   requests                      since the page was opened: what it asked for (its own files by
//                                 name), what the server served and refused, and any error the
//                                 page reported
//   ax                            the page's accessibility tree, as a screen reader gets it:
//                                 {role, name, description, focused, children}, every node
//   block {names}                 the server answers these of the page's files with 404 from now
//   offline {on}                  the network gone (the browser offline and the server stopped), or
//                                 back
//   installability                what Chromium finds missing for installing the page as an app
//   reload                        the page loaded again, in the same window
//   media {features}              the page told of the player's preferences, as
//                                 [{name: 'prefers-reduced-motion', value: 'reduce'}]
//   choose {paths, key | x, y}    the key pressed, or a click there, opens the browser's file
//                                 dialog: these files chosen in it, or with none, the dialog given
//                                 up; answers what the dialog offered {accept, multiple}
//   drop {path, type, x, y}       this machine's file dragged onto the page at CSS pixels x, y and
//                                 dropped (the page's drag events, with the file as a browser hands
//                                 it over); answers whether the page took the drop
//   launchFile {path}             the page installed as an app (in the browser's own profile: open
//                                 it kept), then this machine's file opened with the app as a
//                                 desktop's "Open with" does (the manifest's file_handlers): the
//                                 app's new window is the page from then on; answers its address
//                                 past the page's own
//   share {path, type}            this machine's file shared to the page as a phone's share sheet
//                                 does it for an installed app (the manifest's share_target): a
//                                 form posted to its action from outside the page, in the page's
//                                 tab; answers the address the page ends at, past the page's own
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import readline from 'node:readline';

import puppeteer from 'puppeteer-core';

const root = path.resolve(process.argv[2]);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.jpg': 'image/jpeg',
};
// Nothing kept by the browser's cache, for the tests; with PUZZLE_CACHE set, what the README tells
// a host to send (files named by their content kept for a year), for the benchmark's warm loads.
const caching = (name) => !process.env.PUZZLE_CACHE ? 'no-store'
    : /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
const token = crypto.randomBytes(16).toString('hex');
const served = [];
const refused = [];
let blocked = [];

const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const prefix = `/${token}/`;
  if (request.method !== 'GET' || !url.pathname.startsWith(prefix)) {
    refused.push(`${request.method} ${url.pathname.replaceAll(token, '…')}`);
    response.writeHead(404).end();
    return;
  }
  const name = url.pathname.slice(prefix.length) || 'index.html';
  if (blocked.includes(name)) {
    refused.push(name);
    response.writeHead(404).end();
    return;
  }
  served.push(name);
  const file = path.join(root, name);
  if (path.dirname(file) !== root || !types[path.extname(file)]) {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)], 'Cache-Control': caching(name)});
    response.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const port = server.address().port;
const address = `http://127.0.0.1:${port}/${token}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  pipe: true,
  args: [
    // The sandbox needs an unprivileged user; the tests run as root in CI. The browser only ever
    // loads this page from 127.0.0.1, and resolves no other host.
    '--no-sandbox',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-gpu', '--mute-audio',
    // A key that scrolls the page does so at once, where a test sees it.
    '--disable-smooth-scrolling',
  ],
});

let context = null;
let page = null;
let other = null;
let asked = [];
let errors = [];

async function open({scale = 1, width = 1300, height = 700, touch = false, kept = false, noWasm = false,
                     noOffscreenCanvas = false, cpu = 1}) {
  if (context && context !== browser.defaultBrowserContext()) await context.close();
  else if (page) await page.close();
  // A private window each time; or, kept, the browser's own profile (what it installs as an app
  // from), which the browser keeps for as long as it runs.
  context = kept ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  page = await context.newPage();
  // In front, as the tab a player opens the page in: the page's form becomes active, and greets,
  // only with the focus, which the browser gives one page at a time (its first, blank page too).
  await page.bringToFront();
  other = null;
  asked = [];
  served.length = refused.length = 0;
  errors = [];
  // Logged without the secret part: the page's own files by name, anything else in full.
  page.on('request', (request) => {
    const url = request.url();
    asked.push(url.startsWith(address) ? url.slice(address.length) || 'index.html'
                                       : url.replaceAll(token, '…'));
  });
  page.on('pageerror', (error) => errors.push(String(error.message || error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  blocked = [];
  if (noWasm) await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
  if (noOffscreenCanvas) await page.evaluateOnNewDocument(() => { delete globalThis.OffscreenCanvas; });
  if (cpu !== 1) await page.emulateCPUThrottling(cpu);
  await page.setViewport({width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch});
  await page.goto(address, {waitUntil: 'load'});
  return {scale: await page.evaluate(() => window.devicePixelRatio)};
}

const settle = () => page.evaluate(() => new Promise(
  (resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));

async function key(name) {
  const parts = name.split('+');
  const main = parts.pop();
  for (const modifier of parts) await page.keyboard.down(modifier);
  await page.keyboard.press(main);
  for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
  return true;
}

const commands = {
  open,
  shot: async ({path: file}) => {
    await page.screenshot({path: file, type: 'png'});
    return true;
  },
  // The same page zoomed: another device scale, and (as zooming does) another size in CSS pixels.
  rescale: async ({scale, width = 1300, height = 700, touch = false}) => {
    // The same kind of screen (a touch screen or not), or puppeteer loads the page again.
    await page.setViewport({width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch});
    return page.evaluate(() => window.devicePixelRatio);
  },
  key: ({name}) => key(name),
  down: async ({name}) => (await page.keyboard.down(name), true),
  up: async ({name}) => (await page.keyboard.up(name), true),
  click: async ({x, y}) => (await page.mouse.click(x, y), true),
  tap: async ({x, y}) => (await page.touchscreen.tap(x, y), true),
  evaluate: ({code}) => page.evaluate(code),
  settle,
  elsewhere: async () => {
    other = other || await context.newPage();
    await other.bringToFront();
    return true;
  },
  back: async () => (await page.bringToFront(), true),
  requests: () => ({asked, served, refused, errors}),
  ax: async () => page.accessibility.snapshot({interestingOnly: false}),
  block: ({names}) => (blocked = names, true),
  // Gone for the page and its service worker alike: the browser offline, and the server stopped.
  offline: async ({on}) => {
    await page.setOfflineMode(on);
    if (on) {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    } else {
      await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    }
    return true;
  },
  installability: async () => {
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    await session.detach();
    return installabilityErrors;
  },
  reload: async () => (await page.reload({waitUntil: 'load'}), true),
  media: async ({features}) => (await page.emulateMediaFeatures(features), true),
  choose: async ({paths = [], key: name, x, y}) => {
    // What the dialog offers is its file input's: noted as the page opens it.
    await page.evaluate(() => {
      const click = HTMLInputElement.prototype.click;
      HTMLInputElement.prototype.click = function() {
        window.offeredFiles = this.accept;
        HTMLInputElement.prototype.click = click;
        return click.call(this);
      };
    });
    const opened = page.waitForFileChooser({timeout: 60000});
    // Not before the browser intercepts the dialog, or it gives the dialog up at once: a round
    // trip after puppeteer's request to.
    await page.evaluate(() => true);
    if (name) await key(name);
    else await page.mouse.click(x, y);
    const chooser = await opened.catch(async (error) => {
      throw new Error(`no file dialog (the page opened ${
        await page.evaluate(() => window.offeredFiles === undefined ? 'none' : 'one')}): ${error}`);
    });
    const offered = {accept: await page.evaluate(() => window.offeredFiles),
                     multiple: chooser.isMultiple()};
    if (paths.length) await chooser.accept(paths);
    else await chooser.cancel();
    return offered;
  },
  launchFile: async ({path: file}) => {
    const session = await page.createCDPSession();
    const {appId: manifestId} = await session.send('Page.getAppId');
    await session.send('PWA.install', {manifestId});
    // The app's window: a page that was not there before (the id the launch answers is its tab's).
    const before = new Set(browser.targets());
    await session.send('PWA.launchFilesInApp', {manifestId, files: [file]});
    await session.detach();
    const target = await browser.waitForTarget((t) => t.type() === 'page' && !before.has(t) &&
                                                      t.url().startsWith(address));
    page = await target.page();
    await page.waitForFunction(() => document.readyState === 'complete');
    return page.url().replace(address, '');
  },
  share: async ({path: file, type = ''}) => {
    const manifest = await page.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    const target = manifest.share_target;
    await page.goto('about:blank');
    const navigated = page.waitForNavigation({waitUntil: 'load'});
    await page.evaluate((base64, name, type, action, method, enctype, field) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const form = document.createElement('form');
      Object.assign(form, {action, method, enctype});
      const input = document.createElement('input');
      Object.assign(input, {type: 'file', name: field});
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], name, {type}));
      input.files = transfer.files;
      form.append(input);
      document.body.append(form);
      form.submit();
    }, fs.readFileSync(file).toString('base64'), path.basename(file), type,
    new URL(target.action, address).href, target.method, target.enctype, target.params.files[0].name);
    await navigated;
    return page.url().replace(address, '');
  },
  drop: async ({path: file, type = '', x, y}) => page.evaluate((base64, name, type, x, y) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name, {type}));
    const target = document.elementFromPoint(x, y) || document.body;
    let taken = false;
    for (const kind of ['dragenter', 'dragover', 'drop']) {
      const event = new DragEvent(kind, {bubbles: true, cancelable: true, composed: true,
                                         clientX: x, clientY: y, dataTransfer: transfer});
      target.dispatchEvent(event);
      if (kind === 'drop') taken = event.defaultPrevented;
    }
    return taken;
  }, fs.readFileSync(file).toString('base64'), path.basename(file), type, x, y),
};

const lines = readline.createInterface({input: process.stdin});
for await (const line of lines) {
  if (!line.trim()) continue;
  const {command, ...args} = JSON.parse(line);
  let answer;
  try {
    if (!commands[command]) throw new Error(`no command ${command}`);
    answer = {ok: await commands[command](args)};
  } catch (error) {
    answer = {error: String(error && error.stack || error)};
  }
  process.stdout.write(JSON.stringify(answer === undefined ? {ok: null} : answer) + '\n');
}
await browser.close();
server.close();
