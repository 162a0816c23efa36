// Writes the colour-vision and APCA fixtures of the core tests from two npm libraries:
//   culori 4.0.2   (filterDeficiencyProt/Deuter/Trit: the Machado, Oliveira & Fernandes 2009
//                   matrices; filterGrayscale in linear RGB)
//   apca-w3 0.1.9  (APCAcontrast and sRGBtoY, APCA-W3 0.0.98G-4g)
// Run once, from a folder where both are installed:
//   npm install culori@4.0.2 apca-w3@0.1.9 && node make-fixtures.mjs OUTDIR
// The files are committed; the tests never need the network.
import { converter, filterDeficiencyProt, filterDeficiencyDeuter, filterDeficiencyTrit,
         filterGrayscale, parse } from 'culori';
import { APCAcontrast, sRGBtoY } from 'apca-w3';
import { writeFileSync } from 'node:fs';

const out = process.argv[2] ?? '.';
const toLinear = converter('lrgb');
const toRgb = converter('rgb');

// Inputs: primaries and secondaries (each reads one column of a matrix), greys, the default
// source and theme fills, and colours from a fixed pseudo-random sequence.
const inputs = ['#FF0000', '#00FF00', '#0000FF', '#FFFF00', '#00FFFF', '#FF00FF', '#FFFFFF',
                '#000000', '#808080', '#6E56CF', '#A14077', '#00721B', '#775300', '#AC1C19',
                '#9B8AFF', '#4DC157'];
let seed = 20090901; // xorshift32
const next = () => { seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5; return (seed >>> 8) & 255; };
const hex2 = v => v.toString(16).toUpperCase().padStart(2, '0');
while (inputs.length < 24) inputs.push('#' + hex2(next()) + hex2(next()) + hex2(next()));

const clamp01 = v => Math.min(1, Math.max(0, v));
const encode = lin => {
    const c = toRgb({ mode: 'lrgb', r: lin.r, g: lin.g, b: lin.b });
    return [clamp01(c.r), clamp01(c.g), clamp01(c.b)];
};
const fmt = v => v.toFixed(12);

// culori applies a filter's matrix to the r, g, b it is handed. Machado's model is defined on
// linear RGB, so it is handed the linear-light values and its result is encoded back here.
// Between two published steps culori rounds to the nearer one; the common implementations
// (the colorspace R package, DaltonLens) blend the two neighbouring matrices linearly, which for
// a linear map is the same as blending the two results in linear light, as done here.
const filters = { protan: filterDeficiencyProt, deutan: filterDeficiencyDeuter, tritan: filterDeficiencyTrit };
const machadoAt = (type, step, lin) => filters[type](step / 10)({ mode: 'rgb', r: lin.r, g: lin.g, b: lin.b });

const sim = ['# Machado, Oliveira & Fernandes 2009 colour-vision simulation in linear sRGB, from culori 4.0.2',
             '# (see make-fixtures.mjs). Columns: type severity input-hex red green blue (encoded sRGB, clamped to 0...1).',
             '# Severities off the 0.1 grid blend the two neighbouring published matrices linearly.',
             '# achroma: culori filterGrayscale(severity, "lrgb"), the grey of the same relative luminance.'];
const severities = [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 0.05, 0.25, 0.62, 0.95];
for (const type of Object.keys(filters)) {
    for (const s of severities) {
        for (const hex of inputs) {
            const lin = toLinear(parse(hex));
            const lo = Math.floor(s * 10 + 1e-9), hi = Math.min(10, lo + 1), w = s * 10 - lo;
            const a = machadoAt(type, lo, lin), b = machadoAt(type, hi, lin);
            const mix = { r: a.r + (b.r - a.r) * w, g: a.g + (b.g - a.g) * w, b: a.b + (b.b - a.b) * w };
            sim.push([type, s, hex, ...encode(mix).map(fmt)].join(' '));
        }
    }
}
for (const s of [0, 0.5, 1]) {
    for (const hex of inputs) {
        const c = filterGrayscale(s, 'lrgb')(hex);
        sim.push(['achroma', s, hex, ...[c.r, c.g, c.b].map(v => fmt(clamp01(v)))].join(' '));
    }
}
writeFileSync(`${out}/machado2009-culori.txt`, sim.join('\n') + '\n');

// APCA: text colour, background colour, Lc (signed, as APCAcontrast returns it, times 100).
const bytes = hex => [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
const apca = ['# APCA-W3 0.0.98G-4g lightness contrast from the apca-w3 0.1.9 npm package (see make-fixtures.mjs):',
              '# APCAcontrast(sRGBtoY(text), sRGBtoY(background)). Columns: text-hex background-hex Lc.'];
const pairs = [['#6E56CF', '#FFFFFF'], ['#FFFFFF', '#6E56CF'], ['#000000', '#FFFFFF'], ['#FFFFFF', '#000000'],
               ['#131121', '#F8F8FF'], ['#EDECFF', '#050509'], ['#FBFBFC', '#6E56CF'], ['#09090A', '#9B8AFF'],
               ['#777777', '#7A7A7A'], ['#050505', '#000000'], ['#1A1A1A', '#202020'], ['#595959', '#FFFFFF']];
for (let i = 0; pairs.length < 60; ++i) {
    const c = () => '#' + hex2(next()) + hex2(next()) + hex2(next());
    pairs.push([c(), c()]);
}
for (const [t, b] of pairs) apca.push([t, b, APCAcontrast(sRGBtoY(bytes(t)), sRGBtoY(bytes(b))).toPrecision(17)].join(' '));
writeFileSync(`${out}/apca-w3.txt`, apca.join('\n') + '\n');
