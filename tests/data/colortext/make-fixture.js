// Writes culori-colors.tsv: colour texts with the sRGB colour culori (npm) reads from each, to
// check our colour text reader against a second, widely used implementation. Run once, from a
// folder where `npm install culori@4.0.2 colorjs.io@0.7.1` was done:
//   node /path/to/tests/data/colortext/make-fixture.js > culori-colors.tsv
// Colours outside sRGB are brought in with culori's toGamut('rgb', 'oklch', null, 0): lower
// OKLCH chroma, lightness and hue kept, no "just noticeable" clipping, like our mapping.
// colorjs.io reads every text as well; a row is written only when both libraries read the text
// and (inside sRGB) agree to 1e-6, so each row has two independent witnesses.
const { createRequire } = require('module');
const req = createRequire(process.cwd() + '/');
const culori = req('culori');
const Color = req('colorjs.io').default;

const texts = [];
const add = (...t) => texts.push(...t);

// Each form, with its units, `none`, alphas, letter case and separators.
add('#6E56CF', '#6e56cf80', '#FFF', '#fff8', '#0F0A', 'abc', '6E56CF');
add('rgb(110 86 207)', 'rgb(110, 86, 207)', 'rgba(110,86,207,0.5)', 'rgb(110 86 207 / 50%)',
    'rgb(110 86 207 / .25)', 'RGB(110 86 207)', 'rgba(110 86 207)', 'rgb(43% 34% 81%)',
    'rgb(43%, 34%, 81%, 40%)', 'rgb(10 20 30 / 50%)', 'rgb(none 20 30)', 'rgb(10 none 30 / none)',
    'rgb(12.5 200.75 33.3)', 'rgb(50% 128 25%)', 'rgb( 1  2   3 )', 'rgb(\t1\n2 3)', 'rgb(+5 +6 +7)',
    'rgb(1e2 2E1 3e+1)', 'rgb(300 -20 128)', 'rgb(120% -5% 50%)', 'rgba(0 0 0 / 150%)',
    'rgb(0 0 0 / -1)', 'rgb(255 255 255 / 0)');
add('hsl(252 56% 57%)', 'hsl(252, 56%, 57%)', 'hsla(252, 56%, 57%, 0.3)', 'hsl(252deg 56% 57%)',
    'hsl(4.398rad 56% 57%)', 'hsl(280grad 56% 57%)', 'hsl(0.7turn 56% 57%)', 'HSL(252DEG 56% 57%)',
    'hsl(252 56 57)', 'hsl(none 56% 57%)', 'hsl(252 none 57%)', 'hsl(252 56% 57% / 25%)',
    'hsl(-108 56% 57%)', 'hsl(612 56% 57%)', 'hsl(120 -20% 50%)', 'hsl(120deg, 100%, 25%)',
    'hsla(120 100% 25% / .5)', 'hsl(30 100% 50%)', 'hsl(200 30% 90%)');
add('hwb(252 34% 19%)', 'hwb(252deg 34% 19% / 0.5)', 'hwb(0 0% 0%)', 'hwb(90 60% 60%)', 'hwb(none 20% 30%)',
    'hwb(200 20 30)', 'hwb(0.5turn 10% 10%)');
add('lab(50% 20 30)', 'lab(50 20 30)', 'lab(29.2345% 39.3825 20.0664)', 'lab(52.2345 40.1645 59.9971 / .5)',
    'lab(60 -30% 40%)', 'lab(none 20 30)', 'lab(50 none none)', 'lab(100 0 0)', 'lab(0 0 0)',
    'lab(75 10 -20 / 25%)', 'LAB(50% 20 30)', 'lab(-10 0 0)', 'lab(110 0 0)');
add('lch(50% 30 40)', 'lch(52.2345 72.2 56.2)', 'lch(50 30 40deg)', 'lch(50 30 0.5turn)', 'lch(50 20% 200)',
    'lch(50 30 none)', 'lch(70 20 -60 / 0.8)', 'lch(50 -10 40)', 'lch(40 30 1rad)');
add('oklch(70% 0.1 200)', 'oklch(0.7 0.1 200)', 'oklch(54.168% 0.179 288.03)', 'oklch(70% 25% 200)',
    'oklch(0.7 0.1 200deg / 50%)', 'oklch(0.7 0.1 0.25turn)', 'oklch(0.7 0.1 none)', 'oklch(none none none)',
    'OKLCH(0.5 0.1 30)', 'oklch(0.6 0.15 290)', 'oklch(0.7 -0.1 200)', 'oklch(120% 0.1 200)');
add('oklab(0.7 -0.1 0.05)', 'oklab(70% -25% 12.5%)', 'oklab(0.54 0.05 -0.17 / 0.5)', 'oklab(0.5 none 0.1)',
    'OKLAB(0.8 0 0)', 'oklab(0.6 0.1 0.1)');
add('color(srgb 0.43 0.34 0.81)', 'color(srgb 43% 34% 81%)', 'color(srgb 0.43 0.34 0.81 / 0.5)',
    'color(srgb none 0.5 1)', 'COLOR(SRGB 1 0 0)', 'color(display-p3 0.4 0.35 0.78)',
    'color(display-p3 0.9175 0.2003 0.1386)', 'color(display-p3 50% 50% 50% / 20%)', 'color(Display-P3 0.2 0.6 0.3)');
// Outside sRGB: mapped, not clipped.
add('oklch(70% 0.4 150)', 'oklch(0.9 0.3 100)', 'oklch(0.4 0.35 264)', 'oklch(0.6 0.37 30)',
    'lab(50 100 -100)', 'lab(90 -80 90)', 'lch(60 130 300)', 'lch(80 100 140)',
    'color(display-p3 1 0 0)', 'color(display-p3 0 1 0)', 'color(display-p3 0 0 1)',
    'color(srgb 1.2 0.5 -0.1)', 'color(srgb -0.3 0.8 0.2)', 'oklab(0.7 0.3 0.2)',
    'hsl(120 180% 50%)', 'hsl(300 100% 120%)', 'hsl(60 100% -10%)');
// Names (colorjs.io's list, read by culori) and transparent.
add(...Object.keys(req('colorjs.io').default.keywords ?? {}));
add('transparent', 'Transparent', 'REBECCAPURPLE', 'RebeccaPurple', ' red ');

// Many more, from a fixed pseudo-random sequence.
let seed = 12345;
const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const r = (lo, hi, d = 3) => (lo + rnd() * (hi - lo)).toFixed(d);
for (let i = 0; i < 60; ++i) {
  add(`rgb(${r(0, 255, 0)} ${r(0, 255, 1)} ${r(0, 255, 0)} / ${r(0, 1, 2)})`);
  add(`hsl(${r(-360, 720, 1)} ${r(0, 100, 1)}% ${r(0, 100, 1)}%)`);
  add(`hwb(${r(0, 360, 1)} ${r(0, 60, 1)}% ${r(0, 60, 1)}%)`);
  add(`lab(${r(0, 100, 2)} ${r(-80, 80, 2)} ${r(-80, 80, 2)})`);
  add(`lch(${r(0, 100, 2)} ${r(0, 90, 2)} ${r(0, 360, 1)})`);
  add(`oklab(${r(0, 1)} ${r(-0.25, 0.25)} ${r(-0.25, 0.25)})`);
  add(`oklch(${r(0, 1)} ${r(0, 0.3)} ${r(0, 360, 1)})`);
  add(`color(display-p3 ${r(0, 1)} ${r(0, 1)} ${r(0, 1)})`);
}

// Where culori leaves CSS Color 4 (it keeps rgb() channels outside 0...255 and a negative
// saturation, which CSS clamps at parse time); these are in the hand-worked table of the test.
const departures = new Set(['rgb(300 -20 128)', 'rgb(120% -5% 50%)', 'hsl(120 -20% 50%)']);

const mapToSrgb = culori.toGamut('rgb', 'oklch', null, 0);
const rows = [];
const skipped = [];
for (const text of texts) {
  // CSS gives a missing (`none`) alpha the value 0; culori leaves it unset (opaque). Those texts
  // are in the hand-worked table of the test instead.
  if (departures.has(text)) { skipped.push(`${JSON.stringify(text)}: culori departs from CSS`); continue; }
  if (/\/\s*none/i.test(text)) { skipped.push(`${JSON.stringify(text)}: alpha none`); continue; }
  let parsed;
  // culori reads lower-case names only and no surrounding space, which CSS allows: it is given the
  // text trimmed and in lower case.
  try { parsed = culori.parse(text.trim().toLowerCase()); } catch { parsed = undefined; }
  let js;
  try { js = new Color(text); } catch { js = undefined; }
  if (!parsed || !js) { skipped.push(`${JSON.stringify(text)}: culori ${!!parsed}, colorjs ${!!js}`); continue; }
  const inside = culori.inGamut('rgb')(parsed);
  const rgb = inside ? culori.converter('rgb')(parsed) : mapToSrgb(parsed);
  const ch = [rgb.r, rgb.g, rgb.b].map((v) => Math.min(1, Math.max(0, v ?? 0)));
  const alpha = rgb.alpha ?? 1;
  if (inside) {
    const j = js.to('srgb').coords.map((v) => v ?? 0);
    const ja = js.alpha ?? 1;
    const off = Math.max(...ch.map((v, k) => Math.abs(v - j[k])), Math.abs(alpha - ja));
    if (off > 1e-6) { skipped.push(`${JSON.stringify(text)}: culori and colorjs differ by ${off}`); continue; }
  }
  rows.push([JSON.stringify(text), ...ch.map((v) => v.toFixed(9)), alpha.toFixed(9), inside ? 'in' : 'mapped'].join('\t'));
}
console.log('# text (JSON)\tred\tgreen\tblue\talpha\tin sRGB or mapped; from culori 4.0.2, checked by colorjs.io 0.7.1');
console.log(rows.join('\n'));
for (const s of skipped) console.error('skipped ' + s);
