// run.mjs: one Lighthouse run in Debian's Chromium, for bench/lighthouse.py.
//
// Reads one JSON object on standard input, {url, preset}, preset "mobile" (Lighthouse's default:
// a phone of 412 x 823, simulated slow 4G, the processor four times slowed) or "desktop", and
// prints one JSON line: the four categories' scores, the metrics, and what Lighthouse finds
// blocking the first paint and shifting the layout. The address is read, not given as an
// argument, because it holds the server's secret path; Chromium talks to Lighthouse over a pipe,
// with no debugging port, and is started afresh for the run (nothing cached).
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import puppeteer from 'puppeteer-core';

let input = '';
for await (const chunk of process.stdin) input += chunk;
const {url, preset} = JSON.parse(input);

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  pipe: true,
  defaultViewport: null,
  args: [
    // As the browser tests: root in CI has no sandbox, and no host but this machine resolves.
    '--no-sandbox',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--mute-audio',
  ],
});
try {
  const page = await browser.newPage();
  const flags = {output: 'json', logLevel: 'error',
                 onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo']};
  const result = await lighthouse(url, flags, preset === 'desktop' ? desktopConfig : undefined, page);
  const lhr = result.lhr;
  const audit = (id) => lhr.audits[id] || {};
  const items = (id) => ((audit(id).details || {}).items || []);
  const score = (id) => lhr.categories[id].score === null ? null : Math.round(lhr.categories[id].score * 100);
  const secret = new URL(url).pathname;
  const plain = (text) => String(text || '').replaceAll(secret, '/');
  process.stdout.write(JSON.stringify({
    performance: score('performance'),
    accessibility: score('accessibility'),
    bestPractices: score('best-practices'),
    seo: score('seo'),
    fcp: audit('first-contentful-paint').numericValue,
    lcp: audit('largest-contentful-paint').numericValue,
    tbt: audit('total-blocking-time').numericValue,
    cls: audit('cumulative-layout-shift').numericValue,
    si: audit('speed-index').numericValue,
    renderBlocking: items('render-blocking-resources').map((i) => ({url: plain(i.url), wastedMs: i.wastedMs})),
    layoutShifts: items('layout-shifts').map((i) => ({
      score: i.score, node: plain(i.node && (i.node.snippet || i.node.selector))})),
    lcpElement: items('largest-contentful-paint-element').flatMap(
      (i) => ((i.items || [])[0] ? [plain(((i.items[0].node || {}).snippet))] : [])).slice(0, 1)[0] || null,
    failed: Object.values(lhr.audits)
        .filter((a) => a.score !== null && a.score < 1 && ['binary'].includes(a.scoreDisplayMode))
        .map((a) => a.id + ((a.details || {}).items || []).slice(0, 3)
            .map((i) => ' ' + plain((i.node && (i.node.snippet || i.node.selector)) || '') + ' ' + ((i.node && i.node.explanation) || '') + ' ' + JSON.stringify(i.node && i.node.boundingRect)).join(',')),
    runWarnings: lhr.runWarnings.map(plain),
    consoleErrors: items('errors-in-console').map((i) => plain(i.description) +
        ((i.sourceLocation || {}).url ? ' (' + plain(i.sourceLocation.url) + ')' : '')),
  }) + '\n');
} finally {
  await browser.close();
}
